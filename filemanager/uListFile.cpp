#include "filemanager/uListFile.h"

#include "storage/StorageText.h"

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
  QStringList names;
  for (const QString& line : StorageText::ReadLines(aPath))
    if (ValidName(line))
      names.append(line.trimmed());
  return names;
}

void WriteNames(const QString& aPath, const QStringList& aNames) { StorageText::WriteLines(aPath, aNames); }

} // namespace ListFile
