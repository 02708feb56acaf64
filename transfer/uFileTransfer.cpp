#include "transfer/uFileTransfer.h"

#include "util/Util.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <stdio.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Transfer {

// ---- Fault hook ----

namespace {

QMutex gHookMutex;
TFaultHook gHook;

} // namespace

TFaultScope::TFaultScope(TFaultHook aHook) {
  QMutexLocker lock(&gHookMutex);
  FPrevious = std::move(gHook);
  gHook = std::move(aHook);
}

TFaultScope::~TFaultScope() {
  QMutexLocker lock(&gHookMutex);
  gHook = std::move(FPrevious);
}

int AskFaultHook(TFileStep aStep, const QString& aPath, qint64 aOffset) {
  TFaultHook hook;
  {
    QMutexLocker lock(&gHookMutex);
    if (!gHook)
      return 0;
    hook = gHook; // called unlocked: a hook may wait for the user-interface thread
  }
  return hook(aStep, aPath, aOffset);
}

// ---- Temporary-name hook ----

namespace {

thread_local TTemporaryHook tTemporaryHook;

} // namespace

TTemporaryScope::TTemporaryScope(TTemporaryHook aHook) {
  FPrevious = std::move(tTemporaryHook);
  tTemporaryHook = std::move(aHook);
}

TTemporaryScope::~TTemporaryScope() { tTemporaryHook = std::move(FPrevious); }

int AnnounceTemporary(const QString& aTemporary) { return tTemporaryHook ? tTemporaryHook(aTemporary) : 0; }

// ---- Failure texts ----

QString TakenReason() { return QStringLiteral("O nome já existe no destino."); }
QString NoFreeNameReason() { return QStringLiteral("Não há nome livre (0 a 1000)."); }
QString InvalidPathReason(const QString& aText) { return QStringLiteral("Caminho inválido: ") + aText; }
QString FolderReason(const QString& aFolder) { return QStringLiteral("Não foi possível criar a pasta ") + aFolder; }

QString ErrorReason(int aErrno, TFileStep aStep, const QString& aPath) {
  switch (aErrno) {
  case EEXIST:
    return TakenReason();
  case ENOSPC:
  case EDQUOT:
    return QStringLiteral("Disco cheio.");
  case EACCES:
  case EPERM:
  case EROFS:
    return QStringLiteral("Sem permissão de acesso: ") + aPath;
  default:
    break;
  }
  if (aStep == TFileStep::fsMakeFolder)
    return FolderReason(aPath);
  if (aErrno == ENOENT &&
      (aStep == TFileStep::fsOpenSource || aStep == TFileStep::fsRenameSource || aStep == TFileStep::fsRecycle))
    return QStringLiteral("Arquivo de origem não encontrado.");
  char buffer[256];
  const char* text = strerror_r(aErrno, buffer, sizeof buffer);
  return QStringLiteral("Erro de E/S: ") + QString::fromLocal8Bit(text);
}

