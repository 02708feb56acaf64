#include "transfer/uQueueJournal.h"

#include <QFile>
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
  FJournal = std::make_unique<Transfer::TRunJournal>();
  if (!FJournal->Begin(aKind, int(aRows.size()))) {
    FJournal.reset();
    return;
  }
  for (const TPlannedRow& row : aRows)
    FSteps.insert(row.Row, FJournal->Plan(row.Op, row.Source, row.Target));
}

bool TQueueJournal::Before(int aRow, const QString& aPath) {
  if (!FJournal)
    return true;
  const auto step = FSteps.constFind(aRow);
  return step == FSteps.cend() || FJournal->Intent(*step, aPath);
}

void TQueueJournal::After(int aRow, const QString& aResult) {
  if (FJournal && FSteps.contains(aRow))
    FJournal->Done(FSteps.value(aRow), aResult);
}

bool TQueueJournal::BeforeFolders(const QString& aFolder) {
  FFolders.clear();
  if (!FJournal || !aFolder.startsWith(QLatin1Char('/')))
    return true;
  QString folder;
  for (const QString& level : aFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    folder += QLatin1Char('/') + level;
    if (!FFolders.isEmpty() || !IsFolder(folder))
      FFolders.append({FJournal->Plan(Transfer::TJournalOp::joMakeFolder, QString(), folder), folder});
  }
  for (const auto& [step, level] : std::as_const(FFolders))
    if (!FJournal->Intent(step, level))
      return false;
  return true;
}

void TQueueJournal::AfterFolders() {
  if (FJournal)
    for (const auto& [step, level] : std::as_const(FFolders))
      if (IsFolder(level))
        FJournal->Done(step);
  FFolders.clear();
}

void TQueueJournal::End() {
  if (FJournal && FJournal->IsOpen())
    FJournal->Close();
}

QString TQueueJournal::Error() const { return FJournal ? FJournal->Error() : QString(); }
QString TQueueJournal::File() const { return FJournal ? FJournal->File() : QString(); }
