/*
 * Locates the files and settings that belong to the installation by searching an ordered list of
 * folders. InstallDataFile returns the first hit, and the settings functions use it unless
 * QUORVEL_INSTALL_SETTINGS names a file outright. The folder list is rebuilt on each call, so a
 * changed ExeFolder or environment counts at once.
 */
#include "util/InstallSettings.h"

#include "platform/Folders.h"
#include "util/Util.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Util {

namespace {

const char* const kSettingsFileName = "quorvel-install.ini";

QString WithSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The program's folder as start-up fixed it (tests move it), else the running program's.
QString ProgramFolder() {
  return WithSeparator(QDir::fromNativeSeparators(ExeFolder.isEmpty() ? Platform::ProgramFolder() : ExeFolder));
}

} // namespace

QStringList InstallDataFolders() {
  const QString program = ProgramFolder();
  // A program in /opt/q/bin/ gives /opt/q/share/quorvel/ here.
  QStringList folders{program, WithSeparator(QDir::cleanPath(program + QStringLiteral("../share/quorvel")))};
  QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dataDirs.isEmpty())
    dataDirs = QStringLiteral("/usr/local/share:/usr/share");
  for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    // A relative entry would depend on the folder the program was started from.
    if (QDir::isAbsolutePath(dir))
      folders.append(WithSeparator(QDir::cleanPath(dir + QStringLiteral("/quorvel"))));
  // The first occurrence stays, so the search order holds: for a program in /usr/bin/,
  // /usr/share/quorvel/ comes up twice with the default folders.
  folders.removeDuplicates();
  return folders;
}

QString InstallDataFile(const QString& aName) {
  for (const QString& folder : InstallDataFolders()) {
    const QString path = folder + aName;
    if (QFileInfo::exists(path))
      return path;
  }
  return QString();
}

QString InstallDataNotFoundText(const QString& aName) {
  return aName + QStringLiteral(" (procurado em ") + InstallDataFolders().join(QStringLiteral(", ")) + QLatin1Char(')');
}

// A path from the environment is returned even when no such file exists, and the folders are then
// not searched.
QString InstallSettingsFile() {
  const QString fromEnvironment = qEnvironmentVariable("QUORVEL_INSTALL_SETTINGS");
  if (!fromEnvironment.isEmpty())
    return fromEnvironment;
  const QString found = InstallDataFile(QLatin1String(kSettingsFileName));
  return found.isEmpty() ? ProgramFolder() + QLatin1String(kSettingsFileName) : found;
}

QString InstallSettingsFileText() {
  const QString file = InstallSettingsFile();
  // A file named by the environment is reported by its path even when missing, because no folders
  // were searched for it.
  if (QFileInfo::exists(file) || !qEnvironmentVariableIsEmpty("QUORVEL_INSTALL_SETTINGS"))
    return file;
  return InstallDataNotFoundText(QLatin1String(kSettingsFileName));
}

QString InstallSetting(const QString& key, const QString& defaultValue) {
  QSettings settings(InstallSettingsFile(), QSettings::IniFormat);
  // The prefix selects the section "Install" of the INI file.
  return settings.value(QStringLiteral("Install/") + key, defaultValue).toString();
}

QString TlsCaFile() {
  const QString file = InstallSetting(QStringLiteral("TlsCaFile")).trimmed();
  if (file.isEmpty() || QDir::isAbsolutePath(file))
    return file;
  return QFileInfo(InstallSettingsFile()).absoluteDir().filePath(file);
}

} // namespace Util
