/*
 * Keeps files, folders and a trash in memory and answers file operations with an empty string on
 * success or a Portuguese reason on refusal. An operation first passes through Fails, which logs
 * it, counts it and may refuse it on demand; after that the paths are checked, and last the maps
 * change. Queries such as Kind and Fingerprint touch neither the log nor the counter. Files and
 * Folders together decide what exists at a path, and "/" is a folder from the start.
 */
#include "tests/rename/FakeRenameFiles.h"

#include <QCryptographicHash>

namespace {
// "/a/b.txt" gives "/a"; "/a.txt" (slash at 0) and a name without a slash (-1) both give "/", so
// climbing by parents ends at the root.
QString Parent(const QString& aPath) {
  const qsizetype slash = aPath.lastIndexOf(QLatin1Char('/'));
  return slash <= 0 ? QStringLiteral("/") : aPath.left(slash);
}
} // namespace

// Adding a file also logs a "mkdir" and uses up an operation number, which counts towards
// FailAtOperation.
void TFakeRenameFiles::AddFile(const QString& aPath, const QByteArray& aContent) {
  MakeFolders(Parent(aPath));
  // A null content becomes the path itself, so files added without one differ in content and
  // fingerprint; an empty but non-null content stays empty.
  Files.insert(aPath, aContent.isNull() ? aPath.toUtf8() : aContent);
}

QString TFakeRenameFiles::Fails(const QString& aOperation, const QString& aPath, const QString& aOther) {
  Log.append(aOther.isEmpty() ? aOperation + QLatin1Char(' ') + aPath
                              : aOperation + QLatin1Char(' ') + aPath + QStringLiteral(" -> ") + aOther);
  // The number is taken before the increment, so 0 fails the first operation and -1 never matches.
  // The log entry is already written, so failed attempts show up in it too.
  const int number = Operations++;
  if (number == FailAtOperation || (!FailOnPath.isEmpty() && (aPath == FailOnPath || aOther == FailOnPath)))
    return QStringLiteral("falha simulada");
  return QString();
}

bool TFakeRenameFiles::ParentExists(const QString& aPath) const { return Folders.contains(Parent(aPath)); }

QString TFakeRenameFiles::Refusal(const QString& aStep, const QString& aFrom, const QString& aTo) {
  if (QString failed = Fails(aStep, aFrom, aTo); !failed.isEmpty())
    return failed;
  if (!Files.contains(aFrom))
    return QStringLiteral("Arquivo não encontrado");
  // A folder in the way refuses as well, and so does a target equal to the source, which still
  // exists here.
  if (Kind(aTo) != fkNone)
    return QStringLiteral("Já existe um arquivo com este nome");
  if (!ParentExists(aTo))
    return QStringLiteral("Pasta inexistente");
  return QString();
}

QString TFakeRenameFiles::Move(const QString& aFrom, const QString& aTo) {
  if (QString refused = Refusal(QStringLiteral("move"), aFrom, aTo); !refused.isEmpty())
    return refused;
  Files.insert(aTo, Files.take(aFrom));
  return QString();
}

QString TFakeRenameFiles::Copy(const QString& aFrom, const QString& aTo) {
  if (QString refused = Refusal(QStringLiteral("copy"), aFrom, aTo); !refused.isEmpty())
    return refused;
  Files.insert(aTo, Files.value(aFrom));
  return QString();
}

QString TFakeRenameFiles::Trash(const QString& aPath, QString& aInTrash) {
  if (QString failed = Fails(QStringLiteral("trash"), aPath); !failed.isEmpty())
    return failed;
  if (!Files.contains(aPath))
    return QStringLiteral("Arquivo não encontrado");
  Trashed.insert(aPath, QString::fromUtf8(Files.take(aPath)));
  // The returned name carries the original path, and Restore compares the two: "trash:/a/b.txt"
  // comes back only as "/a/b.txt".
  aInTrash = QStringLiteral("trash:") + aPath;
  return QString();
}

QString TFakeRenameFiles::Restore(const QString& aInTrash, const QString& aPath) {
  if (QString failed = Fails(QStringLiteral("restore"), aPath); !failed.isEmpty())
    return failed;
  if (!Trashed.contains(aPath) || aInTrash != QStringLiteral("trash:") + aPath)
    return QStringLiteral("Não está na lixeira");
  // Checked before the content is taken, so a refused restore leaves it in the trash.
  if (Kind(aPath) != fkNone)
    return QStringLiteral("Já existe um arquivo com este nome");
  Files.insert(aPath, Trashed.take(aPath).toUtf8());
  return QString();
}

QString TFakeRenameFiles::Remove(const QString& aPath) {
  if (QString failed = Fails(QStringLiteral("remove"), aPath); !failed.isEmpty())
    return failed;
  return Files.remove(aPath) ? QString() : QStringLiteral("Arquivo não encontrado");
}

QString TFakeRenameFiles::MakeFolders(const QString& aPath) {
  if (QString failed = Fails(QStringLiteral("mkdir"), aPath); !failed.isEmpty())
    return failed;
  // Goes from the deepest folder upwards: "/a/b" adds "/a/b", then "/a", and stops at "/", whose
  // size is 1.
  for (QString folder = aPath; folder.size() > 1; folder = Parent(folder)) {
    if (Files.contains(folder))
      return QStringLiteral("Não é uma pasta");
    Folders.insert(folder);
  }
  return QString();
}

QString TFakeRenameFiles::RemoveFolder(const QString& aPath) {
  if (QString failed = Fails(QStringLiteral("rmdir"), aPath); !failed.isEmpty())
    return failed;
  // The closing slash keeps "/ab" from counting as something inside "/a".
  const QString prefix = aPath + QLatin1Char('/');
  for (const QString& file : Files.keys())
    if (file.startsWith(prefix))
      return QStringLiteral("Pasta não vazia");
  for (const QString& folder : Folders)
    if (folder.startsWith(prefix))
      return QStringLiteral("Pasta não vazia");
  Folders.remove(aPath);
  return QString();
}

IRenameFiles::TKind TFakeRenameFiles::Kind(const QString& aPath) const {
  if (Files.contains(aPath))
    return fkFile;
  return Folders.contains(aPath) ? fkFolder : fkNone;
}

QString TFakeRenameFiles::Fingerprint(const QString& aPath) const {
  if (!Files.contains(aPath))
    return QString();
  return QString::fromLatin1(QCryptographicHash::hash(Files.value(aPath), QCryptographicHash::Sha1).toHex());
}

bool TFakeRenameFiles::StillTheFileWritten(const QString& aPath, const QString& aStamp) const {
  // A missing file has an empty fingerprint, so without the first test an empty stamp would match
  // it.
  return !aStamp.isEmpty() && Fingerprint(aPath) == aStamp;
}
