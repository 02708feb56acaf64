/*
 * Runs the image manager: a folder tree and thumbnail list, a layered picture view, an editor for
 * one open album, and a search over the registered albums. A click in the file list shows a
 * picture or opens an album; drops, category buttons and the item editor change FAlbum and end in
 * MarkModified, and saving writes the album and opens it again from disk. Searches copy matching
 * items into FAlbumSearchS, itself an album. List rows hold plain pointers into these two albums,
 * so a list must be emptied before events run once its album is replaced. TBusy guards the long
 * steps that let events run.
 */
#include "images/ufrmImageMan.h"

#include "images/ufrmAlbumDialogs.h"
#include "media/uPictures.h"
#include "media/uThumbModel.h"
#include "transfer/frmCopyMoveA.h"
#include "transfer/uConflictOptions.h"
#include "transfer/uRecycleBin.h"
#include "transfer/uTrashQuestion.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"
#include "util/LetEventsRun.h"
#include "util/Util.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// These three names are handed to Album::ReadRegistry at start-up and to Album::WriteRegistry
// after a change: the known album documents, the album categories and the picture categories.
const QString kAlbumList = QStringLiteral("AlbumList.AlbumList");
const QString kAlbumCategs = QStringLiteral("AlbumCategs.list");
const QString kFileCategs = QStringLiteral("FileCategs.list");
const QString kDiscard = QStringLiteral("O Album atual foi modificado. Descartar?");
const QString kNoAlbum = QStringLiteral("Album não criado!");
const QString kForeign = QStringLiteral("As configurações do album não permitem adição de itens de outras pastas.");
const QString kSearchExt = QStringLiteral(".Search.Album");
// Role under which a list row keeps the address of its TAlbumItem. AddRow writes it and RowItem
// reads it; the row does not own the item.
constexpr int kItemRole = Qt::UserRole + 1;

QString WithSlash(const QString& aFolder) { return Util::SetTrailingChar(aFolder, QLatin1Char('/'), true); }
// The root folder is left as it is, because without its only slash the path would be empty. The
// code compares folders with both sides passed through WithSlash, so "/fotos" and "/fotos/" count
// as the same folder.
QString NoSlash(const QString& aFolder) {
  return aFolder == QLatin1String("/") ? aFolder : Util::SetTrailingChar(aFolder, QLatin1Char('/'), false);
}

using Album::Trimmed;

QCheckBox* Check(QWidget* aParent, const char* aName, const QString& aCaption, bool aChecked) {
  auto* box = new QCheckBox(aCaption, aParent);
  box->setObjectName(QString::fromLatin1(aName));
  box->setChecked(aChecked);
  return box;
}

QPushButton* Button(QWidget* aParent, const char* aName, const QString& aCaption) {
  auto* button = new QPushButton(aCaption, aParent);
  button->setObjectName(QString::fromLatin1(aName));
  return button;
}

// The masks of a text such as "*.jpg; *.png"; "*.*" means every file, those without an extension too.
QStringList Masks(const QString& aText) {
  QStringList masks;
  // Parts that are empty or blank are dropped: "*.jpg; ;*.*" gives "*.jpg" and "*". An empty text
  // gives an empty list, which Qt takes as no name filter at all.
  for (const QString& mask : aText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString trimmed = mask.trimmed();
    if (!trimmed.isEmpty())
      masks.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
  }
  return masks;
}

// Keeps the order of the drop and leaves out addresses that do not point to a local file.
QStringList LocalPaths(const QMimeData* aData) {
  QStringList paths;
  for (const QUrl& url : aData->urls())
    if (url.isLocalFile())
      paths.append(url.toLocalFile());
  return paths;
}

// One cell of the picture list: the whole thumbnail scaled to fit (aspect kept) above the file name. Every cell is
// the grid's size, so a click anywhere in it selects its row.
class TThumbCellDelegate : public QStyledItemDelegate {
public:
  TThumbCellDelegate(QSize aCell, QObject* parent) : QStyledItemDelegate(parent), FCell(aCell) {}

  // The same size for every index, as the list view's uniform item sizes demand; it equals the
  // grid size set in BuildTop.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return FCell; }

  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    QStyleOptionViewItem option = aOption;
    initStyleOption(&option, aIndex);
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // The cell's background and selection, without the text and icon the style would place itself.
    option.text.clear();
    option.icon = QIcon();
    option.features &= ~QStyleOptionViewItem::HasDecoration;
    style->drawControl(QStyle::CE_ItemViewItem, &option, aPainter, widget);

    const QRect cell = aOption.rect.adjusted(3, 3, -3, -3);
    // A cell of 128 by 128 leaves 122 by 122 inside the margins. With a text height of 16 the
    // picture area becomes 122 by 104, and the name starts just under it and still ends inside the
    // margin.
    const int textHeight = aOption.fontMetrics.height();
    const QRect picture(cell.left(), cell.top(), cell.width(), cell.height() - textHeight - 2);
    const QVariant decoration = aIndex.data(Qt::DecorationRole);
    QPixmap pixmap;
    // The thumbnail may arrive as a pixmap or as an icon. Other types, or no decoration yet, leave
    // the pixmap null, and the cell then shows the name alone.
    if (decoration.userType() == QMetaType::QPixmap)
      pixmap = decoration.value<QPixmap>();
    else if (decoration.userType() == QMetaType::QIcon)
      pixmap = decoration.value<QIcon>().pixmap(picture.size());
    if (!pixmap.isNull()) {
      // A thumbnail of 400 by 200 in an area of 122 by 104 is scaled to 122 by 61 and centred, 21
      // pixels below the area's top. One of 64 by 64 is drawn unscaled.
      QSize fitted = pixmap.size();
      if (fitted.width() > picture.width() || fitted.height() > picture.height())
        fitted = fitted.scaled(picture.size(), Qt::KeepAspectRatio); // smaller pictures keep their own size
      const QRect target(picture.left() + (picture.width() - fitted.width()) / 2,
                         picture.top() + (picture.height() - fitted.height()) / 2, fitted.width(), fitted.height());
      aPainter->save();
      aPainter->setRenderHint(QPainter::SmoothPixmapTransform);
      aPainter->drawPixmap(target, pixmap);
      aPainter->restore();
    }
    const QRect text(cell.left(), picture.bottom() + 2, cell.width(), textHeight);
    // Eliding in the middle keeps the start of a long name and its extension readable.
    const QString name =
        aOption.fontMetrics.elidedText(aIndex.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, text.width());
    aPainter->save();
    // The style was given no text to draw, so the colour that contrasts with a selected background
    // has to be chosen here.
    aPainter->setPen(option.palette.color(
        QPalette::Normal, (aOption.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    aPainter->drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, name);
    aPainter->restore();
  }

private:
  QSize FCell;
};

} // namespace

// ---- TCheckComboBox ----

TCheckComboBox::TCheckComboBox(QWidget* parent) : QComboBox(parent) {
  // Ticks live in the model's check-state role. Its itemChanged signal brings a change by click or
  // by SetChecked to ItemChanged, which keeps the first entry and the others consistent.
  auto* model = new QStandardItemModel(this);
  setModel(model);
  connect(model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) { ItemChanged(item->row()); });
  // Installed after the popup's own filter, so it sees the clicks first: a click anywhere on an entry toggles it
  // once and keeps the list open; the release never reaches the item delegate, which would toggle it again.
  view()->viewport()->installEventFilter(this);
}

bool TCheckComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view()->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
       event->type() == QEvent::MouseButtonDblClick)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Clicks beside an entry and clicks with another button take the base class's normal way.
    const QModelIndex index = view()->indexAt(mouse->position().toPoint());
    if (!index.isValid() || mouse->button() != Qt::LeftButton)
      return QComboBox::eventFilter(watched, event);
    // Toggling waits for the release; press and double click just move the highlight. A double
    // click thus delivers two releases and toggles twice, which ends at the state it began with.
    if (event->type() == QEvent::MouseButtonRelease)
      SetChecked(index.row(), !Checked(index.row()));
    else
      view()->setCurrentIndex(index);
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}

// Starts over: earlier ticks are lost and only the first entry is ticked. Row 0 must be the entry
// that stands for all, since ItemChanged and Refill treat it specially.
void TCheckComboBox::SetEntries(const QString& aFirst, const QStringList& aLines) {
  FAdjusting = true;
  static_cast<QStandardItemModel*>(model())->clear();
  FAdjusting = false;
  AddEntry(aFirst, true);
  for (const QString& line : aLines)
    AddEntry(line);
}

// Exchanges the entries but keeps the ticks by exact text. With "A" and "B" ticked and the new
// lines "B" and "C", "B" stays ticked. With "C" as the only new line nothing survives, and the
// first entry is ticked so that the choice is not empty.
void TCheckComboBox::Refill(const QString& aFirst, const QStringList& aLines) {
  // Must be read before the model is cleared, which drops the ticks along with the rows.
  const QStringList ticked = CheckedEntries();
  FAdjusting = true;
  static_cast<QStandardItemModel*>(model())->clear();
  FAdjusting = false;
  AddEntry(aFirst, ticked.isEmpty() || ticked.contains(aFirst));
  bool any = Checked(0);
  for (const QString& line : aLines) {
    // When the first entry is ticked it covers the others, so their own ticks are not carried
    // over.
    const bool keep = !Checked(0) && ticked.contains(line);
    AddEntry(line, keep);
    any = any || keep;
  }
  if (!any)
    SetChecked(0, true);
  setToolTip(CheckedText());
}

