/*
 * Builds the page where the user picks a folder and sees its files, and gives the derived page
 * those names. A folder reaches FFolder either from the tree's current item or from SelectFolder,
 * and FillList then rebuilds FListModel from the disk with the mask last applied. FThumbs sits
 * over that model and feeds both the icon list and the details view, which share one selection.
 * ApplyView picks the visible view, and ApplyIconSize reads the size fields for the icon view.
 * ListNames and ListFolderNames read the model back, so they give what was found at the last fill,
 * not what the disk holds now.
 */
#include "rename/ufrmFileRename.h"

#include "media/uThumbModel.h"
#include "shell/uQuorvelApplication.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Stored on the name item beside FilePathRole. With equal numbers the second setData in ListRow
// would overwrite the first, which the assertion below rules out at build time.
constexpr int kIsFolderRole = Qt::UserRole + 10;
static_assert(kIsFolderRole != QFileSystemModel::FilePathRole);
// The columns of the details view ("Report"); the icon views show the first.
enum TListColumn { lcName, lcSize, lcKind, lcDate, lcCount };

// Draws a row's picture (a file's icon or a picture's thumbnail) within the view's icon size, aspect kept: a
// thumbnail larger than the chosen size never spills over its neighbours.
class TFitIconDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem* aOption, const QModelIndex& aIndex) const override {
    // Must be read before the base call, which may replace decorationSize with the picture's own
    // size. In a room of 48x48 a picture of 96x64 comes out as 48x32, while one of 32x32 is left
    // as it is.
    const QSize room = aOption->decorationSize;
    QStyledItemDelegate::initStyleOption(aOption, aIndex);
    const QSize own = aOption->decorationSize;
    if (room.isValid() && (own.width() > room.width() || own.height() > room.height()))
      aOption->decorationSize = own.scaled(room, Qt::KeepAspectRatio);
  }
};

// The kind of a file as a file dialog words it; the type's name, or the extension, where no description is known.
QString KindText(const QFileInfo& aInfo, const QMimeDatabase& aTypes) {
  const QMimeType type = aTypes.mimeTypeForFile(aInfo);
  // Three answers are tried from the most readable to the plainest: the description, the type's
  // name, and last the extension.
  if (!type.comment().isEmpty())
    return type.comment();
  if (type.isValid() && !type.isDefault())
    return type.name();
  // The suffix is what follows the last dot, so a name ending in ".tar.gz" would give "Arquivo GZ"
  // here. Without a suffix the word stands alone.
  return aInfo.suffix().isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + aInfo.suffix().toUpper();
}

// One row of the file list: the name (with its icon, full path and kind of entry), size, type and date.
QList<QStandardItem*> ListRow(const QFileInfo& aInfo, const QIcon& aIcon, const QMimeDatabase& aTypes) {
  // A folder gets an empty size and the fixed kind "Pasta"; the type database is asked only about
  // files.
  const bool folder = aInfo.isDir();
  // The four items have no owner yet. FillList passes them to appendRow, and from there the model
  // deletes them.
  auto* name = new QStandardItem(aIcon, aInfo.fileName());
  name->setData(folder, kIsFolderRole);
  name->setData(aInfo.absoluteFilePath(), QFileSystemModel::FilePathRole);
  auto* size = new QStandardItem(folder ? QString() : Util::FormatFileSize(aInfo.size()));
  size->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
  auto* kind = new QStandardItem(folder ? QStringLiteral("Pasta") : KindText(aInfo, aTypes));
  auto* date = new QStandardItem(QLocale().toString(aInfo.lastModified(), QLocale::ShortFormat));
  // The order must follow TListColumn and the header labels set in the constructor, since
  // appendRow places the items by position.
  QList<QStandardItem*> row{name, size, kind, date};
  for (QStandardItem* item : row)
    item->setEditable(false);
  return row;
}

} // namespace

