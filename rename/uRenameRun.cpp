/*
 * Checks, carries out and undoes a run of renames. CheckRun turns rows into decisions and marks
 * conflicts; CarryOutRun takes those decisions, sorts them into deletes, moves and copies, and
 * records what succeeded; UndoRun takes that record back. Both ways share TMoveScheduler, which
 * orders moves by who stands in whose place. The order deletes, moves, copies matters, since
 * CheckRun accepts a taken target on the promise that an earlier phase frees it.
 */
#include "rename/uRenameRun.h"

#include "transfer/uRunTrace.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QString kExists = QStringLiteral("Já existe um arquivo com este nome");

// A path directly under the root, or one without a slash, gives "/".
QString FolderOf(const QString& aPath) {
  const qsizetype slash = aPath.lastIndexOf(QLatin1Char('/'));
  return slash <= 0 ? QStringLiteral("/") : aPath.left(slash);
}

bool HasSlash(const QString& aText) { return aText.contains(QLatin1Char('/')); }

// The first reason a row cannot be carried out on its own, or empty.
QString RowReason(const TRenameRow& aRow, const TRowDecision& aDecision, const TRenameOptions& aOptions,
                  const IRenameFiles& aFiles) {
  // Spaces alone count as a typed name, so they are reported and not treated as an empty cell.
  if (!aRow.NewName.isEmpty() && aRow.NewName.trimmed().isEmpty())
    return QStringLiteral("Nome vazio");
  if (HasSlash(aRow.OldName) || !InvalidNameReason(aRow.OldName).isEmpty())
    return QStringLiteral("Nome inválido");
  const bool placed = aDecision.Action == raMove || aDecision.Action == raCopy;
  if (placed) {
    // The affixes are worked out again because a slash in one of them would move the last slash of
    // the target, and the name cut out below would be only a part of what was typed.
    QString prefix = aRow.Prefix;
    QString suffix = aRow.Suffix;
    ApplyGlobalAffixes(prefix, suffix, aOptions);
    if (HasSlash(aRow.NewName) || HasSlash(prefix) || HasSlash(suffix) ||
        (aOptions.UseSeparator && (!prefix.isEmpty() || !suffix.isEmpty()) && HasSlash(aOptions.Separator)))
      return QStringLiteral("O nome não pode conter \"/\"");
    const QString name = aDecision.Target.mid(aDecision.Target.lastIndexOf(QLatin1Char('/')) + 1);
    if (QString invalid = InvalidNameReason(name); !invalid.isEmpty())
      return invalid;
  }
  // Tested on the folders as typed: in the decision's paths an empty folder has already become
  // "/".
  const auto absolute = [](const QString& folder) { return folder.startsWith(QLatin1Char('/')); };
  if (!absolute(aRow.OldFolder) || (placed && !aRow.NewFolder.isEmpty() && !absolute(aRow.NewFolder)))
    return QStringLiteral("Pasta inválida");
  // A missing target folder is fine, as the run makes it; a file in its place is not.
  if (placed && aFiles.Kind(FolderOf(aDecision.Target)) == IRenameFiles::fkFile)
    return QStringLiteral("Pasta inválida");
  if (aFiles.Kind(aDecision.Source) != IRenameFiles::fkFile)
    return QStringLiteral("Arquivo não encontrado");
  return QString();
}

// The first reason of a row wins; later ones are dropped.
void Mark(TRunCheck& aCheck, int aRow, const QString& aReason) {
  TRowOutcome& mark = aCheck.Marks[aRow];
  if (mark.State == rsError)
    return;
  mark.State = rsError;
  mark.Message = aReason;
  aCheck.HasErrors = true;
}

// The moves of a run or of its undo, carried out so that each target is free when taken.
struct TMoveItem {
  // Index of the grid row, not of the move; the two differ as soon as a row is no move.
  int Row;
  QString From, To;
};

