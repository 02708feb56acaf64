#pragma once
// One running program per user. The first start holds a lock file in the data folder and listens on a local
// socket of the user's own; a later start finds the lock held and hands over to the running program, which brings
// its window forward, while the later start ends without touching any file. A lock left by a program that died
// is taken over.

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace Platform {

class TSingleInstance : public QObject {
  Q_OBJECT
public:
  enum TStartResult {
    srFirst,       // this program runs; the lock is held (or could not be made: the program runs unguarded)
    srHandedOver,  // another program runs and was asked to come forward: this one ends with status 0
    srUnreachable, // another program holds the lock but takes no hand-over
  };

  // aDataFolder: the user's data folder, where the lock file lives (created when missing).
  explicit TSingleInstance(const QString& aDataFolder, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // Takes the lock and starts listening, or hands over to the program that holds it.
  TStartResult Start();

  QString LockFilePath() const { return FLockFilePath; }
  // In XDG_RUNTIME_DIR when it is a folder of the user's, else in the data folder; named after the data folder,
  // so that one lock goes with one socket.
  QString SocketPath() const { return FSocketPath; }
  // True while this program holds the lock and listens.
  bool Listening() const;

  // The one request the socket takes.
  static QByteArray ActivationRequest();

signals:
  // A later start asked this program to come forward.
  void ActivationRequested();

private:
  void Listen();
  void AcceptConnections();
  void ReadRequest(QLocalSocket* aSocket);
  bool HandOver() const;

  QString FDataFolder;
  QString FLockFilePath;
  QString FSocketPath;
  std::unique_ptr<QLockFile> FLock;
  QLocalServer* FServer = nullptr;
};

} // namespace Platform
