/*
 * Starts a Python script as a child process, waits for READY in its output and later ends it,
 * killing it when closing its input is not enough.
 */
#include "tests/mail/LocalPythonServer.h"

#include <QTcpServer>

namespace LocalPythonServer {

quint16 FreePort() {
  QTcpServer probe;
  return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

std::unique_ptr<QProcess> Start(const char* aScript, const QStringList& aArguments) {
  auto process = std::make_unique<QProcess>();
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process->start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(aScript)} + aArguments);
  if (!process->waitForStarted(10000))
    return nullptr;
  // Output is gathered across reads because READY may arrive in pieces; the 15 seconds bound each
  // wait for more output, not the whole start.
  QByteArray output;
  while (!output.contains("READY")) {
    if (!process->waitForReadyRead(15000)) {
      Stop(process);
      return nullptr;
    }
    output += process->readAllStandardOutput();
  }
  return process;
}

void Stop(std::unique_ptr<QProcess>& aProcess) {
  if (!aProcess)
    return;
  aProcess->closeWriteChannel();
  if (!aProcess->waitForFinished(5000)) {
    aProcess->kill();
    aProcess->waitForFinished(2000);
  }
  aProcess.reset();
}

} // namespace LocalPythonServer
