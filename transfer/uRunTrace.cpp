/*
 * Takes back what a run left on disk, touching only what can be tied to that run. A fingerprint
 * taken when a file was written is compared with a fresh one before the file is unlinked, so the
 * caller must keep the recorded value until the undo. Folders are collected while they are made
 * and later removed with rmdir. Both removals ask the fault hook first, and a nonzero answer
 * counts as a failure and skips the system call.
 */
#include "transfer/uRunTrace.h"

#include "transfer/uFileTransfer.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Transfer {

namespace {
QByteArray Native(const QString& aPath) { return QFile::encodeName(aPath); }

// lstat does not follow links, so a symbolic link to a folder is not a folder here.
bool IsFolder(const QString& aPath) {
  struct stat info {};
  return ::lstat(Native(aPath).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

TFileFingerprint Fingerprint(const QString& aPath) {
  struct stat info {};
  if (aPath.isEmpty() || ::lstat(Native(aPath).constData(), &info) != 0 || S_ISDIR(info.st_mode))
    return {};
  TFileFingerprint print;
  print.Size = info.st_size;
  // Widened before multiplying to keep the product in 64 bits: 5 s and 20 ns give 5000000020.
  print.MTimeNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  print.Inode = info.st_ino;
  print.Device = info.st_dev;
  return print;
}

bool StillTheFileWritten(const QString& aPath, const TFileFingerprint& aRecorded) {
  // A missing file and an empty record both yield the default fingerprint, so without the validity
  // test they would compare equal.
  return aRecorded.IsValid() && Fingerprint(aPath) == aRecorded;
}

QString ChangedSinceRunReason() { return QStringLiteral("Mantido: o arquivo mudou depois da operação."); }

bool RemoveFileWritten(const QString& aPath, const TFileFingerprint& aRecorded, QString* aReason) {
  if (!StillTheFileWritten(aPath, aRecorded)) {
    if (aReason)
      *aReason = ChangedSinceRunReason();
    return false;
  }
  int error = AskFaultHook(TFileStep::fsDeleteTarget, aPath);
  if (error == 0 && ::unlink(Native(aPath).constData()) != 0)
    error = errno;
  if (error != 0) {
    if (aReason)
      *aReason = ErrorReason(error, TFileStep::fsDeleteTarget, aPath);
    return false;
  }
  return true;
}

void TMadeFolders::Add(const QString& aFolder) {
  // A folder listed twice would be gone at its second turn in RemoveEmpty and turn the result
  // false.
  if (!aFolder.isEmpty() && !FFolders.contains(aFolder))
    FFolders.append(aFolder);
}

void TMadeFolders::Add(const QStringList& aFolders) {
  for (const QString& folder : aFolders)
    Add(folder);
}

bool TMadeFolders::RemoveEmpty(QStringList* aKept) {
  // Deepest first: a longer path of the same run lies inside a shorter one or beside it, never above it.
  QStringList order = FFolders;
  // Counting slashes puts /a/b/c (3) before /a/b (2), so a parent is already emptied of the run's
  // own subfolders when its turn comes.
  std::stable_sort(order.begin(), order.end(), [](const QString& a, const QString& b) {
    return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
  });
  bool all = true;
  QStringList remaining;
  for (const QString& folder : order) {
    if (!IsFolder(folder)) {
      all = false;
      if (aKept)
        aKept->append(folder);
      continue;
    }
    // rmdir removes only an empty folder, so nothing a user put there since can go with it.
    if (AskFaultHook(TFileStep::fsRemoveFolder, folder) != 0 || ::rmdir(Native(folder).constData()) != 0) {
      all = false;
      remaining.append(folder);
      if (aKept)
        aKept->append(folder);
    }
  }
  // Only folders that rmdir or the hook refused stay listed, so a later call retries just those.
  FFolders = remaining;
  return all;
}

bool MakeFoldersRecorded(const QString& aPath, TMadeFolders& aMade, QString* aReason) {
  if (!aPath.startsWith(QLatin1Char('/')))
    return MakeFolders(aPath, aReason);
  QStringList missing;
  QString folder;
  for (const QString& level : aPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    folder += QLatin1Char('/') + level;
    if (!missing.isEmpty() || !IsFolder(folder))
      missing.append(folder);
  }
  // The probing above must come first, since afterwards new and old levels look alike. With /a
  // present, /a/b/c lists /a/b and /a/b/c; if only /a/b gets made, only it is recorded.
  const bool made = MakeFolders(aPath, aReason);
  // Record the levels that exist now and did not before, also when a deeper level failed.
  for (const QString& level : missing)
    if (IsFolder(level))
      aMade.Add(level);
  return made;
}

} // namespace Transfer
