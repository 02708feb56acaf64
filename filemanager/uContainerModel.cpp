/*
 * Holds the container's rows in one vector and tells the attached views about each change.
 * FAnnounced counts the leading rows the views know of; deferred additions lie beyond it until
 * Flush reports them as one insertion. Operations that shift rows flush first, so that the row
 * numbers they report match what the views hold. Changes to a single row are signalled only if
 * that row has been announced, and check marks can also be gathered into one signal by BeginMarks
 * and EndMarks.
 */
#include "filemanager/uContainerModel.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <array>

TContainerModel::TContainerModel(QObject* parent) : QAbstractListModel(parent) {}

// Answers with the announced rows, not the stored ones: a larger count without a matching insert
// notice would break the views. A valid parent has no children, as the list is flat.
int TContainerModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FAnnounced; }

QVariant TContainerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FAnnounced)
    return {};
  const TRow& row = FRows[size_t(index.row())];
  switch (role) {
  case Qt::DisplayRole:
  case Qt::ToolTipRole:
    return row.Text;
  case Qt::CheckStateRole:
    return row.Checked ? Qt::Checked : Qt::Unchecked;
  case Qt::DecorationRole:
    return IconOf(row.Icon);
  case IconIndexRole:
    return row.Icon;
  default:
    return {};
  }
}

bool TContainerModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !Valid(index.row()))
    return false;
  if (role == Qt::CheckStateRole) {
    // Any state other than Checked, partially checked included, clears the mark. The call reports
    // success even when the mark was already so.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
  }
  if (role == IconIndexRole) {
    SetIconIndex(index.row(), value.toInt());
    return true;
  }
  return false;
}

Qt::ItemFlags TContainerModel::flags(const QModelIndex& index) const {
  // The invalid index stands for the list itself, so drops are accepted there and not on the rows.
  if (!index.isValid())
    return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled;
}

int TContainerModel::Add(const QString& aText, int aIcon, std::shared_ptr<TContainerItem> aItem) {
  const int row = Count();
  // The row gets its final index at once, so callers can use it with Text, SetChecked and the like
  // before the views see it.
  if (FDeferred) {
    FRows.push_back(TRow{aText, aIcon, false, std::move(aItem)});
    return row;
  }
  Flush();
  beginInsertRows(QModelIndex(), row, row);
  FRows.push_back(TRow{aText, aIcon, false, std::move(aItem)});
  FAnnounced = Count();
  endInsertRows();
  return row;
}

void TContainerModel::SetDeferred(bool aDeferred) {
  // Flushing on the way out ensures that outside deferred mode no stored row is left unannounced.
  if (!aDeferred)
    Flush();
  FDeferred = aDeferred;
}

void TContainerModel::Flush() {
  if (FAnnounced >= Count())
    return;
  // The rows are already in place at the end; the views learn of them now.
  beginInsertRows(QModelIndex(), FAnnounced, Count() - 1);
  // With 10 rows announced and 14 stored, rows 10 to 13 are reported, and rowCount must answer 14
  // by the time endInsertRows runs.
  FAnnounced = Count();
  endInsertRows();
}

void TContainerModel::Insert(int aRow, const QString& aText, int aIcon, std::shared_ptr<TContainerItem> aItem) {
  Flush();
  // Clamped after the flush: -1 inserts at the front, and anything past the end appends.
  aRow = qBound(0, aRow, Count());
  beginInsertRows(QModelIndex(), aRow, aRow);
  FRows.insert(FRows.begin() + aRow, TRow{aText, aIcon, false, std::move(aItem)});
  FAnnounced = Count();
  endInsertRows();
}

void TContainerModel::Remove(int aRow) {
  if (!Valid(aRow))
    return;
  Flush();
  beginRemoveRows(QModelIndex(), aRow, aRow);
  FRows.erase(FRows.begin() + aRow);
  FAnnounced = Count();
  endRemoveRows();
}

void TContainerModel::Move(int aFrom, int aTo) {
  if (!Valid(aFrom) || !Valid(aTo) || aFrom == aTo)
    return;
  // Moving row 2 to 5 is announced with destination 6, and moving row 5 to 2 with destination 2.
  // Equal rows were turned away above because Qt refuses a move onto itself.
  Flush();
  // Qt counts the destination before the move; our aTo is the row's index after it.
  beginMoveRows(QModelIndex(), aFrom, aFrom, QModelIndex(), aTo > aFrom ? aTo + 1 : aTo);
  TRow row = std::move(FRows[size_t(aFrom)]);
  FRows.erase(FRows.begin() + aFrom);
  // With the row already taken out, aTo is its final index in both directions and needs no
  // correction.
  FRows.insert(FRows.begin() + aTo, std::move(row));
  endMoveRows();
}

void TContainerModel::Clear(const std::function<void()>& aBetweenParts) {
  if (FRows.empty())
    return;
  std::vector<TRow> old;
  beginResetModel();
  // The rows are detached before any is destroyed, so the model is already empty and consistent
  // when aBetweenParts runs, and rows added from there are not touched by the loop.
  old.swap(FRows);
  FAnnounced = 0;
  endResetModel();
  constexpr size_t kPart = 4096;
  while (!old.empty()) {
    // Shrinking from the end shifts no remaining rows. A list of 10000 goes to 5904, 1808 and 0,
    // with aBetweenParts called after each step.
    old.resize(old.size() > kPart ? old.size() - kPart : 0);
    if (aBetweenParts)
      aBetweenParts();
  }
}