enum TMoveState { mvPending, mvDone, mvFailed, mvNotDone };

// Treats each move as a link to the move whose source is its target. FMoves is a reference, so the
// caller's list must outlive the scheduler and stay unchanged, or the indexes in FStates, FReasons
// and FBySource no longer fit. Prepare is set before Run; State and Reason are read after it.
class TMoveScheduler {
public:
  TMoveScheduler(IRenameFiles& aFiles, const QList<TMoveItem>& aMoves) : FFiles(aFiles), FMoves(aMoves) {
    FStates.fill(mvPending, aMoves.size());
    FReasons.resize(aMoves.size());
    FBySource.reserve(aMoves.size());
    for (int i = 0; i < aMoves.size(); ++i)
      FBySource.insert(aMoves[i].From, i);
  }

  // Called right before a move that is not part of a cycle (a cycle's targets are its own sources' places);
  // a reason fails the move.
  std::function<QString(const TMoveItem&)> Prepare;

  // Runs every move; aBeforeStep answers true to stop. Each chain link is one step, a cycle is one step.
  void Run(const std::function<bool()>& aBeforeStep, const std::function<void()>& aAfterStep) {
    for (int i = 0; i < FMoves.size(); ++i) {
      if (FStates[i] != mvPending)
        continue;
      // Follows the targets from move i. For a → b, b → c the chain is [0, 1], and running it from
      // the end moves b to c before a takes the place of b.
      QList<int> chain{i};
      QSet<int> seen{i};
      bool cycle = false;
      for (;;) {
        const auto next = FBySource.constFind(FMoves[chain.last()].To);
        // The chain ends where the target is no pending move's source. A move already tried is not
        // run again, even if it failed and its file still stands there.
        if (next == FBySource.cend() || FStates[*next] != mvPending)
          break;
        if (*next == i) {
          cycle = true;
          break;
        }
        // A loop that closes on a later link, as in a → b, b → c, c → b, needs two moves with one
        // target. CheckRun marks those as errors; this test keeps the walk from going round
        // forever.
        if (seen.contains(*next))
          break;
        seen.insert(*next);
        chain.append(*next);
      }
      if (cycle) {
        // Asked once for the whole cycle, so a stop cannot leave a file under the hidden name.
        if (aBeforeStep()) {
          Stop();
          return;
        }
        RunCycle(chain);
        aAfterStep();
        continue;
      }
      // From the free end back to the start of the chain.
      for (qsizetype k = chain.size() - 1; k >= 0; --k) {
        // A stop between links keeps the links already moved; Stop turns only the pending ones
        // into mvNotDone.
        if (aBeforeStep()) {
          Stop();
          return;
        }
        const int m = chain[k];
        // A reason from Prepare fails this move without trying it. The chain goes on either way.
        QString failed = Prepare ? Prepare(FMoves[m]) : QString();
        if (failed.isEmpty())
          failed = FFiles.Move(FMoves[m].From, FMoves[m].To);
        FStates[m] = failed.isEmpty() ? mvDone : mvFailed;
        FReasons[m] = failed;
        aAfterStep();
      }
    }
  }

  TMoveState State(int aMove) const { return FStates[aMove]; }
  QString Reason(int aMove) const { return FReasons[aMove]; }

private:
  void Stop() {
    for (TMoveState& state : FStates)
      if (state == mvPending)
        state = mvNotDone;
  }

