/*
 * Keeps the rename rows in FRows and shows them through FView, which maps each view row to a data
 * row or a group. Calls from a view bring view rows, which are translated through FView; the
 * program's own calls take data rows and look up the view row only to announce a change. Sorting,
 * grouping, replacing or removing rows happens inside a model reset that ends with Rebuild, which
 * derives FView and FGroupValues from FRows and FGroupColumn; AppendRow alone extends both lists
 * in place. Each row must hold colCount cells, because sorting, grouping and Row index them
 * unchecked.
 */
#include "rename/uRenameGrid.h"

#include <QBrush>
#include <QColor>
#include <QMap>
#include <algorithm>

TRenameGridModel::TRenameGridModel(QObject* parent) : QAbstractTableModel(parent) {}

const QStringList& TRenameGridModel::Titles() {
  static const QStringList titles = {"CMD",       "Pasta Velha",       "Pasta Nova",      "Nome Velho",
                                     "Nome Novo", "Prefix individual", "Sufix individual"};
  return titles;
}

int TRenameGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FView.size()); }

int TRenameGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colCount; }

int TRenameGridModel::DataRowOfView(int aViewRow) const {
  // The default of -1 makes a row outside the view answer like a group row.
  const int entry = FView.value(aViewRow, -1);
  return entry >= 0 ? entry : -1;
}

int TRenameGridModel::ViewRowOfData(int aDataRow) const { return int(FView.indexOf(aDataRow)); }

QVariant TRenameGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FView.size())
    return {};
  const int entry = FView[index.row()];
  if (entry < 0) {
    // Group entries are stored as -1 minus the group number, so entry -3 gives -1 + 3 = group 2.
    const QString value = FGroupValues.value(-1 - entry);
    switch (role) {
    case Qt::DisplayRole:
      return index.column() == 0 ? QStringLiteral("%1: %2").arg(Titles()[FGroupColumn], value) : QString();
    case GroupRowRole:
      return true;
    case GroupValueRole:
      return value;
    case RowStateRole:
      return int(rsNone);
    default:
      return {};
    }
  }
  const TRowData& row = FRows[entry];
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return row.Cells.value(index.column());
  case RowStateRole:
    return int(row.State);
  case RowMessageRole:
  case Qt::ToolTipRole:
    return row.Message.isEmpty() ? QVariant() : QVariant(row.Message);
  case GroupRowRole:
    return false;
  case Qt::BackgroundRole:
    switch (row.State) {
    case rsError:
    case rsFailed:
      return QBrush(QColor(255, 210, 210));
    case rsDone:
      return QBrush(QColor(210, 255, 210));
    case rsNotDone:
      return QBrush(QColor(255, 245, 200));
    default:
      return {};
    }
  default:
    return {};
  }
}

bool TRenameGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // flags() refuses group rows and invalid indexes, so the data row found below is never -1.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
    return false;
  const int dataRow = DataRowOfView(index.row());
  TRowData& row = FRows[dataRow];
  row.Cells[index.column()] = value.toString();
  row.State = rsNone;
  row.Message.clear();
  // The mark colours the whole row, so every column is announced, not just the edited one.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), colCount - 1));
  emit CellEdited(dataRow, index.column());
  return true;
}

QVariant TRenameGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
    return Titles().value(section);
  if (orientation == Qt::Vertical && role == Qt::DisplayRole)
    return section + 1;
  return {};
}

Qt::ItemFlags TRenameGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  if (DataRowOfView(index.row()) < 0)
    return Qt::ItemIsEnabled;
  const bool editable = index.column() != colOldFolder && index.column() != colOldName;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

QString TRenameGridModel::Cell(int aDataRow, int aColumn) const { return FRows.value(aDataRow).Cells.value(aColumn); }

void TRenameGridModel::SetCell(int aDataRow, int aColumn, const QString& aText) {
  if (aDataRow < 0 || aDataRow >= FRows.size() || aColumn < 0 || aColumn >= colCount)
    return;
  FRows[aDataRow].Cells[aColumn] = aText;
  const int view = ViewRowOfData(aDataRow);
  if (view >= 0)
    emit dataChanged(index(view, aColumn), index(view, aColumn));
}

void TRenameGridModel::SetRowCount(int aRows) {
  beginResetModel();
  FRows.resize(aRows);
  // Rows added by resize start with no cells at all; they are filled up to colCount here before
  // anything indexes them.
  for (TRowData& row : FRows)
    if (row.Cells.size() != colCount)
      row.Cells = QStringList(colCount);
  FGroupColumn = -1;
  Rebuild();
  endResetModel();
}

