/*
 * Ties the rows of a queue run, and the folders it makes or removes, to the steps of one run
 * journal. Begin plans a step for each row and keeps the row-to-step map that the later calls look
 * up. Before and Temporaries belong ahead of the disk work and After behind it; the folder calls
 * come in such pairs too and share FFolders.
 */
#include "transfer/uQueueJournal.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace {
bool IsFolder(const QString& aPath) {
  struct stat info {};
  return ::lstat(QFile::encodeName(aPath).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

void TQueueJournal::Begin(const QString& aKind, const QList<TPlannedRow>& aRows) {
  FSteps.clear();
  FFolders.clear();
  FEnded = false;
  FJournal = std::make_unique<Transfer::TRunJournal>();
  // A journal that could not begin is dropped, which makes Writing() false and lets the later
  // calls pass.
  if (!FJournal->Begin(aKind, int(aRows.size()))) {
    FJournal.reset();
    return;
  }
  for (const TPlannedRow& row : aRows)
    FSteps.insert(row.Row, FJournal->Plan(row.Op, row.Source, row.Target));
}

bool TQueueJournal::Before(int aRow, const QString& aPath) {
  if (!Writing())
    return true;
  const auto step = FSteps.constFind(aRow);
  // A row that was not planned has nothing to record and may go on.
  return step == FSteps.cend() || FJournal->Intent(*step, aPath);
}

void TQueueJournal::After(int aRow, const QString& aResult) {
  if (Writing() && FSteps.contains(aRow))
    FJournal->Done(FSteps.value(aRow), aResult);
}

void TQueueJournal::After(int aRow, const Transfer::TFileFingerprint& aLeft) {
  if (Writing())
    if (const auto step = FSteps.constFind(aRow); step != FSteps.cend())
      FJournal->Done(*step, aLeft);
}

Transfer::TTemporaryHook TQueueJournal::Temporaries(int aRow) {
  if (!Writing() || !FSteps.contains(aRow))
    return {};
  // The hook keeps this object's address and the step number, so it must not outlive the object or
  // be used past its run. A failed journal write becomes EIO, which keeps the temporary file from
  // being created.
  return [this, step = FSteps.value(aRow)](const QString& aPath) { return FJournal->Temporary(step, aPath) ? 0 : EIO; };
}

bool TQueueJournal::Broken() const { return Writing() && !FJournal->IsOpen(); }

bool TQueueJournal::BeforeFolders(const QString& aFolder) {
  QStringList missing;
  if (aFolder.startsWith(QLatin1Char('/'))) {
    QString folder;
    for (const QString& level : aFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
      folder += QLatin1Char('/') + level;
      // Below a missing level nothing can exist, so deeper ones are not tested: for /a/b/c with
      // only /a present, /a/b and /a/b/c are listed, top down.
      if (!missing.isEmpty() || !IsFolder(folder))
        missing.append(folder);
    }
  }
  return FolderSteps(Transfer::TJournalOp::joMakeFolder, missing);
}

void TQueueJournal::AfterFolders() { FolderStepsDone(true); }

bool TQueueJournal::BeforeRemovingFolders(const QStringList& aFolders) {
  QStringList present;
  for (const QString& folder : aFolders)
    if (IsFolder(folder))
      present.append(folder);
  return FolderSteps(Transfer::TJournalOp::joRemoveFolder, present);
}

void TQueueJournal::AfterRemovingFolders() { FolderStepsDone(false); }

bool TQueueJournal::FolderSteps(Transfer::TJournalOp aOp, const QStringList& aFolders) {
  FFolders.clear();
  if (!Writing())
    return true;
  // All steps are planned before the first intent is written.
  for (const QString& folder : aFolders)
    FFolders.append({FJournal->Plan(aOp, QString(), folder), folder});
  for (const auto& [step, folder] : std::as_const(FFolders))
    if (!FJournal->Intent(step, folder))
      return false;
  return true;
}

void TQueueJournal::FolderStepsDone(bool aMade) {
  if (Writing())
    for (const auto& [step, folder] : std::as_const(FFolders))
      if (IsFolder(folder) == aMade)
        FJournal->Done(step);
  FFolders.clear();
}

void TQueueJournal::End() {
  if (Writing() && FJournal->IsOpen())
    FJournal->Close();
  // The journal object is kept, so Error() and File() still answer until the next Begin.
  FEnded = true;
}

QString TQueueJournal::Error() const { return FJournal ? FJournal->Error() : QString(); }
QString TQueueJournal::File() const { return FJournal ? FJournal->File() : QString(); }