namespace {

bool Fail(QString* aReason, int aErrno, TFileStep aStep, const QString& aPath) {
  if (aReason)
    *aReason = ErrorReason(aErrno, aStep, aPath);
  return false;
}

bool FailWith(QString* aReason, const QString& aText) {
  if (aReason)
    *aReason = aText;
  return false;
}

QByteArray Native(const QString& aPath) { return QFile::encodeName(aPath); }

// A descriptor closed when it goes out of scope.
class TFd {
public:
  explicit TFd(int aFd = -1) : FFd(aFd) {}
  ~TFd() {
    if (FFd >= 0)
      ::close(FFd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }
  void Reset(int aFd) {
    Close();
    FFd = aFd;
  }
  // Closes now and reports the close's own error (delayed write errors show up here on some file systems).
  int Close() {
    const int fd = FFd;
    FFd = -1;
    return (fd >= 0 && ::close(fd) != 0) ? errno : 0;
  }

private:
  int FFd;
};

QString FolderOf(const QString& aPath) {
  const qsizetype slash = aPath.lastIndexOf(QLatin1Char('/'));
  return slash <= 0 ? QStringLiteral("/") : aPath.left(slash);
}

QString NameOf(const QString& aPath) { return aPath.mid(aPath.lastIndexOf(QLatin1Char('/')) + 1); }

QString FoldedName(const QString& aName) { return Util::UpperCaseLatin(aName); }

// Folder paths are compared cleaned; most already are, and cleaning each name's folder would cost every row.
QString FolderKey(const QString& aFolder) {
  const bool clean = !aFolder.endsWith(QLatin1Char('/')) && !aFolder.contains(QLatin1String("//")) &&
                     !aFolder.contains(QLatin1String("/."));
  return clean ? aFolder : QDir::cleanPath(aFolder);
}

// The process's file creation mask, read once (asking umask() would change it for a moment on every thread).
mode_t CreationMask() {
  static const mode_t mask = [] {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
      for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Umask:"))
          return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return mode_t(077); // unknown: assume the strictest, so permissions are always set afterwards
  }();
  return mask;
}

} // namespace

// ---- Paths ----

bool IsSafeRelativePath(const QString& aText) {
  if (aText.startsWith(QLatin1Char('/')) || aText.startsWith(QLatin1Char('\\')))
    return false;
  const QStringList levels = aText.split(QLatin1Char('/'));
  for (const QString& level : levels)
    if (level.trimmed() == QLatin1String(".."))
      return false;
  return true;
}

bool IsSafeName(const QString& aName) {
  return !aName.isEmpty() && !aName.contains(QLatin1Char('/')) && aName != QLatin1String(".") &&
         aName != QLatin1String("..");
}

QString JoinPath(const QString& aFolder, const QString& aName) {
  if (aFolder.isEmpty())
    return aName;
  QString name = aName;
  while (name.startsWith(QLatin1Char('/')))
    name.remove(0, 1);
  return Util::SetTrailingChar(aFolder, QLatin1Char('/'), true) + name;
}

// ---- Name set ----

TFolderNames::TListing& TFolderNames::Listing(const QString& aFolder) {
  const QString key = FolderKey(aFolder);
  auto found = FFolders.find(key);
  if (found != FFolders.end())
    return *found;
  TListing listing;
  DIR* dir = opendir(Native(key).constData());
  if (!dir) {
    // A folder that does not exist yet holds nothing; it may be created later in the run.
    if (errno != ENOENT && errno != ENOTDIR)
      listing.Error = errno;
  } else {
    for (;;) {
      errno = 0;
      const dirent* entry = readdir(dir);
      if (!entry) {
        if (errno != 0)
          listing.Error = errno;
        break;
      }
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
        continue;
      listing.Names.insert(FoldedName(QFile::decodeName(entry->d_name)));
    }
    closedir(dir);
  }
  // A failure is kept too, so it is reported for every name asked in that folder.
  return *FFolders.insert(key, listing);
}

bool TFolderNames::Taken(const QString& aFolder, const QString& aName, int* aError) {
  const TListing& listing = Listing(aFolder);
  if (aError)
    *aError = listing.Error;
  return listing.Error == 0 && listing.Names.contains(FoldedName(aName));
}

void TFolderNames::Add(const QString& aFolder, const QString& aName) {
  auto found = FFolders.find(FolderKey(aFolder));
  if (found != FFolders.end())
    found->Names.insert(FoldedName(aName));
}

void TFolderNames::Remove(const QString& aFolder, const QString& aName) {
  auto found = FFolders.find(FolderKey(aFolder));
  if (found != FFolders.end())
    found->Names.remove(FoldedName(aName));
}

// ---- Copy ----

namespace {

// Refuses aTarget when its name is taken in any case or its folder cannot be listed.
bool TargetIsFree(const QString& aTarget, TFolderNames& aNames, QString* aReason) {
  const QString folder = FolderOf(aTarget);
  int error = 0;
  if (aNames.Taken(folder, NameOf(aTarget), &error))
    return FailWith(aReason, TakenReason());
  if (error != 0)
    return Fail(aReason, error, TFileStep::fsCreateTarget, folder);
  return true;
}

// The target being written: nameless (O_TMPFILE) where the file system allows it, else under a hidden temporary
// name in the target's folder, announced before it is created; or (aExact) a new file of the target's own name.
// Dropped without a trace unless Place() succeeded.
class TPendingTarget {
public:
  TPendingTarget(const QString& aTarget, bool aExact) : FTarget(aTarget), FExact(aExact) {}
  ~TPendingTarget() {
    FFd.Close();
    if (!FTempName.isEmpty())
      ::unlink(FTempName.constData());
  }

