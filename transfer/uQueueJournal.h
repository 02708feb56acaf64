#pragma once
// The hook between a run (or undo) of the copy/move queue and its journal: the rows' steps planned when the run
// starts, each step's intent before it touches the disk, its fingerprint once done, the folders it makes.

#include "transfer/uFileTransfer.h"
#include "transfer/uRunJournal.h"

#include <QHash>
#include <QList>
#include <memory>

class TQueueJournal {
public:
  struct TPlannedRow {
    int Row = -1;
    Transfer::TJournalOp Op = Transfer::TJournalOp::joCopy;
    QString Source;
    QString Target;
  };

  // Opens the journal of a run and plans its rows; without a journal (it could not be made, which is logged)
  // the run goes on unjournaled and every other call lets it.
  void Begin(const QString& aKind, const QList<TPlannedRow>& aRows);
  // Before a row's step puts its file at aPath; false when the journal could not be written: the step must not
  // start, and Error() says why.
  bool Before(int aRow, const QString& aPath);
  void After(int aRow, const QString& aResult);
  void After(int aRow, const Transfer::TFileFingerprint& aLeft);
  // Names the hidden temporary files of row aRow's step in the journal before they are made (install it with a
  // Transfer::TTemporaryScope around the step).
  Transfer::TTemporaryHook Temporaries(int aRow);
  // Whether a journal write failed during the run: it must stop before its next step.
  bool Broken() const;
  // Before folders are made: every level of aFolder that is missing becomes a step of its own.
  bool BeforeFolders(const QString& aFolder);
  void AfterFolders();
  // Before an undo removes folders the run made: each becomes a step of its own, so that a crash in the middle
  // leaves a journal that finishes the removal or puts them back.
  bool BeforeRemovingFolders(const QStringList& aFolders);
  void AfterRemovingFolders();
  // The run ended normally: its journal becomes its undo record.
  void End();
  QString Error() const;
  QString File() const;

private:
  std::unique_ptr<Transfer::TRunJournal> FJournal;
  QHash<int, int> FSteps; // row → step
  QList<std::pair<int, QString>> FFolders;
  bool FEnded = false; // the last run's journal is closed: what follows is not part of it

  bool Writing() const { return FJournal && !FEnded; }
  // One step per folder, each intent written; then the steps whose folder is there (aMade) or gone are done.
  bool FolderSteps(Transfer::TJournalOp aOp, const QStringList& aFolders);
  void FolderStepsDone(bool aMade);
};