void TRenameGridModel::AppendRow(const QStringList& aCells) {
  const int row = int(FRows.size());
  // The view position differs from the data row number once group rows exist: with 5 data rows
  // under 2 groups, data row 5 goes in at view row 7.
  beginInsertRows(QModelIndex(), int(FView.size()), int(FView.size()));
  TRowData data;
  data.Cells = aCells;
  data.Cells.resize(colCount);
  FRows.append(data);
  FView.append(row);
  endInsertRows();
}

void TRenameGridModel::RemoveLastRow() {
  if (FRows.isEmpty())
    return;
  // A full reset, because under grouping the last data row can stand anywhere in the view and its
  // group row may vanish with it.
  beginResetModel();
  FRows.removeLast();
  Rebuild();
  endResetModel();
}

// aDataRow must be a valid data row; unlike Cell, there is no fallback to empty text.
TRenameRow TRenameGridModel::Row(int aDataRow) const {
  const QStringList& c = FRows[aDataRow].Cells;
  return {c[colCmd], c[colOldFolder], c[colNewFolder], c[colOldName], c[colNewName], c[colPrefix], c[colSuffix]};
}

QList<TRenameRow> TRenameGridModel::Rows() const {
  QList<TRenameRow> rows;
  rows.reserve(FRows.size());
  for (int r = 0; r < FRows.size(); ++r)
    rows.append(Row(r));
  return rows;
}

void TRenameGridModel::SetRows(const QList<TRenameRow>& aRows) {
  beginResetModel();
  FRows.clear();
  // The cells must follow the order of TColumn, as Row reads them back by those numbers.
  for (const TRenameRow& r : aRows)
    FRows.append({{r.Cmd, r.OldFolder, r.NewFolder, r.OldName, r.NewName, r.Prefix, r.Suffix}, rsNone, QString()});
  Rebuild();
  endResetModel();
}

void TRenameGridModel::SetMark(int aDataRow, TRowState aState, const QString& aMessage) {
  if (aDataRow < 0 || aDataRow >= FRows.size())
    return;
  FRows[aDataRow].State = aState;
  FRows[aDataRow].Message = aMessage;
  const int view = ViewRowOfData(aDataRow);
  if (view >= 0)
    emit dataChanged(index(view, 0), index(view, colCount - 1));
}

void TRenameGridModel::ClearMarks() {
  for (TRowData& row : FRows) {
    row.State = rsNone;
    row.Message.clear();
  }
  // One signal covers the whole view; an empty view has no corner cells to name.
  if (!FView.isEmpty())
    emit dataChanged(index(0, 0), index(int(FView.size()) - 1, colCount - 1));
}

void TRenameGridModel::SortByColumn(int aColumn) {
  if (aColumn < 0 || aColumn >= colCount)
    return;
  beginResetModel();
  // Rows with equal cells keep their order, so sorting by one column and then another leaves ties
  // in the first order. Text compares by character code: "10" comes before "9". Marks travel with
  // their rows, but data row numbers held from before the sort may now mean other rows.
  std::stable_sort(FRows.begin(), FRows.end(),
                   [aColumn](const TRowData& a, const TRowData& b) { return a.Cells[aColumn] < b.Cells[aColumn]; });
  Rebuild();
  endResetModel();
}

void TRenameGridModel::GroupBy(int aColumn) {
  beginResetModel();
  FGroupColumn = aColumn >= 0 && aColumn < colCount ? aColumn : -1;
  Rebuild();
  endResetModel();
}

// Sends no signals itself, so callers wrap it in a reset. Column values b, a, b give FGroupValues
// a, b and FView -1, 1, -2, 0, 2.
void TRenameGridModel::Rebuild() {
  FView.clear();
  FGroupValues.clear();
  if (FGroupColumn < 0) {
    for (int r = 0; r < FRows.size(); ++r)
      FView.append(r);
    return;
  }
  QMap<QString, QList<int>> groups;
  for (int r = 0; r < FRows.size(); ++r)
    groups[FRows[r].Cells[FGroupColumn]].append(r);
  for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
    // The group number is the size of FGroupValues before its value is appended, so these two
    // lines must stay in this order.
    FView.append(-1 - int(FGroupValues.size()));
    FGroupValues.append(it.key());
    FView.append(it.value());
  }
}
