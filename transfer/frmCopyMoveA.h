#pragma once
// The list variant of the copy/move queue, used by the image manager: every entry line names its own target path
// (source TAB target), so each row is copied or moved into its own folder. Everything else is the queue's.

#include "transfer/uCopyMoveQueue.h"

namespace frmCopyMoveA {

// The object of a row of the list variant: a file and its full target path.
class TListItem : public TCopyMoveItem {
public:
  explicit TListItem(const QString& aItem);

  QString p_Destino() const { return FDestino; }

private:
  QString FDestino;
};

} // namespace frmCopyMoveA

class TfrmCopyMoveB : public TCopyMoveQueue {
  Q_OBJECT
public:
  explicit TfrmCopyMoveB(QWidget* aOwner = nullptr);

protected:
  std::unique_ptr<TCopyMoveItem> MakeItem(const QString& aLine) const override;
  bool RowFolder(int aRow, QString& aFolder, QString& aReason) const override;
  bool TreeFolder(int aRow, QString& aFolder, QString& aLevels, QString& aReason) const override;
  QString DetailsText(int aRow) const override;

private:
  const frmCopyMoveA::TListItem* ItemAt(int aRow) const;
};
