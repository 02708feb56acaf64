#pragma once
// The copy/move queue ("Operação com arquivos"): a modal window that copies or moves a list of entries into one
// destination folder (optionally rebuilding their folders, renaming or diverting taken names), deletes them to
// the trash, or builds a tree of folders, row by row with pause, stop and undo. Its caller creates it, sets the
// destination and the operation, adds the entry lines, shows it modally and destroys it.

#include "transfer/uCopyMoveQueue.h"

#include <Qt>

// The role of a row's status icon index (0-7) in cxCheckListBox1's model.
inline constexpr int kRowIconRole = Qt::UserRole + 1;

// The object of a queue row, built from an entry line: source path TAB short folder (or "Raiz") TAB root name.
class TListItem : public TCopyMoveItem {
public:
  explicit TListItem(const QString& aItem);

  QString p_ShortFolder() const { return FShortFolder; }
  QString p_Raiz() const { return FRaiz; }
  void setShortFolder(const QString& aFolder) { FShortFolder = aFolder; }

private:
  QString FShortFolder;
  QString FRaiz;
};

class TfrmCopyMove : public TCopyMoveQueue {
  Q_OBJECT
public:
  explicit TfrmCopyMove(QWidget* aOwner = nullptr);

  QString p_Destino() const { return FDestino; }
  void p_Destino(const QString& aDestino);

protected:
  std::unique_ptr<TCopyMoveItem> MakeItem(const QString& aLine) const override;
  void RunStarting() override;
  bool RowFolder(int aRow, QString& aFolder, QString& aReason) const override;
  bool TreeFolder(int aRow, QString& aFolder, QString& aLevels, QString& aReason) const override;
  QString DetailsText(int aRow) const override;

private:
  QString FDestino;
  // Of the first row whose short folder is "Raiz": its root name (copy and move) and its caption (tree).
  QString FRootName;
  QString FRootCaption;

  const TListItem* ItemAt(int aRow) const;
};
