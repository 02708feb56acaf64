/*
 * Reads and writes name lists through StorageText. ValidName filters only the reading side:
 * WriteNames stores what it is given, so names have to be checked before they get there.
 */
#include "filemanager/uListFile.h"

#include "storage/StorageText.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ListFile {

bool ValidName(const QString& aName) {
  const QString name = aName.trimmed();
  if (name.isEmpty() || name.contains(QStringLiteral("..")))
    return false;
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c))
      return false;
  return true;
}

QStringList ReadNames(const QString& aPath) {
  if (!QFileInfo::exists(aPath))
    return {};
  QStringList lines;
  try {
    // Thrown inside the try so that a folder at this path is handled like an unreadable file.
    if (!QFileInfo(aPath).isFile())
      throw Util::EInOutError(QStringLiteral("Não é um arquivo: ") + aPath);
    lines = StorageText::ReadLines(aPath);
  } catch (const std::exception&) {
    // Set aside, so the next save writes a sound list and the old one can still be looked at.
    const QString kept = aPath + QStringLiteral(".bak");
    // QDir::rename does not replace an existing file, so an earlier ".bak" has to go first. If
    // renaming still fails, a copy is tried and the original stays.
    QDir().remove(kept);
    if (!QDir().rename(aPath, kept))
      QFile::copy(aPath, kept);
    Util::Dialogs().Warning(
        QStringLiteral("Não foi possível ler o arquivo %1. Uma cópia foi guardada em %2.").arg(aPath, kept));
    return {};
  }
  // Lines that fail the check are dropped without a message; order and duplicates are kept.
  QStringList names;
  for (const QString& line : lines)
    if (ValidName(line))
      names.append(line.trimmed());
  return names;
}

void WriteNames(const QString& aPath, const QStringList& aNames) { StorageText::WriteLines(aPath, aNames); }

} // namespace ListFile