// Appends a row without applying the rules of ItemChanged, so the caller answers for the
// combination of ticks. The flag ends as false here; a caller cannot keep FAdjusting set across
// this call.
void TCheckComboBox::AddEntry(const QString& aText, bool aChecked) {
  auto* item = new QStandardItem(aText);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  item->setData(aChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  FAdjusting = true;
  static_cast<QStandardItemModel*>(model())->appendRow(item);
  FAdjusting = false;
}

int TCheckComboBox::Count() const { return model()->rowCount(); }
QString TCheckComboBox::Entry(int aRow) const { return model()->index(aRow, 0).data().toString(); }
bool TCheckComboBox::Checked(int aRow) const {
  // A row out of range gives an invalid index whose data reads as 0, which is the unticked state.
  return model()->index(aRow, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}
void TCheckComboBox::SetChecked(int aRow, bool aChecked) {
  // An index out of range is ignored. A real change emits itemChanged at once, so ItemChanged has
  // already applied its rules when this returns, unless FAdjusting is set.
  if (aRow >= 0 && aRow < Count())
    model()->setData(model()->index(aRow, 0), aChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

QStringList TCheckComboBox::CheckedEntries() const {
  // Collected in row order, so the first entry, when ticked, is at index 0 of the result;
  // ShowResultRows relies on that.
  QStringList out;
  for (int row = 0; row < Count(); ++row)
    if (Checked(row))
      out.append(Entry(row));
  return out;
}

// With the rows "Todas", "A" and "B", ticking "B" unticks "Todas", and unticking "Todas" ticks
// "A", or "Todas" again when it is the only row. Ticking "Todas" leaves the others as they are;
// callers look for it and let it win.
void TCheckComboBox::ItemChanged(int aRow) {
  if (FAdjusting)
    return;
  // The SetChecked calls below emit itemChanged again; the flag makes those nested calls return at
  // once.
  FAdjusting = true;
  if (aRow > 0 && Checked(aRow))
    SetChecked(0, false);
  else if (aRow == 0 && !Checked(0)) {
    if (Count() > 1)
      SetChecked(1, true);
    else
      SetChecked(0, true);
  }
  FAdjusting = false;
  setToolTip(CheckedText());
}

// ---- TfrmImageMan: busy ----

class TfrmImageMan::TBusy {
public:
  explicit TBusy(TfrmImageMan& aForm) : FForm(aForm) {
    // Guards may nest. The first one disables the widgets, the later ones merely count and keep an
    // empty list.
    if (FForm.FBusy++ > 0)
      return;
    for (QWidget* w : std::initializer_list<QWidget*>{FForm.cxpgcntrlTop, FForm.cxpgcntrlImage, FForm.cxShellTreeView1,
                                                      FForm.cxShellListView1})
      if (w->isEnabled()) {
        // Remembers just the widgets it disabled itself, so one that was already disabled for
        // another reason is not enabled at the end. Disabling a tab widget or view covers its
        // children too.
        w->setEnabled(false);
        FDisabled.append(w);
      }
  }
  ~TBusy() {
    // The count drops on every way out of the guarded block, early returns and exceptions
    // included; the widgets come back when the outermost guard ends.
    if (--FForm.FBusy > 0)
      return;
    for (QWidget* w : FDisabled)
      w->setEnabled(true);
  }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

private:
  TfrmImageMan& FForm;
  QList<QWidget*> FDisabled;
};

// ---- TfrmImageMan: building ----

TfrmImageMan::TfrmImageMan(QWidget* parent) : TformBasic(parent) {
  setObjectName(QStringLiteral("frmImageMan"));
  p_FrameTopTitle(QStringLiteral("Zenva - Gerenciador de imagens"));
  // The steps after it need its widgets: setSkin marks them, LoadRegistries fills the search
  // combos and SetCreationEnabled switches the album buttons.
  BuildTop();
  setSkin();
  LoadRegistries();
  SetCreationEnabled(true);
  cxpgcntrlTop->setCurrentIndex(0);
  cxpgcntrlImage->setCurrentIndex(0);
  cxpgcntrlSearch->setCurrentIndex(0);
}

TfrmImageMan::~TfrmImageMan() = default;

void TfrmImageMan::setSkin() {
  // The skin name travels as a property the style sheets of the skins select on.
  for (QWidget* pages : {cxpgcntrlTop, cxpgcntrlImage, cxpgcntrlSearch, cxpgcntrlAlbumView, cxpgcntrlSearchView})
    pages->setProperty("skin", Util::SkinName);
  // Takes in all buttons that exist below this window at the time of the call; buttons made later
  // do not get the property.
  for (QPushButton* button : findChildren<QPushButton*>())
    button->setProperty("skin", Util::SkinName);
  for (QWidget* group : {cxgrpbxAlbumLocale, cxgrpbxAlbumCreate})
    group->setProperty("skin", Util::SkinName);
}

// Builds the whole window. The order of the tabs matters: "Opções" must be tab 0 and "Album" tab 1
// at the top, because the handler connected near the end selects them by index.
void TfrmImageMan::BuildTop() {
  QWidget* client = NewClientContent();
  auto* main = new QVBoxLayout(client);
  main->setContentsMargins(2, 2, 2, 2);

  cxpgcntrlTop = new QTabWidget(client);
  cxpgcntrlTop->setObjectName(QStringLiteral("cxpgcntrlTop"));
  cxpgcntrlTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  main->addWidget(cxpgcntrlTop);
  // Made without a parent, since BuildImageTab and BuildAlbumTab add their pages before the
  // splitter exists; the splitter takes it over when it is added below.
  cxpgcntrlImage = new QTabWidget;
  cxpgcntrlImage->setObjectName(QStringLiteral("cxpgcntrlImage"));
  BuildImageTab();

  // "Opções": the mask.
  auto* options = new QWidget;
  options->setObjectName(QStringLiteral("cxtbsht1"));
  auto* optionsRow = new QHBoxLayout(options);
  optionsRow->addWidget(new QLabel(QStringLiteral("Máscara")));
  cxComboBoxMask = new QComboBox(options);
  cxComboBoxMask->setObjectName(QStringLiteral("cxComboBoxMask"));
  cxComboBoxMask->setAccessibleName(QStringLiteral("Máscara"));
  cxComboBoxMask->setEditable(true);
  cxComboBoxMask->addItems(
      {QStringLiteral("*.*"), QStringLiteral("*.jpg;*.png;*.gif;*.bmp;*.pcx;*.jpeg;*.wmf;*.tif;*.ico")});
  cxComboBoxMask->setCurrentText(QStringLiteral("*.*"));
  optionsRow->addWidget(cxComboBoxMask, 1);
  QPushButton* mask = Button(options, "cxBtnMask", QStringLiteral("Aplicar máscara"));
  optionsRow->addWidget(mask);
  // Typing or choosing a mask changes nothing in the file list until this button is pressed.
  // Folder drops, however, read the combo's text directly.
  connect(mask, &QPushButton::clicked, this, &TfrmImageMan::cxBtnMaskClick);
  cxpgcntrlTop->addTab(options, QStringLiteral("Opções"));

  BuildAlbumTab();

  // "Configurar operações".
  auto* ops = new QWidget;
  ops->setObjectName(QStringLiteral("cxtbsht12"));
  auto* opsGrid = new QVBoxLayout(ops);
  cxCheckBoxContainerCriaPastas =
      Check(ops, "cxCheckBoxContainerCriaPastas", QStringLiteral("Criar estrutura de pastas no destino"), false);
  cxCheckBoxContainerCriaPastas->setEnabled(false);
  cxCheckBoxContainerSemPastas = Check(ops, "cxCheckBoxContainerSemPastas",
                                       QStringLiteral("Tudo para a pasta de destino sem estrutura de pastas"), true);
  cxCheckBoxContainerRenameAuto = Check(ops, "cxCheckBoxContainerRenameAuto",
                                        QStringLiteral("Renomear arquivos com mesmo nome automaticamente"), true);
  cxCheckBoxRepetidas = Check(ops, "cxCheckBoxRepetidas", QStringLiteral("Criar pasta (Repetidos) no destino"), false);
  cxCheckBoxAutoStart = Check(ops, "cxCheckBoxAutoStart", QStringLiteral("Iniciar operação automáticamente"), false);
  for (QCheckBox* box : {cxCheckBoxContainerCriaPastas, cxCheckBoxContainerSemPastas, cxCheckBoxContainerRenameAuto,
                         cxCheckBoxRepetidas, cxCheckBoxAutoStart})
    opsGrid->addWidget(box);
  // The two conflict choices mirror each other, so one is on and the other off. The mutual calls
  // come to rest because setChecked emits toggled only when the state changes.
  connect(cxCheckBoxContainerRenameAuto, &QCheckBox::toggled, this,
          [this](bool on) { cxCheckBoxRepetidas->setChecked(!on); });
  connect(cxCheckBoxRepetidas, &QCheckBox::toggled, this,
          [this](bool on) { cxCheckBoxContainerRenameAuto->setChecked(!on); });
  connect(cxCheckBoxContainerCriaPastas, &QCheckBox::toggled, this,
          [this](bool on) { cxCheckBoxContainerSemPastas->setChecked(!on); });
  // Unticking this box ticks it again at once, so the choice cannot be cleared by hand.
  connect(cxCheckBoxContainerSemPastas, &QCheckBox::toggled, this,
          [this](bool) { cxCheckBoxContainerSemPastas->setChecked(true); });
  Transfer::ShowConflictOptionsByStructure(cxCheckBoxContainerCriaPastas, cxCheckBoxContainerRenameAuto,
                                           cxCheckBoxRepetidas);
  cxpgcntrlTop->addTab(ops, QStringLiteral("Configurar operações"));

  // Below: the folder tree and the file list on the left, the picture/album/search tabs on the right.
  auto* split = new QSplitter(Qt::Horizontal, client);
  main->addWidget(split, 1);
  auto* left = new QSplitter(Qt::Vertical, split);
  FTreeModel = new QFileSystemModel(this);
  FTreeModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  FTreeModel->setRootPath(QStringLiteral("/"));
  cxShellTreeView1 = new QTreeView(left);
  cxShellTreeView1->setObjectName(QStringLiteral("cxShellTreeView1"));
  cxShellTreeView1->setAccessibleName(QStringLiteral("Pastas"));
  cxShellTreeView1->setModel(FTreeModel);
  // Leaves just the name column of the file-system model in the tree.
  for (int column = 1; column < FTreeModel->columnCount(); ++column)
    cxShellTreeView1->hideColumn(column);
  cxShellTreeView1->setHeaderHidden(true);
  cxShellTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);

  FThumbs = new TThumbnailModel(this);
  cxShellListView1 = new QListView(left);
  cxShellListView1->setObjectName(QStringLiteral("cxShellListView1"));
  cxShellListView1->setAccessibleName(QStringLiteral("Arquivos"));
  cxShellListView1->setModel(FThumbs);
  // Creates the first FListModel, which cxBtnMaskClick and ShowItemInfo use without a test.
  // FThumbs and the view must be connected already, because ListFolder sets the view's root index.
  ListFolder(QString());
  cxShellListView1->setViewMode(QListView::IconMode);
  // One size for delegate, grid and uniform items; changing it in one place only would make clicks
  // and drawing disagree.
  const QSize cell(128, 128);
  cxShellListView1->setItemDelegate(new TThumbCellDelegate(cell, cxShellListView1));
  cxShellListView1->setIconSize(QSize(120, 100));
  cxShellListView1->setGridSize(cell);
  cxShellListView1->setSpacing(0);
  cxShellListView1->setResizeMode(QListView::Adjust);
  cxShellListView1->setUniformItemSizes(true);
  cxShellListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxShellListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxShellListView1, &QListView::clicked, this, [this](const QModelIndex& index) {
    // The path comes through the thumbnail model under the file-system model's path role. Folders
    // are ignored, and files that are neither album nor picture do nothing.
    const QString path = FThumbs->data(index, QFileSystemModel::FilePathRole).toString();
    if (!QFileInfo(path).isFile())
      return;
    if (Util::IsAlbumFile(path))
      OpenAlbum(path);
    else if (Util::IsImageFile(path))
      ShowPicture(path);
  });
  connect(cxShellListView1, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    // The menu acts on the folder listed, not on the file under the pointer. The path is fixed
    // when the menu opens, so a later change of folder does not affect it.
    const QString folder = p_ShellFolder();
    menu.addAction(QStringLiteral("Abrir"), this, [this, folder] { Util::ShellOpen(this, folder); });
    menu.addAction(QStringLiteral("Propriedades"), this, [folder] { Util::ShowFileProperties(folder); });
    menu.exec(cxShellListView1->viewport()->mapToGlobal(at));
  });
  connect(cxShellTreeView1, &QTreeView::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = cxShellTreeView1->indexAt(at);
    if (index.isValid())
      cxShellTreeView1->setCurrentIndex(index); // right click selects
  });
  // Has to come after setModel, which gives the view a new selection model; a connection made
  // earlier would stay with the old one. From here on a change of the tree's current entry
  // rebuilds the file list.
  connect(cxShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { ListFolder(FTreeModel->filePath(current)); });

  split->addWidget(cxpgcntrlImage);
  BuildSearchTab();
  split->setStretchFactor(1, 2);
  // Follows the right-hand tab with the matching top tab; the search page leaves the top as it is.
  // It is connected after the three pages are in, so that building them does not trigger it.
  connect(cxpgcntrlImage, &QTabWidget::currentChanged, this, [this](int index) {
    const QString name = cxpgcntrlImage->widget(index)->objectName();
    if (name == QLatin1String("cxtbsht3"))
      cxpgcntrlTop->setCurrentIndex(1);
    else if (name == QLatin1String("cxtbsht2"))
      cxpgcntrlTop->setCurrentIndex(0);
  });
  // Comes last because it moves the tree's current entry, and this fills the file list through the
  // connection above.
  p_ShellFolder(QDir::homePath());
}

void TfrmImageMan::BuildImageTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("cxtbsht2"));
  auto* column = new QVBoxLayout(page);
  imageEnView1 = new TImageEnView(page);
  imageEnView1->setAccessibleName(QStringLiteral("Imagem"));
  column->addWidget(imageEnView1, 1);
  auto* row = new QHBoxLayout;
  QPushButton* reset = Button(page, "cxBtnImageReset", QStringLiteral("Limpar"));
  cxTrackBar1 = new QSlider(Qt::Horizontal, page);
  cxTrackBar1->setObjectName(QStringLiteral("cxTrackBar1"));
  cxTrackBar1->setAccessibleName(QStringLiteral("Zoom"));
  cxTrackBar1->setRange(25, 3000);
  // Set before the signal is connected, so the slider's starting value does not change the
  // picture's zoom.
  cxTrackBar1->setValue(25);
  row->addWidget(reset);
  row->addWidget(cxTrackBar1, 1);
  column->addLayout(row);
  connect(reset, &QPushButton::clicked, this, &TfrmImageMan::cxBtnImageResetClick);
  connect(cxTrackBar1, &QSlider::valueChanged, this, [this](int value) {
    // Skips values that match the rounded zoom: a zoom of 130.4 with the slider at 130 keeps its
    // fraction.
    if (qRound(imageEnView1->Zoom()) != value)
      imageEnView1->SetZoom(value);
  });
  connect(imageEnView1, &TImageEnView::ZoomIn, this, &TfrmImageMan::ZoomInChanged);
  connect(imageEnView1, &TImageEnView::ZoomOut, this, &TfrmImageMan::ZoomOutChanged);
  cxpgcntrlImage->addTab(page, QStringLiteral("Imagem"));
}

void TfrmImageMan::ZoomInChanged(double aZoom) {
  // Without the blocker the slider would send its whole number back to the view and replace the
  // exact zoom. A zoom of 130.7 shows as 130, and values above the slider's end stop at 3000.
  const QSignalBlocker block(cxTrackBar1);
  cxTrackBar1->setValue(qMin(3000, int(aZoom)));
}

void TfrmImageMan::ZoomOutChanged(double aZoom) {
  // Below the slider's minimum the view is put back to 25, so zooming out cannot leave the range
  // the slider can show.
  if (aZoom < 25) {
    imageEnView1->SetZoom(25);
    return;
  }
  const QSignalBlocker block(cxTrackBar1);
  cxTrackBar1->setValue(int(aZoom));
}

