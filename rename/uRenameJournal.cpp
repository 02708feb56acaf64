/*
 * Passes file operations on to the real ones while a journal follows the run or undo step by step.
 * BeginRun or BeginUndo opens the journal and plans the steps; later operations find their step in
 * FAt by path and go through Step, which writes the intent, acts, then notes the result. The keys
 * chosen while planning must therefore match the keys the operations pass. MakeFolders plans its
 * own steps as it goes, and End closes the journal.
 */
#include "rename/uRenameJournal.h"

#include "transfer/uFileTransfer.h"

#include <cerrno>

using Transfer::TJournalOp;

// Old keys go first, so that no step number of an earlier run is looked up in the new journal.
// FJournal is null after a failed Begin, and that null is what Step and MakeFolders test.
bool TJournaledRenameFiles::Open(const QString& aKind, int aTotal) {
  FAt.clear();
  FJournal = std::make_unique<Transfer::TRunJournal>();
  if (!FJournal->Begin(aKind, aTotal))
    FJournal.reset();
  return FJournal != nullptr;
}

// FJournal must not be null here: both callers return early when Open fails.
void TJournaledRenameFiles::Plan(TJournalOp aOp, const QString& aSource, const QString& aTarget, const QString& aKey) {
  FAt.insert(aKey, FJournal->Plan(aOp, aSource, aTarget));
}

void TJournaledRenameFiles::BeginRun(const QList<TRowDecision>& aDecisions) {
  if (!Open(QStringLiteral("Renomeação"), int(aDecisions.size())))
    return;
  for (const TRowDecision& decision : aDecisions) {
    switch (decision.Action) {
    case raMove:
      Plan(TJournalOp::joMove, decision.Source, decision.Target, decision.Source);
      break;
    case raCopy:
      // Keyed by the target, because Copy looks its step up by aTo.
      Plan(TJournalOp::joCopy, decision.Source, decision.Target, decision.Target);
      break;
    case raDelete:
      Plan(TJournalOp::joTrash, decision.Source, QString(), decision.Source);
      break;
    case raNone:
      break;
    }
  }
}

void TJournaledRenameFiles::BeginUndo(const QList<TUndoStep>& aRecord) {
  if (!Open(QStringLiteral("Desfazer renomeação"), int(aRecord.size())))
    return;
  for (const TUndoStep& step : aRecord) {
    switch (step.Kind) {
    case TUndoStep::usMove:
      // The undo takes the file from To back to From, so the key is To, where the file is now: a
      // run's a → b is planned as b → a.
      Plan(TJournalOp::joMove, step.To, step.From, step.To);
      break;
    case TUndoStep::usCopy:
      Plan(TJournalOp::joDelete, step.From, step.To, step.To);
      break;
    case TUndoStep::usTrash:
      // Restore looks its step up by the original path, which is From; To is the place in the
      // trash.
      Plan(TJournalOp::joRestore, step.To, step.From, step.From);
      break;
    case TUndoStep::usFolder:
      Plan(TJournalOp::joRemoveFolder, QString(), step.From, step.From);
      break;
    }
  }
}

void TJournaledRenameFiles::End() {
  if (FJournal && FJournal->IsOpen())
    FJournal->Close();
}

QString TJournaledRenameFiles::Step(const QString& aKey, const QString& aPath, const QString& aResult,
                                    const std::function<QString()>& aStep) {
  // A path that was not planned has no step and runs unjournaled, just as without a journal.
  const int step = FJournal ? FAt.value(aKey, -1) : -1;
  if (step < 0)
    return aStep();
  // A move aside to a hidden name is synced at once: it is the one place a file could seem lost.
  const bool aside = aPath.endsWith(QLatin1String(".qrvtmp"));
  if (!FJournal->Intent(step, aPath, aside))
    return FJournal->Error();
  // A copy written under a hidden temporary name is named in the journal before the name is made.
  const Transfer::TTemporaryScope temporaries(
      [this, step](const QString& aTemporary) { return FJournal->Temporary(step, aTemporary) ? 0 : EIO; });
  QString failed = aStep();
  // When the journal closed during a failing step, its error replaces the step's own.
  if (!failed.isEmpty() && !FJournal->IsOpen())
    failed = FJournal->Error();
  if (failed.isEmpty()) {
    FJournal->Done(step, aResult);
    // The key follows the file. In a cycle a → b, b → a, the move aside turns key a into the
    // hidden name, which frees a for the file coming from b; the last move, or a move back, then
    // finds its step under the hidden name.
    if (aKey != aResult) {
      FAt.remove(aKey);
      FAt.insert(aResult, step);
    }
  }
  return failed;
}

QString TJournaledRenameFiles::Move(const QString& aFrom, const QString& aTo) {
  return Step(aFrom, aTo, aTo, [&] { return FFiles.Move(aFrom, aTo); });
}

QString TJournaledRenameFiles::Copy(const QString& aFrom, const QString& aTo) {
  return Step(aTo, aTo, aTo, [&] { return FFiles.Copy(aFrom, aTo); });
}

QString TJournaledRenameFiles::Trash(const QString& aPath, QString& aInTrash) {
  return Step(aPath, aPath, aPath, [&] { return FFiles.Trash(aPath, aInTrash); });
}

QString TJournaledRenameFiles::Restore(const QString& aInTrash, const QString& aPath) {
  return Step(aPath, aPath, aPath, [&] { return FFiles.Restore(aInTrash, aPath); });
}

QString TJournaledRenameFiles::Remove(const QString& aPath) {
  return Step(aPath, aPath, aPath, [&] { return FFiles.Remove(aPath); });
}

QString TJournaledRenameFiles::RemoveFolder(const QString& aPath) {
  return Step(aPath, aPath, aPath, [&] { return FFiles.RemoveFolder(aPath); });
}

QString TJournaledRenameFiles::MakeFolders(const QString& aPath) {
  if (!FJournal)
    return FFiles.MakeFolders(aPath);
  // Every missing level is a step of its own, so that an undo after a restart removes what the run made.
  QStringList missing;
  // Walks up to the first level that exists. For /x/y/z with only /x present, missing becomes
  // /x/y, /x/y/z.
  for (QString folder = aPath; folder.size() > 1 && FFiles.Kind(folder) == fkNone;
       folder = folder.left(std::max<qsizetype>(1, folder.lastIndexOf(QLatin1Char('/')))))
    missing.prepend(folder);
  QList<int> steps;
  for (const QString& level : std::as_const(missing)) {
    steps.append(FJournal->Plan(TJournalOp::joMakeFolder, QString(), level));
    if (!FJournal->Intent(steps.last(), level))
      return FJournal->Error();
  }
  const QString failed = FFiles.MakeFolders(aPath);
  // Checked level by level even after a failure, so that levels made before it are still noted as
  // done.
  for (qsizetype k = 0; k < missing.size(); ++k)
    if (FFiles.Kind(missing[k]) == fkFolder)
      FJournal->Done(steps[k]);
  return failed;
}
