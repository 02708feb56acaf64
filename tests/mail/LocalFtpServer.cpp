#include "tests/mail/LocalFtpServer.h"

#include <QDir>
#include <QTcpServer>

namespace TestSupport {

namespace {

const char* const kServerScript = R"PY(
import logging, sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
logging.basicConfig(level=logging.ERROR)
authorizer = DummyAuthorizer()
authorizer.add_anonymous(root)
authorizer.add_user(user, password, root, perm='elr')
FTPHandler.authorizer = authorizer
server = FTPServer(('127.0.0.1', port), FTPHandler)
threading.Thread(target=server.serve_forever, daemon=True).start()
print('READY', flush=True)
sys.stdin.read()
server.close_all()
)PY";

} // namespace

TLocalFtpServer::~TLocalFtpServer() { Stop(); }

bool TLocalFtpServer::Start(const QString& root) {
  QDir().mkpath(root);
  {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
      return false;
    FPort = probe.serverPort();
  }
  FProcess = std::make_unique<QProcess>();
  FProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  FProcess->start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kServerScript), root,
                                                       QString::number(FPort), User, Password});
  if (!FProcess->waitForStarted(10000))
    return false;
  QByteArray output;
  while (!output.contains("READY")) {
    if (!FProcess->waitForReadyRead(15000))
      return false;
    output += FProcess->readAllStandardOutput();
  }
  return true;
}

void TLocalFtpServer::Stop() {
  if (!FProcess)
    return;
  FProcess->closeWriteChannel();
  if (!FProcess->waitForFinished(5000)) {
    FProcess->kill();
    FProcess->waitForFinished(2000);
  }
  FProcess.reset();
}

} // namespace TestSupport
