#pragma once
// The engine of both copy/move queue windows: the rows with their status icons, the play status, the four runs
// (copy, move, delete to the trash, folder tree), the run record and the four undos, the tick rule, closing and
// the settings file. TfrmCopyMove (one destination for the whole list) and TfrmCopyMoveB (a target per entry)
// derive from it and say where each row goes.

#include "transfer/uRunTrace.h"
#include "util/SharedTypes.h"

#include <QAbstractListModel>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QSettings;
class QCloseEvent;
class TQueueJournal;

namespace Ui {
class TfrmCopyMove;
}

// What every queue row carries: the entry's kind, source path, caption and operation set, and its source folder.
class TCopyMoveItem {
public:
  virtual ~TCopyMoveItem() = default;

  QString p_FileName() const { return FFileName; }
  void p_FileName(const QString& aFileName) { FFileName = aFileName; }
  QString p_DisplayName() const { return FDisplayName; }
  TContainerItemType p_Type() const { return FType; }
  TSetCopyOperation p_Operation() const { return FOperation; }
  void p_Operation(const TSetCopyOperation& aOperation) { FOperation = aOperation; }
  QString p_Folder() const { return FFolder; }

protected:
  TContainerItemType FType = citFolder;
  QString FFileName;
  QString FDisplayName;
  TSetCopyOperation FOperation;
  QString FFolder;
};

// The rows of a queue: caption, tick, status icon (0-7, -1 none) and failure reason, each owning its item.
class TCopyMoveRows final : public QAbstractListModel {
  Q_OBJECT
public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& aIndex, int aRole) const override;
  bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) override;
  Qt::ItemFlags flags(const QModelIndex& aIndex) const override;

  int Count() const { return int(FRows.size()); }
  void Add(std::unique_ptr<TCopyMoveItem> aItem, const QString& aCaption, int aIcon, bool aChecked);
  TCopyMoveItem* Item(int aRow) const { return FRows[size_t(aRow)].Item.get(); }
  QString Caption(int aRow) const { return FRows[size_t(aRow)].Caption; }
  bool Checked(int aRow) const { return FRows[size_t(aRow)].Checked; }
  int Icon(int aRow) const { return FRows[size_t(aRow)].Icon; }
  QString Reason(int aRow) const { return FRows[size_t(aRow)].Reason; }
  // Sets the status icon; the reason (first line of the row's tooltip) is kept only with a failure icon.
  void SetIcon(int aRow, int aIcon, const QString& aReason = QString());
  // The fingerprint of the file the row's step wrote, taken when the step was done.
  Transfer::TFileFingerprint Written(int aRow) const { return FRows[size_t(aRow)].Written; }
  void SetWritten(int aRow, const Transfer::TFileFingerprint& aPrint) { FRows[size_t(aRow)].Written = aPrint; }

signals:
  // A tick changed through the model (a click on the mark, or a test); the queue applies the tick rule.
  void CheckChanged(int aRow);

private:
  struct TRow {
    std::unique_ptr<TCopyMoveItem> Item;
    QString Caption;
    bool Checked = true;
    int Icon = -1;
    QString Reason;
    Transfer::TFileFingerprint Written;
  };
  std::vector<TRow> FRows;
};

class TCopyMoveQueue : public QDialog {
  Q_OBJECT
public:
  ~TCopyMoveQueue() override;

  QString p_Origem() const { return FOrigem; }
  void p_Origem(const QString& aOrigem) { FOrigem = aOrigem; }
  // Stores the set and shows it in words; call it before adding rows, which copy it.
  void setOperation(const TSetCopyOperation& aOperation);
  void addItem(const QString& aFileName);
  // Adds a row per entry line, letting events run between them. The window stays hidden: exec is what first puts
  // it on screen, so its one map request is never undone by an earlier hide.
  void addItens(const QStringList& aNames);
  // Starts a run, or pauses or resumes the one in progress; returns when the run ends.
  void Start();
  void setSkin();
  // The record of the last run, one TAB-separated line per entry that succeeded (used by undo).
  QStringList p_CopyList() const { return FCopyList; }
  // Shows the window modally; returns at once when a close was already permitted (an automatic start that closed
  // the window).
  int exec() override;