// Widgets get their starting values before their signals are connected, so no handler runs while
// FThumbs or FReportView is still null. ApplyView and ApplyIconSize come last because they touch
// nearly every option widget. The list itself stays empty until a folder is chosen.
TfrmFileRename::TfrmFileRename(QWidget* parent) : TformBasic(parent) {
  QWidget* content = NewClientContent();
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  cxpgcntrlMain = new QTabWidget(content);
  cxpgcntrlMain->setObjectName(QStringLiteral("cxpgcntrlMain"));
  layout->addWidget(cxpgcntrlMain);

  tabWork = new QWidget;
  tabWork->setObjectName(QStringLiteral("tabWork"));
  cxpgcntrlMain->addTab(tabWork, QStringLiteral("Com o que vou trabalhar"));
  auto* split = new QSplitter(Qt::Horizontal, tabWork);
  auto* workLayout = new QVBoxLayout(tabWork);
  workLayout->addWidget(split);

  FFolderModel = new QFileSystemModel(this);
  FFolderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  FFolderModel->setRootPath(QStringLiteral("/"));
  cxShellTreeView1 = new QTreeView(split);
  cxShellTreeView1->setObjectName(QStringLiteral("cxShellTreeView1"));
  cxShellTreeView1->setAccessibleName(QStringLiteral("Pastas"));
  cxShellTreeView1->setModel(FFolderModel);
  // Column 0 holds the folder names; the file system model's other columns are of no use in a tree
  // that only picks a folder.
  for (int c = 1; c < FFolderModel->columnCount(); ++c)
    cxShellTreeView1->hideColumn(c);
  connect(cxShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // The comparison spares a second reading of the disk when the tree lands on the folder
            // already listed.
            if (current.isValid() && FFolderModel->filePath(current) != FFolder) {
              FFolder = FFolderModel->filePath(current);
              FillList();
            }
          });

  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  auto* options = new QHBoxLayout;
  rightLayout->addLayout(options);
  options->addWidget(new QLabel(QStringLiteral("Máscara"), right));
  cxTextEditMask = new QLineEdit(QStringLiteral("*.*"), right);
  cxTextEditMask->setObjectName(QStringLiteral("cxTextEditMask"));
  cxTextEditMask->setAccessibleName(QStringLiteral("Máscara"));
  options->addWidget(cxTextEditMask);
  auto* applyMask = new QPushButton(QStringLiteral("Aplicar máscara"), right);
  applyMask->setObjectName(QStringLiteral("cxBtnAplicarMascara"));
  options->addWidget(applyMask);
  connect(applyMask, &QPushButton::clicked, this, &TfrmFileRename::cxBtnAplicarMascaraClick);
  cxComboBox1 = new QComboBox(right);
  cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
  cxComboBox1->setAccessibleName(QStringLiteral("Modo de exibição"));
  // ApplyView works with these positions, not with the texts: 0 is "Icon", 1 "List View", 2
  // "Report" and 3 "Small Icons". A changed order needs a change there too.
  cxComboBox1->addItems({"Icon", "List View", "Report", "Small Icons"});
  options->addWidget(cxComboBox1);
  options->addWidget(new QLabel(QStringLiteral("Altura"), right));
  cxTextEditIconHeight = new QLineEdit(QStringLiteral("48"), right);
  cxTextEditIconHeight->setObjectName(QStringLiteral("cxTextEditIconHeight"));
  cxTextEditIconHeight->setAccessibleName(QStringLiteral("Altura"));
  options->addWidget(cxTextEditIconHeight);
  options->addWidget(new QLabel(QStringLiteral("Largura"), right));
  cxTextEditIconWidth = new QLineEdit(QStringLiteral("48"), right);
  cxTextEditIconWidth->setObjectName(QStringLiteral("cxTextEditIconWidth"));
  cxTextEditIconWidth->setAccessibleName(QStringLiteral("Largura"));
  options->addWidget(cxTextEditIconWidth);
  cxComboBox2 = new QComboBox(right);
  cxComboBox2->setObjectName(QStringLiteral("cxComboBox2"));
  cxComboBox2->setAccessibleName(QStringLiteral("Tamanho dos ícones"));
  cxComboBox2->addItems({"32x32", "48x48", "96x96", "128x128"});
  cxComboBox2->setCurrentIndex(1);
  options->addWidget(cxComboBox2);
  cxCheckBoxFolder = new QCheckBox(QStringLiteral("Mostrar Pastas"), right);
  cxCheckBoxFolder->setObjectName(QStringLiteral("cxCheckBoxFolder"));
  // Checked before the connection below is made; the other way round, FillList would run while the
  // models do not exist yet.
  cxCheckBoxFolder->setChecked(true);
  options->addWidget(cxCheckBoxFolder);
  connect(cxCheckBoxFolder, &QCheckBox::toggled, this, [this] { FillList(); });

  FListModel = new QStandardItemModel(0, lcCount, this);
  FListModel->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Tamanho"), QStringLiteral("Tipo"),
                                         QStringLiteral("Data de modificação")});
  // Both views are set on this model, not on FListModel, so their indexes belong to FThumbs.
  FThumbs = new TThumbnailModel(this);
  FThumbs->setSourceModel(FListModel);
  FListViews = new QStackedWidget(right);
  cxShellListView1 = new QListView(FListViews);
  cxShellListView1->setObjectName(QStringLiteral("cxShellListView1"));
  cxShellListView1->setAccessibleName(QStringLiteral("Arquivos"));
  cxShellListView1->setModel(FThumbs);
  // setItemDelegate does not take ownership, so the view is given as the parent that deletes the
  // delegate.
  cxShellListView1->setItemDelegate(new TFitIconDelegate(cxShellListView1));
  cxShellListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxShellListView1->setAccessibleName(QStringLiteral("Arquivos da pasta"));
  FListViews->addWidget(cxShellListView1);
  // "Report": the same rows as a details view with columns, as in a file dialog.
  FReportView = new QTreeView(FListViews);
  FReportView->setObjectName(QStringLiteral("cxShellListView1Report"));
  FReportView->setModel(FThumbs);
  FReportView->setItemDelegate(new TFitIconDelegate(FReportView));
  FReportView->setRootIsDecorated(false);
  FReportView->setUniformRowHeights(true);
  FReportView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FReportView->setAccessibleName(QStringLiteral("Arquivos da pasta (detalhes)"));
  // Makes a selection survive the switch between the icon list and "Report". Qt accepts a foreign
  // selection model only if it works on the view's own model, so setModel with the same FThumbs
  // has to come first.
  FReportView->setSelectionModel(cxShellListView1->selectionModel());
  FListViews->addWidget(FReportView);
  rightLayout->addWidget(FListViews);

  connect(cxComboBox2, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    // "96x96" gives "96" for both fields. Each setText that changes a field fires textChanged, so
    // the size is applied after the height and again after the width, briefly as 48 wide by 96
    // high when coming from 48x48.
    const QString size = text.section(QLatin1Char('x'), 0, 0);
    cxTextEditIconHeight->setText(size);
    cxTextEditIconWidth->setText(size);
  });
  // A size that is not a number is reported by the program's exception handler; the thumbnails keep their size.
  const auto guarded = [this](void (TfrmFileRename::*aStep)()) {
    // The closure takes no arguments, so the same wrapper fits the index signal of the combo box
    // and the text signals of the size fields.
    return [this, aStep] {
      TQuorvelApplication::DeliverGuarded(this, [this, aStep] {
        (this->*aStep)();
        return true;
      });
    };
  };
  // ApplyView is guarded too, because for "Icon" it ends in ApplyIconSize, which can throw.
  connect(cxComboBox1, &QComboBox::currentIndexChanged, this, guarded(&TfrmFileRename::ApplyView));
  connect(cxTextEditIconHeight, &QLineEdit::textChanged, this, guarded(&TfrmFileRename::ApplyIconSize));
  connect(cxTextEditIconWidth, &QLineEdit::textChanged, this, guarded(&TfrmFileRename::ApplyIconSize));
  ApplyView();
  ApplyIconSize();
}