  // chain[0] → chain[1] → … → chain[0]: the first file steps aside to a hidden name, the others move from the
  // end, and the first comes back from the hidden name to its target. A failure puts every file back.
  void RunCycle(const QList<int>& aChain) {
    const TMoveItem& first = FMoves[aChain[0]];
    const QString temporary = HiddenTemporaryName(first.From, FFiles);
    QList<std::pair<QString, QString>> done; // from, to
    QString failed;
    const auto step = [&](const QString& from, const QString& to) {
      failed = FFiles.Move(from, to);
      if (failed.isEmpty())
        done.append({from, to});
      return failed.isEmpty();
    };
    bool ok = step(first.From, temporary);
    for (qsizetype k = aChain.size() - 1; ok && k >= 1; --k)
      ok = step(FMoves[aChain[k]].From, FMoves[aChain[k]].To);
    ok = ok && step(temporary, first.To);
    // Copied before the moves back, so the reason starts with the failure that broke the cycle.
    QString reason = failed;
    if (!ok) {
      // Last step first, so that each place is free again when its file returns. A move back that
      // fails adds to the reason and the others are still tried.
      for (qsizetype k = done.size() - 1; k >= 0; --k) {
        const QString back = FFiles.Move(done[k].second, done[k].first);
        if (!back.isEmpty())
          reason += QStringLiteral("; não foi possível desfazer %1 → %2: %3").arg(done[k].first, done[k].second, back);
      }
    }
    // The moves of a cycle share one outcome: either all are done or all have failed.
    for (int m : aChain) {
      FStates[m] = ok ? mvDone : mvFailed;
      FReasons[m] = ok ? QString() : reason;
    }
  }

  IRenameFiles& FFiles;
  const QList<TMoveItem>& FMoves;
  QList<TMoveState> FStates;
  QList<QString> FReasons;
  QHash<QString, int> FBySource;
};

// The folders above aPath (aPath included) that do not exist, top down.
QStringList MissingFolders(const QString& aPath, const IRenameFiles& aFiles) {
  QStringList missing;
  for (QString folder = aPath; folder.size() > 1 && aFiles.Kind(folder) == IRenameFiles::fkNone;
       folder = FolderOf(folder))
    missing.prepend(folder);
  return missing;
}

} // namespace

QString NotProcessedReason() { return QStringLiteral("Não processado"); }

// Decisions and Marks have one entry per row, so indexes match the grid. The first pass collects
// sources, targets and freed paths; the second looks at taken targets.
TRunCheck CheckRun(const QList<TRenameRow>& aRows, const TRenameOptions& aOptions, const IRenameFiles& aFiles) {
  TRunCheck check;
  const qsizetype count = aRows.size();
  check.Decisions.resize(count);
  check.Marks.resize(count);
  QHash<QString, int> sources;
  QHash<QString, int> targets;
  QSet<QString> freed;
  sources.reserve(count);
  targets.reserve(count);
  freed.reserve(count);
  for (int r = 0; r < count; ++r) {
    const TRenameRow& row = aRows[r];
    if (row.OldName.isEmpty() && row.OldFolder.isEmpty())
      continue;
    const TRowDecision decision = DecideRow(row, aOptions);
    // Such a row is kept even when DecideRow finds nothing to do, so that RowReason can report the
    // name.
    const bool blank = !row.NewName.isEmpty() && row.NewName.trimmed().isEmpty();
    if (decision.Action == raNone && !blank)
      continue;
    check.Decisions[r] = decision;
    check.HasWork = true;
    if (QString reason = RowReason(row, decision, aOptions, aFiles); !reason.isEmpty())
      Mark(check, r, reason);
    if (decision.Action == raNone)
      continue;
    // Both rows are marked, each naming the other, counted from 1. A third row with the same
    // source names the first one.
    if (const auto other = sources.constFind(decision.Source); other != sources.cend()) {
      Mark(check, r, QStringLiteral("Arquivo repetido na linha %1").arg(*other + 1));
      Mark(check, *other, QStringLiteral("Arquivo repetido na linha %1").arg(r + 1));
    } else {
      sources.insert(decision.Source, r);
    }
    // A copy leaves its source in place, so it frees nothing.
    if (decision.Action == raDelete || decision.Action == raMove)
      freed.insert(decision.Source);
    if (decision.Target.isEmpty())
      continue;
    if (const auto other = targets.constFind(decision.Target); other != targets.cend()) {
      Mark(check, r, QStringLiteral("Mesmo destino da linha %1").arg(*other + 1));
      Mark(check, *other, QStringLiteral("Mesmo destino da linha %1").arg(r + 1));
    } else {
      targets.insert(decision.Target, r);
    }
  }
  // Has to wait until all rows are read, since a later row may free the target: with a → b in row
  // 1 and b → c in row 2, an existing b is no conflict.
  for (auto it = targets.cbegin(); it != targets.cend(); ++it)
    if (!freed.contains(it.key()) && aFiles.Kind(it.key()) != IRenameFiles::fkNone)
      Mark(check, it.value(), kExists);
  return check;
}

