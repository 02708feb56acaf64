#pragma once
// Settings and read-only files of the installation: values that belong to the installed program rather than to a
// user (the cipher's key text, the maker's addresses, default accounts) and the files it ships (the logo, pictures).
// They are looked for beside the program file first (a build folder), then in ../share/quorvel/ relative to it
// (an installed program), then in every folder of XDG_DATA_DIRS + quorvel/. The environment variable
// QUORVEL_INSTALL_SETTINGS names another settings file.

#include <QString>
#include <QStringList>

namespace Util {

// The value of a key of section "Install"; the default when the file or the key is missing.
QString InstallSetting(const QString& key, const QString& defaultValue = QString());
// Full path of the installation settings file in use; when none is found, the path it would have beside the
// program.
QString InstallSettingsFile();
// "TlsCaFile": a PEM file of certificates that secure connections (mail, file transfer) trust besides the
// system's; a relative path is taken from the settings file's folder. Empty when none is set.
QString TlsCaFile();

// The folders looked in for installation files, in order, each with a trailing separator.
QStringList InstallDataFolders();
// Full path of the installation file or folder aName (relative, such as "quorvel-install.ini" or
// "browser-runtime") in the first of InstallDataFolders() that holds it; empty when none does.
QString InstallDataFile(const QString& aName);
// For messages about a missing installation file: aName and the folders it was looked for in.
QString InstallDataNotFoundText(const QString& aName);
// For messages about the settings: the file in use, or where it was looked for when there is none.
QString InstallSettingsFileText();

} // namespace Util
