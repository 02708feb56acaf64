#pragma once
// The container's rows as a list model: shown text, check mark, icon index and the entry's item. A view shows it
// without a widget per row, so a container of 100 000 entries stays light.

#include "filemanager/uContainerItem.h"

#include <QAbstractListModel>
#include <functional>
#include <memory>
#include <vector>

class TContainerModel final : public QAbstractListModel {
  Q_OBJECT
public:
  static constexpr int IconIndexRole = Qt::UserRole + 1;

  explicit TContainerModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int Count() const { return int(FRows.size()); }
  QString Text(int aRow) const { return FRows[size_t(aRow)].Text; }
  int IconIndex(int aRow) const { return FRows[size_t(aRow)].Icon; }
  bool Checked(int aRow) const { return FRows[size_t(aRow)].Checked; }
  TContainerItem* Item(int aRow) const { return FRows[size_t(aRow)].Item.get(); }
  std::shared_ptr<TContainerItem> ItemRef(int aRow) const { return FRows[size_t(aRow)].Item; }

  // Adds a row at the end; returns its index.
  int Add(const QString& aText, int aIcon, std::shared_ptr<TContainerItem> aItem);
  void Insert(int aRow, const QString& aText, int aIcon, std::shared_ptr<TContainerItem> aItem);
  void Remove(int aRow);
  // Moves a row to aTo; the rows between shift by one.
  void Move(int aFrom, int aTo);
  // Removes every row; a large list is let go of in parts, with aBetweenParts run after each (a load lets events
  // run there).
  void Clear(const std::function<void()>& aBetweenParts = {});
  void SetText(int aRow, const QString& aText);
  void SetIconIndex(int aRow, int aIcon);
  // True when the mark changed.
  bool SetChecked(int aRow, bool aChecked);
  // Mark changes made between BeginMarks and EndMarks reach the views once, as one change of the rows they span,
  // instead of one update per row (marking a whole container).
  void BeginMarks();
  void EndMarks();
  // While deferred, added rows are kept but shown only by Flush: a load announces its rows in batches, each
  // time it lets events run, instead of one view update per row.
  void SetDeferred(bool aDeferred);
  void Flush();
  // Puts the rows in the given order at once (aOrder[i] = old index of the new row i, a permutation).
  void Reorder(const std::vector<int>& aOrder);

  // Icon of each icon index, from the container's own image list (indexes 0 to 126).
  static QIcon IconOf(int aIndex);

private:
  struct TRow {
    QString Text;
    int Icon = 0;
    bool Checked = false;
    std::shared_ptr<TContainerItem> Item;
  };
  bool Valid(int aRow) const { return aRow >= 0 && aRow < Count(); }
  std::vector<TRow> FRows;
  int FAnnounced = 0;
  bool FDeferred = false;
  int FMarkBatch = 0;
  int FMarkFirst = -1;
  int FMarkLast = -1;
};