// Rows with nothing to do (rsNone) do not count against the run.
bool TRunResult::AllDone() const {
  if (Interrupted)
    return false;
  for (const TRowOutcome& outcome : Outcomes)
    if (outcome.State == rsFailed || outcome.State == rsNotDone)
      return false;
  return true;
}

// One failed row does not end the run; only aStep does. Whatever was done before a stop is in
// Record, so it can be undone.
TRunResult CarryOutRun(IRenameFiles& aFiles, const QList<TRowDecision>& aDecisions, const TStepCallback& aStep) {
  TRunResult result;
  const qsizetype count = aDecisions.size();
  result.Outcomes.resize(count);
  QList<int> deletes, copies;
  QList<TMoveItem> moves;
  for (int r = 0; r < count; ++r) {
    const TRowDecision& decision = aDecisions[r];
    switch (decision.Action) {
    case raDelete:
      deletes.append(r);
      break;
    case raMove:
      moves.append({r, decision.Source, decision.Target});
      break;
    case raCopy:
      copies.append(r);
      break;
    case raNone:
      continue;
    }
    // Rows with work start as not processed, so an early return leaves the right outcome on those
    // never reached.
    result.Outcomes[r] = {rsNotDone, NotProcessedReason(), QString()};
  }
  const int total = int(deletes.size() + moves.size() + copies.size());
  int done = 0;
  // Asked before a step with the number finished so far, so the first call gets 0. Once it has
  // stopped, aStep is not asked again.
  const auto stopNow = [&] {
    if (result.Interrupted)
      return true;
    if (aStep && aStep(done, total))
      result.Interrupted = true;
    return result.Interrupted;
  };
  const auto fail = [&](int row, const QString& reason) { result.Outcomes[row] = {rsFailed, reason, QString()}; };
  // Missing folders of a target are made right before a file goes in, and recorded for undo.
  const auto makeFolderOf = [&](int row, const QString& target) {
    const QStringList missing = MissingFolders(FolderOf(target), aFiles);
    if (missing.isEmpty())
      return QString();
    if (QString failed = aFiles.MakeFolders(missing.last()); !failed.isEmpty())
      return failed;
    // Parents are recorded before children; the undo reads backwards and removes the deepest
    // folder first.
    for (const QString& folder : missing)
      result.Record.append({TUndoStep::usFolder, row, folder, QString(), QString()});
    return QString();
  };

  for (int r : deletes) {
    if (stopNow())
      return result;
    QString inTrash;
    const QString& source = aDecisions[r].Source;
    // Trash fills inTrash, which is recorded as To because Restore needs it.
    if (QString failed = aFiles.Trash(source, inTrash); !failed.isEmpty()) {
      fail(r, failed);
    } else {
      result.Outcomes[r] = {rsDone, QString(), QString()};
      result.Record.append({TUndoStep::usTrash, r, source, inTrash, QString()});
    }
    ++done;
  }

  TMoveScheduler scheduler(aFiles, moves);
  scheduler.Prepare = [&](const TMoveItem& move) { return makeFolderOf(move.Row, move.To); };
  scheduler.Run(stopNow, [&] { ++done; });
  // Runs even after a stop, so that the moves made before it are recorded. Their order in Record
  // need not be the order of execution, as the undo schedules them anew.
  for (int m = 0; m < moves.size(); ++m) {
    const TMoveItem& move = moves[m];
    switch (scheduler.State(m)) {
    case mvDone:
      result.Outcomes[move.Row] = {rsDone, QString(), move.To};
      // The fingerprint is taken at the new place; the undo compares it to see whether the file is
      // still the one the run left.
      result.Record.append({TUndoStep::usMove, move.Row, move.From, move.To, aFiles.Fingerprint(move.To)});
      break;
    case mvFailed:
      fail(move.Row, scheduler.Reason(m));
      break;
    // mvNotDone keeps the outcome set at the start.
    default:
      break;
    }
  }
  if (result.Interrupted)
    return result;

  for (int r : copies) {
    if (stopNow())
      return result;
    const TRowDecision& decision = aDecisions[r];
    QString failed = makeFolderOf(r, decision.Target);
    if (failed.isEmpty())
      failed = aFiles.Copy(decision.Source, decision.Target);
    if (!failed.isEmpty()) {
      fail(r, failed);
    } else {
      // A copied row still points at its source, unlike a moved one.
      result.Outcomes[r] = {rsDone, QString(), decision.Source};
      result.Record.append(
          {TUndoStep::usCopy, r, decision.Source, decision.Target, aFiles.Fingerprint(decision.Target)});
    }
    ++done;
  }
  return result;
}

