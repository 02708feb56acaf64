#pragma once
// The file steps of the copy/move queue and of every other place that copies, moves or deletes a user's file:
// copies that never replace an existing entry (written nameless or under a hidden temporary name and named only
// when complete), moves that are a rename within a file system or a synced copy and delete across them, deletes
// found ignoring case, folder creation and removal level by level, and the free numbered name of a taken name.
// "Taken" always means an entry of the same name in any letter case. Every step first asks the fault hook, so
// tests can make any step fail as the system call would.

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

namespace Transfer {

// The largest piece of a file copied between two progress reports.
inline constexpr qint64 kChunkBytes = 1024 * 1024;

enum class TFileStep {
  fsOpenSource,
  fsCreateTarget,
  fsWriteData,
  fsPlaceTarget,
  fsRenameSource,
  fsDeleteSource,
  fsRecycle,
  fsRestore,
  fsMakeFolder,
  fsRemoveFolder,
  fsDeleteTarget,
  fsJournalWrite,  // a write of a run's journal
  fsCreateNameless // the nameless target of a copy; EOPNOTSUPP makes it take a hidden temporary name instead
};

// Asked before a step on the thread that runs it; 0 lets the step go on, an errno value fails it as the system
// call would have failed. aOffset: for fsWriteData the bytes written so far, else 0.
using TFaultHook = std::function<int(TFileStep, const QString& aPath, qint64 aOffset)>;

// Installs a fault hook for its life and puts back the one it replaced.
class TFaultScope {
public:
  explicit TFaultScope(TFaultHook aHook);
  ~TFaultScope();
  TFaultScope(const TFaultScope&) = delete;
  TFaultScope& operator=(const TFaultScope&) = delete;

private:
  TFaultHook FPrevious;
};

// What the installed hook answers for a step (0 without a hook).
int AskFaultHook(TFileStep aStep, const QString& aPath, qint64 aOffset = 0);

// ---- Hidden temporary names ----
// Told each hidden temporary name a step is about to create, before it is created, so that a run's journal names
// it and a recovery can remove it; an errno value keeps the name from being created (the step fails with it).
using TTemporaryHook = std::function<int(const QString& aTemporary)>;

// Installs a temporary-name hook on the calling thread for its life (RunAside carries it over to the transfer
// thread) and puts back the one it replaced.
class TTemporaryScope {
public:
  explicit TTemporaryScope(TTemporaryHook aHook);
  ~TTemporaryScope();
  TTemporaryScope(const TTemporaryScope&) = delete;
  TTemporaryScope& operator=(const TTemporaryScope&) = delete;

private:
  TTemporaryHook FPrevious;
};

// What the calling thread's hook answers for a temporary name about to be created (0 without a hook).
int AnnounceTemporary(const QString& aTemporary);

// ---- Failure texts shown on a queue row ----
QString TakenReason();                           // "O nome já existe no destino."
QString NoFreeNameReason();                      // "Não há nome livre (0 a 1000)."
QString InvalidPathReason(const QString& aText); // "Caminho inválido: " + text
QString FolderReason(const QString& aFolder);    // "Não foi possível criar a pasta " + folder
// The text for a system error met by a step on aPath.
QString ErrorReason(int aErrno, TFileStep aStep, const QString& aPath);

// ---- Paths handed over by callers (entry lines, catalogues) ----
// A relative folder text that stays inside the folder it is joined to: not absolute, no ".." level.
bool IsSafeRelativePath(const QString& aText);
// A bare entry name: not empty, no separator, not "." or "..".
bool IsSafeName(const QString& aName);
// aFolder and aName joined with exactly one separator.
QString JoinPath(const QString& aFolder, const QString& aName);

// The names of folders as met during one run, each folder listed once and kept up to date by the steps that add
// or remove entries through it, so that testing a name costs no listing. Names compare ignoring letter case.
class TFolderNames {
public:
  // Whether aFolder holds an entry named aName in any case. False with *aError set when the folder cannot be
  // listed (a missing folder holds nothing).
  bool Taken(const QString& aFolder, const QString& aName, int* aError = nullptr);
  void Add(const QString& aFolder, const QString& aName);
  void Remove(const QString& aFolder, const QString& aName);
  void Clear() { FFolders.clear(); }

private:
  struct TListing {
    QSet<QString> Names;
    int Error = 0;
  };
  TListing& Listing(const QString& aFolder);
  QHash<QString, TListing> FFolders;
};

// Called between chunks on the thread that copies: bytes done and the file's size.
using TProgress = std::function<void(qint64 aDone, qint64 aTotal)>;

// Copies one file to aTarget unless aTarget's folder already holds that name in any case. The copy is named only
// when complete and never replaces an entry that appeared meanwhile; a failure leaves no partial or temporary
// file. The copy gets the source's permissions and times. aNames (optional) is the run's name set.
bool CopyFileNoOverwrite(const QString& aSource, const QString& aTarget, QString* aReason = nullptr,
                         TFolderNames* aNames = nullptr, const TProgress& aProgress = {});
// Copies aSource to aNewFile, a free name its caller chose and announced (a hidden temporary one): created
// exclusively, never replacing; synced, with the source's permissions and times. On failure nothing is left.
bool CopyToNewFile(const QString& aSource, const QString& aNewFile, QString* aReason = nullptr);
// Moves one file: a rename that never replaces within a file system, else a copy that is synced before the source
// is deleted. When the source cannot be deleted the copy is taken back, so exactly one file remains.
bool MoveFileNoOverwrite(const QString& aSource, const QString& aTarget, QString* aReason = nullptr,
                         TFolderNames* aNames = nullptr, const TProgress& aProgress = {});
// A rename within one file system that never replaces (renameat2 with RENAME_NOREPLACE, else link and unlink):
// 0 when done, -1 when the files lie on different file systems (or the file system can neither rename without
// replacing nor link), else the errno. Names are compared as the file system does; no fault hook is asked.
int RenameNoReplace(const QString& aSource, const QString& aTarget);
// Deletes the file found by aPath's name in any case (never a folder).
bool DeleteFileNoCase(const QString& aPath, QString* aReason = nullptr, TFolderNames* aNames = nullptr);
// Creates every missing level of an absolute folder path, top down.
bool MakeFolders(const QString& aPath, QString* aReason = nullptr);
// Removes the deepest aLevels levels of an absolute folder path, deepest first; missing levels are passed over.
bool RemoveFolders(const QString& aPath, int aLevels, QString* aReason = nullptr);

// The first of "B (0)E" … "B (1000)E" (E: aName's extension from its last full stop, B: the rest) not taken in
// aFolder; empty when all are taken.
QString FreeFileName(const QString& aName, const QString& aFolder);
QString FreeFileName(const QString& aName, const QString& aFolder, TFolderNames& aNames);

// Runs aJob on the transfer thread and returns when it ends; meanwhile the calling thread calls aWhileWaiting
// about every 10 ms (to let user-interface events run and show progress). One job at a time.
void RunAside(const std::function<void()>& aJob, const std::function<void()>& aWhileWaiting);

} // namespace Transfer
