/*
 * Keeps a flat list of to-do items in memory, shows and edits it as a table, and stores it as
 * JSON. An edit runs from the delegate's editor through setData into FItems, and data hands the
 * values back, raw for editors and as text for display. Loading parses into a separate list first,
 * so a bad file leaves the shown list alone. Enumerations are tied together by position: stored
 * ids, shown names and combo box entries must keep one order. With the preview on, the delegate
 * enlarges the rows and the view paints the notes into the space gained.
 */
#include "mail/uTodoModel.h"

#include "storage/StorageText.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

const QString kFormat = QStringLiteral("Quorvel.TodoList");
const QString kDateShown = QStringLiteral("d/MM/yyyy");
// Whole seconds and no time zone: a time loses its milliseconds when saved and is read back as
// local time.
const QString kDateStored = QStringLiteral("yyyy-MM-ddThh:mm:ss");
// Stored names of the enumerations, in their order; they never change with the captions.
const char* const kPriorityIds[] = {"highest", "high", "normal", "low", "lowest"};
// ToJson indexes both tables with the enumeration's value and checks no range, so a new enumerator
// needs its id at the same position: 3 is TTodoStatus::Completed and "completed".
const char* const kStatusIds[] = {"notStarted", "inProgress", "deferred", "completed"};

QJsonValue DateValue(const QDateTime& date) {
  return date.isValid() ? QJsonValue(date.toString(kDateStored)) : QJsonValue(QJsonValue::Null);
}

// A null or missing value is an empty date and counts as success. Anything else must be a string
// in kDateStored; a number, for instance, becomes an empty string in toString, fails to parse and
// returns false.
bool ReadDate(const QJsonValue& value, QDateTime& date) {
  if (value.isNull() || value.isUndefined()) {
    date = QDateTime();
    return true;
  }
  date = QDateTime::fromString(value.toString(), kDateStored);
  return date.isValid();
}

// The array's length is taken from its type, so a table can grow without a change here. The
// comparison is case-sensitive, and -1 stands for an id not in the table, which includes a missing
// key.
template <std::size_t N> int IdIndex(const char* const (&ids)[N], const QString& id) {
  for (std::size_t i = 0; i < N; ++i)
    if (id == QLatin1String(ids[i]))
      return int(i);
  return -1;
}

QString ShownDate(const QDateTime& date) { return date.isValid() ? date.toString(kDateShown) : QStringLiteral("None"); }

} // namespace

