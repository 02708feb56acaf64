/*
 * Runs an FTP server as a Python child process and reads back which user names clients sent. Start
 * picks a port, clears the name log and launches the embedded script; the script appends to that
 * log and UserNames parses it, so the file is the only channel back from the server.
 */
#include "tests/mail/LocalFtpServer.h"

#include "tests/mail/LocalPythonServer.h"

#include <QDir>
#include <QFile>

namespace TestSupport {

namespace {

// The arguments are unpacked by position, so their order must match the list in Start. An empty
// certificate selects the plain handler. The socket is bound before READY is printed, and the
// script then runs until its standard input closes.
const char* const kServerScript = R"PY(
import logging, sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, port, user, password, userlog, certificate, key = sys.argv[1:8]
logging.basicConfig(level=logging.ERROR)
authorizer = DummyAuthorizer()
authorizer.add_anonymous(root)
authorizer.add_user(user, password, root, perm='elr')
if certificate:
    from pyftpdlib.handlers import TLS_FTPHandler as Base
    Base.certfile, Base.keyfile = certificate, key
else:
    Base = FTPHandler

class Handler(Base):
    # pyftpdlib's TLS data connections fail with libcurl's (the handshake is reset): only clear data is offered,
    # as many servers do; the control connection stays secured.
    def ftp_PROT(self, line):
        if line.strip().upper() == 'P':
            self.respond('536 PROT P not supported.')
            return
        return super().ftp_PROT(line)

    def ftp_USER(self, line):
        with open(userlog, 'a') as log:
            log.write(line + '\n')
        return super().ftp_USER(line)

Handler.authorizer = authorizer
server = FTPServer(('127.0.0.1', int(port)), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
print('READY', flush=True)
sys.stdin.read()
server.close_all()
)PY";

} // namespace

TLocalFtpServer::~TLocalFtpServer() { Stop(); }

bool TLocalFtpServer::Start(const QString& root, const QString& certificate, const QString& key) {
  QDir().mkpath(root);
  FPort = LocalPythonServer::FreePort();
  if (FPort == 0)
    return false;
  // Beside the served folder, so no client can read it.
  FUserLog = QDir::cleanPath(root) + QStringLiteral(".users.log");
  // The script only appends, so names from an earlier run would otherwise remain. cleanPath drops
  // a trailing slash: "/tmp/ftp/" gives "/tmp/ftp.users.log", not a file inside the folder.
  QFile::remove(FUserLog);
  FProcess = LocalPythonServer::Start(kServerScript,
                                      {root, QString::number(FPort), User, Password, FUserLog, certificate, key});
  return FProcess != nullptr;
}

// The log first appears with the first USER command, so a file that cannot be opened gives an
// empty list.
QStringList TLocalFtpServer::UserNames() const {
  QFile log(FUserLog);
  if (!log.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TLocalFtpServer::Stop() { LocalPythonServer::Stop(FProcess); }

} // namespace TestSupport
