#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

namespace {

const char* const kLockFileName = "quorvel.lock";
// How long a later start keeps trying to reach the running program (it may be between taking the lock and
// listening), and how long the running program waits for a request on a new connection.
constexpr int kHandOverMs = 5000;
constexpr int kRequestWaitMs = 2000;

QString RuntimeFolder(const QString& aFallback) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QFileInfo info(runtime);
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && info.isDir() && info.ownerId() == ::getuid())
    return QDir::cleanPath(runtime);
  return aFallback;
}

// Only a process of this user may ask: the socket's folder is the user's, and the peer's credentials say so too.
bool PeerIsThisUser(const QLocalSocket& aSocket) {
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  const int descriptor = static_cast<int>(aSocket.socketDescriptor());
  return descriptor >= 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == ::getuid();
}

} // namespace

TSingleInstance::TSingleInstance(const QString& aDataFolder, QObject* parent)
    : QObject(parent), FDataFolder(QDir::cleanPath(aDataFolder)) {
  FLockFilePath = FDataFolder + QLatin1Char('/') + QLatin1String(kLockFileName);
  const QByteArray folderHash =
      QCryptographicHash::hash(QFile::encodeName(FDataFolder), QCryptographicHash::Sha256).toHex().left(16);
  FSocketPath = RuntimeFolder(FDataFolder) + QStringLiteral("/quorvel-") + QString::fromLatin1(folderHash) +
                QStringLiteral(".socket");
}

TSingleInstance::~TSingleInstance() {
  // The server goes first, so that no later start connects to a program that no longer holds the lock.
  delete FServer;
  FServer = nullptr;
}

QByteArray TSingleInstance::ActivationRequest() { return QByteArrayLiteral("quorvel:activate\n"); }

bool TSingleInstance::Listening() const { return FServer && FServer->isListening(); }

TSingleInstance::TStartResult TSingleInstance::Start() {
  if (!QFileInfo::exists(FDataFolder))
    QDir().mkpath(FDataFolder);
  FLock = std::make_unique<QLockFile>(FLockFilePath);
  // Only a lock whose program is gone is stale: a long run keeps its lock however old the file is.
  FLock->setStaleLockTime(0);
  if (FLock->tryLock(0)) {
    Listen();
    return srFirst;
  }
  if (FLock->error() != QLockFile::LockFailedError) {
    // The data folder cannot take the lock file; the program runs as before, without the guard.
    qWarning("Quorvel: no lock file at %s", qUtf8Printable(FLockFilePath));
    return srFirst;
  }
  return HandOver() ? srHandedOver : srUnreachable;
}

void TSingleInstance::Listen() {
  FServer = new QLocalServer(this);
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket file left by a program that died: this program holds the lock now, so the name is its own.
  QLocalServer::removeServer(FSocketPath);
  if (!FServer->listen(FSocketPath)) {
    qWarning("Quorvel: cannot listen on %s: %s", qUtf8Printable(FSocketPath), qUtf8Printable(FServer->errorString()));
    return;
  }
  connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnections);
}

void TSingleInstance::AcceptConnections() {
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsThisUser(*socket)) {
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
    // A connection that says nothing useful in time is dropped.
    QTimer::singleShot(kRequestWaitMs, socket, [socket] { socket->abort(); });
    ReadRequest(socket);
  }
}

void TSingleInstance::ReadRequest(QLocalSocket* aSocket) {
  const QByteArray request = ActivationRequest();
  // One byte more than the request tells a longer message from the request itself.
  const QByteArray received = aSocket->peek(request.size() + 1);
  if (received.size() < request.size() && request.startsWith(received))
    return; // the rest is on its way
  const bool known = received == request;
  aSocket->abort();
  if (known)
    emit ActivationRequested();
}

bool TSingleInstance::HandOver() const {
  QLocalSocket socket;
  const QDeadlineTimer deadline(kHandOverMs);
  for (;;) {
    socket.connectToServer(FSocketPath);
    if (socket.waitForConnected(500))
      break;
    if (deadline.hasExpired())
      return false;
    QThread::msleep(100);
  }
  socket.write(ActivationRequest());
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(1000))
      return false;
  socket.disconnectFromServer();
  return true;
}

} // namespace Platform