namespace TodoList {

QStringList PriorityNames() {
  return {QStringLiteral("Muito alta"), QStringLiteral("Alta"), QStringLiteral("Normal"), QStringLiteral("Baixa"),
          QStringLiteral("Muito baixa")};
}

QStringList StatusNames() {
  return {QStringLiteral("Não iniciado"), QStringLiteral("Em progresso"), QStringLiteral("Postergado"),
          QStringLiteral("Completado")};
}

// Writes every field of TTodoItem, also DueDate, which has no column in the table and lives on
// only through the file.
QByteArray ToJson(const QVector<TTodoItem>& aItems) {
  QJsonArray items;
  for (const TTodoItem& item : aItems) {
    QJsonObject o;
    o[QStringLiteral("subject")] = item.Subject;
    o[QStringLiteral("notes")] = QJsonArray::fromStringList(item.Notes);
    o[QStringLiteral("completion")] = item.Completion;
    o[QStringLiteral("complete")] = item.Complete;
    o[QStringLiteral("dueDate")] = DateValue(item.DueDate);
    o[QStringLiteral("creationDate")] = DateValue(item.CreationDate);
    o[QStringLiteral("completionDate")] = DateValue(item.CompletionDate);
    o[QStringLiteral("priority")] = QLatin1String(kPriorityIds[int(item.Priority)]);
    o[QStringLiteral("resource")] = item.Resource;
    o[QStringLiteral("project")] = item.Project;
    o[QStringLiteral("status")] = QLatin1String(kStatusIds[int(item.Status)]);
    o[QStringLiteral("imageIndex")] = item.ImageIndex;
    items.append(o);
  }
  QJsonObject root;
  root[QStringLiteral("format")] = kFormat;
  root[QStringLiteral("version")] = 1;
  root[QStringLiteral("items")] = items;
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// All or nothing: items collect in a local list and reach aItems only when every one of them has
// passed. A wrong marker, version, id or date refuses the whole file, while a missing text or
// number field just reads as empty or 0.
bool FromJson(const QByteArray& aBytes, QVector<TTodoItem>& aItems, QString& aError) {
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(aBytes, &parseError);
  // object() of a document that failed to parse is an empty object, so root can be read before the
  // error check.
  const QJsonObject root = doc.object();
  if (parseError.error != QJsonParseError::NoError || !doc.isObject() ||
      root.value(QStringLiteral("format")).toString() != kFormat) {
    aError = QStringLiteral("não é uma lista de afazeres.");
    return false;
  }
  if (root.value(QStringLiteral("version")).toInt() != 1) {
    aError = QStringLiteral("versão da lista de afazeres desconhecida.");
    return false;
  }
  QVector<TTodoItem> result;
  for (const QJsonValue& value : root.value(QStringLiteral("items")).toArray()) {
    const QJsonObject o = value.toObject();
    TTodoItem item;
    item.Subject = o.value(QStringLiteral("subject")).toString();
    for (const QJsonValue& note : o.value(QStringLiteral("notes")).toArray())
      item.Notes.append(note.toString());
    item.Completion = o.value(QStringLiteral("completion")).toInt();
    item.Complete = o.value(QStringLiteral("complete")).toBool();
    const int priority = IdIndex(kPriorityIds, o.value(QStringLiteral("priority")).toString());
    const int status = IdIndex(kStatusIds, o.value(QStringLiteral("status")).toString());
    if (!value.isObject() || priority < 0 || status < 0 ||
        !ReadDate(o.value(QStringLiteral("dueDate")), item.DueDate) ||
        !ReadDate(o.value(QStringLiteral("creationDate")), item.CreationDate) ||
        !ReadDate(o.value(QStringLiteral("completionDate")), item.CompletionDate)) {
      // result holds only the accepted items, so its size plus one is the failing position: with
      // two read, the third is reported as item 3.
      aError = QStringLiteral("item %1 inválido.").arg(result.size() + 1);
      return false;
    }
    item.Priority = TTodoPriority(priority);
    item.Status = TTodoStatus(status);
    item.Resource = o.value(QStringLiteral("resource")).toString();
    item.Project = o.value(QStringLiteral("project")).toString();
    item.ImageIndex = o.value(QStringLiteral("imageIndex")).toInt();
    result.append(item);
  }
  aItems = result;
  return true;
}

} // namespace TodoList

TTodoModel::TTodoModel(QObject* parent) : QAbstractTableModel(parent) {}

// Items have no children. Without the 0 for a valid parent, a tree view would find the whole list
// again under each row.
int TTodoModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FItems.size()); }

int TTodoModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// Display and edit roles share the last switch; the first one picks out the columns whose editor
// needs the raw value. For TTodoPriority::High the edit role gives 1, the combo box position, and
// the display role "Alta".
QVariant TTodoModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FItems.size())
    return {};
  const TTodoItem& item = FItems[index.row()];
  const int column = index.column();
  if (role == Qt::CheckStateRole && column == colComplete)
    return item.Complete ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::EditRole) {
    switch (column) {
    case colNotes:
      return item.Notes.join(QLatin1Char('\n'));
    case colPriority:
      return int(item.Priority);
    case colStatus:
      return int(item.Status);
    case colCompletion:
      return item.Completion;
    case colImage:
      return item.ImageIndex;
    case colCreation:
      return item.CreationDate;
    case colCompletionDate:
      return item.CompletionDate;
    default:
      break;
    }
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole)
    return {};
  switch (column) {
  case colHandle:
    return index.row() + 1;
  case colImage:
    return item.ImageIndex;
  case colSubject:
    return item.Subject;
  case colProject:
    return item.Project;
  case colResource:
    return item.Resource;
  case colNotes:
    return item.Notes.join(QLatin1Char('\n'));
  case colPriority:
    return TodoList::PriorityNames().value(int(item.Priority));
  case colCompletion:
    return QString::number(item.Completion);
  case colStatus:
    return TodoList::StatusNames().value(int(item.Status));
  case colCreation:
    return ShownDate(item.CreationDate);
  case colCompletionDate:
    return ShownDate(item.CompletionDate);
  default:
    return {};
  }
}

