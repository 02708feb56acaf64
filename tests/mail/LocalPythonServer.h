#pragma once
// The start and stop shared by the local test servers: a Python script run by Debian's /usr/bin/python3 on a free
// port of 127.0.0.1, ready once it prints "READY", stopped by closing its standard input.

#include <QProcess>
#include <QStringList>
#include <memory>

namespace LocalPythonServer {

// A port of 127.0.0.1 free at the time of the call; 0 when none could be had.
quint16 FreePort();
// Runs aScript with aArguments and waits for "READY"; null when it did not start or never got ready.
std::unique_ptr<QProcess> Start(const char* aScript, const QStringList& aArguments);
// Ends a server started by Start (a null one is left alone) and lets it go.
void Stop(std::unique_ptr<QProcess>& aProcess);

} // namespace LocalPythonServer
