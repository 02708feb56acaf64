#include "util/InstallSettings.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Util {

QString InstallSettingsFile() {
  const QString fromEnvironment = qEnvironmentVariable("QUORVEL_INSTALL_SETTINGS");
  if (!fromEnvironment.isEmpty())
    return fromEnvironment;
  return Platform::ProgramFolder() + QStringLiteral("quorvel-install.ini");
}

QString InstallSetting(const QString& key, const QString& defaultValue) {
  QSettings settings(InstallSettingsFile(), QSettings::IniFormat);
  return settings.value(QStringLiteral("Install/") + key, defaultValue).toString();
}

QString TlsCaFile() {
  const QString file = InstallSetting(QStringLiteral("TlsCaFile")).trimmed();
  if (file.isEmpty() || QDir::isAbsolutePath(file))
    return file;
  return QFileInfo(InstallSettingsFile()).absoluteDir().filePath(file);
}

} // namespace Util
