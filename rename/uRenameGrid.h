#pragma once
// The renamer's grid as a table model: data rows of seven texts with a mark each, shown flat; grouped by a column,
// every value (sorted) gets a group row spanning the grid followed by its rows, and collapsing hides member rows.

#include "rename/uRenamePlan.h"

#include <QAbstractTableModel>
#include <QStringList>

enum TRenameGridRole { RowStateRole = Qt::UserRole + 1, RowMessageRole, GroupRowRole, GroupValueRole };

class TRenameGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TRenameGridModel(QObject* parent = nullptr);

  static const QStringList& Titles();
  enum TColumn { colCmd, colOldFolder, colNewFolder, colOldName, colNewName, colPrefix, colSuffix, colCount };

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Data rows (from 0), whatever the grouping.
  int DataRowCount() const { return int(FRows.size()); }
  QString Cell(int aDataRow, int aColumn) const;
  // Writes a cell without marking the grid modified; the row's mark stays.
  void SetCell(int aDataRow, int aColumn, const QString& aText);
  void SetRowCount(int aRows);
  void AppendRow(const QStringList& aCells);
  void RemoveLastRow();
  TRenameRow Row(int aDataRow) const;
  QList<TRenameRow> Rows() const;
  void SetRows(const QList<TRenameRow>& aRows);
  void SetMark(int aDataRow, TRowState aState, const QString& aMessage);
  void ClearMarks();
  TRowState State(int aDataRow) const { return FRows.value(aDataRow).State; }
  QString Message(int aDataRow) const { return FRows.value(aDataRow).Message; }

  // The data row of a view row, −1 for a group row; and the view row of a data row.
  int DataRowOfView(int aViewRow) const;
  int ViewRowOfData(int aDataRow) const;
  bool IsGroupRow(int aViewRow) const { return DataRowOfView(aViewRow) < 0 && aViewRow >= 0 && aViewRow < rowCount(); }

  // Sorts the data rows by a column, ascending.
  void SortByColumn(int aColumn);
  // Groups by a column (−1 ungroups).
  void GroupBy(int aColumn);
  int GroupColumn() const { return FGroupColumn; }

signals:
  // A user's edit through the view.
  void CellEdited(int aDataRow, int aColumn);

private:
  struct TRowData {
    QStringList Cells;
    TRowState State = rsNone;
    QString Message;
  };
  void Rebuild();
  QList<TRowData> FRows;
  int FGroupColumn = -1;
  QList<int> FView; // per view row: data row, or −1 − group number
  QStringList FGroupValues;
};