bool TTodoModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= FItems.size())
    return false;
  TTodoItem& item = FItems[index.row()];
  if (role == Qt::CheckStateRole && index.column() == colComplete) {
    item.Complete = value.toInt() == Qt::Checked;
  } else if (role == Qt::EditRole) {
    switch (index.column()) {
    case colImage:
      item.ImageIndex = value.toInt();
      break;
    case colSubject:
      item.Subject = value.toString();
      break;
    case colProject:
      item.Project = value.toString();
      break;
    case colResource:
      item.Resource = value.toString();
      break;
    case colNotes:
      item.Notes = value.toString().split(QLatin1Char('\n'));
      break;
    case colPriority:
      // Checked before the cast because the value later indexes kPriorityIds in ToJson. A combo
      // box without a choice hands in -1 and is refused here.
      if (value.toInt() < 0 || value.toInt() > int(TTodoPriority::Lowest))
        return false;
      item.Priority = TTodoPriority(value.toInt());
      break;
    case colCompletion:
      // Clamped rather than refused: 150 becomes 100, -5 becomes 0, and text that is no number
      // becomes 0.
      item.Completion = qBound(0, value.toInt(), 100);
      break;
    case colStatus:
      if (value.toInt() < 0 || value.toInt() > int(TTodoStatus::Completed))
        return false;
      item.Status = TTodoStatus(value.toInt());
      break;
    case colCreation:
      item.CreationDate = value.toDateTime();
      break;
    case colCompletionDate:
      item.CompletionDate = value.toDateTime();
      break;
    default:
      return false;
    }
  } else {
    return false;
  }
  emit dataChanged(index, index, {role});
  return true;
}

QVariant TTodoModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  static const char* const titles[ColumnCount] = {"",      "",           "",       "Tidulo", "Projeto", "Usuário",
                                                  "Notas", "Prioridade", "Compl.", "Status", "Criação", "Finalização"};
  return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

Qt::ItemFlags TTodoModel::flags(const QModelIndex& index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == colComplete)
    result |= Qt::ItemIsUserCheckable;
  else if (index.column() != colHandle)
    result |= Qt::ItemIsEditable;
  return result;
}

// The reset makes attached views drop their selection, so Insert and Remove are the gentler way
// for single rows. beginResetModel has to come before FItems changes.
void TTodoModel::SetItems(const QVector<TTodoItem>& aItems) {
  beginResetModel();
  FItems = aItems;
  endResetModel();
}

// A row outside the list is clamped: with 5 items, 9 appends at 5 and -1 inserts at 0. The clamp
// must precede beginInsertRows, since views rely on the announced row being the one that appears.
void TTodoModel::Insert(int aRow, const TTodoItem& aItem) {
  aRow = qBound(0, aRow, int(FItems.size()));
  beginInsertRows(QModelIndex(), aRow, aRow);
  FItems.insert(aRow, aItem);
  endInsertRows();
}

void TTodoModel::Remove(int aRow) {
  if (aRow < 0 || aRow >= FItems.size())
    return;
  beginRemoveRows(QModelIndex(), aRow, aRow);
  FItems.removeAt(aRow);
  endRemoveRows();
}

void TTodoModel::Clear() { SetItems({}); }

void TTodoModel::SaveToFile(const QString& aFile) const { StorageText::WriteBytes(aFile, TodoList::ToJson(FItems)); }

bool TTodoModel::LoadFromFile(const QString& aFile, QString& aError) {
  QFile file(aFile);
  // A to-do list is small; a file far larger than any list is not read whole.
  constexpr qint64 kMaxSize = 64 * 1024 * 1024;
  if (!file.open(QIODevice::ReadOnly)) {
    aError = file.errorString();
    return false;
  }
  if (file.size() > kMaxSize) {
    aError = QStringLiteral("arquivo grande demais.");
    return false;
  }
  QVector<TTodoItem> items;
  if (!TodoList::FromJson(file.readAll(), items, aError))
    return false;
  SetItems(items);
  return true;
}

TTodoDelegate::TTodoDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// setEditorData and setModelData recognise the editor by its widget class, not by the column. A
// new kind of editor therefore has to be added in all three methods.
QWidget* TTodoDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  switch (index.column()) {
  case TTodoModel::colPriority:
  case TTodoModel::colStatus: {
    auto* combo = new QComboBox(parent);
    combo->addItems(index.column() == TTodoModel::colPriority ? TodoList::PriorityNames() : TodoList::StatusNames());
    return combo;
  }
  case TTodoModel::colCreation:
  case TTodoModel::colCompletionDate: {
    auto* edit = new QDateTimeEdit(parent);
    edit->setDisplayFormat(QStringLiteral("d/MM/yyyy hh:mm:ss"));
    edit->setCalendarPopup(true);
    return edit;
  }
  case TTodoModel::colNotes:
    return new QPlainTextEdit(parent);
  default:
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
}

