/*
 * Turns entry lines into queue rows and works out the destination folder of each row. The
 * constructor of the row object splits the line; RunStarting then scans the rows for the root, and
 * RowFolder and TreeFolder combine that root with the destination. RunStarting has to come before
 * those two, because they read the root name and caption it stores. Both refuse a row by returning
 * false with the reason filled in.
 */
#include "transfer/ufrmCopyMove.h"

#include "transfer/uFileTransfer.h"
#include "ui_ufrmCopyMove.h"
#include "util/Util.h"

namespace {

const QString kTab = QStringLiteral("\t");
const QString kRaiz = QStringLiteral("Raiz");

} // namespace

TListItem::TListItem(const QString& aItem) {
  FType = citFolder; // the queue never reads it
  if (!aItem.contains(kTab)) {
    FFileName = aItem.trimmed();
    FDisplayName = FFileName;
    FShortFolder = FFileName;
  } else {
    // For example "/a/b/c.txt", "Raiz" and "b" parted by tabs give the file name "/a/b/c.txt", the
    // display name "c.txt", the folder "/a/b/" and the root name "b".
    FFileName = Util::GetFieldTrim(aItem, 1, kTab);
    FShortFolder = Util::GetFieldTrim(aItem, 2, kTab);
    if (FShortFolder == kRaiz)
      FRaiz = Util::GetFieldTrim(aItem, 3, kTab);
    FDisplayName = FFileName.mid(FFileName.lastIndexOf(QLatin1Char('/')) + 1);
    if (FDisplayName.isEmpty())
      FDisplayName = FFileName; // a folder given with its trailing separator keeps its whole text
  }
  // Without a slash lastIndexOf gives -1, so left(0) leaves the folder empty.
  FFolder = FFileName.left(FFileName.lastIndexOf(QLatin1Char('/')) + 1);
}

TfrmCopyMove::TfrmCopyMove(QWidget* aOwner) : TCopyMoveQueue(aOwner, QStringLiteral("frmCopyMove.ini")) {}

void TfrmCopyMove::p_Destino(const QString& aDestino) {
  FDestino = aDestino.trimmed();
  ui->lblDestino->setText(FDestino);
}

std::unique_ptr<TCopyMoveItem> TfrmCopyMove::MakeItem(const QString& aLine) const {
  return std::make_unique<TListItem>(aLine);
}

// The cast relies on MakeItem building the row objects as TListItem; aRow must be an existing row.
const TListItem* TfrmCopyMove::ItemAt(int aRow) const { return static_cast<const TListItem*>(FRows->Item(aRow)); }

void TfrmCopyMove::RunStarting() {
  // Cleared first, so that a run without a "Raiz" row does not inherit the root of an earlier run.
  FRootName.clear();
  FRootCaption.clear();
  for (int row = 0; row < FRows->Count(); ++row) {
    const TListItem* item = ItemAt(row);
    if (item->p_ShortFolder() == kRaiz) {
      FRootName = item->p_Raiz();
      FRootCaption = item->p_DisplayName();
      return;
    }
  }
}

bool TfrmCopyMove::RowFolder(int aRow, QString& aFolder, QString& aReason) const {
  if (!FDestino.startsWith(QLatin1Char('/'))) {
    aReason = Transfer::InvalidPathReason(FDestino);
    return false;
  }
  aFolder = FDestino;
  // Without coTree the rows go straight into the destination, and their short folders are not
  // looked at.
  if (!p_Operation().Has(coTree))
    return true;
  const TListItem* item = ItemAt(aRow);
  // Texts from entry lines (and catalogues) must stay inside the destination.
  const QString level = item->p_ShortFolder() == kRaiz ? FRootName : item->p_ShortFolder();
  if (!Transfer::IsSafeRelativePath(level)) {
    aReason = Transfer::InvalidPathReason(level);
    return false;
  }
  if (!level.isEmpty())
    aFolder = Transfer::JoinPath(aFolder, level);
  aFolder = Util::SetTrailingChar(aFolder, QLatin1Char('/'), false);
  return true;
}

bool TfrmCopyMove::TreeFolder(int aRow, QString& aFolder, QString& aLevels, QString& aReason) const {
  const TListItem* item = ItemAt(aRow);
  aLevels = Util::SetTrailingChar(FRows->Caption(aRow), QLatin1Char('/'), false);
  const bool raiz = item->p_ShortFolder() == kRaiz;
  // A root row's own caption is already the top level, so an empty text stands in for the root
  // caption there.
  for (const QString& text : {aLevels, raiz ? QString() : FRootCaption}) {
    if (!Transfer::IsSafeRelativePath(text)) {
      aReason = Transfer::InvalidPathReason(text);
      return false;
    }
  }
  if (!FDestino.startsWith(QLatin1Char('/'))) {
    aReason = Transfer::InvalidPathReason(FDestino);
    return false;
  }
  // With destination "/d" and root caption "Proj", a row captioned "src" goes to "/d/Proj/src" and
  // the root row itself to "/d/Proj". aLevels holds only the row's own part.
  aFolder = raiz ? Transfer::JoinPath(FDestino, aLevels)
                 : Transfer::JoinPath(Transfer::JoinPath(FDestino, FRootCaption), aLevels);
  return true;
}

QString TfrmCopyMove::DetailsText(int aRow) const {
  const TListItem* item = ItemAt(aRow);
  return QStringList{QStringLiteral("Display name ") + item->p_DisplayName(),
                     QStringLiteral("FileName ") + item->p_FileName(), QStringLiteral("Folder ") + item->p_Folder(),
                     QStringLiteral("ShortFolder ") + item->p_ShortFolder()}
      .join(QLatin1Char('\n'));
}
