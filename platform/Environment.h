#pragma once
// The per-user environment file that the desktop session reads at login (systemd's environment.d), which takes
// the place of the machine-wide "Path" value, and name resolution.

#include <QString>

namespace Platform {

// ~/.config/environment.d/60-quorvel-path.conf (inside the XDG configuration folder).
QString UserEnvironmentFile();

// Makes the environment file append folder to the variable at the next login, with a line
//   NAME="${NAME}:folder"
// A variable named "Path" in any letter case is PATH. Does nothing when the file already has that line. Returns
// false with a reason in error when the file cannot be written, when name is not a variable name, or when folder
// holds a character the file cannot carry literally ("$", a quote, a backslash or a control character).
bool AppendToUserEnvironment(const QString& name, const QString& folder, QString* error = nullptr);

// The first IPv4 address of a host in dotted form, empty when it does not resolve within deadlineMs (an address
// in dotted form is its own answer).
QString ResolveIPv4(const QString& host, int deadlineMs = 3000);

} // namespace Platform