  // Creates the file with aMode (the source's permissions) where the mask leaves them whole.
  int Create(mode_t aMode) {
    if (int error = AskFaultHook(TFileStep::fsCreateTarget, FTarget))
      return error;
    const QByteArray folder = Native(FolderOf(FTarget));
    if (FExact) {
      const QByteArray target = Native(FTarget);
      const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, aMode);
      if (fd < 0)
        return errno;
      FTempName = target; // removed again unless placed
      FModeSet = (aMode & ~CreationMask()) == aMode;
      FFd.Reset(fd);
      return 0;
    }
    int fd = -1;
    int error = AskFaultHook(TFileStep::fsCreateNameless, FTarget);
    if (error == 0) {
      fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, aMode);
      error = fd < 0 ? errno : 0;
    }
    FModeSet = (aMode & ~CreationMask()) == aMode;
    if (fd < 0 && (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)) {
      FModeSet = false;
      return CreateNamed(folder);
    }
    if (fd < 0)
      return error;
    FFd.Reset(fd);
    return 0;
  }

  // Whether the file was created with its final permissions already.
  bool ModeSet() const { return FModeSet; }

  int Fd() const { return FFd.Get(); }

  // Gives the finished file its name; EEXIST when an entry of that name appeared meanwhile (never replaced).
  int Place() {
    if (int error = AskFaultHook(TFileStep::fsPlaceTarget, FTarget))
      return error;
    const QByteArray target = Native(FTarget);
    if (FTempName.isEmpty()) {
      const QByteArray self = "/proc/self/fd/" + QByteArray::number(FFd.Get());
      if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return FFd.Close();
      if (errno != ENOENT || ::access(self.constData(), F_OK) == 0)
        return errno;
      // No /proc: naming a descriptor directly needs a privilege that root has.
      if (::linkat(FFd.Get(), "", AT_FDCWD, target.constData(), AT_EMPTY_PATH) != 0)
        return errno;
      return FFd.Close();
    }
    if (const int closeError = FFd.Close())
      return closeError;
    if (FExact) {
      FTempName.clear();
      return 0;
    }
    if (::renameat2(AT_FDCWD, FTempName.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
      FTempName.clear();
      return 0;
    }
    if (errno != EINVAL && errno != ENOSYS)
      return errno;
    // A file system without the no-replace rename: a hard link never replaces either.
    if (::link(FTempName.constData(), target.constData()) != 0)
      return errno;
    ::unlink(FTempName.constData());
    FTempName.clear();
    return 0;
  }

private:
  QString FTarget;
  bool FExact;
  TFd FFd;
  QByteArray FTempName;
  bool FModeSet = false;

  // A hidden name of its own in aFolder, announced before the file is made, so a journal names every such file.
  int CreateNamed(const QByteArray& aFolder) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
      QByteArray name = aFolder + "/.quorvel-copy-";
      for (int i = 0; i < 8; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
      struct stat info {};
      if (::lstat(name.constData(), &info) == 0)
        continue;
      if (int error = AnnounceTemporary(QFile::decodeName(name)))
        return error;
      const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0 && errno == EEXIST)
        continue;
      if (fd < 0)
        return errno;
      FTempName = name;
      FFd.Reset(fd);
      return 0;
    }
    return EEXIST;
  }
};

// Writes all of aBuffer, retrying partial writes.
int WriteAll(int aFd, const char* aBuffer, ssize_t aSize) {
  while (aSize > 0) {
    const ssize_t written = ::write(aFd, aBuffer, size_t(aSize));
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    aBuffer += written;
    aSize -= written;
  }
  return 0;
}

