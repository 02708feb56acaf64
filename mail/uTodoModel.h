#pragma once
// The to-do list: its items, the table model the list view shows and edits, and its file. The file is JSON with
// a format marker ("format": "Quorvel.TodoList", "version": 1) and every item field, dates to the second in
// ISO form ("yyyy-MM-ddThh:mm:ss", null when empty); a file without the marker is refused.

#include <QAbstractTableModel>
#include <QDateTime>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVector>

// Priority as the choice "cxComboBoxTodoPriority" lists it.
enum class TTodoPriority { Highest, High, Normal, Low, Lowest };
// Status as the choice "cxComboBoxTodoStatus" lists it.
enum class TTodoStatus { NotStarted, InProgress, Deferred, Completed };

struct TTodoItem {
  QString Subject;
  QStringList Notes;
  int Completion = 0; // percent
  bool Complete = false;
  QDateTime DueDate;
  QDateTime CreationDate;
  QDateTime CompletionDate;
  TTodoPriority Priority = TTodoPriority::Normal;
  QString Resource; // the user
  QString Project;
  TTodoStatus Status = TTodoStatus::NotStarted;
  int ImageIndex = 0;
  bool operator==(const TTodoItem&) const = default;
};

namespace TodoList {
// The names shown for a priority and a status, in the order of the enumerations.
QStringList PriorityNames();
QStringList StatusNames();

// The file's bytes for the items.
QByteArray ToJson(const QVector<TTodoItem>& aItems);
// The items of a file's bytes; false (aError saying why, aItems untouched) when they are not a to-do list.
bool FromJson(const QByteArray& aBytes, QVector<TTodoItem>& aItems, QString& aError);
} // namespace TodoList

class TTodoModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum TColumn {
    colHandle,
    colComplete,
    colImage,
    colSubject,
    colProject,
    colResource,
    colNotes,
    colPriority,
    colCompletion,
    colStatus,
    colCreation,
    colCompletionDate,
    ColumnCount
  };

  explicit TTodoModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const QVector<TTodoItem>& Items() const { return FItems; }
  const TTodoItem& Item(int row) const { return FItems[row]; }
  void SetItems(const QVector<TTodoItem>& aItems);
  void Insert(int aRow, const TTodoItem& aItem);
  void Remove(int aRow);
  void Clear();

  // Writes the list to the file in one atomic step; Util::EInOutError when it cannot.
  void SaveToFile(const QString& aFile) const;
  // Reads the list from the file; false (aError saying why, list kept) when it is not a readable to-do list.
  bool LoadFromFile(const QString& aFile, QString& aError);

private:
  QVector<TTodoItem> FItems;
};

// Editors of the list: a choice for priority and status, a date-time box for the dates, several lines for notes.
// With the preview on, every row grows by a band of the preview height: the cells keep the top part and the view
// (TTodoView) draws the item's notes in the band across the whole row.
class TTodoDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TTodoDelegate(QObject* parent = nullptr);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

  void SetPreview(bool aOn, int aHeight);
  bool Preview() const { return FPreview; }
  int PreviewHeight() const { return FPreviewHeight; }
  // The part of a row (or cell) rectangle its cells use: all of it without the preview, the top part with it.
  QRect CellRect(const QRect& aRowRect) const;
  // The preview band of a row rectangle: its bottom PreviewHeight() pixels; empty without the preview.
  QRect BandRect(const QRect& aRowRect) const;
  // The text the band of a row shows: the item's notes, one line each.
  static QString PreviewText(const QModelIndex& aIndex);

private:
  bool FPreview = false;
  int FPreviewHeight = 40;
};

// The list view: draws each row's cells, then, with its TTodoDelegate's preview on, the notes band under them
// across the full width of the view.
class TTodoView : public QTreeView {
  Q_OBJECT
public:
  explicit TTodoView(QWidget* parent = nullptr);
  // The band of the row of aIndex in viewport coordinates; empty without the preview or when the row is hidden.
  QRect PreviewBandRect(const QModelIndex& aIndex) const;

protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  TTodoDelegate* TodoDelegate() const;
  QRect RowRect(int aY, int aHeight) const;
};