// Builds two pages that work together: at the top the settings from which cxBtnAlbumCreateClick
// makes an album, on the right the album that is open, with its categories, rows, preview and
// buttons.
void TfrmImageMan::BuildAlbumTab() {
  // Top "Album": where and how a new album is made.
  auto* top = new QWidget;
  top->setObjectName(QStringLiteral("cxtbsht5"));
  auto* topRow = new QHBoxLayout(top);
  auto* locale = new QGroupBox(QStringLiteral("Local do album"), top);
  locale->setObjectName(QStringLiteral("cxgrpbxAlbumLocale"));
  cxgrpbxAlbumLocale = locale;
  auto* localeGrid = new QVBoxLayout(locale);
  cxCheckBoxAlbumFolderThis =
      Check(locale, "cxCheckBoxAlbumFolderThis", QStringLiteral("Pasta do arquivo (atual)"), true);
  cxCheckBoxAlbumFolderCustom = Check(locale, "cxCheckBoxAlbumFolderCustom", QStringLiteral("Esta pasta"), false);
  cxTextEditAlbumFolder = new QLineEdit(locale);
  cxTextEditAlbumFolder->setObjectName(QStringLiteral("cxTextEditAlbumFolder"));
  cxTextEditAlbumFolder->setAccessibleName(QStringLiteral("Esta pasta"));
  cxTextEditAlbumFolder->setEnabled(false);
  cxBtnAlbumFolder = Button(locale, "cxBtnAlbumFolder", QStringLiteral("Definir pasta"));
  cxBtnAlbumFolder->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{cxCheckBoxAlbumFolderThis, cxCheckBoxAlbumFolderCustom,
                                                    cxTextEditAlbumFolder, cxBtnAlbumFolder})
    localeGrid->addWidget(w);
  // This box and "Esta pasta" are kept opposite by two handlers. The folder field and its button
  // can be used only while "Esta pasta" is ticked.
  connect(cxCheckBoxAlbumFolderThis, &QCheckBox::toggled, this,
          [this](bool on) { cxCheckBoxAlbumFolderCustom->setChecked(!on); });
  connect(cxCheckBoxAlbumFolderCustom, &QCheckBox::toggled, this, [this](bool on) {
    cxCheckBoxAlbumFolderThis->setChecked(!on);
    cxTextEditAlbumFolder->setEnabled(on);
    cxBtnAlbumFolder->setEnabled(on);
  });
  connect(cxBtnAlbumFolder, &QPushButton::clicked, this, [this] {
    const QString folder = Util::Dialogs().BrowseFolder(QStringLiteral("Pasta do album"), p_ShellFolder());
    // An empty answer means the choice was cancelled; the folder entered before then stays.
    if (!folder.isEmpty())
      cxTextEditAlbumFolder->setText(folder);
  });

  auto* create =
      new QGroupBox(QStringLiteral("Criar um album (Deixe o campo nome vazio para criar album da pasta atual)"), top);
  create->setObjectName(QStringLiteral("cxgrpbxAlbumCreate"));
  cxgrpbxAlbumCreate = create;
  auto* createGrid = new QVBoxLayout(create);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("Nome")));
  cxTextEditAlbumName = new QLineEdit(create);
  cxTextEditAlbumName->setObjectName(QStringLiteral("cxTextEditAlbumName"));
  cxTextEditAlbumName->setAccessibleName(QStringLiteral("Nome"));
  cxTextEditAlbumName->setMaxLength(255);
  nameRow->addWidget(cxTextEditAlbumName, 1);
  createGrid->addLayout(nameRow);
  auto* lbl1 = new QLabel(QStringLiteral("Operação para arquivos do album"), create);
  lbl1->setObjectName(QStringLiteral("lbl1"));
  createGrid->addWidget(lbl1);
  auto* operRow = new QHBoxLayout;
  cxCheckBoxOperCopia = Check(create, "cxCheckBoxOperCopia", QStringLiteral("Copiar"), false);
  cxCheckBoxOperMove = Check(create, "cxCheckBoxOperMove", QStringLiteral("Mover"), true);
  cxCheckBoxOperNada = Check(create, "cxCheckBoxOperNada", QStringLiteral("Nada fazer (Album de pasta atual)"), false);
  cxCheckBoxRecursive = Check(create, "cxCheckBoxRecursive", QStringLiteral("Incluir sub pastas"), false);
  for (QCheckBox* box : {cxCheckBoxOperCopia, cxCheckBoxOperMove, cxCheckBoxOperNada, cxCheckBoxRecursive})
    operRow->addWidget(box);
  createGrid->addLayout(operRow);
  const QList<QCheckBox*> opers = {cxCheckBoxOperCopia, cxCheckBoxOperMove, cxCheckBoxOperNada};
  for (QCheckBox* box : opers)
    connect(box, &QCheckBox::toggled, this, [box, opers](bool on) {
      if (!on)
        return;
      for (QCheckBox* other : opers)
        if (other != box)
          other->setChecked(false);
    });
  // textEdited reports typing, not changes made by code. "Nada" belongs to an album of the current
  // folder, which has no typed name, so typing a name switches to moving.
  connect(cxTextEditAlbumName, &QLineEdit::textEdited, this, [this] {
    if (cxCheckBoxOperNada->isChecked())
      cxCheckBoxOperMove->setChecked(true);
  });
  auto* buttons = new QHBoxLayout;
  cxBtnAlbumCreate = Button(create, "cxBtnAlbumCreate", QStringLiteral("Criar"));
  cxBtnAlbumLoad = Button(create, "cxBtnAlbumLoad", QStringLiteral("Carregar um album"));
  buttons->addWidget(cxBtnAlbumCreate);
  buttons->addWidget(cxBtnAlbumLoad);
  createGrid->addLayout(buttons);
  connect(cxBtnAlbumCreate, &QPushButton::clicked, this, &TfrmImageMan::cxBtnAlbumCreateClick);
  connect(cxBtnAlbumLoad, &QPushButton::clicked, this, &TfrmImageMan::cxBtnAlbumLoadClick);
  topRow->addWidget(locale);
  topRow->addWidget(create, 1);
  cxpgcntrlTop->addTab(top, QStringLiteral("Album"));

  // Right-hand "Album": the open album.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("cxtbsht3"));
  auto* column = new QVBoxLayout(page);
  auto* head = new QHBoxLayout;
  lblAlbumAtu = new QLabel(QStringLiteral("Nenhum"), page);
  lblAlbumAtu->setObjectName(QStringLiteral("lblAlbumAtu"));
  QFont bold = lblAlbumAtu->font();
  bold.setBold(true);
  lblAlbumAtu->setFont(bold);
  jvImgAlbumCapa = new QLabel(page);
  jvImgAlbumCapa->setObjectName(QStringLiteral("jvImgAlbumCapa"));
  jvImgAlbumCapa->setFixedSize(96, 96);
  head->addWidget(jvImgAlbumCapa);
  auto* headText = new QVBoxLayout;
  headText->addWidget(lblAlbumAtu);
  headText->addWidget(new QLabel(QStringLiteral("Descrição")));
  cxmemoAlbumDesc = new QPlainTextEdit(page);
  cxmemoAlbumDesc->setObjectName(QStringLiteral("cxmemoAlbumDesc"));
  cxmemoAlbumDesc->setAccessibleName(QStringLiteral("Descrição"));
  cxmemoAlbumDesc->setTabChangesFocus(true);
  cxmemoAlbumDesc->setMaximumHeight(70);
  // Drag and drop events reach the viewport of a scrolling widget, not the widget itself, so the
  // filter is installed there; the same holds for the file list below.
  cxmemoAlbumDesc->viewport()->installEventFilter(this);
  cxmemoAlbumDesc->setAcceptDrops(true);
  headText->addWidget(cxmemoAlbumDesc);
  auto* albumCategRow = new QHBoxLayout;
  cxComboBoxAlbumCateg = new QComboBox(page);
  cxComboBoxAlbumCateg->setObjectName(QStringLiteral("cxComboBoxAlbumCateg"));
  cxComboBoxAlbumCateg->setAccessibleName(QStringLiteral("Categoria do album"));
  cxComboBoxAlbumCateg->setEditable(true);
  cxComboBoxAlbumCateg->setInsertPolicy(QComboBox::NoInsert);
  cxComboBoxAlbumCateg->setContextMenuPolicy(Qt::CustomContextMenu);
  QPushButton* albumCategApply = Button(page, "cxBtnAlbumCategApply", QStringLiteral("Aplicar"));
  albumCategRow->addWidget(cxComboBoxAlbumCateg, 1);
  albumCategRow->addWidget(albumCategApply);
  headText->addLayout(albumCategRow);
  head->addLayout(headText, 1);
  column->addLayout(head);
  connect(albumCategApply, &QPushButton::clicked, this, &TfrmImageMan::cxBtnAlbumCategApplyClick);
  auto* pmAlbumCateg = new QMenu(page);
  pmAlbumCateg->setObjectName(QStringLiteral("pmAlbumCateg"));
  pmAlbumCateg->addAction(QStringLiteral("Apagar"), this, [this] {
    if (!FAlbum)
      return;
    const QString categ = cxComboBoxAlbumCateg->currentText();
    // The category must leave both the album and the combo, because saving rebuilds the album's
    // categories from the combo's entries. The registry of known categories keeps it.
    FAlbum->CategDel(categ);
    const int at = cxComboBoxAlbumCateg->findText(categ);
    if (at >= 0)
      cxComboBoxAlbumCateg->removeItem(at);
    MarkModified();
  });
  connect(cxComboBoxAlbumCateg, &QWidget::customContextMenuRequested, this,
          [this, pmAlbumCateg](const QPoint& at) { pmAlbumCateg->exec(cxComboBoxAlbumCateg->mapToGlobal(at)); });

  column->addWidget(
      new QLabel(QStringLiteral("Arquivos (Arraste itens para a lista abaixo) (Duplo clique para opções)")));
  auto* categRow = new QHBoxLayout;
  cxComboBoxFileCateg = new QComboBox(page);
  cxComboBoxFileCateg->setObjectName(QStringLiteral("cxComboBoxFileCateg"));
  cxComboBoxFileCateg->setAccessibleName(QStringLiteral("Categoria do arquivo"));
  cxComboBoxFileCateg->setEditable(true);
  cxComboBoxFileCateg->setInsertPolicy(QComboBox::NoInsert);
  // "Todas" must stay the entry at index 0: it stands for all pictures, and FLMarkAllClick takes
  // it from there.
  cxComboBoxFileCateg->addItem(QStringLiteral("Todas"));
  cxComboBoxFileCateg->setContextMenuPolicy(Qt::CustomContextMenu);
  QPushButton* applyAll = Button(page, "cxBtnCategApply", QStringLiteral("Aplicar a todos"));
  QPushButton* applyOne = Button(page, "cxBtnCategApplyOne", QStringLiteral("Aplicar"));
  cxCheckBoxCategApplyAllMark =
      Check(page, "cxCheckBoxCategApplyAllMark", QStringLiteral("Aplicar a todos (só os marcados)"), false);
  categRow->addWidget(cxComboBoxFileCateg, 1);
  categRow->addWidget(applyAll);
  categRow->addWidget(applyOne);
  categRow->addWidget(cxCheckBoxCategApplyAllMark);
  column->addLayout(categRow);
  connect(applyAll, &QPushButton::clicked, this, &TfrmImageMan::cxBtnCategApplyClick);
  connect(applyOne, &QPushButton::clicked, this, &TfrmImageMan::cxBtnCategApplyOneClick);
  auto* pmCateg = new QMenu(page);
  pmCateg->setObjectName(QStringLiteral("pmCateg"));
  pmCateg->addAction(QStringLiteral("Apagar"), this, [this] {
    QListWidgetItem* row = cxCheckListBoxAlbumFiles->currentItem();
    // RowItem gives null when no row is current, and then nothing is marked as modified.
    if (TAlbumItem* item = RowItem(row)) {
      item->CategDel(cxComboBoxFileCateg->currentText());
      MarkModified();
    }
  });
  pmCateg->addAction(QStringLiteral("Apagar em todos"), this, [this] {
    if (!FAlbum)
      return;
    // Goes over the rows now listed. After "Mostrar só a atual" the pictures left out keep the
    // category, and with the box ticked unticked rows are passed over as well.
    for (int row = 0; row < cxCheckListBoxAlbumFiles->count(); ++row) {
      QListWidgetItem* r = cxCheckListBoxAlbumFiles->item(row);
      if (!cxCheckBoxCategApplyAllMark->isChecked() || r->checkState() == Qt::Checked)
        RowItem(r)->CategDel(cxComboBoxFileCateg->currentText());
    }
    MarkModified();
  });
  pmCateg->addAction(QStringLiteral("Mostrar só a atual"), this,
                     [this] { ShowAlbumRows({cxComboBoxFileCateg->currentText()}); });
  // Only adds ticks; rows ticked earlier stay ticked even if their picture lacks the category.
  pmCateg->addAction(QStringLiteral("Marcar Todos da Atual"), this, [this] {
    const QStringList categs{cxComboBoxFileCateg->currentText()};
    for (int row = 0; row < cxCheckListBoxAlbumFiles->count(); ++row) {
      QListWidgetItem* r = cxCheckListBoxAlbumFiles->item(row);
      if (ItemInCombo(RowItem(r), categs))
        r->setCheckState(Qt::Checked);
    }
  });
  connect(cxComboBoxFileCateg, &QWidget::customContextMenuRequested, this,
          [this, pmCateg](const QPoint& at) { pmCateg->exec(cxComboBoxFileCateg->mapToGlobal(at)); });

  auto* split = new QSplitter(Qt::Horizontal, page);
  cxCheckListBoxAlbumFiles = new QListWidget(split);
  cxCheckListBoxAlbumFiles->setObjectName(QStringLiteral("cxCheckListBoxAlbumFiles"));
  cxCheckListBoxAlbumFiles->setAccessibleName(QStringLiteral("Arquivos"));
  cxCheckListBoxAlbumFiles->viewport()->installEventFilter(this);
  cxCheckListBoxAlbumFiles->setAcceptDrops(true);
  MakeListMenu(cxCheckListBoxAlbumFiles, true)->setObjectName(QStringLiteral("pmAlbumFileList"));
  connect(cxCheckListBoxAlbumFiles, &QListWidget::itemClicked, this, &TfrmImageMan::cxCheckListBoxAlbumFilesClick);
  connect(cxCheckListBoxAlbumFiles, &QListWidget::itemDoubleClicked, this,
          &TfrmImageMan::cxCheckListBoxAlbumFilesDblClick);
  cxpgcntrlAlbumView = new QTabWidget(split);
  cxpgcntrlAlbumView->setObjectName(QStringLiteral("cxpgcntrlAlbumView"));
  jvImgDocView = new QLabel;
  jvImgDocView->setObjectName(QStringLiteral("jvImgDocView"));
  jvImgDocView->setAlignment(Qt::AlignCenter);
  cxmemoAlbumFileInfo = new QPlainTextEdit;
  cxmemoAlbumFileInfo->setObjectName(QStringLiteral("cxmemoAlbumFileInfo"));
  cxmemoAlbumFileInfo->setAccessibleName(QStringLiteral("Informações do arquivo"));
  cxmemoAlbumFileInfo->setReadOnly(true);
  cxpgcntrlAlbumView->addTab(jvImgDocView, QStringLiteral("Imagem"));
  cxpgcntrlAlbumView->addTab(cxmemoAlbumFileInfo, QStringLiteral("Info"));
  column->addWidget(split, 1);

  auto* bottom = new QHBoxLayout;
  cxBtnAlbumSave = Button(page, "cxBtnAlbumSave", QStringLiteral("Salvar"));
  cxBtnAlbumDestroy = Button(page, "cxBtnAlbumDestroy", QStringLiteral("Apagar"));
  cxBtnAlbumCancel = Button(page, "cxBtnAlbumCancel", QStringLiteral("Cancelar"));
  cxBtnAlbumNew = Button(page, "cxBtnAlbumNew", QStringLiteral("Novo"));
  for (QPushButton* b : {cxBtnAlbumSave, cxBtnAlbumDestroy, cxBtnAlbumCancel, cxBtnAlbumNew})
    bottom->addWidget(b);
  column->addLayout(bottom);
  connect(cxBtnAlbumSave, &QPushButton::clicked, this, &TfrmImageMan::cxBtnAlbumSaveClick);
  connect(cxBtnAlbumDestroy, &QPushButton::clicked, this, &TfrmImageMan::cxBtnAlbumDestroyClick);
  connect(cxBtnAlbumCancel, &QPushButton::clicked, this, &TfrmImageMan::cxBtnAlbumCancelClick);
  connect(cxBtnAlbumNew, &QPushButton::clicked, this, &TfrmImageMan::cxBtnAlbumNewClick);
  cxpgcntrlImage->addTab(page, QStringLiteral("Album"));
}