  TPlayStatus p_PlayStatus() const { return FPlayStatus; }
  TSetCopyOperation p_Operation() const { return FOperation; }
  bool p_HasFailed() const { return FHasFailed; }
  bool p_Processed() const { return FProcessed; }
  bool p_CanClose() const { return FCanClose == QLatin1String("Can"); }
  TCopyMoveRows* Rows() const { return FRows; }

  void cxBtnPlayPauseClick();
  void cxBtnStopClick();
  void cxBtnCancelarClick();
  void cxBtnDesfazerClick();
  void cxBtnLegendaClick();
  void cxBtnAbreRecycleBinClick();
  void cxCheckListBox1ClickCheck(int aRow);
  void cxCheckListBox1DblClick();

protected:
  TCopyMoveQueue(QWidget* aOwner, const QString& aIniName);

  void closeEvent(QCloseEvent* aEvent) override;
  void reject() override;

  // The row object built from an entry line.
  virtual std::unique_ptr<TCopyMoveItem> MakeItem(const QString& aLine) const = 0;
  // Called when a run or undo starts: the place to find the root name.
  virtual void RunStarting() {}
  // The folder a copy or move row goes to, before the conflict rules; false with the reason when it has none.
  virtual bool RowFolder(int aRow, QString& aFolder, QString& aReason) const = 0;
  // The folder a tree row creates (and its tree undo removes) and the relative text K whose levels it counts.
  virtual bool TreeFolder(int aRow, QString& aFolder, QString& aLevels, QString& aReason) const = 0;
  // The lines the details box shows for a row.
  virtual QString DetailsText(int aRow) const = 0;

  std::unique_ptr<Ui::TfrmCopyMove> ui;
  TCopyMoveRows* FRows = nullptr;

  TPlayStatus FPlayStatus = plNone;
  TSetCopyOperation FOperation{coNone};
  QString FCanClose = QStringLiteral("No");
  bool FProcessed = false;
  QString FOrigem;
  QStringList FCopyList;
  bool FHasFailed = false;
  std::unique_ptr<QSettings> FIni;
  // The folders this queue's runs created and no undo has removed yet.
  Transfer::TMadeFolders FMadeFolders;

private:
  // The journal of the last run or undo, held while the window lives.
  std::unique_ptr<TQueueJournal> FJournal;
  // Opens the journal of a run; aTarget gives each row's planned target (false: the row is not planned).
  void BeginJournal(const QString& aKind, int aOp, const std::function<bool(int, QString&, QString&)>& aPlan);
  // A journal that cannot be written stops the run before its next step, saying why.
  bool JournalStops(QString& aReason);

  enum class TBusy { bsIdle, bsRun, bsUndo };
  TBusy FBusy = TBusy::bsIdle;
  // One run or undo at a time: while one is under way, the controls that would start another are disabled.
  void SetBusy(TBusy aBusy);
  void EnableRunControls();

  bool IsTreeOnly() const { return FOperation == TSetCopyOperation{coTree}; }
  void RefreshStatus();
  void PermitClose();
  void ReadSettings();
  void WriteSettings();

  enum class TRunKind { rkCopyMove, rkDelete, rkTree };
  enum class TRowOutcome { roDone, roFailed, roPassedOver };
  // One row's work: done (with the record line's paths), failed (with the reason) or passed over.
  using TRowStep = std::function<TRowOutcome(int aRow, QString& aRecord, QString& aReason)>;
  // The walk every run shares: passes over done rows, shows progress and lets events run before each row, obeys
  // pause and stop (not the tree run), passes over unticked rows, marks and counts, then the end-of-run steps.
  void RunRows(TRunKind aKind, const TRowStep& aStep);

  void CopyMoveRun(bool aMove);
  void DeleteRun();
  void TreeRun();

  void RecordUndo(int aRecordField, bool aMoveBack);
  void DeleteUndo();
  void TreeUndo();
  // Whether an undo passes over this row ("Desfazer itens não marcados" leaves ticked rows alone).
  bool UndoLeaves(int aRow) const;
  void UndoFinished(int aUndone);
  // Removes the folders the runs made that lie on aFolders (or all of them when aAll), except those of aKeep,
  // deepest first and only while empty; those that stay remain recorded for a later undo.
  void RemoveMadeFolders(const QStringList& aFolders, bool aAll, const QStringList& aKeep = {});
};
