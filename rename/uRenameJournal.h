#pragma once
// The renamer's runs and undos journaled: file operations that write each step's intent to the run's journal
// before passing it on to the real operations, and its result after. A step whose intent cannot be written is
// not carried out; it fails with the reason, so the run stops there.

#include "rename/uRenameFiles.h"
#include "rename/uRenameRun.h"
#include "transfer/uRunJournal.h"

#include <QHash>
#include <memory>

class TJournaledRenameFiles : public IRenameFiles {
public:
  explicit TJournaledRenameFiles(IRenameFiles& aFiles) : FFiles(aFiles) {}

  // Opens the journal of a run (or of its undo) and plans its steps. Without a journal (logged) every operation
  // goes straight through.
  void BeginRun(const QList<TRowDecision>& aDecisions);
  void BeginUndo(const QList<TUndoStep>& aRecord);
  void End();

  QString Move(const QString& aFrom, const QString& aTo) override;
  QString Copy(const QString& aFrom, const QString& aTo) override;
  QString Trash(const QString& aPath, QString& aInTrash) override;
  QString Restore(const QString& aInTrash, const QString& aPath) override;
  QString Remove(const QString& aPath) override;
  QString MakeFolders(const QString& aPath) override;
  QString RemoveFolder(const QString& aPath) override;
  TKind Kind(const QString& aPath) const override { return FFiles.Kind(aPath); }
  QString Fingerprint(const QString& aPath) const override { return FFiles.Fingerprint(aPath); }

private:
  IRenameFiles& FFiles;
  std::unique_ptr<Transfer::TRunJournal> FJournal;
  QHash<QString, int> FAt; // where each planned file is now → its step

  bool Open(const QString& aKind, int aTotal);
  void Plan(Transfer::TJournalOp aOp, const QString& aSource, const QString& aTarget, const QString& aKey);
  // Runs aStep under the intent of the step keyed by aKey; the step's file is at aResult afterwards.
  QString Step(const QString& aKey, const QString& aPath, const QString& aResult,
               const std::function<QString()>& aStep);
};
