/*
 * Builds queue rows from "source TAB target" lines and derives each row's destination folder from
 * its own target. The base queue asks RowFolder in copy and move runs and TreeFolder in
 * folder-structure runs and undos; in a run, false fails the row with the reason given.
 */
#include "transfer/frmCopyMoveA.h"

#include "transfer/uFileTransfer.h"
#include "util/Util.h"

namespace frmCopyMoveA {

TListItem::TListItem(const QString& aItem) {
  const QString tab = QStringLiteral("\t");
  FType = citFile;
  FFileName = Util::GetFieldTrim(aItem, 1, tab);
  FDestino = Util::GetFieldTrim(aItem, 2, tab);
  // Always the target's file name: it is the name written in the target folder.
  FDisplayName = FDestino.mid(FDestino.lastIndexOf(QLatin1Char('/')) + 1);
  // Keeps the trailing slash: "/a/x.jpg" gives "/a/"; without a slash, -1 + 1 leaves it empty.
  FFolder = FFileName.left(FFileName.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace frmCopyMoveA

TfrmCopyMoveB::TfrmCopyMoveB(QWidget* aOwner) : TCopyMoveQueue(aOwner, QStringLiteral("frmCopyMoveB.ini")) {
  setObjectName(QStringLiteral("frmCopyMoveB"));
}

std::unique_ptr<TCopyMoveItem> TfrmCopyMoveB::MakeItem(const QString& aLine) const {
  return std::make_unique<frmCopyMoveA::TListItem>(aLine);
}

const frmCopyMoveA::TListItem* TfrmCopyMoveB::ItemAt(int aRow) const {
  // The unchecked cast holds because addItem takes its rows from MakeItem, which creates this
  // type.
  return static_cast<const frmCopyMoveA::TListItem*>(FRows->Item(aRow));
}

bool TfrmCopyMoveB::RowFolder(int aRow, QString& aFolder, QString& aReason) const {
  const QString target = ItemAt(aRow)->p_Destino();
  // The target must be absolute; its leading slash is dropped because the check takes a relative
  // path.
  if (!target.startsWith(QLatin1Char('/')) || !Transfer::IsSafeRelativePath(target.mid(1))) {
    aReason = Transfer::InvalidPathReason(target);
    return false;
  }
  aFolder = target.left(target.lastIndexOf(QLatin1Char('/')));
  // "/y.jpg" has nothing before its only slash, so the root is named explicitly.
  if (aFolder.isEmpty())
    aFolder = QStringLiteral("/");
  return true;
}

bool TfrmCopyMoveB::TreeFolder(int aRow, QString& aFolder, QString& aLevels, QString& aReason) const {
  if (!RowFolder(aRow, aFolder, aReason))
    return false;
  // The caption, the target's last part, becomes a folder too: "/b/y" gives "/b", then "/b/y".
  aLevels = Util::SetTrailingChar(FRows->Caption(aRow), QLatin1Char('/'), false);
  if (!Transfer::IsSafeRelativePath(aLevels)) {
    aReason = Transfer::InvalidPathReason(aLevels);
    return false;
  }
  aFolder = Transfer::JoinPath(aFolder, aLevels);
  return true;
}

QString TfrmCopyMoveB::DetailsText(int aRow) const {
  const frmCopyMoveA::TListItem* item = ItemAt(aRow);
  return QStringLiteral("Display name ") + item->p_DisplayName() + QLatin1Char('\n') + QStringLiteral("FileName ") +
         item->p_FileName() + QLatin1Char('\n') + QStringLiteral("Folder ") + item->p_Folder() + QLatin1Char('\n');
}