// One context menu for both picture lists. The album list asks through a dialog which rows to tick
// and can mark items as deleted; the result list ticks all its rows at once. The three operations
// pass their list on to RunOperation, which learns from it which album the rows belong to.
QMenu* TfrmImageMan::MakeListMenu(QListWidget* aList, bool aAlbum) {
  auto* menu = new QMenu(aList);
  if (aAlbum)
    menu->addAction(QStringLiteral("Marcar todos"), this, &TfrmImageMan::FLMarkAllClick);
  else
    menu->addAction(QStringLiteral("Marcar todos"), this, [aList] {
      for (int i = 0; i < aList->count(); ++i)
        aList->item(i)->setCheckState(Qt::Checked);
    });
  menu->addAction(QStringLiteral("Desmarcar todos"), this, [aList] {
    for (int i = 0; i < aList->count(); ++i)
      aList->item(i)->setCheckState(Qt::Unchecked);
  });
  menu->addAction(QStringLiteral("Inverter marcação"), this, [aList] {
    // Counts the rows displayed, so items hidden by a category filter are not touched.
    for (int i = 0; i < aList->count(); ++i)
      aList->item(i)->setCheckState(aList->item(i)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  if (aAlbum)
    menu->addAction(QStringLiteral("Apagar item"), this, &TfrmImageMan::FLMDelItemClick);
  menu->addAction(QStringLiteral("Copiar para..."), this, [this, aList] { RunOperation(aList, coCopy); });
  menu->addAction(QStringLiteral("Mover para..."), this, [this, aList] { RunOperation(aList, coMove); });
  menu->addAction(QStringLiteral("Apagar na fonte..."), this, [this, aList] { RunOperation(aList, coDelete); });
  aList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(aList, &QWidget::customContextMenuRequested, this,
          [aList, menu](const QPoint& at) { menu->exec(aList->viewport()->mapToGlobal(at)); });
  return menu;
}

void TfrmImageMan::BuildSearchTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("cxtbsht4"));
  auto* column = new QVBoxLayout(page);
  cxpgcntrlSearch = new QTabWidget(page);
  cxpgcntrlSearch->setObjectName(QStringLiteral("cxpgcntrlSearch"));
  column->addWidget(cxpgcntrlSearch, 1);

  auto* params = new QWidget;
  auto* grid = new QVBoxLayout(params);
  // Makes a labelled check combo in a group of its own and adds it to the page. It captures local
  // variables by reference, so it must not outlive this method.
  const auto combo = [&](const char* aName, const QString& aGroup) {
    auto* group = new QGroupBox(aGroup, params);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Categoria")));
    auto* box = new TCheckComboBox(group);
    box->setObjectName(QString::fromLatin1(aName));
    box->setAccessibleName(aGroup);
    row->addWidget(box, 1);
    grid->addWidget(group);
    return box;
  };
  cxCheckComboBoxSearchAlbumCateg = combo("cxCheckComboBoxSearchAlbumCateg", QStringLiteral("Categoria do album"));
  cxCheckComboBoxSearchFileCateg = combo("cxCheckComboBoxSearchFileCateg", QStringLiteral("Categoria do arquivo"));
  grid->addWidget(new QLabel(QStringLiteral("Contendo este texto na descrição do album")));
  cxTextEditSearchAlbumDescContent = new QLineEdit(params);
  cxTextEditSearchAlbumDescContent->setObjectName(QStringLiteral("cxTextEditSearchAlbumDescContent"));
  cxTextEditSearchAlbumDescContent->setAccessibleName(QStringLiteral("Contendo este texto na descrição do album"));
  cxTextEditSearchAlbumDescContent->setMaxLength(255);
  grid->addWidget(cxTextEditSearchAlbumDescContent);
  grid->addWidget(new QLabel(QStringLiteral("Contendo este texto na descrição do arquivo")));
  cxTextEditSearchFileCategContent = new QLineEdit(params);
  cxTextEditSearchFileCategContent->setObjectName(QStringLiteral("cxTextEditSearchFileCategContent"));
  cxTextEditSearchFileCategContent->setAccessibleName(QStringLiteral("Contendo este texto na descrição do arquivo"));
  cxTextEditSearchFileCategContent->setMaxLength(255);
  grid->addWidget(cxTextEditSearchFileCategContent);
  grid->addWidget(new QLabel(QStringLiteral("Albuns")));
  cxCheckComboBoxSearchAlbumList = new TCheckComboBox(params);
  cxCheckComboBoxSearchAlbumList->setObjectName(QStringLiteral("cxCheckComboBoxSearchAlbumList"));
  cxCheckComboBoxSearchAlbumList->setAccessibleName(QStringLiteral("Albuns"));
  grid->addWidget(cxCheckComboBoxSearchAlbumList);
  auto* row = new QHBoxLayout;
  QPushButton* search = Button(params, "cxBtnSearch", QStringLiteral("Buscar"));
  QPushButton* clear = Button(params, "cxBtnSearchParamClear", QStringLiteral("Limpar"));
  row->addWidget(search);
  row->addWidget(clear);
  grid->addLayout(row);
  grid->addStretch();
  connect(search, &QPushButton::clicked, this, &TfrmImageMan::cxBtnSearchClick);
  cxpgcntrlSearch->addTab(params, QStringLiteral("Parâmetros"));

  auto* result = new QWidget;
  auto* resultColumn = new QVBoxLayout(result);
  resultColumn->addWidget(new QLabel(QStringLiteral("Arquivos resultado da busca")));
  auto* categRow = new QHBoxLayout;
  categRow->addWidget(new QLabel(QStringLiteral("Categoria")));
  cxCheckComboBoxSearchResultCategView = new TCheckComboBox(result);
  cxCheckComboBoxSearchResultCategView->setObjectName(QStringLiteral("cxCheckComboBoxSearchResultCategView"));
  cxCheckComboBoxSearchResultCategView->setAccessibleName(QStringLiteral("Categoria"));
  // Gives the combo its first entry before any search, so there is a row 0 to choose from the
  // start.
  cxCheckComboBoxSearchResultCategView->SetEntries(QStringLiteral("Todas"), {});
  categRow->addWidget(cxCheckComboBoxSearchResultCategView, 1);
  QPushButton* view = Button(result, "cxBtnSearchCategView", QStringLiteral("Visualizar"));
  categRow->addWidget(view);
  resultColumn->addLayout(categRow);
  // Shared by the "Visualizar" button and the context menu, so both filter the results in the same
  // way.
  const auto showOnly = [this] { ShowResultRows(cxCheckComboBoxSearchResultCategView->CheckedEntries()); };
  connect(view, &QPushButton::clicked, this, showOnly);
  auto* pmSearchResultCateg = new QMenu(result);
  pmSearchResultCateg->setObjectName(QStringLiteral("pmSearchResultCateg"));
  pmSearchResultCateg->addAction(QStringLiteral("Mostrar só a atual"), this, showOnly);
  pmSearchResultCateg->addAction(QStringLiteral("Marcar Todos da Atual"), this, [this] {
    // Read once before the loop: a row gets its tick if its picture has one of the chosen
    // categories, or if "Todas" is among them.
    const QStringList categs = cxCheckComboBoxSearchResultCategView->CheckedEntries();
    for (int i = 0; i < cxCheckListBoxSearchResults->count(); ++i) {
      QListWidgetItem* r = cxCheckListBoxSearchResults->item(i);
      if (ItemInCombo(RowItem(r), categs))
        r->setCheckState(Qt::Checked);
    }
  });
  cxCheckComboBoxSearchResultCategView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxCheckComboBoxSearchResultCategView, &QWidget::customContextMenuRequested, this,
          [this, pmSearchResultCateg](const QPoint& at) {
            pmSearchResultCateg->exec(cxCheckComboBoxSearchResultCategView->mapToGlobal(at));
          });
  auto* split = new QSplitter(Qt::Horizontal, result);
  cxCheckListBoxSearchResults = new QListWidget(split);
  cxCheckListBoxSearchResults->setObjectName(QStringLiteral("cxCheckListBoxSearchResults"));
  cxCheckListBoxSearchResults->setAccessibleName(QStringLiteral("Arquivos resultado da busca"));
  MakeListMenu(cxCheckListBoxSearchResults, false)->setObjectName(QStringLiteral("pmSearchResultList"));
  cxpgcntrlSearchView = new QTabWidget(split);
  cxpgcntrlSearchView->setObjectName(QStringLiteral("cxpgcntrlSearchView"));
  jvImgSearchView = new QLabel;
  jvImgSearchView->setObjectName(QStringLiteral("jvImgSearchView"));
  jvImgSearchView->setAlignment(Qt::AlignCenter);
  cxmemoSearchInfo = new QPlainTextEdit;
  cxmemoSearchInfo->setObjectName(QStringLiteral("cxmemoSearchInfo"));
  cxmemoSearchInfo->setAccessibleName(QStringLiteral("Info"));
  cxmemoSearchInfo->setReadOnly(true);
  cxpgcntrlSearchView->addTab(jvImgSearchView, QStringLiteral("Imagem"));
  cxpgcntrlSearchView->addTab(cxmemoSearchInfo, QStringLiteral("Info"));
  resultColumn->addWidget(split, 1);
  connect(cxCheckListBoxSearchResults, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* row) { ShowItemInfo(RowItem(row), jvImgSearchView, cxmemoSearchInfo); });
  cxpgcntrlSearch->addTab(result, QStringLiteral("Resultado"));

  auto* bottom = new QHBoxLayout;
  cxBtnSearchSave = Button(page, "cxBtnSearchSave", QStringLiteral("Salvar"));
  // There is nothing to save yet; SearchAlbum and cxBtnSearchLoadClick enable the button once
  // FAlbumSearchS holds a result.
  cxBtnSearchSave->setEnabled(false);
  QPushButton* load = Button(page, "cxBtnSearchLoad", QStringLiteral("Carregar"));
  bottom->addWidget(cxBtnSearchSave);
  bottom->addWidget(load);
  bottom->addWidget(Button(page, "cxBtnSearchClear", QStringLiteral("Limpar")));
  column->addLayout(bottom);
  connect(cxBtnSearchSave, &QPushButton::clicked, this, &TfrmImageMan::cxBtnSearchSaveClick);
  connect(load, &QPushButton::clicked, this, &TfrmImageMan::cxBtnSearchLoadClick);
  cxpgcntrlImage->addTab(page, QStringLiteral("Busca"));
}

// ---- Folder browser and picture view ----

QString TfrmImageMan::p_ShellFolder() const {
  // The tree's current entry is the single record of the current folder; no field repeats it, so
  // it cannot get out of step with the tree.
  const QString folder = FTreeModel->filePath(cxShellTreeView1->currentIndex());
  return NoSlash(folder);
}

// Moves the tree, and through its currentChanged signal the file list. A folder that is current
// already returns early, which spares the list a rebuild, and a folder the model does not know is
// ignored without a message.
void TfrmImageMan::p_ShellFolder(const QString& aFolder) {
  const QString folder = NoSlash(QDir::cleanPath(aFolder));
  if (p_ShellFolder() == folder)
    return;
  const QModelIndex index = FTreeModel->index(folder);
  if (!index.isValid())
    return;
  cxShellTreeView1->setCurrentIndex(index);
  cxShellTreeView1->scrollTo(index);
}