// Copies go first, then moves back, then the trash and folders, so that places are free again.
// After a → b and c copied to a, the copy at a must go before b can return. After deleting b and
// moving a → b, b must go back to a before the trashed b is restored.
TUndoResult UndoRun(IRenameFiles& aFiles, const QList<TUndoStep>& aRecord, const TStepCallback& aStep) {
  TUndoResult result;
  QList<TMoveItem> moves;
  const int total = int(aRecord.size());
  int done = 0;
  // The answer of aStep is ignored: an undo runs to its end.
  const auto progress = [&] {
    ++done;
    if (aStep)
      aStep(done, total);
  };
  for (qsizetype k = aRecord.size() - 1; k >= 0; --k) {
    const TUndoStep& step = aRecord[k];
    // A file changed or replaced since the run is the user's now: it stays where it is.
    if (step.Kind == TUndoStep::usMove) {
      if (aFiles.StillTheFileWritten(step.To, step.Stamp)) {
        // Source and target are swapped; the scheduler then finds chains and cycles in the
        // reversed moves. Prepare stays unset, so no folders are made.
        moves.append({step.Row, step.To, step.From});
      } else {
        result.Failed.insert(step.Row, Transfer::ChangedSinceRunReason());
        progress();
      }
    } else if (step.Kind == TUndoStep::usCopy) {
      if (!aFiles.StillTheFileWritten(step.To, step.Stamp))
        result.Failed.insert(step.Row, Transfer::ChangedSinceRunReason());
      else if (QString failed = aFiles.Remove(step.To); !failed.isEmpty())
        result.Failed.insert(step.Row, failed);
      progress();
    }
  }
  TMoveScheduler scheduler(aFiles, moves);
  scheduler.Run([] { return false; }, progress);
  for (int m = 0; m < moves.size(); ++m)
    if (scheduler.State(m) != mvDone)
      result.Failed.insert(moves[m].Row, scheduler.Reason(m));
  for (qsizetype k = aRecord.size() - 1; k >= 0; --k) {
    const TUndoStep& step = aRecord[k];
    if (step.Kind == TUndoStep::usTrash) {
      if (QString failed = aFiles.Restore(step.To, step.From); !failed.isEmpty())
        result.Failed.insert(step.Row, failed);
      progress();
    } else if (step.Kind == TUndoStep::usFolder) {
      // A folder that holds something now stays.
      aFiles.RemoveFolder(step.From);
      progress();
    }
  }
  return result;
}
