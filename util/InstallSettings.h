#pragma once
// Settings of the installation: values that belong to the installed program rather than to a user (the cipher's
// key text, the maker's addresses, default accounts). They are read from "quorvel-install.ini" beside the program
// file, or from the file named by the environment variable QUORVEL_INSTALL_SETTINGS.

#include <QString>

namespace Util {

// The value of a key of section "Install"; the default when the file or the key is missing.
QString InstallSetting(const QString& key, const QString& defaultValue = QString());
// Full path of the installation settings file in use.
QString InstallSettingsFile();
// "TlsCaFile": a PEM file of certificates that secure connections (mail, file transfer) trust besides the
// system's; a relative path is taken from the settings file's folder. Empty when none is set.
QString TlsCaFile();

} // namespace Util
