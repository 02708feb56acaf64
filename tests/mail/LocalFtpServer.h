#pragma once
// A real FTP server on 127.0.0.1 for the update tests: Debian's pyftpdlib run by /usr/bin/python3 on a free port,
// serving a folder read-only to anonymous users and to the account User / Password, in the clear or, given a
// certificate and its key, with TLS offered on the control connection (AUTH TLS, which needs Debian's
// python3-openssl; data connections stay clear).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace TestSupport {

class TLocalFtpServer {
public:
  static inline const QString User = QStringLiteral("quorvel");
  static inline const QString Password = QStringLiteral("senha-do-ftp");

  ~TLocalFtpServer();
  // Starts the server on the folder; false when it did not come up.
  bool Start(const QString& root, const QString& certificate = QString(), const QString& key = QString());
  // The names sent with USER since the start, in order, as the server read them.
  QStringList UserNames() const;
  void Stop();
  quint16 Port() const { return FPort; }

private:
  std::unique_ptr<QProcess> FProcess;
  quint16 FPort = 0;
  QString FUserLog;
};

} // namespace TestSupport
