#include "transfer/uRecycleBin.h"

#include "transfer/uFileTransfer.h"
#include "util/Util.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <functional>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using Transfer::TFileStep;

namespace {

const QString kNoTrash = QStringLiteral("Não há lixeira neste volume.");
const QString kDeletionDateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

QByteArray Native(const QString& aPath) { return QFile::encodeName(aPath); }

bool Fail(QString* aReason, const QString& aText) {
  if (aReason)
    *aReason = aText;
  return false;
}

bool FailErrno(QString* aReason, int aErrno, TFileStep aStep, const QString& aPath) {
  return Fail(aReason, Transfer::ErrorReason(aErrno, aStep, aPath));
}

bool HomeTrashOnly() { return qEnvironmentVariableIsSet("QUORVEL_HOME_TRASH_ONLY"); }

QString FolderOf(const QString& aPath) {
  const qsizetype slash = aPath.lastIndexOf(QLatin1Char('/'));
  return slash <= 0 ? QStringLiteral("/") : aPath.left(slash);
}

QString NameOf(const QString& aPath) { return aPath.mid(aPath.lastIndexOf(QLatin1Char('/')) + 1); }

bool IsRealFolder(const QString& aPath, struct stat* aInfo = nullptr) {
  struct stat info {};
  if (::lstat(Native(aPath).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
    return false;
  if (aInfo)
    *aInfo = info;
  return true;
}

// A trash folder ready for use: the folder itself (created when aCreate), files/ and info/, all private.
bool PrepareTrash(const QString& aTrash, bool aCreate) {
  const QStringList folders = {aTrash, aTrash + QStringLiteral("/files"), aTrash + QStringLiteral("/info")};
  for (const QString& folder : folders) {
    struct stat info {};
    if (IsRealFolder(folder, &info)) {
      if (info.st_uid != ::getuid())
        return false;
      continue;
    }
    if (!aCreate || ::mkdir(Native(folder).constData(), 0700) != 0)
      return false;
  }
  return true;
}

dev_t DeviceOf(const QString& aPath) {
  struct stat info {};
  return ::stat(Native(aPath).constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

// The top folder of the mount that holds aFolder: the highest ancestor on the same device.
QString MountTop(const QString& aFolder) {
  const dev_t device = DeviceOf(aFolder);
  QString top = QDir::cleanPath(aFolder);
  while (top != QLatin1String("/")) {
    const QString parent = FolderOf(top);
    if (DeviceOf(parent) != device)
      break;
    top = parent;
  }
  return top;
}

QString UidText() { return QString::number(::getuid()); }

// The trash folders of a mount's top folder that may hold our entries: $top/.Trash/$uid when $top/.Trash is a
// real folder with the sticky bit (never a link), and $top/.Trash-$uid.
QStringList TopTrashCandidates(const QString& aTop) {
  const QString top = aTop == QLatin1String("/") ? QString() : aTop;
  QStringList result;
  struct stat info {};
  if (IsRealFolder(top + QStringLiteral("/.Trash"), &info) && (info.st_mode & S_ISVTX))
    result.append(top + QStringLiteral("/.Trash/") + UidText());
  result.append(top + QStringLiteral("/.Trash-") + UidText());
  return result;
}

// The folder whose Path= values a trash's relative paths start from.
QString TopOfTrash(const QString& aTrash) {
  const QString parent = FolderOf(aTrash);
  return NameOf(parent) == QLatin1String(".Trash") ? FolderOf(parent) : parent;
}

// The trash that takes a file of aFolder, made ready; empty when this mount has none.
QString TrashFor(const QString& aFolder) {
  const QString home = HomeTrashFolder();
  // The home trash's data folder is made first so that its device can be compared.
  QDir().mkpath(FolderOf(home));
  if (HomeTrashOnly() || DeviceOf(FolderOf(home)) == DeviceOf(aFolder))
    return PrepareTrash(home, true) ? home : QString();
  for (const QString& candidate : TopTrashCandidates(MountTop(aFolder)))
    if (PrepareTrash(candidate, true))
      return candidate;
  return QString();
}

QByteArray EncodePath(const QString& aPath) { return Native(aPath).toPercentEncoding("/"); }

QString DecodePath(const QByteArray& aText) { return QFile::decodeName(QByteArray::fromPercentEncoding(aText)); }

// Creates info/NAME.trashinfo exclusively for the first free NAME (no entry in files/ either) and writes it.
// Returns NAME, or empty with aError set.
QString WriteTrashInfo(const QString& aTrash, const QString& aPath, int& aError) {
  const QString name = NameOf(aPath);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  const QByteArray text = TrashInfoText(aPath, QDateTime::currentDateTime());
  for (int i = 1; i < 100000; ++i) {
    const QString candidate = i == 1 ? name : stem + QLatin1Char('.') + QString::number(i) + extension;
    const QByteArray info = Native(aTrash + QStringLiteral("/info/") + candidate + QStringLiteral(".trashinfo"));
    const int fd = ::open(info.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST)
        continue;
      aError = errno;
      return QString();
    }
    struct stat existing {};
    if (::lstat(Native(aTrash + QStringLiteral("/files/") + candidate).constData(), &existing) == 0) {
      ::close(fd); // a stray entry without information keeps its name
      ::unlink(info.constData());
      continue;
    }
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    const int writeError = written ? 0 : (errno ? errno : EIO);
    if (::close(fd) != 0 || !written) {
      aError = writeError ? writeError : errno;
      ::unlink(info.constData());
      return QString();
    }
    return candidate;
  }
  aError = EEXIST;
  return QString();
}

// One entry of a trash as its information file describes it.
struct TTrashEntry {
  QString Trash;
  QString Name; // NAME of files/NAME and info/NAME.trashinfo
  QString OriginalPath;
  QDateTime Deleted;
  qint64 Written = 0; // the information file's time in nanoseconds: orders two deletes of the same second
  bool NewerThan(const TTrashEntry& aOther) const {
    return Deleted != aOther.Deleted ? Deleted > aOther.Deleted : Written >= aOther.Written;
  }
};

bool ParseTrashEntry(const QString& aTrash, const QString& aInfoName, TTrashEntry& aEntry) {
  QFile file(aTrash + QStringLiteral("/info/") + aInfoName);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  QString original;
  QDateTime deleted;
  if (!ParseTrashInfo(file.readAll(), original, deleted))
    return false;
  if (!original.startsWith(QLatin1Char('/')))
    original = Transfer::JoinPath(TopOfTrash(aTrash), original);
  aEntry.Trash = aTrash;
  aEntry.Name = aInfoName.chopped(int(qstrlen(".trashinfo")));
  aEntry.OriginalPath = QDir::cleanPath(original);
  aEntry.Deleted = deleted;
  return true;
}

// Information files are written once and never changed in place, so what one says is kept, known by the file's
// identity and time: a search of the trash for each of many files (the undo of a long delete run, a recovery)
// reads each information file once, not once per search.
struct TKnownInfo {
  ino_t Inode = 0;
  qint64 Written = 0;
  qint64 Size = 0;
  bool Parsed = false;
  TTrashEntry Entry;
};
QMutex gKnownMutex;
QHash<QString, TKnownInfo> gKnown;

bool ReadTrashInfo(const QString& aTrash, const QString& aInfoName, TTrashEntry& aEntry) {
  const QString path = aTrash + QStringLiteral("/info/") + aInfoName;
  struct stat info {};
  if (::stat(Native(path).constData(), &info) != 0)
    return false;
  const qint64 written = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  {
    QMutexLocker lock(&gKnownMutex);
    const auto known = gKnown.constFind(path);
    if (known != gKnown.cend() && known->Inode == info.st_ino && known->Written == written &&
        known->Size == qint64(info.st_size)) {
      aEntry = known->Entry;
      return known->Parsed;
    }
  }
  TKnownInfo known{info.st_ino, written, qint64(info.st_size), false, {}};
  known.Parsed = ParseTrashEntry(aTrash, aInfoName, known.Entry);
  known.Entry.Written = written;
  aEntry = known.Entry;
  QMutexLocker lock(&gKnownMutex);
  if (gKnown.size() > 200000)
    gKnown.clear();
  gKnown.insert(path, known);
  return known.Parsed;
}

QStringList InfoFileNames(const QString& aTrash) {
  return QDir(aTrash + QStringLiteral("/info"))
      .entryList(QStringList{QStringLiteral("*.trashinfo")}, QDir::Files | QDir::Hidden | QDir::System);
}

bool EntryExists(const QString& aPath) {
  struct stat info {};
  return ::lstat(Native(aPath).constData(), &info) == 0;
}

// Moves aFrom to aTo without ever replacing (with aAnyCase, not even a name that differs in case); across file
// systems only files can go, by a synced copy.
bool MoveNoReplace(const QString& aFrom, const QString& aTo, bool aAnyCase, TFileStep aStep, QString* aReason) {
  Transfer::TFolderNames names;
  int error = 0;
  if (aAnyCase && names.Taken(FolderOf(aTo), NameOf(aTo), &error))
    return Fail(aReason, Transfer::TakenReason());
  if (::renameat2(AT_FDCWD, Native(aFrom).constData(), AT_FDCWD, Native(aTo).constData(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EXDEV)
    return Transfer::MoveFileNoOverwrite(aFrom, aTo, aReason, &names);
  if (errno == EINVAL || errno == ENOSYS) {
    if (::link(Native(aFrom).constData(), Native(aTo).constData()) == 0) {
      ::unlink(Native(aFrom).constData());
      return true;
    }
  }
  return FailErrno(aReason, errno, aStep, aFrom);
}

// The entry a restore of aPath takes: the newest whose file is there, of exactly that path, else (unless
// aExactOnly) of the path in another letter case. aAccept may pass an entry over.
bool NewestEntry(const QString& aPath, bool aExactOnly, TTrashEntry& aBest,
                 const std::function<bool(const TTrashEntry&)>& aAccept = {}) {
  const QString folded = Util::UpperCaseLatin(aPath);
  bool haveExact = false;
  bool haveAny = false;
  for (const QString& trash : RecycleBinFolders()) {
    for (const QString& infoName : InfoFileNames(trash)) {
      TTrashEntry entry;
      if (!ReadTrashInfo(trash, infoName, entry) || !EntryExists(trash + QStringLiteral("/files/") + entry.Name))
        continue;
      const bool exact = entry.OriginalPath == aPath;
      if (!exact && (aExactOnly || Util::UpperCaseLatin(entry.OriginalPath) != folded))
        continue;
      if ((haveExact && !exact) || (aAccept && !aAccept(entry)))
        continue; // an exact match always wins over one that differs in case
      if (!haveAny || (exact && !haveExact) || entry.NewerThan(aBest))
        aBest = entry;
      haveAny = true;
      haveExact = haveExact || exact;
    }
  }
  return haveAny;
}

// nftw visitors: the first opens every folder to its owner, the second removes entries deepest first.
int OpenFolder(const char* aPath, const struct stat* aInfo, int aType, struct FTW*) {
  if (aType == FTW_D || aType == FTW_DNR)
    ::chmod(aPath, (aInfo->st_mode & 07777) | S_IRWXU);
  return 0;
}

int RemoveEntry(const char* aPath, const struct stat*, int aType, struct FTW*) {
  if (aType == FTW_DP)
    ::rmdir(aPath);
  else
    ::unlink(aPath);
  return 0;
}

void RemoveTree(const QString& aPath) {
  const QByteArray path = Native(aPath);
  struct stat info {};
  if (::lstat(path.constData(), &info) != 0)
    return;
  if (!S_ISDIR(info.st_mode)) {
    ::unlink(path.constData());
    return;
  }
  ::nftw(path.constData(), OpenFolder, 32, FTW_PHYS);
  ::nftw(path.constData(), RemoveEntry, 32, FTW_PHYS | FTW_DEPTH);
}

qint64 gTreeBytes = 0;

int AddSize(const char*, const struct stat* aInfo, int aType, struct FTW*) {
  if (aType == FTW_F || aType == FTW_SL || aType == FTW_SLN)
    gTreeBytes += aInfo->st_size;
  return 0;
}

// The mount points of the system, from /proc/self/mounts (octal escapes decoded).
QStringList MountPoints() {
  QStringList result;
  QFile mounts(QStringLiteral("/proc/self/mounts"));
  if (!mounts.open(QIODevice::ReadOnly))
    return result;
  for (const QByteArray& line : mounts.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() < 2)
      continue;
    QByteArray point;
    const QByteArray& raw = fields[1];
    for (qsizetype i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 3 < raw.size()) {
        point += char(raw.mid(i + 1, 3).toInt(nullptr, 8));
        i += 3;
      } else {
        point += raw[i];
      }
    }
    result.append(QFile::decodeName(point));
  }
  return result;
}

} // namespace

bool ParseTrashInfo(const QByteArray& aText, QString& aPath, QDateTime& aDeleted) {
  bool inGroup = false;
  QByteArray path;
  QByteArray date;
  for (const QByteArray& raw : aText.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.startsWith('[')) {
      inGroup = line == "[Trash Info]";
      continue;
    }
    if (!inGroup)
      continue;
    if (line.startsWith("Path=") && path.isEmpty())
      path = line.mid(5);
    else if (line.startsWith("DeletionDate=") && date.isEmpty())
      date = line.mid(13);
  }
  if (path.isEmpty())
    return false;
  aPath = DecodePath(path);
  aDeleted = QDateTime::fromString(QString::fromLatin1(date), kDeletionDateFormat);
  return true;
}

QByteArray TrashInfoText(const QString& aPath, const QDateTime& aDeleted) {
  return "[Trash Info]\nPath=" + EncodePath(aPath) +
         "\nDeletionDate=" + aDeleted.toString(kDeletionDateFormat).toLatin1() + "\n";
}

QString HomeTrashFolder() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (!data.startsWith(QLatin1Char('/')))
    data = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(data) + QStringLiteral("/Trash");
}

QStringList RecycleBinFolders() {
  QStringList result{HomeTrashFolder()};
  if (HomeTrashOnly())
    return result;
  QSet<QString> seen;
  for (const QString& point : MountPoints()) {
    for (const QString& candidate : TopTrashCandidates(point)) {
      struct stat info {};
      if (seen.contains(candidate) || !IsRealFolder(candidate, &info) || info.st_uid != ::getuid())
        continue;
      seen.insert(candidate);
      if (candidate != result.first())
        result.append(candidate);
    }
  }
  return result;
}

bool RecycleFile(const QString& aPath, QString* aReason) {
  if (!aPath.startsWith(QLatin1Char('/')))
    return Fail(aReason, Transfer::InvalidPathReason(aPath));
  const QString path = QDir::cleanPath(aPath);
  if (int error = Transfer::AskFaultHook(TFileStep::fsRecycle, path))
    return FailErrno(aReason, error, TFileStep::fsRecycle, path);
  if (!EntryExists(path))
    return FailErrno(aReason, errno, TFileStep::fsRecycle, path);
  const QString trash = TrashFor(FolderOf(path));
  if (trash.isEmpty())
    return Fail(aReason, kNoTrash);
  // The information file comes first, so an entry in files/ always has one.
  int error = 0;
  const QString name = WriteTrashInfo(trash, path, error);
  if (name.isEmpty())
    return FailErrno(aReason, error, TFileStep::fsRecycle, trash);
  // The name in files/ was found free with its information file; the trash is not listed for every delete.
  if (!MoveNoReplace(path, trash + QStringLiteral("/files/") + name, false, TFileStep::fsRecycle, aReason)) {
    ::unlink(Native(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")).constData());
    return false;
  }
  return true;
}

bool RestoreRecycledFile(const QString& aPath, QString* aReason) {
  const QString path = QDir::cleanPath(aPath);
  if (int error = Transfer::AskFaultHook(TFileStep::fsRestore, path))
    return FailErrno(aReason, error, TFileStep::fsRestore, path);
  TTrashEntry best;
  if (!NewestEntry(path, false, best))
    return Fail(aReason, QStringLiteral("Arquivo de origem não encontrado."));
  QString folderReason;
  if (!Transfer::MakeFolders(FolderOf(best.OriginalPath), &folderReason))
    return Fail(aReason, folderReason);
  if (!MoveNoReplace(best.Trash + QStringLiteral("/files/") + best.Name, best.OriginalPath, true, TFileStep::fsRestore,
                     aReason))
    return false;
  ::unlink(Native(best.Trash + QStringLiteral("/info/") + best.Name + QStringLiteral(".trashinfo")).constData());
  return true;
}

QString TrashedFileOf(const QString& aPath, const QDateTime& aWrittenSince) {
  const qint64 since = aWrittenSince.isValid() ? aWrittenSince.toMSecsSinceEpoch() * 1000000 : 0;
  TTrashEntry best;
  if (!NewestEntry(QDir::cleanPath(aPath), true, best,
                   [since](const TTrashEntry& aEntry) { return aEntry.Written >= since; }))
    return QString();
  return best.Trash + QStringLiteral("/files/") + best.Name;
}

bool DropTrashedFile(const QString& aTrashedFile, QString* aReason) {
  // The file goes first: cut short here, the information is left alone, and DropStrayTrashInfo takes it.
  if (::unlink(Native(aTrashedFile).constData()) != 0)
    return FailErrno(aReason, errno, TFileStep::fsDeleteTarget, aTrashedFile);
  const QString trash = FolderOf(FolderOf(aTrashedFile));
  ::unlink(Native(trash + QStringLiteral("/info/") + NameOf(aTrashedFile) + QStringLiteral(".trashinfo")).constData());
  return true;
}

int DropStrayTrashInfo(const QString& aPath) {
  const QString path = QDir::cleanPath(aPath);
  // A move to the trash cut short right after making its information file leaves it empty: it is known by the
  // names RecycleFile gives (NAME, then STEM.2.EXT and so on).
  const QString name = NameOf(path);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  const auto givenName = [&](const QString& aEntry) {
    if (aEntry == name)
      return true;
    if (!aEntry.startsWith(stem + QLatin1Char('.')) || !aEntry.endsWith(extension))
      return false;
    bool number = false;
    aEntry.mid(stem.size() + 1, aEntry.size() - stem.size() - 1 - extension.size()).toInt(&number);
    return number;
  };
  int dropped = 0;
  for (const QString& trash : RecycleBinFolders())
    for (const QString& infoName : InfoFileNames(trash)) {
      TTrashEntry entry;
      const QString entryName = infoName.chopped(int(qstrlen(".trashinfo")));
      struct stat info {};
      const bool ours =
          ReadTrashInfo(trash, infoName, entry)
              ? entry.OriginalPath == path
              : givenName(entryName) &&
                    ::lstat(Native(trash + QStringLiteral("/info/") + infoName).constData(), &info) == 0 &&
                    info.st_size == 0;
      if (ours && !EntryExists(trash + QStringLiteral("/files/") + entryName) &&
          ::unlink(Native(trash + QStringLiteral("/info/") + infoName).constData()) == 0)
        ++dropped;
    }
  return dropped;
}

bool QueryRecycleBin(const QString& aTrashFolder, qint64& aSize, qint64& aCount) {
  aSize = 0;
  aCount = 0;
  const QStringList trashes = aTrashFolder.isEmpty() ? RecycleBinFolders() : QStringList{aTrashFolder};
  bool ok = true;
  for (const QString& trash : trashes) {
    const QString files = trash + QStringLiteral("/files");
    if (!EntryExists(files))
      continue; // a trash not made yet is empty
    DIR* dir = ::opendir(Native(files).constData());
    if (!dir) {
      ok = false;
      continue;
    }
    while (const dirent* entry = ::readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
        continue;
      ++aCount;
      gTreeBytes = 0;
      ::nftw((Native(files) + '/' + entry->d_name).constData(), AddSize, 32, FTW_PHYS);
      aSize += gTreeBytes;
    }
    ::closedir(dir);
  }
  return ok;
}

void EmptyRecycleBin(QWidget* aOwner) {
  Q_UNUSED(aOwner); // nothing is shown: no question, progress or sound
  for (const QString& trash : RecycleBinFolders()) {
    const QString files = trash + QStringLiteral("/files");
    const QStringList entries =
        QDir(files).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
      RemoveTree(files + QLatin1Char('/') + entry);
    for (const QString& info : InfoFileNames(trash))
      ::unlink(Native(trash + QStringLiteral("/info/") + info).constData());
    ::unlink(Native(trash + QStringLiteral("/directorysizes")).constData());
  }
}
