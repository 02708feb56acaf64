#include "transfer/uRunJournal.h"

#include "transfer/uFileTransfer.h"
#include "transfer/uJournalFormat.h"
#include "transfer/uRecycleBin.h"
#include "util/Util.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Transfer {

using JournalFormat::TJournal;
using JournalFormat::TStep;

namespace {

constexpr int kKeptRecords = 50;
// A group of steps shares one sync of the journal to the disk; the file is written before every step.
constexpr qint64 kSyncEveryMs = 2000;
const QString kSuffix = QStringLiteral(".qrvj");
// A journal is written under this added ending until it holds its whole plan and its first intent: a run killed
// before then had not touched a file, and leaves no journal behind.
const QString kPartSuffix = QStringLiteral(".part");

QSet<QString>& Held() {
  static QSet<QString> held;
  return held;
}
int gUnderWay = 0;

QByteArray Native(const QString& aPath) { return QFile::encodeName(aPath); }

bool IsEntry(const QString& aPath) {
  struct stat info {};
  return ::lstat(Native(aPath).constData(), &info) == 0;
}

bool IsFolder(const QString& aPath) {
  struct stat info {};
  return ::lstat(Native(aPath).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString FolderOf(const QString& aPath) {
  const qsizetype slash = aPath.lastIndexOf(QLatin1Char('/'));
  return slash <= 0 ? QStringLiteral("/") : aPath.left(slash);
}

// The journal files of the folder, oldest first (their names begin with the moment they were made).
QStringList JournalFiles() {
  QDir folder(JournalFolder());
  QStringList names = folder.entryList({QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden, QDir::Name);
  for (QString& name : names)
    name = folder.filePath(name);
  return names;
}

std::optional<TJournal> ReadFile(const QString& aFile) {
  QFile file(aFile);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return JournalFormat::Parse(file.readAll());
}

// Keeps the last kKeptRecords journals; an unfinished one, or one a window still holds, is never dropped. The
// beginnings of journals left by runs killed before their first step go too.
void DropOldRecords() {
  QDir folder(JournalFolder());
  for (const QString& name :
       folder.entryList({QLatin1Char('*') + kSuffix + kPartSuffix}, QDir::Files | QDir::Hidden, QDir::Name)) {
    const QString part = folder.filePath(name);
    if (!Held().contains(part.chopped(kPartSuffix.size())))
      QFile::remove(part);
  }
  const QStringList files = JournalFiles();
  int beyond = int(files.size()) - (kKeptRecords - 1); // room for the one about to begin
  for (const QString& file : files) {
    if (beyond <= 0)
      break;
    if (Held().contains(file))
      continue;
    const std::optional<TJournal> journal = ReadFile(file);
    if (journal && !journal->Info.Finished)
      continue;
    if (QFile::remove(file))
      --beyond;
  }
}

// The one log entry of a run that goes on without its journal.
void LogNoJournal(const QString& aReason) {
  try {
    Util::WriteLog(QStringLiteral("Diário de operações não criado: ") + aReason, {}, Util::LogFileName,
                   QStringLiteral("Erro"));
  } catch (...) {
    // a log that cannot be written does not stop the run either
  }
}

// True when both files hold the same bytes.
bool SameBytes(const QString& aOne, const QString& aOther) {
  QFile one(aOne);
  QFile other(aOther);
  if (!one.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly) || one.size() != other.size())
    return false;
  while (!one.atEnd()) {
    const QByteArray a = one.read(1 << 20);
    if (a != other.read(a.size()))
      return false;
  }
  return true;
}

} // namespace

// ---- The folder and its records ----

QString JournalFolder() {
  QString data = QDir::fromNativeSeparators(Util::DataFolder);
  while (data.endsWith(QLatin1Char('/')))
    data.chop(1);
  return data + QStringLiteral("/Operações");
}

QList<TJournalInfo> Journals() {
  QList<TJournalInfo> list;
  const QStringList files = JournalFiles();
  for (qsizetype i = files.size() - 1; i >= 0; --i) {
    std::optional<TJournal> journal = ReadFile(files[i]);
    if (!journal)
      continue;
    journal->Info.File = files[i];
    list.append(journal->Info);
  }
  return list;
}

TJournalState JournalState(const QString& aJournalFile) {
  const std::optional<TJournal> journal = ReadFile(aJournalFile);
  if (!journal || journal->End.isEmpty())
    return TJournalState::jsRunning;
  if (journal->End == QLatin1String("undone"))
    return TJournalState::jsUndone;
  if (journal->End == QLatin1String("recovered"))
    return TJournalState::jsRecovered;
  return TJournalState::jsEnded;
}

bool JournalRunUnderWay() { return gUnderWay > 0; }

bool JournalHeld(const QString& aJournalFile) { return Held().contains(aJournalFile); }

// ---- The writer ----

// A run's records go into a shared mapping of the journal file: a copy into the page cache, which a killed process
// leaves behind as surely as a write, without a system call for each step. The file grows by reserved pieces
// (so that writing to the mapping never finds the disk full) and is cut to its records when it is closed; a file
// left by a killed writer ends in zeros, which its reader passes over like any unended last line. Where the file
// system cannot reserve room or map the file, the records are written.
constexpr qint64 kMapPiece = 1 << 20;

struct TRunJournal::TData {
  int Fd = -1;
  qint64 Length = 0; // the bytes of records in the file
  char* Map = nullptr;
  qint64 MapSize = 0;
  bool NoMap = false;
  QString File;
  QString Error;
  QByteArray Buffer;
  bool Published = false; // the file has its own name (it is written under the added ending before)
  int Count = 0;
  bool UnderWay = false;
  QElapsedTimer SinceSync;
};

TRunJournal::TRunJournal() : FData(std::make_unique<TData>()) {}

TRunJournal::~TRunJournal() {
  if (FData->UnderWay)
    --gUnderWay;
  if (FData->Fd >= 0) {
    Write(true);
    CloseFile();
  }
  Held().remove(FData->File);
}

void TRunJournal::CloseFile() {
  if (FData->Map) {
    ::munmap(FData->Map, size_t(FData->MapSize));
    FData->Map = nullptr;
    // The reserved room beyond the records goes; left there (a crash now, a cut that fails) it is passed over.
    const int cut = ::ftruncate(FData->Fd, FData->Length);
    Q_UNUSED(cut);
  }
  FData->MapSize = 0;
  if (FData->Fd >= 0)
    ::close(FData->Fd);
  FData->Fd = -1;
}

int TRunJournal::Append(const char* aData, qsizetype aSize) {
  if (!FData->NoMap && FData->Length + aSize > FData->MapSize) {
    const qint64 size = ((FData->Length + aSize) / kMapPiece + 1) * kMapPiece;
    const int reserved = ::posix_fallocate(FData->Fd, FData->MapSize, size - FData->MapSize);
    if (reserved == ENOSPC || reserved == EDQUOT)
      return reserved;
    if (FData->Map)
      ::munmap(FData->Map, size_t(FData->MapSize));
    FData->Map = nullptr;
    void* map =
        reserved == 0 ? ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, FData->Fd, 0) : MAP_FAILED;
    if (map == MAP_FAILED) {
      FData->NoMap = true; // written from here on; the file is cut back to its records first
      FData->MapSize = 0;
      if (::ftruncate(FData->Fd, FData->Length) != 0)
        return errno;
    } else {
      FData->Map = static_cast<char*>(map);
      FData->MapSize = size;
    }
  }
  if (FData->Map) {
    std::memcpy(FData->Map + FData->Length, aData, size_t(aSize));
    FData->Length += aSize;
    return 0;
  }
  while (aSize > 0) {
    const ssize_t written = ::pwrite(FData->Fd, aData, size_t(aSize), FData->Length);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return written < 0 ? errno : EIO;
    aData += written;
    aSize -= written;
    FData->Length += written;
  }
  return 0;
}

bool TRunJournal::Begin(const QString& aKind, int aStepsTotal) {
  const QString folder = JournalFolder();
  QString reason;
  if (!MakeFolders(folder, &reason)) {
    LogNoJournal(reason);
    return false;
  }
  DropOldRecords();
  const QDateTime now = QDateTime::currentDateTime();
  static int counter = 0;
  for (int attempt = 0; attempt < 100 && FData->Fd < 0; ++attempt) {
    FData->File = folder + QStringLiteral("/%1-%2-%3%4")
                               .arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                               .arg(QCoreApplication::applicationPid())
                               .arg(++counter, 6, 10, QLatin1Char('0'))
                               .arg(kSuffix);
    if (IsEntry(FData->File))
      continue;
    FData->Fd = ::open(Native(FData->File + kPartSuffix).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (FData->Fd < 0 && errno != EEXIST)
      break;
  }
  int error = FData->Fd < 0 ? errno : 0;
  if (error == 0) {
    FData->Buffer = JournalFormat::Header(aKind, now, aStepsTotal);
    error = Write(true, false) ? 0 : EIO;
  }
  if (error != 0) {
    if (FData->Fd >= 0) {
      CloseFile();
      ::unlink(Native(FData->File + kPartSuffix).constData());
    }
    LogNoJournal(ErrorReason(error, TFileStep::fsJournalWrite, FData->File));
    FData = std::make_unique<TData>();
    return false;
  }
  Held().insert(FData->File);
  FData->UnderWay = true;
  ++gUnderWay;
  return true;
}

bool TRunJournal::Reopen(const QString& aFile) {
  const std::optional<TJournal> journal = ReadFile(aFile);
  if (!journal)
    return false;
  FData->Fd = ::open(Native(aFile).constData(), O_RDWR | O_CLOEXEC);
  if (FData->Fd < 0)
    return false;
  // A last line cut short by the killed writer goes, so that what is added starts on a line of its own.
  struct stat info {};
  if (::fstat(FData->Fd, &info) != 0 ||
      (info.st_size > journal->Length && ::ftruncate(FData->Fd, journal->Length) != 0)) {
    ::close(FData->Fd);
    FData->Fd = -1;
    return false;
  }
  FData->Length = journal->Length;
  FData->Published = true;
  FData->File = aFile;
  FData->Count = int(journal->Steps.size());
  FData->SinceSync.start();
  Held().insert(aFile);
  FData->UnderWay = true;
  ++gUnderWay;
  return true;
}

bool TRunJournal::IsOpen() const { return FData->Fd >= 0; }
QString TRunJournal::File() const { return FData->File; }
QString TRunJournal::Error() const { return FData->Error; }

bool TRunJournal::Write(bool aSync, bool aPublish) {
  if (FData->Fd < 0)
    return false;
  // The first write after the header holds the whole plan: synced, the file then takes its own name.
  const bool publish = aPublish && !FData->Published;
  aSync = aSync || publish;
  int error = 0;
  if (!FData->Buffer.isEmpty() || aSync)
    error = AskFaultHook(TFileStep::fsJournalWrite, FData->File);
  if (error == 0 && !FData->Buffer.isEmpty())
    error = Append(FData->Buffer.constData(), FData->Buffer.size());
  if (error == 0 && (aSync || !FData->SinceSync.isValid() || FData->SinceSync.elapsed() >= kSyncEveryMs)) {
    if (::fdatasync(FData->Fd) != 0)
      error = errno;
    FData->SinceSync.start();
  }
  if (error == 0 && publish) {
    error = RenameNoReplace(FData->File + kPartSuffix, FData->File);
    if (error < 0)
      error = EXDEV;
    FData->Published = error == 0;
  }
  if (error != 0) {
    FData->Error = QStringLiteral("Não foi possível escrever o diário da operação: ") +
                   ErrorReason(error, TFileStep::fsJournalWrite, FData->File);
    // What is in the file stays as it is; nothing more is written, so the run stops before its next step.
    CloseFile();
    return false;
  }
  FData->Buffer.clear();
  return true;
}

int TRunJournal::Plan(TJournalOp aOp, const QString& aSource, const QString& aTarget) {
  if (FData->Fd < 0)
    return -1;
  // A move's file is found again by its identity; a copy that an undo removes is checked against what it was.
  const TFileFingerprint before = aOp == TJournalOp::joMove     ? Fingerprint(aSource)
                                  : aOp == TJournalOp::joDelete ? Fingerprint(aTarget)
                                                                : TFileFingerprint();
  const int step = FData->Count++;
  JournalFormat::TLineWriter(FData->Buffer)
      .Tag("G")
      .Number(step)
      .Tag(JournalFormat::OpName(aOp))
      .Text(aSource)
      .Text(aTarget)
      .Print(before)
      .End();
  return step;
}

bool TRunJournal::Intent(int aStep, const QString& aPath, bool aSync) {
  if (FData->Fd < 0)
    return false;
  JournalFormat::TLineWriter(FData->Buffer).Tag("M").Number(aStep).Text(aPath).End();
  return Write(aSync);
}

bool TRunJournal::Temporary(int aStep, const QString& aPath) {
  if (FData->Fd < 0)
    return false;
  JournalFormat::TLineWriter(FData->Buffer).Tag("T").Number(aStep).Text(aPath).End();
  return Write(true);
}

void TRunJournal::Done(int aStep, const QString& aResult) {
  if (FData->Fd >= 0 && aStep >= 0)
    Done(aStep, Fingerprint(aResult));
}

void TRunJournal::Done(int aStep, const TFileFingerprint& aLeft) {
  if (FData->Fd < 0 || aStep < 0)
    return;
  JournalFormat::TLineWriter(FData->Buffer).Tag("D").Number(aStep).Print(aLeft).End();
}

bool TRunJournal::Flush() { return Write(true); }

bool TRunJournal::Close(const QString& aEnd) {
  if (FData->Fd < 0)
    return false;
  JournalFormat::TLineWriter(FData->Buffer).Tag("E").Text(aEnd).End();
  const bool written = Write(true);
  if (FData->Fd >= 0)
    CloseFile();
  if (FData->UnderWay) {
    FData->UnderWay = false;
    --gUnderWay;
  }
  return written;
}

// ---- Recovery ----

namespace {

QString NotFoundReason(const QString& aPath) { return QStringLiteral("Arquivo não encontrado: ") + aPath; }
QString TakenAt(const QString& aPath) { return QStringLiteral("O nome já existe no destino: ") + aPath; }
QString Changed(const QString& aPath) { return ChangedSinceRunReason() + QStringLiteral(" (") + aPath + ')'; }

QString HiddenTemporaryPath(const QString& aBeside) {
  for (;;) {
    const QString path =
        JoinPath(FolderOf(aBeside),
                 QStringLiteral(".%1.qrvtmp").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
    if (!IsEntry(path))
      return path;
  }
}

class TRecoverer {
public:
  TRecoverer(TJournal& aJournal, TRunJournal& aWriter, TRecovery aHow)
      : FJournal(aJournal), FWriter(aWriter), FFinish(aHow == TRecovery::Finish) {}

  bool Run() {
    auto& steps = FJournal.Steps;
    const qsizetype count = steps.size();
    const auto each = [&](bool aReverse, const std::function<bool(TJournalOp)>& aWhich,
                          const std::function<void(int)>& aDo) {
      for (qsizetype k = 0; k < count && !FStopped; ++k) {
        const int i = int(aReverse ? count - 1 - k : k);
        if (aWhich(steps[i].Op))
          aDo(i);
      }
    };
    const auto isFolderOp = [](TJournalOp op) {
      return op == TJournalOp::joMakeFolder || op == TJournalOp::joRemoveFolder;
    };
    const auto isFileOp = [&](TJournalOp op) { return !isFolderOp(op) && op != TJournalOp::joMove; };
    RemoveTemporaries();
    if (FFinish) {
      each(
          false, [](TJournalOp op) { return op == TJournalOp::joMakeFolder; }, [&](int i) { FolderStep(i); });
      each(false, isFileOp, [&](int i) { FileStep(i); });
      Moves();
      each(
          false, [](TJournalOp op) { return op == TJournalOp::joRemoveFolder; }, [&](int i) { FolderStep(i); });
    } else {
      each(true, isFileOp, [&](int i) { FileStep(i); });
      Moves();
      each(true, isFolderOp, [&](int i) { FolderStep(i); });
    }
    return FReport.isEmpty() && !FStopped;
  }

  QStringList FReport;

private:
  TJournal& FJournal;
  TRunJournal& FWriter;
  bool FFinish;
  bool FStopped = false;

  void Problem(const QString& aText) { FReport.append(aText); }

  // What a killed step left under a hidden temporary name is a copy being written (its source still in place) or
  // a second name of a file already placed: it goes, whether the run is finished or undone.
  void RemoveTemporaries() {
    for (const TStep& step : std::as_const(FJournal.Steps))
      for (const QString& temporary : step.Temporaries) {
        struct stat info {};
        if (::lstat(Native(temporary).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(Native(temporary).constData()) != 0)
          Problem(ErrorReason(errno, TFileStep::fsDeleteTarget, temporary));
      }
  }

  // The hidden temporary names of a step's own copies are journaled before they are made.
  TTemporaryHook TemporariesOf(int aStep) {
    return [this, aStep](const QString& aPath) {
      if (FWriter.Temporary(aStep, aPath))
        return 0;
      if (!FStopped)
        Problem(FWriter.Error());
      FStopped = true;
      return EIO;
    };
  }

  // Records an intent; a journal that cannot be written stops the recovery before the step.
  bool Intent(int aStep, const QString& aPath, bool aSync = false) {
    if (FWriter.Intent(aStep, aPath, aSync))
      return true;
    if (!FStopped)
      Problem(FWriter.Error());
    FStopped = true;
    return false;
  }

  // Makes the folder that will hold aPath, each level made recorded as a step of its own.
  bool FolderFor(const QString& aPath) {
    const QString folder = FolderOf(aPath);
    if (IsFolder(folder))
      return true;
    TMadeFolders made;
    QString reason;
    const bool ok = MakeFoldersRecorded(folder, made, &reason);
    for (const QString& level : made.List()) {
      const int step = FWriter.Plan(TJournalOp::joMakeFolder, QString(), level);
      if (Intent(step, level))
        FWriter.Done(step, QString());
    }
    if (!ok)
      Problem(reason);
    return ok && !FStopped;
  }

  QString CopyPath(const TStep& aStep) const { return aStep.Paths.isEmpty() ? aStep.Target : aStep.Paths.last(); }

  // Whether a copy's file is on disk as the run made it: as recorded when done, else a complete copy (copies are
  // named only when complete and keep their source's time).
  bool CopyPresent(const TStep& aStep) const {
    const QString path = CopyPath(aStep);
    if (aStep.Done)
      return StillTheFileWritten(path, aStep.After);
    return WholeCopy(aStep.Source, path);
  }

  // Whether aCopy is another file holding aSource's bytes and time, as a finished copy leaves it.
  static bool WholeCopy(const QString& aSource, const QString& aCopy) {
    const TFileFingerprint there = Fingerprint(aCopy);
    const TFileFingerprint source = Fingerprint(aSource);
    return there.IsValid() && source.IsValid() && there.Size == source.Size && there.MTimeNs == source.MTimeNs &&
           (there.Inode != source.Inode || there.Device != source.Device) && SameBytes(aCopy, aSource);
  }

  void FileStep(int aIndex) {
    TStep& step = FJournal.Steps[aIndex];
    const TTemporaryScope temporaries(TemporariesOf(aIndex));
    QString reason;
    switch (step.Op) {
    case TJournalOp::joCopy: {
      const QString path = CopyPath(step);
      const bool present = CopyPresent(step);
      if (FFinish && !present) {
        if (IsEntry(path)) {
          Problem(step.Done ? Changed(path) : TakenAt(path));
        } else if (FolderFor(path) && Intent(aIndex, path)) {
          if (CopyFileNoOverwrite(step.Source, path, &reason))
            FWriter.Done(aIndex, path);
          else
            Problem(reason);
        }
      } else if (!FFinish && present) {
        if (!DeleteFileNoCase(path, &reason))
          Problem(reason);
      } else if (!FFinish && IsEntry(path) && (step.Done || !step.Paths.isEmpty())) {
        Problem(Changed(path));
      }
      break;
    }
    case TJournalOp::joDelete: // a copy taken back by an undo: Target is the copy, Before what it was
      if (FFinish && IsEntry(step.Target)) {
        if (!StillTheFileWritten(step.Target, step.Before))
          Problem(Changed(step.Target));
        else if (Intent(aIndex, step.Target) && DeleteFileNoCase(step.Target, &reason))
          FWriter.Done(aIndex);
        else
          Problem(reason);
      } else if (!FFinish && !IsEntry(step.Target) && (step.Done || !step.Paths.isEmpty())) {
        if (FolderFor(step.Target) && Intent(aIndex, step.Target) &&
            !CopyFileNoOverwrite(step.Source, step.Target, &reason))
          Problem(reason);
      }
      break;
    case TJournalOp::joTrash: {
      // A move to the trash writes the information file first, then moves the file into files/ (across file
      // systems a synced copy, then the removal of the source). Cut short, it leaves information without its file,
      // or the file both in place and whole in the trash; the first goes, the second is settled one way or the other.
      const bool started = step.Done || !step.Paths.isEmpty();
      DropStrayTrashInfo(step.Source);
      const QString trashed =
          IsEntry(step.Source) && started ? TrashedFileOf(step.Source, FJournal.Info.Started) : QString();
      const bool inBoth = !trashed.isEmpty() && WholeCopy(step.Source, trashed);
      if (FFinish && IsEntry(step.Source)) {
        if (!Intent(aIndex, step.Source))
          break;
        if (inBoth ? ::unlink(Native(step.Source).constData()) == 0 : RecycleFile(step.Source, &reason))
          FWriter.Done(aIndex);
        else
          Problem(inBoth ? ErrorReason(errno, TFileStep::fsDeleteSource, step.Source) : reason);
      } else if (!FFinish && inBoth) {
        if (!DropTrashedFile(trashed, &reason))
          Problem(reason);
      } else if (!FFinish && !IsEntry(step.Source) && started) {
        if (!RestoreRecycledFile(step.Source, &reason))
          Problem(reason);
      }
      break;
    }
    case TJournalOp::joRestore: { // a trashed file put back by an undo: Target is where it went back
      // Cut short, a restore leaves the information of a file already back, or (across file systems) the file both
      // back in place and whole in the trash.
      const bool started = step.Done || !step.Paths.isEmpty();
      DropStrayTrashInfo(step.Target);
      const QString trashed = IsEntry(step.Target) && started ? TrashedFileOf(step.Target, QDateTime()) : QString();
      const bool inBoth = !trashed.isEmpty() && WholeCopy(step.Target, trashed);
      if (FFinish && inBoth) {
        if (!DropTrashedFile(trashed, &reason))
          Problem(reason);
      } else if (FFinish && !IsEntry(step.Target)) {
        if (Intent(aIndex, step.Target) && RestoreRecycledFile(step.Target, &reason))
          FWriter.Done(aIndex);
        else
          Problem(reason);
      } else if (!FFinish && inBoth) {
        if (::unlink(Native(step.Target).constData()) != 0)
          Problem(ErrorReason(errno, TFileStep::fsDeleteTarget, step.Target));
      } else if (!FFinish && IsEntry(step.Target) && started) {
        if (!RecycleFile(step.Target, &reason))
          Problem(reason);
      }
      break;
    }
    default:
      break;
    }
  }

  void FolderStep(int aIndex) {
    const TStep& step = FJournal.Steps[aIndex];
    const bool make = (step.Op == TJournalOp::joMakeFolder) == FFinish;
    QString reason;
    const bool started = step.Done || !step.Paths.isEmpty();
    if (make && !IsFolder(step.Target) && (step.Op == TJournalOp::joMakeFolder || started)) {
      if (!MakeFolders(step.Target, &reason))
        Problem(reason);
    } else if (!make && IsFolder(step.Target)) {
      // rmdir takes only an empty folder: what anyone put there since keeps it.
      if (AskFaultHook(TFileStep::fsRemoveFolder, step.Target) != 0 || ::rmdir(Native(step.Target).constData()) != 0)
        Problem(QStringLiteral("Pasta mantida (não está vazia): ") + step.Target);
    }
  }

  // ---- Moves: every file goes to its end place, in an order where each target is free when taken ----

  struct TMove {
    int Step;
    QString From, To;
  };

  // Where a move's file is now, found by its identity among the source and every place the run meant for it.
  // Another name of the same file (a link left by a rename cut short) is removed: the file itself stays.
  QString Locate(const TStep& aStep) {
    QStringList places = aStep.Paths;
    places.prepend(aStep.Source);
    QString found;
    for (qsizetype k = places.size() - 1; k >= 0; --k) {
      const TFileFingerprint print = Fingerprint(places[k]);
      if (!print.IsValid() || print.Inode != aStep.Before.Inode || print.Device != aStep.Before.Device)
        continue;
      if (found.isEmpty())
        found = places[k];
      else if (places[k] != found)
        ::unlink(Native(places[k]).constData());
    }
    if (!found.isEmpty())
      return found;
    // Across file systems the moved file has another inode: the place that holds what the run recorded.
    for (qsizetype k = places.size() - 1; k >= 1; --k) {
      const TFileFingerprint print = Fingerprint(places[k]);
      if (aStep.Done ? StillTheFileWritten(places[k], aStep.After)
                     : (print.IsValid() && print.Size == aStep.Before.Size && print.MTimeNs == aStep.Before.MTimeNs))
        return places[k];
    }
    return QString();
  }

  void Moves() {
    QList<TMove> moves;
    for (int i = 0; i < FJournal.Steps.size() && !FStopped; ++i) {
      const TStep& step = FJournal.Steps[i];
      if (step.Op != TJournalOp::joMove || (step.Paths.isEmpty() && !FFinish))
        continue;
      const QString to = FFinish ? step.Target : step.Source;
      QString now = Locate(step);
      if (now.isEmpty()) {
        if (!FFinish || !step.Done)
          Problem(NotFoundReason(step.Source));
        continue;
      }
      // A move across file systems cut short after its synced copy, before its source went: the copy is whole, and
      // one of the two goes — the source when finishing, the copy when undoing.
      if (now == step.Source && !step.Paths.isEmpty() && WholeCopy(step.Source, step.Paths.last())) {
        const QString extra = FFinish ? step.Source : step.Paths.last();
        if (::unlink(Native(extra).constData()) != 0) {
          Problem(ErrorReason(errno, TFileStep::fsDeleteSource, extra));
          continue;
        }
        if (FFinish)
          now = step.Paths.last();
      }
      if (now == to)
        continue;
      if (!FFinish && step.Done && now == step.Paths.last() && !StillTheFileWritten(now, step.After)) {
        Problem(Changed(now));
        continue;
      }
      moves.append({i, now, to});
    }
    RunMoves(moves);
  }

  bool MoveOne(TMove& aMove, const QString& aTo, bool aAside) {
    if (FStopped)
      return false;
    if (IsEntry(aTo)) {
      Problem(TakenAt(aTo));
      return false;
    }
    if (!FolderFor(aTo) || !Intent(aMove.Step, aTo, aAside))
      return false;
    const TTemporaryScope temporaries(TemporariesOf(aMove.Step));
    QString reason;
    if (!MoveFileNoOverwrite(aMove.From, aTo, &reason)) {
      Problem(reason);
      return false;
    }
    FWriter.Done(aMove.Step, aTo);
    aMove.From = aTo;
    return true;
  }

  // A chain whose last target is free runs from its end; a cycle first steps one file aside to a hidden name.
  void RunMoves(QList<TMove>& aMoves) {
    QHash<QString, int> bySource;
    for (int i = 0; i < aMoves.size(); ++i)
      bySource.insert(aMoves[i].From, i);
    QList<bool> pending(aMoves.size(), true);
    for (int i = 0; i < aMoves.size() && !FStopped; ++i) {
      if (!pending[i])
        continue;
      QList<int> chain{i};
      QSet<int> seen{i};
      bool cycle = false;
      for (;;) {
        const int next = bySource.value(aMoves[chain.last()].To, -1);
        if (next < 0 || !pending[next])
          break;
        if (next == i) {
          cycle = true;
          break;
        }
        if (seen.contains(next))
          break;
        seen.insert(next);
        chain.append(next);
      }
      if (cycle) {
        bySource.remove(aMoves[i].From);
        if (!MoveOne(aMoves[i], HiddenTemporaryPath(aMoves[i].From), true)) {
          for (int m : chain)
            pending[m] = false;
          continue;
        }
      }
      for (qsizetype k = chain.size() - 1; k >= 0; --k) {
        TMove& move = aMoves[chain[k]];
        bySource.remove(move.From);
        pending[chain[k]] = false;
        MoveOne(move, move.To, false);
      }
    }
  }
};

// Moves an unreadable journal aside, so that it is kept and never acted on.
QString SetAside(const QString& aFile) {
  const QString folder = JournalFolder() + QStringLiteral("/Ilegíveis");
  MakeFolders(folder);
  QString target = JoinPath(folder, aFile.mid(aFile.lastIndexOf(QLatin1Char('/')) + 1));
  if (IsEntry(target))
    target = JoinPath(folder, FreeFileName(target.mid(target.lastIndexOf(QLatin1Char('/')) + 1), folder));
  return MoveFileNoOverwrite(aFile, target) ? target : aFile;
}

} // namespace

QString UnreadableJournalText(const QString& aKeptAt) {
  return QStringLiteral("O registro de uma operação não pôde ser lido e foi guardado à parte, sem ser usado: ") +
         aKeptAt;
}

QStringList SetAsideUnreadableJournals() {
  QStringList kept;
  for (const QString& file : JournalFiles())
    if (!Held().contains(file) && !ReadFile(file))
      kept.append(SetAside(file));
  return kept;
}

bool RecoverRun(const QString& aJournalFile, TRecovery aHow, QString& aReport) {
  aReport.clear();
  std::optional<TJournal> journal = ReadFile(aJournalFile);
  if (!journal) {
    aReport = IsEntry(aJournalFile) ? UnreadableJournalText(SetAside(aJournalFile)) : NotFoundReason(aJournalFile);
    return false;
  }
  if (journal->Info.Finished && aHow == TRecovery::Finish) {
    aReport = QStringLiteral("A operação já terminou.");
    return true;
  }
  if (journal->End == QLatin1String("undone")) {
    aReport = QStringLiteral("A operação já foi desfeita.");
    return false;
  }
  TRunJournal writer;
  if (!writer.Reopen(aJournalFile)) {
    aReport = QStringLiteral("Não foi possível escrever o diário da operação: ") + aJournalFile;
    return false;
  }
  TRecoverer recoverer(*journal, writer, aHow);
  const bool ok = recoverer.Run();
  // Ended either way: what could not be done is named in the report, and the run is not asked about again.
  if (writer.IsOpen())
    writer.Close(aHow == TRecovery::Finish ? QStringLiteral("recovered") : QStringLiteral("undone"));
  aReport = recoverer.FReport.join(QLatin1Char('\n'));
  return ok;
}

} // namespace Transfer
