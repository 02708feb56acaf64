#pragma once
// A real SMTP server on 127.0.0.1 for the mail tests: Debian's aiosmtpd run by /usr/bin/python3 on a free port,
// writing every message it accepts (raw, as received) and its envelope into a folder.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace TestSupport {

// One part of a MIME message, its body decoded from base64 or quoted-printable.
struct TMimePart {
  QByteArray Headers;
  QByteArray Body;
  QString Header(const QString& name) const;
};

// A message as the server received it.
struct TReceivedMail {
  QString MailFrom;
  QStringList RcptTo;
  QByteArray Raw;
  // The value of a top-level header (unfolded), empty when absent.
  QString Header(const QString& name) const;
  bool HasHeader(const QString& name) const;
  // The parts of a multipart message (the whole body as one part otherwise).
  QList<TMimePart> Parts() const;
};

class TLocalSmtpServer {
public:
  ~TLocalSmtpServer();
  // Starts the server writing into folder; false when it did not come up. With a certificate and its key, the
  // server offers STARTTLS with them, requires it before mail, and accepts any account once it is on.
  bool Start(const QString& folder, const QString& certificate = QString(), const QString& key = QString());
  void Stop();
  quint16 Port() const { return FPort; }
  // Every message received so far, oldest first.
  QList<TReceivedMail> Received() const;
  // The mechanism of every AUTH command the server received, oldest first.
  QStringList AuthAttempts() const;
  // Forgets the messages received so far.
  void Clear() const;

private:
  std::unique_ptr<QProcess> FProcess;
  QString FFolder;
  quint16 FPort = 0;
};

// Makes a self-signed certificate for 127.0.0.1 and its key with the openssl command; false on failure.
bool MakeSelfSignedCertificate(const QString& certificate, const QString& key);

// A local port with nothing listening on it.
quint16 ClosedLocalPort();

} // namespace TestSupport
