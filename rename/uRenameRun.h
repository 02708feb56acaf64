#pragma once
// A run of the renamer: every row is decided and the whole run is checked against the disk and against itself
// before anything moves; then deletes (to the trash), moves ordered so that each target is free when taken
// (a cycle goes through one hidden temporary name and is put back whole when a step fails) and copies are
// carried out, each recorded for undo.

#include "rename/uRenameFiles.h"
#include "rename/uRenamePlan.h"

#include <QHash>
#include <QList>
#include <functional>

// What became of one row: its mark and, for a done row, where its file is now.
struct TRowOutcome {
  TRowState State = rsNone;
  QString Message;
  QString NowPath;
};

struct TRunCheck {
  QList<TRowDecision> Decisions;
  QList<TRowOutcome> Marks; // rsError with the reason, else rsNone
  bool HasErrors = false;
  bool HasWork = false;
};

// Decides every row and marks the rows that cannot be carried out. A target that exists is fine when the run
// itself frees it (a delete or a move of that file).
TRunCheck CheckRun(const QList<TRenameRow>& aRows, const TRenameOptions& aOptions, const IRenameFiles& aFiles);

// One thing a run did, in order.
struct TUndoStep {
  enum TKind { usTrash, usFolder, usMove, usCopy };
  TKind Kind = usMove;
  int Row = -1;
  QString From, To, Stamp; // usTrash: From = the original path, To = where the trash keeps it
};

// Called after every step with the steps done and their total; answers true to stop before the next step.
using TStepCallback = std::function<bool(int aDone, int aTotal)>;

struct TRunResult {
  QList<TRowOutcome> Outcomes; // per row: rsDone, rsFailed, rsNotDone or rsNone (nothing to do)
  QList<TUndoStep> Record;
  bool Interrupted = false;
  bool AllDone() const;
};

// Carries out a checked run (aDecisions from a TRunCheck without errors).
TRunResult CarryOutRun(IRenameFiles& aFiles, const QList<TRowDecision>& aDecisions, const TStepCallback& aStep = {});

struct TUndoResult {
  QHash<int, QString> Failed; // row → why its file could not go back
};

// Takes back what a run recorded: copies removed unless changed since, moves reversed (never replacing), trashed
// files restored, folders the run made removed when empty.
TUndoResult UndoRun(IRenameFiles& aFiles, const QList<TUndoStep>& aRecord, const TStepCallback& aStep = {});

// Messages of the marks.
QString NotProcessedReason(); // "Não processado"