// Copies the bytes of aIn to aOut in chunks of at most kChunkBytes, asking the hook before each chunk.
int CopyBytes(int aIn, int aOut, qint64 aSize, const QString& aTarget, const TProgress& aProgress) {
  qint64 done = 0;
  bool kernelCopy = true;
  std::unique_ptr<char[]> buffer;
  for (;;) {
    if (done < aSize)
      if (int error = AskFaultHook(TFileStep::fsWriteData, aTarget, done))
        return error;
    if (aProgress)
      aProgress(done, aSize);
    ssize_t count;
    if (kernelCopy) {
      count = ::copy_file_range(aIn, nullptr, aOut, nullptr, size_t(kChunkBytes), 0);
      if (count < 0 && done == 0 &&
          (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF ||
           errno == EPERM)) {
        kernelCopy = false; // this pair of file systems cannot copy in the kernel
        continue;
      }
    } else {
      if (!buffer)
        buffer = std::make_unique<char[]>(size_t(kChunkBytes));
      count = ::read(aIn, buffer.get(), size_t(kChunkBytes));
      if (count > 0)
        if (int error = WriteAll(aOut, buffer.get(), count))
          return error;
    }
    if (count < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    if (count == 0)
      return 0;
    done += count;
  }
}

// The copy itself, once the target name was found free. aSync makes the data durable before the name appears.
bool CopyOneFile(const QString& aSource, const QString& aTarget, bool aSync, QString* aReason,
                 const TProgress& aProgress, bool aExact = false) {
  if (int error = AskFaultHook(TFileStep::fsOpenSource, aSource))
    return Fail(aReason, error, TFileStep::fsOpenSource, aSource);
  TFd in(::open(Native(aSource).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (in.Get() < 0)
    return Fail(aReason, errno, TFileStep::fsOpenSource, aSource);
  struct stat info {};
  if (::fstat(in.Get(), &info) != 0)
    return Fail(aReason, errno, TFileStep::fsOpenSource, aSource);
  if (!S_ISREG(info.st_mode))
    return Fail(aReason, S_ISDIR(info.st_mode) ? EISDIR : EINVAL, TFileStep::fsOpenSource, aSource);
  if (info.st_size > kChunkBytes)
    ::posix_fadvise(in.Get(), 0, 0, POSIX_FADV_SEQUENTIAL); // a larger read-ahead for a long read

  TPendingTarget target(aTarget, aExact);
  if (int error = target.Create(info.st_mode & 0777))
    return Fail(aReason, error, TFileStep::fsCreateTarget, aTarget);
  if (int error = CopyBytes(in.Get(), target.Fd(), info.st_size, aTarget, aProgress))
    return Fail(aReason, error, TFileStep::fsWriteData, aTarget);
  if (aProgress)
    aProgress(info.st_size, info.st_size);
  if (!target.ModeSet())
    ::fchmod(target.Fd(), info.st_mode & 0777);
  const timespec times[2] = {info.st_atim, info.st_mtim};
  ::futimens(target.Fd(), times);
  if (aSync && ::fdatasync(target.Fd()) != 0)
    return Fail(aReason, errno, TFileStep::fsWriteData, aTarget);
  if (int error = target.Place())
    return Fail(aReason, error, TFileStep::fsPlaceTarget, aTarget);
  return true;
}

} // namespace

bool CopyFileNoOverwrite(const QString& aSource, const QString& aTarget, QString* aReason, TFolderNames* aNames,
                         const TProgress& aProgress) {
  TFolderNames ownNames;
  TFolderNames& names = aNames ? *aNames : ownNames;
  if (!TargetIsFree(aTarget, names, aReason))
    return false;
  if (!CopyOneFile(aSource, aTarget, false, aReason, aProgress))
    return false;
  names.Add(FolderOf(aTarget), NameOf(aTarget));
  return true;
}

bool CopyToNewFile(const QString& aSource, const QString& aNewFile, QString* aReason) {
  return CopyOneFile(aSource, aNewFile, true, aReason, {}, true);
}

// ---- Move ----

namespace {

// Unlinks aPath after asking the hook for aStep.
int UnlinkStep(TFileStep aStep, const QString& aPath) {
  if (int error = AskFaultHook(aStep, aPath))
    return error;
  return ::unlink(Native(aPath).constData()) == 0 ? 0 : errno;
}

} // namespace

int RenameNoReplace(const QString& aSource, const QString& aTarget) {
  const QByteArray source = Native(aSource);
  const QByteArray target = Native(aTarget);
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno == EXDEV)
    return -1;
  if (errno != EINVAL && errno != ENOSYS)
    return errno;
  // The file system lacks the no-replace flag: link then unlink never replaces either.
  if (::link(source.constData(), target.constData()) != 0)
    return (errno == EPERM || errno == EOPNOTSUPP) ? -1 : errno;
  if (::unlink(source.constData()) != 0) {
    const int error = errno;
    ::unlink(target.constData());
    return error;
  }
  return 0;
}

bool MoveFileNoOverwrite(const QString& aSource, const QString& aTarget, QString* aReason, TFolderNames* aNames,
                         const TProgress& aProgress) {
  TFolderNames ownNames;
  TFolderNames& names = aNames ? *aNames : ownNames;
  if (!TargetIsFree(aTarget, names, aReason))
    return false;
  struct stat info {};
  if (::lstat(Native(aSource).constData(), &info) != 0)
    return Fail(aReason, errno, TFileStep::fsRenameSource, aSource);
  if (S_ISDIR(info.st_mode))
    return Fail(aReason, EISDIR, TFileStep::fsRenameSource, aSource);
  // A hook answering EXDEV makes the rename fail as it does across file systems.
  int renamed = AskFaultHook(TFileStep::fsRenameSource, aSource);
  if (renamed == EXDEV)
    renamed = -1;
  else if (renamed == 0)
    renamed = RenameNoReplace(aSource, aTarget);
  if (renamed > 0)
    return Fail(aReason, renamed, TFileStep::fsRenameSource, aSource);
  if (renamed < 0) {
    // Across file systems: the copy is made durable before the source goes.
    if (!CopyOneFile(aSource, aTarget, true, aReason, aProgress))
      return false;
    if (UnlinkStep(TFileStep::fsDeleteSource, aSource) != 0) {
      const int undone = UnlinkStep(TFileStep::fsDeleteTarget, aTarget);
      if (undone != 0)
        return Fail(aReason, undone, TFileStep::fsDeleteTarget, aTarget);
      return FailWith(aReason, QStringLiteral("A origem não pôde ser apagada; a cópia foi desfeita."));
    }
  }
  names.Add(FolderOf(aTarget), NameOf(aTarget));
  names.Remove(FolderOf(aSource), NameOf(aSource));
  return true;
}

// ---- Delete and folders ----

bool DeleteFileNoCase(const QString& aPath, QString* aReason, TFolderNames* aNames) {
  const QString found = Util::FindFileNoCase(aPath);
  if (found == QLatin1String("None"))
    return Fail(aReason, ENOENT, TFileStep::fsDeleteTarget, aPath);
  if (found == QLatin1String("Erro na pesquisa"))
    return Fail(aReason, EIO, TFileStep::fsDeleteTarget, aPath);
  struct stat info {};
  if (::lstat(Native(found).constData(), &info) == 0 && S_ISDIR(info.st_mode))
    return Fail(aReason, EISDIR, TFileStep::fsDeleteTarget, found); // folders are not files
  if (int error = UnlinkStep(TFileStep::fsDeleteTarget, found))
    return Fail(aReason, error, TFileStep::fsDeleteTarget, found);
  if (aNames)
    aNames->Remove(FolderOf(found), NameOf(found));
  return true;
}

bool MakeFolders(const QString& aPath, QString* aReason) {
  if (!aPath.startsWith(QLatin1Char('/')))
    return FailWith(aReason, InvalidPathReason(aPath));
  const QStringList levels = aPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString folder;
  for (const QString& level : levels) {
    folder += QLatin1Char('/') + level;
    struct stat info {};
    if (::stat(Native(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode))
      continue;
    int error = AskFaultHook(TFileStep::fsMakeFolder, folder);
    if (error == 0 && ::mkdir(Native(folder).constData(), 0777) != 0 && errno != EEXIST)
      error = errno;
    if (error != 0)
      return FailWith(aReason, FolderReason(folder));
  }
  return true;
}

bool RemoveFolders(const QString& aPath, int aLevels, QString* aReason) {
  if (!aPath.startsWith(QLatin1Char('/')))
    return FailWith(aReason, InvalidPathReason(aPath));
  QStringList levels = aPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (int pass = 0; pass < aLevels; ++pass) {
    if (levels.isEmpty())
      return Fail(aReason, EBUSY, TFileStep::fsRemoveFolder, QStringLiteral("/")); // the root is never removed
    const QString folder = QLatin1Char('/') + levels.join(QLatin1Char('/'));
    struct stat info {};
    if (::lstat(Native(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
      int error = AskFaultHook(TFileStep::fsRemoveFolder, folder);
      if (error == 0 && ::rmdir(Native(folder).constData()) != 0)
        error = errno;
      if (error != 0)
        return Fail(aReason, error, TFileStep::fsRemoveFolder, folder);
    }
    levels.removeLast();
  }
  return true;
}

// ---- Free name ----

QString FreeFileName(const QString& aName, const QString& aFolder, TFolderNames& aNames) {
  const qsizetype dot = aName.lastIndexOf(QLatin1Char('.'));
  const QString extension = dot < 0 ? QString() : aName.mid(dot);
  const QString base = dot < 0 ? aName : aName.left(dot);
  for (int i = 0; i <= 1000; ++i) {
    const QString candidate = base + QStringLiteral(" (") + QString::number(i) + QLatin1Char(')') + extension;
    int error = 0;
    const bool taken = aNames.Taken(aFolder, candidate, &error);
    if (error != 0)
      return QString(); // nothing can be known free in a folder that cannot be listed
    if (!taken)
      return candidate;
  }
  return QString();
}

QString FreeFileName(const QString& aName, const QString& aFolder) {
  TFolderNames names;
  return FreeFileName(aName, aFolder, names);
}

// ---- The transfer thread ----

namespace {

// One long-lived thread that runs the jobs handed to it in order; made on first use, joined at exit.
class TAsideThread {
public:
  TAsideThread() : FThread([this] { Loop(); }) {}
  ~TAsideThread() {
    {
      std::lock_guard lock(FMutex);
      FQuit = true;
    }
    FWake.notify_all();
    FThread.join();
  }

  struct TJob {
    const std::function<void()>* Work;
    std::exception_ptr Failure;
    bool Done = false;
  };

  void Post(TJob* aJob) {
    {
      std::lock_guard lock(FMutex);
      FJobs.push_back(aJob);
    }
    FWake.notify_all();
  }

  // Waits up to aMs for the job to end; true when it has.
  bool WaitFor(TJob* aJob, int aMs) {
    std::unique_lock lock(FMutex);
    return FDone.wait_for(lock, std::chrono::milliseconds(aMs), [aJob] { return aJob->Done; });
  }

private:
  void Loop() {
    std::unique_lock lock(FMutex);
    for (;;) {
      FWake.wait(lock, [this] { return FQuit || !FJobs.empty(); });
      if (FJobs.empty())
        return;
      TJob* job = FJobs.front();
      FJobs.pop_front();
      lock.unlock();
      try {
        (*job->Work)();
      } catch (...) {
        job->Failure = std::current_exception(); // raised again on the thread that waits
      }
      lock.lock();
      job->Done = true;
      FDone.notify_all();
    }
  }

  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FDone;
  std::deque<TJob*> FJobs;
  bool FQuit = false;
  std::thread FThread;
};

TAsideThread& AsideThread() {
  static TAsideThread thread;
  return thread;
}

} // namespace

void RunAside(const std::function<void()>& aJob, const std::function<void()>& aWhileWaiting) {
  TAsideThread& thread = AsideThread();
  // The job announces its temporary names where the calling thread would.
  const std::function<void()> work = [&aJob, hook = tTemporaryHook] {
    TTemporaryScope temporaries(hook);
    aJob();
  };
  TAsideThread::TJob job{&work, nullptr, false};
  thread.Post(&job);
  while (!thread.WaitFor(&job, 10)) {
    if (!aWhileWaiting)
      continue;
    try {
      aWhileWaiting();
    } catch (...) {
      while (!thread.WaitFor(&job, 100)) {
      } // the job refers to this frame: it must end before the failure goes on
      throw;
    }
  }
  if (job.Failure)
    std::rethrow_exception(job.Failure);
}

} // namespace Transfer