void TfrmImageMan::ListFolder(const QString& aFolder) {
  // Each folder gets a list model of its own: a file-system model moved to another folder while its first one is
  // still being read can lose the new folder's entries and show it empty for good.
  auto* model = new QFileSystemModel(this);
  // AllDirs keeps the folders in the list whatever the mask, since name filters then apply to
  // files alone.
  model->setFilter(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
  // Files that do not match are hidden; by default the model would show them greyed out.
  model->setNameFilterDisables(false);
  if (FListModel)
    model->setNameFilters(FListModel->nameFilters()); // the mask applied stays
  const QModelIndex root = model->setRootPath(aFolder);
  // The thumbnail model is reset and given the new source before the old one is deleted, so it
  // does not work on a destroyed model. The root index is mapped last, because mapFromSource needs
  // the new source in place.
  FThumbs->Reset();
  FThumbs->setSourceModel(model);
  delete FListModel;
  FListModel = model;
  cxShellListView1->setRootIndex(FThumbs->mapFromSource(root));
}

// Filters the folder on view; ListFolder copies the filters to the next model, so the mask holds
// for later folders too.
void TfrmImageMan::cxBtnMaskClick() { FListModel->setNameFilters(Masks(cxComboBoxMask->currentText())); }

// Adds to what the view holds: layers of earlier pictures remain until cxBtnImageResetClick
// removes them. An unreadable file gives no pages, reports an error and leaves the view as it was.
void TfrmImageMan::ShowPicture(const QString& aPath) {
  const QList<QImage> pages = Pictures::ReadPages(aPath);
  if (pages.isEmpty()) {
    Util::Dialogs().Error(QStringLiteral("Não foi possível abrir a imagem ") + aPath);
    return;
  }
  if (imageEnView1->LayersCount() == 0)
    imageEnView1->LayersAdd();
  // Pages after the first (a multi-page file) are layers of their own; the first goes into the current layer.
  const int current = imageEnView1->LayersCurrent();
  for (qsizetype i = 1; i < pages.size(); ++i) {
    imageEnView1->LayersAdd();
    imageEnView1->SetLayerImage(pages[i]);
  }
  // Goes back to the layer that was current before, as the extra pages were put into layers added
  // after it. A file of three pages thus fills the current layer and two new ones.
  imageEnView1->LayersCurrent(current);
  imageEnView1->SetLayerImage(pages.first());
  // Half the viewport, negated: a viewport of 800 by 600 places the layer at (-400, -300).
  imageEnView1->SetLayerPos(-imageEnView1->viewport()->width() / 2.0, -imageEnView1->viewport()->height() / 2.0);
}

void TfrmImageMan::cxBtnImageResetClick() {
  // With the layers gone, the next ShowPicture adds a first one by itself.
  imageEnView1->LayersClear();
  imageEnView1->SetZoom(100);
  imageEnView1->viewport()->update();
}

// ---- Registries ----

void TfrmImageMan::LoadRegistries() {
  FAlbumList = Album::ReadRegistry(kAlbumList);
  FAlbumCategs = Album::ReadRegistry(kAlbumCategs);
  FFileCategs = Album::ReadRegistry(kFileCategs);
  // Comes after the three lists are read, because the combos are filled from them.
  RefreshSearchLists();
}

void TfrmImageMan::RefreshSearchLists() {
  // Starts the three combos afresh and drops their ticks. Later changes go through Refill, which
  // keeps what the user chose.
  cxCheckComboBoxSearchAlbumList->SetEntries(QStringLiteral("Todos"), FAlbumList);
  cxCheckComboBoxSearchAlbumCateg->SetEntries(QStringLiteral("Todas"), FAlbumCategs);
  cxCheckComboBoxSearchFileCateg->SetEntries(QStringLiteral("Todas"), FFileCategs);
}

void TfrmImageMan::RefreshAlbumSearchList() {
  cxCheckComboBoxSearchAlbumList->Refill(QStringLiteral("Todos"), FAlbumList);
}

// Adds the path unless it is known in any mix of upper and lower case. It changes just the list in
// memory; callers follow with WriteRegistry and RefreshAlbumSearchList.
void TfrmImageMan::Register(const QString& aDocPath) {
  for (const QString& known : FAlbumList)
    if (known.compare(aDocPath, Qt::CaseInsensitive) == 0)
      return;
  FAlbumList.append(aDocPath);
}

void TfrmImageMan::Unregister(const QString& aDocPath) {
  // Runs from the end so that a removal does not shift entries still to be looked at. All
  // spellings that differ in case alone are removed.
  for (qsizetype i = FAlbumList.size() - 1; i >= 0; --i)
    if (FAlbumList[i].compare(aDocPath, Qt::CaseInsensitive) == 0)
      FAlbumList.removeAt(i);
}

void TfrmImageMan::WriteRegistry() {
  try {
    Album::WriteRegistry(kAlbumList, FAlbumList);
  } catch (const Util::EQuorvelError& e) {
    // A failed write is reported and not passed on: the list in memory stays changed and the
    // caller carries on.
    Util::Dialogs().Error(QString::fromUtf8(e.what()));
  }
}

// ---- Album editing ----

QString TfrmImageMan::OperWord() const {
  // Gives the word stored in an album as its operation. The result is empty when no box is ticked;
  // the boxes exclude one another, so at most one test applies.
  QString word;
  if (cxCheckBoxOperNada->isChecked())
    word = QStringLiteral("Nada");
  if (cxCheckBoxOperCopia->isChecked())
    word = QStringLiteral("Copy");
  if (cxCheckBoxOperMove->isChecked())
    word = QStringLiteral("Move");
  return word;
}

// Switches between two states: with true an album can be made or loaded, with false the four
// buttons of an open album are available. Callers that need a mixture enable single buttons after
// this call.
void TfrmImageMan::SetCreationEnabled(bool aCreation) {
  for (QWidget* w : {cxgrpbxAlbumLocale, cxgrpbxAlbumCreate, static_cast<QWidget*>(cxBtnAlbumCreate),
                     static_cast<QWidget*>(cxBtnAlbumLoad)})
    w->setEnabled(aCreation);
  for (QPushButton* b : {cxBtnAlbumCancel, cxBtnAlbumSave, cxBtnAlbumDestroy, cxBtnAlbumNew})
    b->setEnabled(!aCreation);
}

void TfrmImageMan::ClearAlbumView() {
  lblAlbumAtu->setText(QStringLiteral("Nenhum"));
  // Also removes the rows that point to items of the album. This method leaves FAlbum itself
  // alone; callers pair it with CloseAlbum.
  cxCheckListBoxAlbumFiles->clear();
  cxmemoAlbumDesc->clear();
  cxmemoAlbumFileInfo->clear();
  jvImgAlbumCapa->clear();
  jvImgDocView->clear();
  cxComboBoxFileCateg->clear();
  cxComboBoxFileCateg->addItem(QStringLiteral("Todas"));
  cxComboBoxFileCateg->setCurrentText(QStringLiteral("Todas"));
  cxComboBoxAlbumCateg->clear();
  cxComboBoxAlbumCateg->setCurrentText(QString());
}

void TfrmImageMan::CloseAlbum() {
  // Frees the album together with its items, while the rows still hold their addresses. The list
  // has to be cleared before events run again, as the callers do with ClearAlbumView or by
  // refilling it.
  FAlbum.reset();
  FImageAlbum = false;
}

bool TfrmImageMan::AskDiscard() { return Util::Dialogs().Question(kDiscard, QString(), true); }

void TfrmImageMan::MarkModified() {
  if (!FAlbum)
    return;
  // Opening an album does not enable "Salvar" and "Cancelar"; the first change does. While the
  // mark is set RunOperation refuses to work on the album.
  FAlbum->p_Modified(emModified);
  cxBtnAlbumSave->setEnabled(true);
  cxBtnAlbumCancel->setEnabled(true);
}

TAlbumItem* TfrmImageMan::RowItem(QListWidgetItem* aRow) const {
  // The address was stored as a void pointer made from a TAlbumItem pointer, so it must be cast
  // back to exactly that type. It is valid as long as the owning album lives.
  return aRow == nullptr ? nullptr : static_cast<TAlbumItem*>(aRow->data(kItemRole).value<void*>());
}

// Adds an item's categories to the result filter, once each, ignoring case and outer blanks: "
// Praia" and "praia" make one entry, in the spelling met first.
void TfrmImageMan::AddResultCategs(TAlbumItem* aItem) {
  for (const QString& categ : aItem->p_Categ()) {
    bool there = false;
    for (int row = 0; row < cxCheckComboBoxSearchResultCategView->Count() && !there; ++row)
      there = cxCheckComboBoxSearchResultCategView->Entry(row).compare(categ.trimmed(), Qt::CaseInsensitive) == 0;
    if (!there)
      cxCheckComboBoxSearchResultCategView->AddEntry(categ.trimmed());
  }
}

void TfrmImageMan::AddAlbumRow(TAlbumItem* aItem) { AddRow(cxCheckListBoxAlbumFiles, aItem); }

void TfrmImageMan::AddRow(QListWidget* aList, TAlbumItem* aItem) {
  // Passing the list to the constructor appends the row at once.
  auto* row = new QListWidgetItem(aItem->p_DisplayName(), aList);
  row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  // A check box is drawn only when the row has a check state, so it is set even though it means
  // unticked.
  row->setCheckState(Qt::Unchecked);
  row->setData(kItemRole, QVariant::fromValue(static_cast<void*>(aItem)));
}

void TfrmImageMan::FillCategCombo(QComboBox* aCombo, const TAlbum& aAlbum, const QString& aFirst) {
  // Rebuilds the combo from the pictures' categories. MatchFixedString ignores case, so "Praia"
  // and "PRAIA" become one entry, and aFirst stays at index 0.
  aCombo->clear();
  aCombo->addItem(aFirst);
  for (int i = 0; i < aAlbum.p_Count(); ++i)
    for (const QString& categ : aAlbum.p_Item(i)->p_Categ())
      if (aCombo->findText(categ.trimmed(), Qt::MatchFixedString) < 0)
        aCombo->addItem(categ.trimmed());
  aCombo->setCurrentIndex(0);
}

// Opens a stored album in place of the current one. The sequence is: leave if it is the one
// already open, close the other through cxBtnAlbumNewClick, load into a local object, then take it
// over and fill the page. If reading fails no album is open afterwards.
void TfrmImageMan::OpenAlbum(const QString& aDocPath) {
  if (Busy())
    return;
  const QString name = Album::NameOfDocument(aDocPath);
  const QString folder = Album::FolderOfDocument(aDocPath);
  if (FAlbum) {
    // Compares folder and name joined: an album "praia" in "/fotos/praia" gives
    // "/fotos/praia/praia" on both sides.
    if (WithSlash(FAlbum->p_Path()) + FAlbum->p_Name() == WithSlash(folder) + name)
      return;
    // Does all that closing needs: the question about changes, the save if they are to be kept,
    // the registry and the view.
    cxBtnAlbumNewClick();
    if (FAlbum)
      return; // the user kept the open album
  }
  auto album = std::make_unique<TAlbum>();
  album->p_Path(folder);
  album->p_Name(name);
  try {
    album->Load();
  } catch (const Util::EQuorvelError&) {
    Util::Dialogs().Error(QStringLiteral("O album ") + aDocPath + QStringLiteral(" não pôde ser lido."));
    return;
  }
  // Edit mode tells "Novo" and "Cancelar" that the album is on disk, so closing it does not take
  // it out of the registry.
  album->p_EditMode(modeEdit);
  album->p_Modified(emNotModified);
  FAlbum = std::move(album);
  lblAlbumAtu->setText(FAlbum->p_Name());
  cxComboBoxAlbumCateg->clear();
  cxComboBoxAlbumCateg->addItems(Trimmed(FAlbum->p_Categ()));
  cxComboBoxAlbumCateg->setCurrentIndex(cxComboBoxAlbumCateg->count() > 0 ? 0 : -1);
  cxmemoAlbumDesc->setPlainText(Trimmed(FAlbum->p_Desc()).join(QLatin1Char('\n')));
  // A cover whose file is gone is passed as an empty path, which leaves the label empty.
  ShowScaled(jvImgAlbumCapa, QFileInfo::exists(FAlbum->p_Image()) ? FAlbum->p_Image() : QString());
  FillCategCombo(cxComboBoxFileCateg, *FAlbum, QStringLiteral("Todas"));
  cxCheckListBoxAlbumFiles->clear();
  for (int i = 0; i < FAlbum->p_Count(); ++i)
    AddAlbumRow(FAlbum->p_Item(i));
  // "Salvar" and "Cancelar" are left alone here and wait for MarkModified.
  cxBtnAlbumNew->setEnabled(true);
  cxBtnAlbumDestroy->setEnabled(true);
}

// Makes an album in memory; no album document is written before "Salvar". With the name "Verao"
// typed in "/fotos" its folder is "/fotos/Verao". With no name the folder "/fotos/praia" becomes
// the album "praia", whose document is "/fotos/praia/_praia.Album".
void TfrmImageMan::cxBtnAlbumCreateClick() {
  if (Busy())
    return;
  const QString F = p_ShellFolder();
  const QString L = QFileInfo(F).fileName();
  const QString typed = cxTextEditAlbumName->text().trimmed();
  if (!typed.isEmpty() && !Album::ValidName(typed)) {
    Util::Dialogs().Warning(Album::InvalidNameMessage());
    return;
  }
  if (typed.isEmpty() && !Album::ValidName(L)) {
    Util::Dialogs().Warning(Album::InvalidNameMessage()); // the root folder has no name to give its album
    return;
  }
  // The chosen folder counts for a named album only; an unnamed one belongs to the current folder
  // even if "Esta pasta" is ticked.
  QString base = F;
  if (!typed.isEmpty() && cxCheckBoxAlbumFolderCustom->isChecked()) {
    base = cxTextEditAlbumFolder->text().trimmed();
    if (base.isEmpty()) {
      Util::Dialogs().Warning(QStringLiteral("Pasta destino não definida"));
      return;
    }
    if (!QFileInfo(base).isDir()) {
      Util::Dialogs().Warning(QStringLiteral("Pasta destino inválida"));
      return;
    }
    base = NoSlash(base);
  }
  if (!typed.isEmpty()) {
    // A new album never takes the place of a stored one: its "Salvar" would write over that album's document.
    const QString doc = ExistingAlbum(F, base, typed);
    if (!doc.isEmpty()) {
      Util::Dialogs().Warning(QStringLiteral("Já existe um album com este nome: ") + doc +
                              QStringLiteral("\nAbra-o com \"Carregar um album\" ou escolha outro nome."));
      return;
    }
  }
  if (FAlbum) {
    const QString open = WithSlash(FAlbum->p_Path()) + FAlbum->p_Name();
    // Decides whether the user has to close the open album first. Without a typed name this is so
    // when the current folder has a stored album or is itself the one open; with a name, when the
    // open album is already on disk.
    const bool same = typed.isEmpty()
                          ? QFileInfo::exists(WithSlash(F) + QLatin1Char('_') + L + QStringLiteral(".Album")) ||
                                open == WithSlash(F) + L
                          : QFileInfo::exists(FAlbum->DocumentPath()) || open == WithSlash(F) + typed;
    if (same) {
      Util::Dialogs().Information(
          QStringLiteral("Feche o album aberto (\"Novo\" ou \"Cancelar\") antes de criar outro."));
      return;
    }
    if (FAlbum->p_Modified() == emModified && !AskDiscard())
      return;
    // A new album was registered when it was made. It has to be taken out again before CloseAlbum,
    // because its document path comes from the album; the registry file is written further down.
    const bool wasNew = FAlbum->p_EditMode() == modeIns;
    if (wasNew)
      Unregister(FAlbum->DocumentPath());
    CloseAlbum();
    ClearAlbumView();
  }
  QString word = OperWord();
  auto album = std::make_unique<TAlbum>();
  if (!typed.isEmpty()) {
    // A named album gets a folder of its own, so its pictures must be copied or moved. The box is
    // ticked as well, because later drops ask OperWord again for their operation.
    if (cxCheckBoxOperNada->isChecked() || word.isEmpty()) {
      cxCheckBoxOperMove->setChecked(true);
      word = QStringLiteral("Move");
    }
    album->p_FolderOrigem(WithSlash(F));
    // Also lets the album accept pictures from other folders; the drop handler refuses those when
    // this is false.
    album->p_CreateFolder(true);
    album->p_Oper(word);
    album->p_Name(typed);
    album->p_Path(WithSlash(base) + typed);
  } else {
    const QString existing = WithSlash(F) + QLatin1Char('_') + L + QStringLiteral(".Album");
    // The folder has an album already, so it is opened instead of being replaced by an empty one.
    if (QFileInfo::exists(existing)) {
      OpenAlbum(existing);
      return;
    }
    // Brings the boxes in line with what is stored below, and their handlers clear the opposite
    // ones.
    cxCheckBoxOperNada->setChecked(true);
    cxCheckBoxAlbumFolderThis->setChecked(true);
    album->p_FolderOrigem(WithSlash(F));
    album->p_CreateFolder(false);
    album->p_Oper(QStringLiteral("Nada"));
    album->p_Name(L);
    album->p_Path(F);
  }
  // Insert mode makes "Cancelar" and "Novo" take an unsaved album out of the registry again, and
  // the modified mark makes them ask first.
  album->p_EditMode(modeIns);
  album->p_Modified(emModified);
  FAlbum = std::move(album);
  lblAlbumAtu->setText(FAlbum->p_Name());
  Register(FAlbum->DocumentPath());
  WriteRegistry();
  RefreshAlbumSearchList();
  // Turns creation off while the new album is open and makes its buttons available, "Salvar" among
  // them.
  SetCreationEnabled(false);
}

// Returns the document that already has this name, or an empty text. For "Verao" in "/fotos" it
// looks for "/fotos/Verao/_Verao.Album" and "/fotos/_Verao.Album", and for the same two under the
// base folder. If both folders are equal the paths are merely tested twice.
QString TfrmImageMan::ExistingAlbum(const QString& aFolder, const QString& aBase, const QString& aName) const {
  const QString own = QLatin1Char('_') + aName + QStringLiteral(".Album");
  QStringList docs;
  for (const QString& folder : {aFolder, aBase})
    docs << WithSlash(folder) + aName + QLatin1Char('/') + own << WithSlash(folder) + own;
  for (const QString& doc : docs) {
    // The registry is asked before the disk, without regard to case, so a registered album whose
    // file is absent also blocks the name.
    for (const QString& known : FAlbumList)
      if (QDir::cleanPath(known).compare(QDir::cleanPath(doc), Qt::CaseInsensitive) == 0)
        return known;
    if (QFileInfo::exists(doc))
      return doc;
  }
  return QString();
}

void TfrmImageMan::cxBtnAlbumLoadClick() {
  if (Busy())
    return;
  // The dialog and its connection are made once; connecting at each showing would read the header
  // several times per click.
  if (FfrmAlbumList == nullptr) {
    FfrmAlbumList = new TfrmAlbumList(this);
    connect(FfrmAlbumList, &TfrmAlbumList::AlbumClicked, this, [this](const QString& aDocPath) {
      // The header of the clicked album replaces the previous one.
      FAlbumCabecalho = std::make_unique<TAlbum>();
      FAlbumCabecalho->p_Path(Album::FolderOfDocument(aDocPath));
      FAlbumCabecalho->p_Name(Album::NameOfDocument(aDocPath));
      try {
        FAlbumCabecalho->LoadCabecalho();
      } catch (const Util::EQuorvelError&) {
        // A document that does not convert shows what was read before the fault.
      }
      FfrmAlbumList->ShowHeader(*FAlbumCabecalho);
    });
  }
  FfrmAlbumList->SetAlbums(FAlbumList);
  FfrmAlbumList->exec();
  // Needs both an accepted dialog and a clicked entry. The album is opened after exec has
  // returned, so its questions do not appear above the list.
  if (FfrmAlbumList->p_Result() && !FfrmAlbumList->p_Name().isEmpty())
    OpenAlbum(FfrmAlbumList->p_Name());
}

// Saves, then closes the album and opens it again from its document, so the page shows what was
// stored and the album passes from insert to edit mode. On failure the album stays open with its
// changes.
void TfrmImageMan::cxBtnAlbumSaveClick() {
  if (!FAlbum || Busy())
    return;
  // The description is edited in the memo alone and reaches the album here.
  FAlbum->DescAdd(cxmemoAlbumDesc->toPlainText().split(QLatin1Char('\n')));
  QStringList categs;
  for (int i = 0; i < cxComboBoxAlbumCateg->count(); ++i)
    categs.append(cxComboBoxAlbumCateg->itemText(i));
  // Replaces the album's list with the combo's entries, so an entry missing in the combo is gone
  // from the album as well.
  FAlbum->p_Categ() = categs;

  {
    // Held just for this block: OpenAlbum further down refuses to run while the form is busy, so
    // the guard must have ended by then.
    const TBusy busy(*this);
    // The empty button text leaves the dialog without a cancel button, since a save cannot be
    // stopped halfway here.
    QProgressDialog progress(QStringLiteral("Salvando o album..."), QString(), 0, FAlbum->p_Count(), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    FAlbum->p_OnProgress([&progress](int done, int) {
      progress.setValue(done);
      // Lets the dialog repaint. Other events run as well, which is why the form is guarded while
      // saving.
      Util::LetEventsRun();
    });
    QString failure;
    try {
      FAlbum->Save();
    } catch (const Util::EQuorvelError& e) {
      // Only noted here and shown after the progress dialog has been closed, so that the message
      // does not compete with it.
      failure = QString::fromUtf8(e.what());
    }
    // The callback refers to the local progress dialog and must be taken off the album before that
    // dialog is destroyed.
    FAlbum->p_OnProgress({});
    progress.close();
    if (!failure.isEmpty()) {
      // The old document stays on disk; the album stays open and modified.
      FAlbum->p_Modified(emModified);
      ShowScaled(jvImgAlbumCapa, QFileInfo::exists(FAlbum->p_Image()) ? FAlbum->p_Image() : QString());
      Util::Dialogs().Error(QStringLiteral("O album não pôde ser salvo: ") + failure);
      return;
    }
  }
  // Copied now, because CloseAlbum frees the album that holds the list; the document path below is
  // kept for the same reason.
  const QStringList notPlaced = FAlbum->p_NotPlaced();
  Register(FAlbum->DocumentPath());
  WriteRegistry();
  RefreshAlbumSearchList();
  const QString doc = FAlbum->DocumentPath();
  CloseAlbum();
  ClearAlbumView();
  OpenAlbum(doc);
  // Switches all four album buttons off, so "Novo" and "Apagar" are enabled again after it.
  // "Salvar" and "Cancelar" stay off until the next change.
  SetCreationEnabled(true);
  cxBtnAlbumNew->setEnabled(true);
  cxBtnAlbumDestroy->setEnabled(true);
  if (!notPlaced.isEmpty())
    Util::Dialogs().Warning(QStringLiteral("Estas imagens não foram colocadas na pasta do album:\n") +
                            notPlaced.join(QLatin1Char('\n')));
}

void TfrmImageMan::cxBtnAlbumCancelClick() {
  if (Busy())
    return;
  if (FAlbum) {
    // An unchanged album is closed without a question. The registry loses just an album in insert
    // mode, and does so before CloseAlbum, while the document path can still be asked for.
    if (FAlbum->p_Modified() != emModified || AskDiscard()) {
      if (FAlbum->p_EditMode() == modeIns)
        Unregister(FAlbum->DocumentPath());
      CloseAlbum();
      ClearAlbumView();
    }
  }
  WriteRegistry();
  RefreshAlbumSearchList();
  SetCreationEnabled(true);
}

// Closes the open album and returns to creation. Refusing to discard changes means that they are
// saved first. OpenAlbum and cxBtnAlbumDestroyClick also use this to close, and OpenAlbum sees
// from FAlbum whether it worked.
void TfrmImageMan::cxBtnAlbumNewClick() {
  if (Busy())
    return;
  if (FAlbum) {
    if (FAlbum->p_Modified() == emModified && !AskDiscard()) {
      cxBtnAlbumSaveClick();
      // A successful save has reopened the album unmodified, or left none open if it could not be
      // read again, and closing goes on. An album still modified here was not saved.
      if (FAlbum && FAlbum->p_Modified() == emModified)
        return; // the save failed: the album stays open
    }
    if (FAlbum && FAlbum->p_EditMode() == modeIns && !QFileInfo::exists(FAlbum->DocumentPath())) {
      Unregister(FAlbum->DocumentPath()); // never saved: nothing on disk to list
      WriteRegistry();
      RefreshAlbumSearchList();
    }
    CloseAlbum();
  }
  ClearAlbumView();
  SetCreationEnabled(true);
}

void TfrmImageMan::cxBtnAlbumDestroyClick() {
  if (!FAlbum || Busy())
    return;
  const QString doc = FAlbum->DocumentPath();
  QFile file(doc);
  // Removes the album's document and nothing else. A document that does not exist counts as
  // removed, which lets an album that was never saved go the same way.
  if (QFileInfo::exists(doc) && !file.remove()) {
    // The document stays, so the album stays registered and open.
    Util::Dialogs().Error(QStringLiteral("O album não pôde ser apagado: ") + doc + QStringLiteral("\n") +
                          file.errorString());
    return;
  }
  Unregister(doc);
  // Without this, cxBtnAlbumNewClick would ask about changes and could save the album, which would
  // bring the deleted document back.
  FAlbum->p_Modified(emNotModified);
  WriteRegistry();
  RefreshAlbumSearchList();
  cxBtnAlbumNewClick();
}

void TfrmImageMan::cxBtnAlbumCategApplyClick() {
  if (!FAlbum)
    return;
  const QString categ = cxComboBoxAlbumCateg->currentText().trimmed();
  if (categ.isEmpty())
    return;
  // Album and registry are tested separately, since a category may be known from another album and
  // still be new to this one.
  if (!FAlbum->HasCateg(categ)) {
    FAlbum->CategAdd(categ);
    cxComboBoxAlbumCateg->addItem(categ);
  }
  if (!Album::ListHasCateg(FAlbumCategs, categ)) {
    FAlbumCategs.append(categ);
    // The registry is written at once and does not wait for the album to be saved, so the category
    // stays known even if the album's changes are discarded.
    Album::WriteRegistry(kAlbumCategs, FAlbumCategs);
    cxCheckComboBoxSearchAlbumCateg->Refill(QStringLiteral("Todas"), FAlbumCategs);
  }
  MarkModified();
}

// Makes a picture category known in two places, each only if it is missing: the album page's
// combo, and the registry with the search combo behind it.
void TfrmImageMan::RegisterFileCateg(const QString& aCateg) {
  if (cxComboBoxFileCateg->findText(aCateg, Qt::MatchFixedString) < 0)
    cxComboBoxFileCateg->addItem(aCateg);
  if (!Album::ListHasCateg(FFileCategs, aCateg)) {
    FFileCategs.append(aCateg);
    Album::WriteRegistry(kFileCategs, FFileCategs);
    cxCheckComboBoxSearchFileCateg->Refill(QStringLiteral("Todas"), FFileCategs);
  }
}

void TfrmImageMan::cxBtnCategApplyClick() {
  if (!FAlbum)
    return;
  const QString categ = cxComboBoxFileCateg->currentText().trimmed();
  // "Todas" stands for all categories and is refused as a name for one.
  if (categ.isEmpty() || categ == QLatin1String("Todas"))
    return;
  for (int i = 0; i < cxCheckListBoxAlbumFiles->count(); ++i) {
    QListWidgetItem* row = cxCheckListBoxAlbumFiles->item(i);
    // Works on the rows listed, so pictures hidden by a filter are not changed. With the box
    // ticked, just the ticked rows get the category.
    if (!cxCheckBoxCategApplyAllMark->isChecked() || row->checkState() == Qt::Checked)
      RowItem(row)->CategAdd(categ);
  }
  RegisterFileCateg(categ);
  MarkModified();
}

// Takes the current row, whether or not it is ticked.
void TfrmImageMan::cxBtnCategApplyOneClick() {
  TAlbumItem* item = RowItem(cxCheckListBoxAlbumFiles->currentItem());
  if (!FAlbum || item == nullptr)
    return;
  const QString categ = cxComboBoxFileCateg->currentText().trimmed();
  if (categ.isEmpty() || categ == QLatin1String("Todas"))
    return;
  item->CategAdd(categ);
  RegisterFileCateg(categ);
  MarkModified();
}

// True if the item has at least one of the categories, or if "Todas" is among them. An empty list
// matches nothing, and neither does a null item.
bool TfrmImageMan::ItemInCombo(TAlbumItem* aItem, const QStringList& aCategs) const {
  if (aItem == nullptr)
    return false;
  for (const QString& categ : aCategs)
    if (categ == QLatin1String("Todas") || aItem->HasCateg(categ))
      return true;
  return false;
}

void TfrmImageMan::ShowAlbumRows(const QStringList& aCategs) {
  if (!FAlbum)
    return;
  // The rows are made anew in album order, so ticks set before are lost. The album is not changed,
  // and filtering by "Todas" brings all its rows back.
  cxCheckListBoxAlbumFiles->clear();
  for (int i = 0; i < FAlbum->p_Count(); ++i)
    if (ItemInCombo(FAlbum->p_Item(i), aCategs))
      AddAlbumRow(FAlbum->p_Item(i));
}

void TfrmImageMan::FLMarkAllClick() {
  // The marking dialog: every row, or the rows of the chosen picture categories.
  QStringList categs;
  // Starts at 1 because entry 0, "Todas", is handed to the dialog separately as its first entry.
  for (int i = 1; i < cxComboBoxFileCateg->count(); ++i)
    categs << cxComboBoxFileCateg->itemText(i);
  TfrmAlbumFileListMark dialog(cxComboBoxFileCateg->itemText(0), categs, this);
  dialog.exec();
  if (!dialog.p_Result())
    return;
  const QStringList chosen = dialog.p_Categs();
  for (int i = 0; i < cxCheckListBoxAlbumFiles->count(); ++i) {
    QListWidgetItem* r = cxCheckListBoxAlbumFiles->item(i);
    // Ticks are only added; rows that do not match keep the state they had.
    if (dialog.p_MarkAll() || ItemInCombo(RowItem(r), chosen))
      r->setCheckState(Qt::Checked);
  }
}

void TfrmImageMan::cxCheckListBoxAlbumFilesDblClick() {
  // The picture editor: "Novo Nome", categories and description of the selected row.
  QListWidgetItem* row = cxCheckListBoxAlbumFiles->currentItem();
  TAlbumItem* item = RowItem(row);
  if (!FAlbum || item == nullptr)
    return;
  if (FfrmAlbumItemEdit == nullptr)
    FfrmAlbumItemEdit = new TfrmAlbumItemEdit(this);
  // Set anew for each showing, because it compares with the item being edited. That item is left
  // out of the comparison, so keeping its own name is allowed, while a name differing from another
  // item's only in case is refused.
  FfrmAlbumItemEdit->p_NameCheck([this, item](const QString& aName) {
    if (!Album::ValidName(aName))
      return Album::InvalidNameMessage();
    for (int i = 0; i < FAlbum->p_Count(); ++i) {
      const TAlbumItem* other = FAlbum->p_Item(i);
      if (other != item && other->p_FileName().compare(aName, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Já existe um item com este nome no album.");
    }
    return QString();
  });
  FfrmAlbumItemEdit->SetItem(*item);
  FfrmAlbumItemEdit->exec();
  // The check holds the item's address, so it is removed as soon as the dialog has closed; the
  // dialog itself lives on and the item may not.
  FfrmAlbumItemEdit->p_NameCheck({});
  if (!FfrmAlbumItemEdit->p_Result())
    return;
  item->p_FileName(FfrmAlbumItemEdit->p_NewName());
  item->DescAdd(FfrmAlbumItemEdit->p_Desc());
  item->p_Categ() = FfrmAlbumItemEdit->p_Categs();
  // New categories become available in this page's combo; they are not added to the registry here.
  for (const QString& categ : item->p_Categ())
    if (cxComboBoxFileCateg->findText(categ, Qt::MatchFixedString) < 0)
      cxComboBoxFileCateg->addItem(categ);
  // The row takes the new name only when it differs from the picture's original one; otherwise the
  // text displayed so far is kept.
  if (item->p_FileNameOrigem() != item->p_FileName()) {
    item->p_DisplayName(item->p_FileName());
    row->setText(item->p_DisplayName());
  }
  MarkModified();
}

void TfrmImageMan::FLMDelItemClick() {
  QListWidgetItem* row = cxCheckListBoxAlbumFiles->currentItem();
  TAlbumItem* item = RowItem(row);
  if (!FAlbum || item == nullptr)
    return;
  // Switches the deletion mark, so the same command on a marked item takes the mark back. The row
  // stays in the list, and its text is read again from the item afterwards.
  FAlbum->ItemDel(item, !item->p_Deleted());
  row->setText(item->p_DisplayName());
  MarkModified();
}

// Used by the album list and the result list. It fills the preview and the text, then leads the
// tree, the file list and the picture view to the same file.
void TfrmImageMan::ShowItemInfo(TAlbumItem* aItem, QLabel* aView, QPlainTextEdit* aInfo) {
  if (aItem == nullptr)
    return;
  ShowScaled(aView, aItem->p_FullPath());
  QStringList lines = {QStringLiteral("Informações sobre o arquivo"),
                       QString(),
                       QStringLiteral("Pasta Original: ") + aItem->p_FolderOrigem(),
                       QStringLiteral("Nome Original: ") + aItem->p_FileNameOrigem(),
                       QStringLiteral("Pasta Destino: ") + aItem->p_Folder(),
                       QStringLiteral("Nome no destino: ") + aItem->p_FileName(),
                       QStringLiteral("Descrição")};
  lines << aItem->p_Desc() << QStringLiteral("Categorias") << aItem->p_Categ();
  aInfo->setPlainText(lines.join(QLatin1Char('\n')));
  // Goes to the album's copy if there is one, otherwise to the folder the picture came from.
  const QString folder = aItem->p_ExistDest() ? aItem->p_Folder() : aItem->p_FolderOrigem();
  if (QFileInfo(folder).isDir())
    p_ShellFolder(folder);
  const QString path = aItem->p_FullPath();
  // Looked up after the folder change, since p_ShellFolder may have replaced FListModel, and an
  // index of the old model would be useless.
  const QModelIndex at = FThumbs->mapFromSource(FListModel->index(path));
  if (at.isValid())
    cxShellListView1->setCurrentIndex(at);
  // Setting the current index does not emit clicked, so the picture has to be shown explicitly.
  if (Util::IsImageFile(path) && QFileInfo(path).isFile())
    ShowPicture(path);
}

void TfrmImageMan::cxCheckListBoxAlbumFilesClick() {
  if (FAlbum)
    ShowItemInfo(RowItem(cxCheckListBoxAlbumFiles->currentItem()), jvImgDocView, cxmemoAlbumFileInfo);
}

// ---- Drops ----

bool TfrmImageMan::eventFilter(QObject* watched, QEvent* event) {
  const bool list = watched == cxCheckListBoxAlbumFiles->viewport();
  const bool memo = watched == cxmemoAlbumDesc->viewport();
  // A drop onto the album copies or links, never moves: the album's own operation decides what happens to the
  // pictures when it is saved, so a drop that offers nothing but a move is refused.
  const auto takeCopy = [](QDropEvent* aDrop) {
    if (!aDrop->mimeData()->hasUrls())
      return false;
    // Copying is preferred over linking when both are offered. The chosen action is reported back
    // to the drag's source, which must not believe that its files were moved.
    const Qt::DropActions offered = aDrop->possibleActions();
    if (offered & Qt::CopyAction)
      aDrop->setDropAction(Qt::CopyAction);
    else if (offered & Qt::LinkAction)
      aDrop->setDropAction(Qt::LinkAction);
    else
      return false;
    aDrop->accept();
    return true;
  };
  if ((list || memo) && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
    // Drag enter and drag move events derive from QDropEvent, so one cast serves both and takeCopy
    // can judge them like a drop.
    auto* drag = static_cast<QDropEvent*>(event);
    if (!takeCopy(drag))
      drag->ignore();
    // The event ends here even when refused; otherwise the list or the memo would apply its own
    // drop handling.
    return true;
  }
  if ((list || memo) && event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (!takeCopy(drop)) {
      drop->ignore();
      return true;
    }
    // The paths are copied out of the event first, because the handlers may let other events run.
    const QStringList paths = LocalPaths(drop->mimeData());
    if (list)
      dropFileTargetAlbumFilesDrop(paths);
    else
      dropFileTargetAlbumCapaDrop(paths);
    return true;
  }
  return TformBasic::eventFilter(watched, event);
}

void TfrmImageMan::AddFound(const QString& aPath, const QString& aWord) {
  // A source path already in the album is passed over, so dropping the same file or folder twice
  // adds nothing. The caller must have made sure that FAlbum is set.
  for (int i = 0; i < FAlbum->p_Count(); ++i)
    if (FAlbum->p_Item(i)->OrigemPath() == aPath)
      return;
  // A name another item or a file of the album folder already has gets the free numbered name.
  QStringList taken;
  for (int i = 0; i < FAlbum->p_Count(); ++i)
    taken.append(FAlbum->p_Item(i)->p_FileName());
  const QString own = QFileInfo(aPath).fileName();
  // A file that lies in the album folder already may keep its name: the file found under that name
  // there is itself. It needs another name only if an item of the album has taken it.
  const bool inPlace = WithSlash(QFileInfo(aPath).absolutePath()) == WithSlash(FAlbum->p_Path());
  QString fileName = own;
  if (!inPlace || taken.contains(own, Qt::CaseInsensitive))
    fileName = Album::FreeName(FAlbum->p_Path(), own, taken);
  // No usable name was found, and the picture is left out without a message.
  if (fileName.isEmpty())
    return;
  TAlbumItem* item = FAlbum->ItemAdd(aPath, aWord);
  // The row shows the picture's own name, even where the name for the album folder had to differ.
  item->p_DisplayName(own);
  item->p_Folder(FAlbum->p_Path());
  item->p_FileName(fileName);
  MarkModified();
  AddAlbumRow(item);
}

void TfrmImageMan::dropFileTargetAlbumFilesDrop(const QStringList& aPaths) {
  if (Busy())
    return;
  if (!FAlbum) {
    Util::Dialogs().Warning(kNoAlbum);
    return;
  }
  // Needed because the loop lets events run: the album must not be saved, closed or replaced by a
  // click in the meantime.
  const TBusy busy(*this);
  const QString word = OperWord();
  const QString albumFolder = WithSlash(FAlbum->p_Path());
  QProgressDialog progress(QStringLiteral("Adicionando imagens..."), QStringLiteral("Cancelar"), 0, 0, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  for (const QString& dropped : aPaths) {
    const QFileInfo info(dropped);
    const QString path = info.absoluteFilePath();
    // An album without its own folder accepts only what lies directly in its folder. For an album
    // of "/fotos/praia", "/fotos/praia/mar.jpg" passes and "/fotos/mar.jpg" ends the whole drop
    // with a warning; pictures added before it stay.
    if (WithSlash(info.absolutePath()) != albumFolder && !FAlbum->p_CreateFolder()) {
      Util::Dialogs().Warning(kForeign);
      return;
    }
    if (info.isDir()) {
      // Folders count only with "Incluir sub pastas" ticked; otherwise they are skipped and the
      // rest of the drop goes on.
      if (!cxCheckBoxRecursive->isChecked())
        continue;
      // The mask limits what is taken from a folder, hidden files included. Files dropped directly
      // are tested just for being pictures.
      QDirIterator it(path, Masks(cxComboBoxMask->currentText()), QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories); // does not follow links to folders
      while (it.hasNext()) {
        const QString found = it.next();
        Util::LetEventsRun();
        // Cancelling keeps the pictures added so far. FAlbum is tested again because events have
        // just run.
        if (progress.wasCanceled() || !FAlbum)
          return;
        // Tested for each file found: a subfolder of the album folder passes the first test, but
        // the files inside it lie elsewhere.
        if (WithSlash(QFileInfo(found).absolutePath()) != albumFolder && !FAlbum->p_CreateFolder()) {
          Util::Dialogs().Warning(kForeign);
          return;
        }
        if (Util::IsImageFile(found))
          AddFound(found, word);
      }
      continue;
    }
    if (!Util::IsImageFile(path))
      continue;
    AddFound(path, word);
  }
}

void TfrmImageMan::dropFileTargetAlbumCapaDrop(const QStringList& aPaths) {
  if (Busy())
    return;
  if (!FAlbum) {
    Util::Dialogs().Warning(kNoAlbum);
    return;
  }
  FAlbum->p_Image(QString());
  // The first picture file that exists becomes the cover, and the loop stops there; other files in
  // the drop are ignored.
  for (const QString& path : aPaths) {
    if (!Util::IsImageFile(path) || !QFileInfo(path).isFile())
      continue;
    ShowScaled(jvImgAlbumCapa, path);
    // Stored as an absolute path, so it does not depend on the program's working folder.
    FAlbum->p_Image(QFileInfo(path).absoluteFilePath());
    FImageAlbum = true;
    break;
  }
  MarkModified();
}

// ---- Operations on ticked rows ----

void TfrmImageMan::RunOperation(QListWidget* aList, TCopyOperation aOperation) {
  // Turns the ticked rows into lines for the copy queue, each a source path, a tab and a target
  // path, and hands them over together with the set of options taken from "Configurar operações".
  if (Busy())
    return;
  bool any = false;
  for (int i = 0; i < aList->count() && !any; ++i)
    any = aList->item(i)->checkState() == Qt::Checked;
  if (!any) {
    Util::Dialogs().Information(QStringLiteral("Não há arquivos marcados."));
    return;
  }
  // The list tells which album owns its rows, the open one or the search result. That album must
  // be saved, because the lines are built from the folders and names its items hold.
  const bool album = aList == cxCheckListBoxAlbumFiles;
  TAlbum* owner = album ? FAlbum.get() : FAlbumSearchS.get();
  if (owner == nullptr || owner->p_Modified() != emNotModified) {
    Util::Dialogs().Warning(album
                                ? QStringLiteral("Por favor salve o album antes de realizar operações. Obrigado!")
                                : QStringLiteral("Por favor salve a pesquisa antes de realizar operações. Obrigado!"));
    return;
  }
  TSetCopyOperation set;
  // With the folder structure chosen, the set is the operation plus coTree and the conflict
  // options are not consulted. With the boxes as they start, a copy gives coCopy plus
  // coRepeatedRename.
  if (cxCheckBoxContainerCriaPastas->isChecked()) {
    set = {aOperation, coTree};
  } else {
    set = {aOperation};
    if (cxCheckBoxContainerSemPastas->isChecked()) {
      if (cxCheckBoxContainerRenameAuto->isChecked())
        set.Include(coRepeatedRename);
      if (cxCheckBoxRepetidas->isChecked())
        set.Include(coFolderRepeatedCreate);
    }
  }
  if (aOperation == coDelete) {
    FDestino = QStringLiteral("Apagar");
  } else {
    const QString folder = Util::Dialogs().BrowseFolder(QStringLiteral("Pasta de destino"), p_ShellFolder());
    // Cancelling the choice of folder ends the operation before anything is queued, and FDestino
    // keeps its former value.
    if (folder.isEmpty())
      return;
    FDestino = folder;
  }
  const TBusy busy(*this);
  QStringList lines;
  for (int i = 0; i < aList->count(); ++i) {
    // Events run between the rows, so the count is read again on each pass and the row may turn
    // out to be null.
    Util::LetEventsRun();
    QListWidgetItem* row = aList->item(i); // taken after the events ran, never kept across them
    if (row == nullptr || row->checkState() != Qt::Checked)
      continue;
    TAlbumItem* item = RowItem(row);
    if (item == nullptr || set == TSetCopyOperation{coTree})
      continue;
    if (aOperation == coDelete) {
      // Deleting concerns the copy in the album folder; an item without one is skipped, and its
      // original is not queued. The line carries the same path twice to keep the two-column form.
      if (item->p_ExistDest())
        lines.append(item->DestPath() + QLatin1Char('\t') + item->DestPath());
    } else {
      // The album's copy is preferred as source. For "/fotos/Verao/mar.jpg" and the target
      // "/backup" the line is that path, a tab and "/backup/mar.jpg", the name being the item's
      // name in the album.
      const QString source = item->p_ExistDest() ? item->DestPath() : item->OrigemPath();
      lines.append(source + QLatin1Char('\t') + WithSlash(FDestino) + item->p_FileName());
    }
  }
  // A runner that has been set takes the lines over completely: no queue window is made and no
  // question about the trash is asked.
  if (FQueueRunner) {
    FQueueRunner(set, lines, cxCheckBoxAutoStart->isChecked());
    return;
  }
  auto* queue = new TfrmCopyMoveB(this);
  queue->setOperation(set);
  queue->addItens(lines);
  queue->hide();
  // Asked before the run starts: "Sim" must never empty what this delete is about to put in the trash.
  if (aOperation == coDelete)
    Transfer::AskEmptyTrashBeforeDelete(
        this, QStringLiteral(
                  "A Lixeira do windows não está vazia. Limpar agora?\r (Isto facilita a recuperação de arquivos.)"));
  // Starting comes before exec, which blocks until the window closes; without automatic start the
  // user begins the run in the window.
  if (cxCheckBoxAutoStart->isChecked())
    queue->Start();
  queue->exec();
  // The window is made for one run. Its parent would otherwise keep it until the image manager
  // itself is destroyed.
  delete queue;
}

// ---- Search ----

void TfrmImageMan::SearchAlbum(const QString& aDocPath, const QStringList& aAlbumFields,
                               const QStringList& aAlbumCategs, const QStringList& aFileCategs) {
  // Tests one album and copies its matching pictures into FAlbumSearchS, which cxBtnSearchClick
  // must have made before. The album's own categories and description decide first whether its
  // pictures are looked at.
  const QString name = Album::NameOfDocument(aDocPath);
  const QString folder = Album::FolderOfDocument(aDocPath);
  if (!aAlbumFields.contains(QStringLiteral("Todos")) &&
      !aAlbumFields.contains(WithSlash(folder) + QFileInfo(aDocPath).fileName()))
    return;
  // Replaces the album read for the previous document; cxBtnSearchClick frees the last one.
  FAlbumSearch = std::make_unique<TAlbum>();
  FAlbumSearch->p_Path(folder);
  FAlbumSearch->p_Name(name);
  try {
    FAlbumSearch->Load();
  } catch (const Util::EQuorvelError&) {
    return; // a document that does not convert is passed over
  }
  // A registered album whose document is gone from the disk adds nothing to the result.
  if (!QFileInfo::exists(aDocPath))
    return;
  FAlbumSearch->p_EditMode(modeEdit);
  FAlbumSearch->p_Modified(emNotModified);
  // The album's categories join the known ones in memory, each only once.
  for (const QString& categ : FAlbumSearch->p_Categ()) {
    if (!Album::ListHasCateg(FAlbumCategs, categ))
      FAlbumCategs.append(categ.trimmed());
  }

  // Categories are alternatives, and the text is a further condition. With "Praia" and "Serra"
  // chosen and the text "2010", an album of "Serra" passes if its description contains "2010". The
  // text is compared with regard to case, and an empty one sets no condition.
  bool albumOk = aAlbumCategs.contains(QStringLiteral("Todas"));
  for (const QString& categ : aAlbumCategs)
    albumOk = albumOk || FAlbumSearch->HasCateg(categ);
  const QString albumText = cxTextEditSearchAlbumDescContent->text();
  if (!albumText.isEmpty() && !FAlbumSearch->p_Desc().join(QLatin1Char('\n')).contains(albumText))
    albumOk = false;
  if (!albumOk)
    return;
  const QString fileText = cxTextEditSearchFileCategContent->text();
  for (int i = 0; i < FAlbumSearch->p_Count(); ++i) {
    TAlbumItem* found = FAlbumSearch->p_Item(i);
    // The same rule as for the album, applied to the picture's own categories and description.
    bool take = aFileCategs.contains(QStringLiteral("Todas"));
    for (const QString& categ : aFileCategs)
      take = take || found->HasCateg(categ);
    if (!fileText.isEmpty() && !found->p_Desc().join(QLatin1Char('\n')).contains(fileText))
      take = false;
    if (!take)
      continue;
    // The result keeps a copy: the album read here is freed by the next one.
    auto copy = std::make_unique<TAlbumItem>(*found);
    // The result album takes ownership of the copy, and the row made below points to that copy, so
    // it outlives the album it was read from.
    TAlbumItem* item = FAlbumSearchS->ItemAdd(std::move(copy));
    AddResultCategs(item);
    AddRow(cxCheckListBoxSearchResults, item);
  }
  cxBtnSearchSave->setEnabled(true);
}

void TfrmImageMan::cxBtnSearchClick() {
  if (Busy())
    return;
  const TBusy busy(*this);
  // Emptied before FAlbumSearchS is replaced, because the rows point to items of the old result.
  cxCheckListBoxSearchResults->clear();
  // The result is kept as an album, so it can be saved, loaded and operated on like one. The name
  // is provisional; cxBtnSearchSaveClick sets the real one.
  FAlbumSearchS = std::make_unique<TAlbum>();
  FAlbumSearchS->p_Path(WithSlash(Album::RegistryFolder()));
  FAlbumSearchS->p_Name(QStringLiteral("None"));
  FAlbumSearchS->DescAdd({QStringLiteral("Pesquisa")});
  FAlbumSearchS->p_Categ() = {QStringLiteral("Pesquisa")};
  // Marks the result as unsaved, which makes RunOperation ask for it to be saved before pictures
  // are copied, moved or deleted.
  FAlbumSearchS->p_Modified(emModified);
  FAlbumSearchS->p_EditMode(modeIns);
  cxCheckComboBoxSearchResultCategView->SetEntries(QStringLiteral("Todas"), {});
  // The choices are read once, before events run, so all albums of this search are judged by the
  // same ones.
  const QStringList albumFields = cxCheckComboBoxSearchAlbumList->CheckedEntries();
  const QStringList albumCategs = cxCheckComboBoxSearchAlbumCateg->CheckedEntries();
  const QStringList fileCategs = cxCheckComboBoxSearchFileCateg->CheckedEntries();
  // Held as a list of its own, so a change to FAlbumList during the search does not disturb the
  // loop.
  const QStringList albums = albumFields.contains(QStringLiteral("Todos")) ? FAlbumList : albumFields;
  QProgressDialog progress(QStringLiteral("Buscando..."), QStringLiteral("Cancelar"), 0, int(albums.size()), this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  for (qsizetype i = 0; i < albums.size(); ++i) {
    progress.setValue(int(i));
    Util::LetEventsRun();
    // Cancelling keeps the pictures found so far and still leads to the result page.
    if (progress.wasCanceled())
      break;
    SearchAlbum(albums[i], albumFields, albumCategs, fileCategs);
  }
  // The album read last is no longer needed, as the results are copies.
  FAlbumSearch.reset();
  cxpgcntrlSearch->setCurrentIndex(1);
}

void TfrmImageMan::ShowResultRows(const QStringList& aCategs) {
  // Without a result, or with nothing chosen, the rows stay as they are.
  if (!FAlbumSearchS || aCategs.isEmpty())
    return;
  cxCheckListBoxSearchResults->clear();
  // The first entry of the combo comes first in the list when ticked, so looking at index 0 is
  // enough; it then overrides the other choices.
  const bool all = aCategs.first() == QLatin1String("Todas");
  for (int i = 0; i < FAlbumSearchS->p_Count(); ++i) {
    TAlbumItem* item = FAlbumSearchS->p_Item(i);
    if (!all && !ItemInCombo(item, aCategs))
      continue;
    AddRow(cxCheckListBoxSearchResults, item);
  }
}

void TfrmImageMan::cxBtnSearchSaveClick() {
  if (Busy())
    return;
  if (!FAlbumSearchS)
    return;
  QString file = Util::Dialogs().SaveFile(QStringLiteral("Salvar pesquisa"), NoSlash(Album::RegistryFolder()),
                                          QStringLiteral("Album search|*.Search.Album"));
  if (file.isEmpty())
    return;
  // The endings are taken off from the back: "ferias.Search.Album" becomes "ferias.Search" and
  // then "ferias", while a plain "ferias" stays as it is. So ".Search" is not doubled when it is
  // added below. The numbers 6 and 7 are the lengths of the two endings.
  QString base = QFileInfo(file).fileName();
  // A name without the ending gets it, so "Carregar" finds the document.
  if (base.endsWith(QStringLiteral(".Album"), Qt::CaseInsensitive))
    base.chop(6);
  if (base.endsWith(QStringLiteral(".Search"), Qt::CaseInsensitive))
    base.chop(7);
  // Tested after the endings are off, so a name made of nothing but endings is judged by what is
  // left of it.
  if (!Album::ValidName(base)) {
    Util::Dialogs().Warning(Album::InvalidNameMessage());
    return;
  }
  FAlbumSearchS->p_Path(WithSlash(QFileInfo(file).absolutePath()));
  FAlbumSearchS->p_Name(base + QStringLiteral(".Search"));
  // A search result has no source folder, picture operation, own folder or cover. These fields are
  // set again at each save, as a loaded document may have brought values with it.
  FAlbumSearchS->p_FolderOrigem(QString());
  FAlbumSearchS->p_Oper(QString());
  FAlbumSearchS->p_CreateFolder(false);
  FAlbumSearchS->p_Image(QString());
  try {
    FAlbumSearchS->Save();
  } catch (const Util::EQuorvelError& e) {
    // The result stays in memory after a failure, so saving can be tried again with another name
    // or folder.
    Util::Dialogs().Error(QStringLiteral("A pesquisa não pôde ser salva: ") + QString::fromUtf8(e.what()));
  }
}

void TfrmImageMan::cxBtnSearchLoadClick() {
  if (Busy())
    return;
  const QString file = Util::Dialogs().OpenFile(QStringLiteral("Abrir pesquisa"), NoSlash(Album::RegistryFolder()),
                                                QStringLiteral("Album Search|*.Search.Album"));
  if (file.isEmpty())
    return;
  // Loaded into a local object first: if reading fails, the result shown before and its rows
  // remain usable.
  auto result = std::make_unique<TAlbum>();
  result->p_Path(Album::FolderOfDocument(file));
  result->p_Name(Album::NameOfDocument(file));
  try {
    result->Load();
  } catch (const Util::EQuorvelError&) {
    Util::Dialogs().Error(QStringLiteral("A pesquisa ") + file + QStringLiteral(" não pôde ser lida."));
    return;
  }
  result->p_EditMode(modeEdit);
  result->p_Modified(emNotModified);
  // Frees the former result while its rows are still listed. ShowResultRows clears them below, and
  // no events run in between.
  FAlbumSearchS = std::move(result);
  cxCheckComboBoxSearchResultCategView->SetEntries(QStringLiteral("Todas"), {});
  // The document keeps no separate list for the filter, so the combo is rebuilt from the
  // categories of the loaded pictures.
  for (int i = 0; i < FAlbumSearchS->p_Count(); ++i)
    AddResultCategs(FAlbumSearchS->p_Item(i));
  ShowResultRows({QStringLiteral("Todas")});
  cxBtnSearchSave->setEnabled(true);
  cxpgcntrlSearch->setCurrentIndex(1);
}