// A combo box takes the enumeration's value as its position. A date-time box can't hold an empty
// date, so an unset one opens at the current time, and accepting it stores that time.
void TTodoDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QVariant value = index.data(Qt::EditRole);
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    combo->setCurrentIndex(value.toInt());
  else if (auto* edit = qobject_cast<QDateTimeEdit*>(editor))
    edit->setDateTime(value.toDateTime().isValid() ? value.toDateTime() : QDateTime::currentDateTime());
  else if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
    text->setPlainText(value.toString());
  else
    QStyledItemDelegate::setEditorData(editor, index);
}

void TTodoDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    model->setData(index, combo->currentIndex());
  else if (auto* edit = qobject_cast<QDateTimeEdit*>(editor))
    model->setData(index, edit->dateTime());
  else if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
    model->setData(index, text->toPlainText());
  else
    QStyledItemDelegate::setModelData(editor, model, index);
}

QSize TTodoDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (FPreview)
    size.setHeight(size.height() + FPreviewHeight);
  return size;
}

void TTodoDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  cell.rect = CellRect(option.rect);
  QStyledItemDelegate::paint(painter, cell, index);
}

void TTodoDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  cell.rect = CellRect(option.rect);
  QStyledItemDelegate::updateEditorGeometry(editor, cell, index);
}

// A negative height counts as 0. The signal makes a view using this delegate lay out its rows
// again; without it they would keep their old height until the next layout.
void TTodoDelegate::SetPreview(bool aOn, int aHeight) {
  FPreview = aOn;
  FPreviewHeight = qMax(0, aHeight);
  emit sizeHintChanged(QModelIndex());
}

// The cells get what the band leaves: a row 60 high with a 40-pixel preview gives 20. In a row
// lower than the preview the height stops at 0 instead of turning negative.
QRect TTodoDelegate::CellRect(const QRect& aRowRect) const {
  if (!FPreview)
    return aRowRect;
  QRect cell(aRowRect);
  cell.setHeight(qMax(0, aRowRect.height() - FPreviewHeight));
  return cell;
}

// Measured from the bottom edge. QRect::bottom() is the last row of pixels inside, hence the + 1:
// a row at y 100, 60 high, has bottom 159, so a 40-pixel band starts at 120, right where CellRect
// ends.
QRect TTodoDelegate::BandRect(const QRect& aRowRect) const {
  if (!FPreview)
    return QRect();
  const int height = qMin(FPreviewHeight, aRowRect.height());
  return QRect(aRowRect.left(), aRowRect.bottom() + 1 - height, aRowRect.width(), height);
}

QString TTodoDelegate::PreviewText(const QModelIndex& aIndex) {
  return aIndex.siblingAtColumn(TTodoModel::colNotes).data(Qt::DisplayRole).toString();
}

TTodoView::TTodoView(QWidget* parent) : QTreeView(parent) {}

TTodoDelegate* TTodoView::TodoDelegate() const { return qobject_cast<TTodoDelegate*>(itemDelegate()); }

QRect TTodoView::RowRect(int aY, int aHeight) const {
  // All the columns, or the whole viewport when they are narrower than it.
  const QHeaderView* columns = header();
  // The rectangle starts offset pixels left of the viewport, so offset is added to reach its right
  // edge. Columns 500 wide in an 800-pixel viewport give x 0 and width 800; columns 1200 wide
  // scrolled by 300 give x -300 and width 1200.
  return QRect(-columns->offset(), aY, qMax(columns->length(), viewport()->width() + columns->offset()), aHeight);
}

QRect TTodoView::PreviewBandRect(const QModelIndex& aIndex) const {
  const TTodoDelegate* delegate = TodoDelegate();
  const QRect cell = visualRect(aIndex);
  if (!delegate || !cell.isValid())
    return QRect();
  return delegate->BandRect(RowRect(cell.y(), cell.height()));
}

void TTodoView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QTreeView::drawRow(painter, option, index);
  const TTodoDelegate* delegate = TodoDelegate();
  if (!delegate || !delegate->Preview())
    return;
  const QRect band = delegate->BandRect(RowRect(option.rect.y(), option.rect.height()));
  if (band.isEmpty())
    return;
  const bool selected = selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent());
  // The painter goes on to the next row, so clip and pen must be restored. The clip cuts off notes
  // that need more height than the band.
  painter->save();
  painter->setClipRect(band);
  painter->fillRect(band, palette().brush(selected ? QPalette::Highlight : QPalette::AlternateBase));
  painter->setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 2;
  // Keeps the text's start in sight when scrolled sideways: with a margin of 4 and a band at x
  // -300, the left edge moves by 304 and the text begins at x 4.
  const QRect text = band.adjusted(qMax(margin, -band.left() + margin), 1, -margin, -1);
  painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, TTodoDelegate::PreviewText(index));
  painter->restore();
}
