#include "tests/mail/LocalFtpServer.h"

#include "tests/mail/LocalPythonServer.h"

#include <QDir>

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
  FPort = LocalPythonServer::FreePort();
  if (FPort == 0)
    return false;
  FProcess = LocalPythonServer::Start(kServerScript, {root, QString::number(FPort), User, Password});
  return FProcess != nullptr;
}

void TLocalFtpServer::Stop() { LocalPythonServer::Stop(FProcess); }

} // namespace TestSupport