void TContainerModel::SetText(int aRow, const QString& aText) {
  if (!Valid(aRow))
    return;
  FRows[size_t(aRow)].Text = aText;
  // Views have no index for an unannounced row; they read its current text once Flush reports it.
  if (aRow < FAnnounced)
    emit dataChanged(index(aRow), index(aRow), {Qt::DisplayRole, Qt::ToolTipRole});
}

void TContainerModel::SetIconIndex(int aRow, int aIcon) {
  if (!Valid(aRow))
    return;
  FRows[size_t(aRow)].Icon = aIcon;
  if (aRow < FAnnounced)
    emit dataChanged(index(aRow), index(aRow), {Qt::DecorationRole, IconIndexRole});
}

bool TContainerModel::SetChecked(int aRow, bool aChecked) {
  if (!Valid(aRow) || FRows[size_t(aRow)].Checked == aChecked)
    return false;
  FRows[size_t(aRow)].Checked = aChecked;
  // The mark has changed, hence true, but there is no view to tell yet.
  if (aRow >= FAnnounced)
    return true;
  if (FMarkBatch == 0) {
    emit dataChanged(index(aRow), index(aRow), {Qt::CheckStateRole});
    return true;
  }
  // The batch keeps just the outer bounds: marking rows 3, 9 and 5 gives one signal for 3 to 9,
  // which also covers the unchanged rows between.
  FMarkFirst = FMarkFirst < 0 ? aRow : qMin(FMarkFirst, aRow);
  FMarkLast = qMax(FMarkLast, aRow);
  return true;
}

// Batches may nest; only the outermost EndMarks sends the signal.
void TContainerModel::BeginMarks() { ++FMarkBatch; }

void TContainerModel::EndMarks() {
  // The test for 0 comes first so that an unmatched EndMarks cannot take the counter below zero.
  if (FMarkBatch == 0 || --FMarkBatch > 0 || FMarkFirst < 0)
    return;
  // Rows may have been removed during the batch, so the span is cut to those still announced. It
  // is reset before the signal, so marks set in response start a new span.
  const int first = FMarkFirst, last = qMin(FMarkLast, FAnnounced - 1);
  FMarkFirst = FMarkLast = -1;
  if (first <= last)
    emit dataChanged(index(first), index(last), {Qt::CheckStateRole});
}

void TContainerModel::Reorder(const std::vector<int>& aOrder) {
  // Only the length is checked. The caller must supply a true permutation, since each row is moved
  // out of the old vector and a repeated index would find it emptied.
  if (aOrder.size() != FRows.size())
    return;
  // Pending rows are announced first, because an insertion notice may not fall inside the layout
  // change.
  Flush();
  emit layoutAboutToBeChanged();
  std::vector<TRow> rows;
  rows.reserve(FRows.size());
  for (int from : aOrder)
    rows.push_back(std::move(FRows[size_t(from)]));
  FRows = std::move(rows);
  // Selections and other kept indexes follow their rows.
  std::vector<int> newRow(aOrder.size());
  // Inverts the order: {2, 0, 1} turns A, B, C into C, A, B, so newRow is {1, 2, 0} and an index
  // kept on A moves from row 0 to row 1.
  for (size_t i = 0; i < aOrder.size(); ++i)
    newRow[size_t(aOrder[i])] = int(i);
  const QModelIndexList kept = persistentIndexList();
  QModelIndexList moved;
  moved.reserve(kept.size());
  for (const QModelIndex& index : kept)
    moved.append(index.isValid() ? this->index(newRow[size_t(index.row())]) : index);
  changePersistentIndexList(kept, moved);
  emit layoutChanged();
}

QIcon TContainerModel::IconOf(int aIndex) {
  // The container's image list: one picture per kind of entry; the index numbers are stored in catalogue files.
  static std::array<QIcon, 127> icons;
  // An index outside 0 to 126 is shown as 1, which ends up with the generic text picture.
  if (aIndex < 0 || aIndex >= int(icons.size()))
    aIndex = 1;
  // Each picture is looked up on first use and then kept for all models, so painting a row does
  // not repeat the theme search.
  QIcon& icon = icons[size_t(aIndex)];
  if (icon.isNull()) {
    QStyle* style = QApplication::style();
    // The style's standard icon steps in when the desktop theme has no icon of that name.
    auto themed = [style](const char* name, QStyle::StandardPixmap fallback) {
      return QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback));
    };
    if (aIndex == 52)
      icon = themed("folder", QStyle::SP_DirIcon);
    else if (aIndex == 2 || aIndex == 35)
      icon = themed("emblem-symbolic-link", QStyle::SP_FileLinkIcon);
    else if (aIndex == 49 || aIndex == 59 || aIndex == 60)
      icon = themed("audio-x-generic", QStyle::SP_MediaVolume);
    else if (aIndex == 5 || aIndex == 36 || aIndex == 61 || aIndex == 70)
      icon = themed("video-x-generic", QStyle::SP_MediaPlay);
    else if (aIndex >= 15 && aIndex <= 23)
      icon = themed("image-x-generic", QStyle::SP_FileIcon);
    else if (aIndex == 44 || aIndex == 45)
      icon = themed("media-optical", QStyle::SP_DriveCDIcon);
    else if (aIndex == 46)
      icon = themed("package-x-generic", QStyle::SP_FileIcon);
    else if (aIndex == 42 || aIndex == 37 || aIndex == 39)
      icon = themed("application-x-executable", QStyle::SP_FileIcon);
    else
      icon = themed("text-x-generic", QStyle::SP_FileIcon);
  }
  return icon;
}