TfrmFileRename::~TfrmFileRename() = default;

// The list is filled from FFolder even when the tree has no index for the path; only the tree's
// position is skipped then.
void TfrmFileRename::SelectFolder(const QString& aFolder) {
  FFolder = QDir::cleanPath(aFolder);
  const QModelIndex index = FFolderModel->index(FFolder);
  if (index.isValid()) {
    // With the selection model silenced the constructor's handler does not run, and the list is
    // filled once, by the call below.
    QSignalBlocker block(cxShellTreeView1->selectionModel());
    cxShellTreeView1->setCurrentIndex(index);
    cxShellTreeView1->scrollTo(index);
  }
  FillList();
}

QString TfrmFileRename::CurrentFolder() const { return FFolder; }

// The names are bare, without a path, in the order FillList added them: folders first, then files.
QStringList TfrmFileRename::ListNames() const {
  QStringList names;
  for (int r = 0; r < FListModel->rowCount(); ++r)
    names.append(FListModel->item(r)->text());
  return names;
}

// The texts are the same as in ListNames, so a caller can tell folders from files by looking a
// name up here.
QStringList TfrmFileRename::ListFolderNames() const {
  QStringList names;
  for (int r = 0; r < FListModel->rowCount(); ++r)
    if (FListModel->item(r)->data(kIsFolderRole).toBool())
      names.append(FListModel->item(r)->text());
  return names;
}

