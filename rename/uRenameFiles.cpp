#include "rename/uRenameFiles.h"

#include "transfer/uFileTransfer.h"
#include "transfer/uRecycleBin.h"
#include "transfer/uRunTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString& aPath) { return QFile::encodeName(aPath); }

QString Reason(int aError) { return QString::fromLocal8Bit(std::strerror(aError)); }

QString ExistsReason() { return QStringLiteral("Já existe um arquivo com este nome"); }

// Copies aFrom to a hidden name in aTo's folder (told to the run's journal before it is made) and renames it to aTo
// without replacing; nothing is left behind on failure.
QString CopyThroughTemporary(const QString& aFrom, const QString& aTo, const IRenameFiles& aFiles) {
  if (aFiles.Kind(aTo) != IRenameFiles::fkNone)
    return ExistsReason();
  const QString temporary = HiddenTemporaryName(aTo, aFiles);
  if (int error = Transfer::AnnounceTemporary(temporary))
    return Reason(error);
  QString reason;
  if (!Transfer::CopyToNewFile(aFrom, temporary, &reason))
    return reason;
  const int renamed = Transfer::RenameNoReplace(temporary, aTo);
  if (renamed != 0) {
    ::unlink(Native(temporary).constData());
    return renamed == EEXIST ? ExistsReason() : Reason(renamed < 0 ? EXDEV : renamed);
  }
  return QString();
}

} // namespace

IRenameFiles::TKind IRenameFiles::Kind(const QString& aPath) const {
  struct stat info {};
  if (::lstat(Native(aPath).constData(), &info) != 0)
    return fkNone;
  return S_ISDIR(info.st_mode) ? fkFolder : fkFile;
}

// The stamp text is "size:mtime-ns:inode:device", so a record of a run stays readable text.
QString IRenameFiles::Fingerprint(const QString& aPath) const {
  const Transfer::TFileFingerprint print = Transfer::Fingerprint(aPath);
  if (!print.IsValid())
    return QString();
  return QStringLiteral("%1:%2:%3:%4").arg(print.Size).arg(print.MTimeNs).arg(print.Inode).arg(print.Device);
}

bool IRenameFiles::StillTheFileWritten(const QString& aPath, const QString& aStamp) const {
  const QStringList parts = aStamp.split(QLatin1Char(':'));
  if (parts.size() != 4)
    return false;
  Transfer::TFileFingerprint recorded;
  recorded.Size = parts[0].toLongLong();
  recorded.MTimeNs = parts[1].toLongLong();
  recorded.Inode = parts[2].toULongLong();
  recorded.Device = parts[3].toULongLong();
  return Transfer::StillTheFileWritten(aPath, recorded);
}

QString HiddenTemporaryName(const QString& aPath, const IRenameFiles& aFiles) {
  const QString folder = QFileInfo(aPath).path();
  for (;;) {
    const QString name =
        QStringLiteral("%1/.%2.qrvtmp").arg(folder).arg(QRandomGenerator::global()->generate64(), 0, 36);
    if (aFiles.Kind(name) == IRenameFiles::fkNone)
      return name;
  }
}

QString TRenameFiles::Move(const QString& aFrom, const QString& aTo) {
  // Within one file system the names are taken exactly as given, so a change of letter case alone is a rename.
  const int renamed = Transfer::RenameNoReplace(aFrom, aTo);
  if (renamed == 0)
    return QString();
  if (renamed == EEXIST)
    return ExistsReason();
  if (renamed > 0)
    return Reason(renamed);
  // Across file systems: the copy is on disk before the source goes; when the source stays, the copy goes.
  QString reason;
  if (!Transfer::MoveFileNoOverwrite(aFrom, aTo, &reason))
    return reason.isEmpty() ? QStringLiteral("Não foi possível mover o arquivo") : reason;
  return QString();
}

QString TRenameFiles::Copy(const QString& aFrom, const QString& aTo) {
  if (Kind(aFrom) != fkFile)
    return QStringLiteral("Arquivo não encontrado");
  return CopyThroughTemporary(aFrom, aTo, *this);
}

QString TRenameFiles::Trash(const QString& aPath, QString& aInTrash) {
  QString reason;
  if (!RecycleFile(aPath, &reason))
    return reason.isEmpty() ? QStringLiteral("Não foi possível enviar para a lixeira") : reason;
  // The trash finds the entry again by its original path.
  aInTrash = aPath;
  return QString();
}

QString TRenameFiles::Restore(const QString& aInTrash, const QString& aPath) {
  QString reason;
  if (!RestoreRecycledFile(aPath, &reason))
    return reason.isEmpty() ? QStringLiteral("Não foi possível restaurar da lixeira") : reason;
  return QString();
}

QString TRenameFiles::Remove(const QString& aPath) {
  if (::unlink(Native(aPath).constData()) != 0)
    return Reason(errno);
  return QString();
}

QString TRenameFiles::MakeFolders(const QString& aPath) {
  if (Kind(aPath) == fkFolder)
    return QString();
  if (!QDir().mkpath(aPath))
    return QStringLiteral("Não foi possível criar a pasta %1").arg(aPath);
  return QString();
}

QString TRenameFiles::RemoveFolder(const QString& aPath) {
  if (::rmdir(Native(aPath).constData()) != 0)
    return Reason(errno);
  return QString();
}
