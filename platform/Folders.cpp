/*
 * Finds the folders the program works with, from Qt's standard paths, the environment and the
 * location of the running program.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Platform {

namespace {

// The size check keeps the root folder: "/home/ana//" becomes "/home/ana", but "/" stays "/".
QString WithoutTrailingSeparator(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
    path.chop(1);
  return path;
}

} // namespace

QString DocumentsFolder() {
  return WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString CommonFilesFolder() {
  QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dirs.isEmpty())
    dirs = QStringLiteral("/usr/local/share:/usr/share");
  // The order of the list decides: the first entry that is an existing folder and writable by this
  // user wins.
  for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    const QFileInfo info(dir);
    if (info.isDir() && info.isWritable())
      return WithoutTrailingSeparator(QDir::cleanPath(dir));
  }
  return WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString ProgramFolder() {
  QString folder = QCoreApplication::applicationDirPath();
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return folder;
}

} // namespace Platform