void TfrmFileRename::cxBtnAplicarMascaraClick() {
  // FMask changes only here. Typing in the field has no effect on the list until the button is
  // pressed, and a new folder is listed with the mask last applied.
  FMask = cxTextEditMask->text().trimmed();
  FillList();
}

// Old rows go first, so an empty FFolder leaves an empty list. A mask such as "*.jpg;*.png" is
// split into two patterns, and a file matching either is listed.
void TfrmFileRename::FillList() {
  FThumbs->Reset();
  FListModel->removeRows(0, FListModel->rowCount());
  if (FFolder.isEmpty())
    return;
  QDir folder(FFolder);
  // "*.*" is every file, also those without an extension.
  const QStringList masks = FMask.isEmpty() || FMask == QLatin1String("*.*") ? QStringList{QStringLiteral("*")}
                                                                             : FMask.split(QLatin1Char(';'));
  QFileIconProvider icons;
  const QMimeDatabase types;
  // Folders are added before files and are not held to the mask; with "*.jpg" they still appear.
  // Each group is sorted by name.
  if (cxCheckBoxFolder->isChecked())
    for (const QFileInfo& info : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
      FListModel->appendRow(ListRow(info, icons.icon(QFileIconProvider::Folder), types));
  for (const QFileInfo& info : folder.entryInfoList(masks, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    FListModel->appendRow(ListRow(info, icons.icon(QFileIconProvider::File), types));
  FReportView->resizeColumnToContents(lcSize);
}

// Only the "Icon" view takes its size from the fields, so they are disabled elsewhere: "Small
// Icons" uses 16x16, the list 24x24. The size is applied last, so an unreadable number still
// leaves the view switched, with its earlier icon size.
void TfrmFileRename::ApplyView() {
  const int view = cxComboBox1->currentIndex();
  FListViews->setCurrentWidget(view == 2 ? static_cast<QWidget*>(FReportView) : cxShellListView1);
  cxShellListView1->setViewMode(view == 0 ? QListView::IconMode : QListView::ListMode);
  cxTextEditIconHeight->setEnabled(view == 0);
  cxTextEditIconWidth->setEnabled(view == 0);
  cxComboBox2->setEnabled(view == 0);
  if (view == 3)
    cxShellListView1->setIconSize(QSize(16, 16));
  else if (view != 0)
    cxShellListView1->setIconSize(QSize(24, 24));
  else
    ApplyIconSize();
}

void TfrmFileRename::ApplyIconSize() {
  // Outside the "Icon" view the size is fixed by ApplyView and must not be replaced by the fields'
  // values.
  if (cxComboBox1->currentIndex() != 0)
    return;
  // Spaces around the number are ignored for the conversion, but the message quotes the field as
  // typed.
  const auto number = [](const QLineEdit* aField) {
    bool numeric = false;
    const int value = aField->text().trimmed().toInt(&numeric);
    if (!numeric)
      throw Util::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(aField->text()));
    return value;
  };
  // Both fields are converted before anything is set, so "96" beside "abc" throws without applying
  // half a size.
  const int height = number(cxTextEditIconHeight);
  const int width = number(cxTextEditIconWidth);
  // Zero and negative numbers are valid integers but no usable size; they are ignored without a
  // message.
  if (height > 0 && width > 0)
    cxShellListView1->setIconSize(QSize(width, height));
}
