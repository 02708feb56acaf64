#pragma once
// The journal of a run: one file per run of the copy/move queue, of the renamer, and of their undos, in the
// folder "Operações" of the data folder. It lists what the run means to do, the intent of each step before the
// step touches the disk, and the fingerprint of what each step left once it is done, so that a run cut short by
// a crash can be finished or taken back at the next start, and a finished run can be undone after a restart.

#include "transfer/uRunTrace.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace Transfer {

struct TJournalInfo {
  QString File;
  QString Kind;
  QDateTime Started;
  int StepsDone = 0;
  int StepsTotal = 0;
  bool Finished = false;
};

// The folder of the journals, under the data folder (ends without a separator).
QString JournalFolder();
// Every journal there, newest first, unfinished ones included.
QList<TJournalInfo> Journals();

enum class TRecovery { Finish, Undo };

// The journal's reader on bytes; nullopt when they are not a journal. A last line cut short by a killed writer is
// passed over; any other damage makes the whole journal unreadable.
std::optional<TJournalInfo> ReadJournal(const QByteArray& aBytes);

// Brings an unfinished run to its end state (Finish) or back to its start (Undo), or undoes a finished run. True
// when every step reached the chosen state; aReport names what was kept (changed since the run) or could not be
// done. A journal that cannot be read is moved aside (to "Ilegíveis") and never acted on.
bool RecoverRun(const QString& aJournalFile, TRecovery aHow, QString& aReport);

// Moves every journal that cannot be read aside ("Ilegíveis") and answers where each went; the message that
// tells the user about one.
QStringList SetAsideUnreadableJournals();
QString UnreadableJournalText(const QString& aKeptAt);

// What a journal says beyond TJournalInfo, for the history window: undone, or held by a window still open.
enum class TJournalState { jsRunning, jsEnded, jsUndone, jsRecovered };
TJournalState JournalState(const QString& aJournalFile);
// Whether a run or an undo is being carried out now (journaled in this process).
bool JournalRunUnderWay();
// Whether the window that ran this journal's run is still open (it keeps its own undo then).
bool JournalHeld(const QString& aJournalFile);

// The steps a journal knows.
enum class TJournalOp { joCopy, joMove, joMakeFolder, joTrash, joDelete, joRemoveFolder, joRestore };

// Writes the journal of one run. Plans and done marks are buffered; an intent goes to the file together with
// everything buffered before it, so the file always holds a step's intent before the step starts (a killed
// process loses nothing written), and the file is synced to the disk once for a group of steps. While the object
// lives its journal counts as held by an open window.
class TRunJournal {
public:
  TRunJournal();
  ~TRunJournal();
  TRunJournal(const TRunJournal&) = delete;
  TRunJournal& operator=(const TRunJournal&) = delete;

  // Opens a new journal (and drops the oldest records beyond the last 50). False when it cannot be created: the
  // run then goes on unjournaled, with one log entry.
  bool Begin(const QString& aKind, int aStepsTotal);
  // Goes on writing an existing journal (recovery appends its own steps).
  bool Reopen(const QString& aFile);
  bool IsOpen() const;
  QString File() const;
  // Why the last write failed.
  QString Error() const;

  // Adds a step the run means to do; its number, or -1 when the journal is not open.
  int Plan(TJournalOp aOp, const QString& aSource, const QString& aTarget);
  // Says that step aStep is about to put its file at aPath (its target, or a temporary name). False when the
  // journal could not be written: the caller must not start the step. aSync forces the data to the disk now.
  bool Intent(int aStep, const QString& aPath, bool aSync = false);
  // Says that step aStep is about to create a hidden temporary file at aPath; written and synced before it is
  // created, so that a recovery removes what is left there. False when the journal could not be written.
  bool Temporary(int aStep, const QString& aPath);
  // Step aStep is done; aResult is the path whose fingerprint it records (empty: none).
  void Done(int aStep, const QString& aResult = QString());
  // The same with the fingerprint of what the step left, known already.
  void Done(int aStep, const TFileFingerprint& aLeft);
  // Ends the journal: "done" for a run that ended, "undone" for an undo, "recovered" for a finished recovery.
  bool Close(const QString& aEnd = QStringLiteral("done"));
  // Writes what is buffered and syncs it.
  bool Flush();

private:
  struct TData;
  std::unique_ptr<TData> FData;
  bool Write(bool aSync, bool aPublish = true);
  // Adds bytes at the end of the records; 0, or the errno.
  int Append(const char* aData, qsizetype aSize);
  void CloseFile();
};

} // namespace Transfer
