#include "filemanager/ufrmFileManager.h"
#include "filemanager/ufrmMacro.h"

#include "filemanager/uContainerModel.h"
#include "filemanager/uContainerTexts.h"
#include "media/uViewerPane.h"
#include "platform/LauncherProgress.h"
#include "shell/uFrameTop.h"
#include "util/Dialogs.h"
#include "util/LetEventsRun.h"
#include "util/Util.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

const QString kRaiz = QStringLiteral("Raiz");
const QString kVazio = QStringLiteral("; (Vazio) ");
const QString kSemAcesso = ContainerTexts::kUnreadableMark;
const QString kRaizMark = QStringLiteral("; (Raiz) ");
constexpr int kFolderIcon = TContainerItem::kFolderIcon;
constexpr int kShownMax = 120;
constexpr qint64 kPumpMs = 10;
constexpr int kViewFollowMs = 250;
// The viewer's share of the height under the settings, in percent. Until the user drags the splitter the viewer
// takes at most this much, and less where the list would otherwise keep under half of the height.
constexpr int kShareDefault = 30;
// The share of a viewer sized by default, never dragged: nothing is kept in "FileMan.ini".
constexpr int kShareAuto = -1;
constexpr int kShareMin = 5;
constexpr int kShareMax = 95;
// What a tab widget's frame adds to the height of its page, with some room to spare.
constexpr int kPageFrame = 12;

// aPage in a frameless scroll area, for a tab page that may be kept lower than its controls need. The area itself
// is no Tab stop; Tab goes to the page's controls and scrolls them into view.
QScrollArea* Scrolling(QWidget* aPage) {
  auto* scroll = new QScrollArea();
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setWidget(aPage);
  scroll->viewport()->setAutoFillBackground(false);
  aPage->setAutoFillBackground(false);
  return scroll;
}

// One option of "FileMan.ini": section, key, check box, caption, default.
struct TOption {
  const char* Section;
  const char* Key;
  const char* Box;
  const char* Caption;
  bool Default;
};

const TOption kOptions[] = {
    {"ConfigPrinc", "UsarView", "cxCheckBoxUsarView", "Usar visualizador", true},
    {"ConfigPrinc", "AutoExpandView", "cxCheckBoxAutoExpandView", "Auto expand visualizador", false},
    {"ConfigPrinc", "CarregarSubPastas", "cxCheckBoxRecursive", "Carregar arquivos de subpastas", true},
    {"ConfigOper", "CriaPasta", "cxCheckBoxContainerCriaPastas", "Criar estrutura de pastas no destino", true},
    {"ConfigOper", "SemPasta", "cxCheckBoxContainerSemPastas", "Tudo para a pasta de destino sem estrutura de pastas",
     false},
    {"ConfigOper", "AutoRename", "cxCheckBoxContainerRenameAuto", "Renomear arquivos com mesmo nome automaticamente",
     true},
    {"ConfigOper", "Repetidas", "cxCheckBoxRepetidas", "Criar pasta (Repetidos) no destino", false},
    {"ConfigOper", "AutoStart", "cxCheckBoxAutoStart", "Iniciar operação automáticamente", false},
    {"ConfigOther", "MarcarSubs", "cxCheckBoxMarcarSubs", "Marcar subpastas e seus arquivos", true},
    {"ConfigOther", "ListarItens", "cxCheckBoxListarItens", "Listar itens ao clicar em uma pasta", true},
    {"ConfigOther", "SelectAndView", "cxCheckBoxSearchSelectAndView", "Selecionar e visualizar ao buscar", false},
    {"ConfigOther", "SortFolders", "cxCheckBoxSortFolders", "Colocar pastas no lugar (Ordenar)", true},
    {"ConfigOther", "Finalizacao", "cxCheckBoxFinalizacao", "Alertar finalização de carregamento", true},
    {"ConfigOther", "DragNoView", "cxCheckBoxDragNoView", "Habilitar drag and drop no listview origem", false},
    {"ConfigOther", "ViewMultSelect", "cxCheckBoxViewMultSelect", "Seleção múltipla no list view origem", false},
    {"Search", "MarkFounded", "cxCheckBoxSearchMarkFounded", "Marcar encontradas", true},
    {"Search", "OnlyFiles", "cxCheckBoxSearchMarkFilesOnly", "Só marcar arquivos (Pastas não)", true},
    {"Search", "NoStop", "cxCheckBoxSearchMarkNoStop", "Marcar todas sem parar", false},
    {"Search", "CaseSensitive", "cxCheckBoxSearchMarkCaseSensitive", "Case sensitive", false},
    {"Macro", "PerguntarAntes", "cxCheckBoxMacroAsk", "Perguntar antes de inserir uma ação na macro (Recomendado)",
     true},
};

QString KeyOf(const char* aSection, const char* aKey) {
  return QLatin1String(aSection) + QLatin1Char('/') + QLatin1String(aKey);
}

// Names in a folder's listing order: case ignored, runs of digits compared by value, as the file list sorts.
bool NaturalLess(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  const qsizetype na = a.size(), nb = b.size();
  while (i < na && j < nb) {
    const QChar ca = a.at(i), cb = b.at(j);
    if (ca.isDigit() && cb.isDigit()) {
      qsizetype ei = i, ej = j;
      while (ei < na && a.at(ei) == QLatin1Char('0'))
        ++ei;
      while (ej < nb && b.at(ej) == QLatin1Char('0'))
        ++ej;
      qsizetype si = ei, sj = ej;
      while (ei < na && a.at(ei).isDigit())
        ++ei;
      while (ej < nb && b.at(ej).isDigit())
        ++ej;
      if (ei - si != ej - sj)
        return ei - si < ej - sj;
      for (; si < ei; ++si, ++sj)
        if (a.at(si) != b.at(sj))
          return a.at(si) < b.at(sj);
      i = ei;
      j = ej;
      continue;
    }
    if (ca != cb) {
      const char16_t la = ca.unicode() < 128 ? char16_t(QChar::toLower(ca.unicode())) : ca.toCaseFolded().unicode();
      const char16_t lb = cb.unicode() < 128 ? char16_t(QChar::toLower(cb.unicode())) : cb.toCaseFolded().unicode();
      if (la != lb)
        return la < lb;
    }
    ++i;
    ++j;
  }
  if ((na - i) != (nb - j))
    return (na - i) < (nb - j);
  return a < b; // names equal but for case: a stable, exact order
}

// One folder's listing, read from the file system without following links: sub-folders and the rest (files,
// links and anything else), each in listing order. Hidden entries count.
struct TListing {
  bool Readable = true;
  QStringList Folders;
  QStringList Files;
  QList<bool> FileIsLink;
};

TListing ListFolder(const QString& aFolder) {
  TListing listing;
  const QByteArray encoded = QFile::encodeName(aFolder);
  DIR* dir = opendir(encoded.constData());
  if (!dir) {
    listing.Readable = false;
    return listing;
  }
  struct TFound {
    QString Name;
    bool Link;
  };
  std::vector<TFound> files;
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
      continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st;
      const QByteArray full = encoded + '/' + name;
      if (lstat(full.constData(), &st) != 0)
        continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    const QString decoded = QFile::decodeName(name);
    if (type == DT_DIR)
      listing.Folders.append(decoded);
    else
      files.push_back({decoded, type == DT_LNK || decoded.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive)});
  }
  closedir(dir);
  std::sort(listing.Folders.begin(), listing.Folders.end(), NaturalLess);
  std::sort(files.begin(), files.end(), [](const TFound& a, const TFound& b) { return NaturalLess(a.Name, b.Name); });
  listing.Files.reserve(qsizetype(files.size()));
  listing.FileIsLink.reserve(qsizetype(files.size()));
  for (TFound& found : files) {
    listing.Files.append(std::move(found.Name));
    listing.FileIsLink.append(found.Link);
  }
  return listing;
}

// A relative folder with one trailing separator (shared, not copied, when it already has it).
QString WithSeparator(const QString& aFolder) {
  return aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
}

QString JoinPath(const QString& aFolder, const QString& aName) {
  return aFolder.endsWith(QLatin1Char('/')) ? aFolder + aName : aFolder + QLatin1Char('/') + aName;
}

} // namespace

// What a running load keeps beside the form's fields.
struct TfrmFileManager::TLoad {
  QString Base;
  bool Stopped = false;
  // Folders whose listing could not be read (the base included).
  int Unreadable = 0;
};

TfrmFileManager::TfrmFileManager(QWidget* parent) : TformBasic(parent) {
  setObjectName(QStringLiteral("frmFileManager"));
  BuildControls();
  // Creation, in order: macro and catalogue lists belong to their own units; then the settings file.
  LoadMacroList();
  LoadCatalogList();
  FIni = std::make_unique<QSettings>(Util::DataFolder + QStringLiteral("FileMan.ini"), QSettings::IniFormat);
  FCatalogo = false;
  FCountBeeps = FFileChecked = FFolderChecked = 0;
  FSearchIndex = -1;
  FPlayStatus = plStoped;
  FViewer->SelectPage(QStringLiteral("No select"));
  Util::SelectPageByCaption(cxpgcntrlTopo, QStringLiteral("Configuração"));
  Util::SelectPageByCaption(cxpgcntrlFolders, QStringLiteral("Pasta destino"));
  Util::SelectPageByCaption(cxpgcntrlContainerCtrl, QStringLiteral("Iniciar"));
  FViewer->hide();
  cxComboBoxSearchFolders->setCurrentIndex(0);
  LoadSettings();
  // Both trees open at the user's home folder rather than the root of the file system.
  ShowSourceFolder(QDir::homePath());
  ShowTreeFolder(cxShellTreeViewReceive, QDir::homePath());
  p_FrameTopTitle(QStringLiteral("Zenva - Gerenciador de arquivos"));
  setWindowTitle(QStringLiteral("Zenva - Gerenciador de arquivos"));
}

TfrmFileManager::~TfrmFileManager() {
  // The macro window is a window of its own, not a child: it goes with the form.
  delete FfrmMacro.data();
  FPlayStatus = plStoped;
  try {
    SaveSettings();
  } catch (...) {
    // A settings file that cannot be written must not keep the form from closing.
  }
  FIni.reset();
  Platform::HideLauncherProgress();
}

QWidget* TfrmFileManager::BuildSettingsPage(const QList<QPair<QString, QString>>& aBoxes) {
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  for (const auto& [name, caption] : aBoxes) {
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(name);
    layout->addWidget(box);
  }
  return page;
}

void TfrmFileManager::BuildControls() {
  QWidget* client = NewClientContent();
  auto* root = new QVBoxLayout(client);
  root->setContentsMargins(2, 2, 2, 2);

  auto boxesOf = [](int aFirst, int aLast) {
    QList<QPair<QString, QString>> boxes;
    for (int i = aFirst; i <= aLast; ++i)
      boxes.append({QString::fromLatin1(kOptions[i].Box), QString::fromUtf8(kOptions[i].Caption)});
    return boxes;
  };

  // Settings pages.
  cxpgcntrlTopo = new QTabWidget(client);
  cxpgcntrlTopo->setObjectName(QStringLiteral("cxpgcntrlTopo"));
  QWidget* config = BuildSettingsPage(boxesOf(0, 2));
  auto* aviso = new QLabel(QStringLiteral("Uso da Pasta origem: Arraste um item para a pasta destino selecionada OU\n"
                                          "Selecione a aba container.\n"
                                          "Arraste uma pasta da aba Pasta origem para o container.\n"
                                          "Espere o processamento terminar.\n"
                                          "Utilize as abas Operações, Busca e Configurações para fazer o que deseja. "
                                          "Enjoy!"),
                           config);
  aviso->setObjectName(QStringLiteral("lblAviso"));
  auto* lbl2 =
      new QLabel(QStringLiteral("Copiar: Mantenha pressionado a tecla CTRL ao arrastar (SOLTE sobre uma pasta)\n"
                                "Mover: Mantenha pressionado a tecla SHIFT ao arrastar (SOLTE sobre uma pasta)\n"
                                "Criar Link:  Arraste simplesmente (SOLTE sobre uma pasta)\n"
                                "CANCELAR OPERAÇÃO: Pressione a tecla ESC ao arrastar\n"
                                "Arrastar com o botão direito para obter MENU (SOLTE sobre uma pasta)"),
                 config);
  lbl2->setObjectName(QStringLiteral("lbl2"));
  config->layout()->addWidget(aviso);
  config->layout()->addWidget(lbl2);
  // The settings pages are kept low so the work pages get the room: this one, the tallest, scrolls instead of
  // squeezing its help texts.
  cxpgcntrlTopo->addTab(Scrolling(config), QStringLiteral("Configuração"));
  cxpgcntrlTopo->addTab(BuildSettingsPage(boxesOf(3, 7)), QStringLiteral("Configura Operações"));
  QWidget* other = BuildSettingsPage(boxesOf(8, 14));
  auto* columns = new QHBoxLayout();
  columns->addWidget(new QLabel(QStringLiteral("Colunas"), other));
  seContainerColumns = new QSpinBox(other);
  seContainerColumns->setObjectName(QStringLiteral("seContainerColumns"));
  seContainerColumns->setAccessibleName(QStringLiteral("Colunas"));
  seContainerColumns->setRange(0, 4);
  columns->addWidget(seContainerColumns);
  columns->addStretch();
  static_cast<QVBoxLayout*>(other->layout())->addLayout(columns);
  cxpgcntrlTopo->addTab(other, QStringLiteral("Outras configurações"));
  cxpgcntrlTopo->addTab(new QWidget(), QStringLiteral("Outras informações"));
  cxpgcntrlTopo->setMaximumHeight(150);

  // Work pages: source views at the left, destination / container / catalogue at the right.
  cxpgcntrlWork = new QTabWidget();
  cxpgcntrlWork->setObjectName(QStringLiteral("cxpgcntrlWork"));
  auto* origem = new QSplitter(Qt::Horizontal);
  auto* sourceViews = new QSplitter(Qt::Vertical, origem);
  // The source tree shows folders only; the list under it everything in the folder chosen in the tree.
  FSourceTreeModel = new QFileSystemModel(this);
  FSourceTreeModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
  FSourceTreeModel->setRootPath(QString());
  FSourceModel = new QFileSystemModel(this);
  FSourceModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  FSourceModel->setRootPath(QString());
  cxShellTreeViewPastaBase = new QTreeView(sourceViews);
  cxShellTreeViewPastaBase->setObjectName(QStringLiteral("cxShellTreeViewPastaBase"));
  cxShellTreeViewPastaBase->setAccessibleName(QStringLiteral("Pasta origem"));
  cxShellTreeViewPastaBase->setModel(FSourceTreeModel);
  for (int c = 1; c < FSourceTreeModel->columnCount(); ++c)
    cxShellTreeViewPastaBase->hideColumn(c);
  cxShellListViewPastaBase = new QListView(sourceViews);
  cxShellListViewPastaBase->setObjectName(QStringLiteral("cxShellListViewPastaBase"));
  cxShellListViewPastaBase->setAccessibleName(QStringLiteral("Arquivos"));
  cxShellListViewPastaBase->setModel(FSourceModel);
  connect(cxShellTreeViewPastaBase->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& aCurrent) {
            if (aCurrent.isValid())
              cxShellListViewPastaBase->setRootIndex(FSourceModel->index(FSourceTreeModel->filePath(aCurrent)));
          });
  cxpgcntrlFolders = new QTabWidget(origem);
  cxpgcntrlFolders->setObjectName(QStringLiteral("cxpgcntrlFolders"));
  FReceiveModel = new QFileSystemModel(this);
  FReceiveModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  FReceiveModel->setRootPath(QString());
  cxShellTreeViewReceive = new QTreeView();
  cxShellTreeViewReceive->setObjectName(QStringLiteral("cxShellTreeViewReceive"));
  cxShellTreeViewReceive->setAccessibleName(QStringLiteral("Pasta destino"));
  cxShellTreeViewReceive->setModel(FReceiveModel);
  for (int c = 1; c < FReceiveModel->columnCount(); ++c)
    cxShellTreeViewReceive->hideColumn(c);
  cxpgcntrlFolders->addTab(cxShellTreeViewReceive, QStringLiteral("Pasta destino"));

  auto* containerPage = new QWidget();
  auto* containerLayout = new QVBoxLayout(containerPage);
  containerLayout->setContentsMargins(0, 0, 0, 0);
  auto* pnlContainer = new QWidget(containerPage);
  pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
  auto* panel = new QVBoxLayout(pnlContainer);
  panel->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout();
  edtPastaBase = new QLineEdit(pnlContainer);
  edtPastaBase->setObjectName(QStringLiteral("edtPastaBase"));
  edtPastaBase->setAccessibleName(QStringLiteral("Pasta base"));
  edtPastaBase->setReadOnly(true);
  cxComboBoxContainerFolders = new QComboBox(pnlContainer);
  cxComboBoxContainerFolders->setObjectName(QStringLiteral("cxComboBoxContainerFolders"));
  cxComboBoxContainerFolders->setAccessibleName(QStringLiteral("Pastas do container"));
  cxComboBoxContainerFolders->setPlaceholderText(QStringLiteral("Todas"));
  cxComboBoxContainerFolders->setMinimumContentsLength(20);
  top->addWidget(edtPastaBase, 1);
  top->addWidget(cxComboBoxContainerFolders, 1);
  panel->addLayout(top);
  FContainer = new TContainerModel(this);
  cxCheckListBoxContainer = new QListView(pnlContainer);
  cxCheckListBoxContainer->setObjectName(QStringLiteral("cxCheckListBoxContainer"));
  cxCheckListBoxContainer->setAccessibleName(QStringLiteral("Container"));
  cxCheckListBoxContainer->setUniformItemSizes(true);
  cxCheckListBoxContainer->setModel(FContainer);
  cxCheckListBoxContainer->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxCheckListBoxContainer->setAcceptDrops(true);
  cxCheckListBoxContainer->viewport()->setAcceptDrops(true);
  cxCheckListBoxContainer->viewport()->installEventFilter(this);
  cxCheckListBoxContainer->setContextMenuPolicy(Qt::CustomContextMenu);
  panel->addWidget(cxCheckListBoxContainer, 1);
  containerLayout->addWidget(pnlContainer, 1);

  cxpgcntrlContainerCtrl = new QTabWidget(containerPage);
  cxpgcntrlContainerCtrl->setObjectName(QStringLiteral("cxpgcntrlContainerCtrl"));
  auto* iniciar = new QWidget();
  auto* grid = new QGridLayout(iniciar);
  auto label = [iniciar](const char* aName, const QString& aText) {
    auto* l = new QLabel(aText, iniciar);
    l->setObjectName(QString::fromLatin1(aName));
    return l;
  };
  lblContainerStatus = label("lblContainerStatus", QString());
  lblFileName = label("lblFileName", QString());
  lblContainerCount = label("lblContainerCount", QStringLiteral("0"));
  lblMarcados = label("lblMarcados", QStringLiteral("0"));
  lblFolderMarked = label("lblFolderMarked", QStringLiteral("0"));
  lblFileMarked = label("lblFileMarked", QStringLiteral("0"));
  lblTimeElapsed = label("lblTimeElapsed", QStringLiteral("00:00:00"));
  lblOrdenacao = label("lblOrdenacao", QStringLiteral("00:00:00"));
  lblVIndexOne = label("lblVIndexOne", QString());
  lblJ = label("lblJ", QString());
  lblVIndexOne->hide();
  lblJ->hide();
  // Kept low, so the list above it keeps the room.
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(1);
  cxPBarContainer = new QProgressBar(iniciar);
  cxPBarContainer->setObjectName(QStringLiteral("cxPBarContainer"));
  cxPBarContainer->setValue(0);
  cxBtnContainerStop = new QPushButton(QStringLiteral("Parar carregamento"), iniciar);
  cxBtnContainerStop->setObjectName(QStringLiteral("cxBtnContainerStop"));
  cxBtnContainerStop->setEnabled(false);
  // Status and file name on one line, the progress under them, the counters in two lines of pairs.
  grid->addWidget(lblContainerStatus, 0, 0, 1, 2);
  grid->addWidget(lblFileName, 0, 2, 1, 6);
  grid->addWidget(cxPBarContainer, 1, 0, 1, 6);
  grid->addWidget(cxBtnContainerStop, 1, 6, 1, 2);
  const QList<std::pair<QString, QLabel*>> counters = {{QStringLiteral("Itens"), lblContainerCount},
                                                       {QStringLiteral("Marcados"), lblMarcados},
                                                       {QStringLiteral("Pastas marcadas"), lblFolderMarked},
                                                       {QStringLiteral("Arquivos marcados"), lblFileMarked},
                                                       {QStringLiteral("Tempo"), lblTimeElapsed},
                                                       {QStringLiteral("Ordenação"), lblOrdenacao}};
  for (qsizetype i = 0; i < counters.size(); ++i) {
    const int row = 2 + int(i / 4);
    const int column = int(i % 4) * 2;
    grid->addWidget(new QLabel(counters.at(i).first, iniciar), row, column);
    grid->addWidget(counters.at(i).second, row, column + 1);
  }
  grid->addWidget(lblVIndexOne, 3, 4);
  grid->addWidget(lblJ, 3, 5);
  grid->setRowStretch(4, 1);
  // The work pages under the list are kept as low as "Iniciar" needs; a taller page scrolls, and the list keeps the
  // room.
  const int iniciarHeight = iniciar->sizeHint().height();
  cxpgcntrlContainerCtrl->addTab(Scrolling(iniciar), QStringLiteral("Iniciar"));
  cxpgcntrlContainerCtrl->addTab(Scrolling(BuildOperationsPage()), QStringLiteral("Operações"));
  cxpgcntrlContainerCtrl->addTab(Scrolling(BuildSearchPage()), QStringLiteral("Busca"));
  cxpgcntrlContainerCtrl->addTab(Scrolling(BuildMacroPage()), QStringLiteral("Macro"));
  cxpgcntrlContainerCtrl->setMaximumHeight(cxpgcntrlContainerCtrl->tabBar()->sizeHint().height() + iniciarHeight +
                                           kPageFrame);
  containerLayout->addWidget(cxpgcntrlContainerCtrl);
  cxpgcntrlFolders->addTab(containerPage, QStringLiteral("Container"));
  cxpgcntrlFolders->addTab(BuildCatalogPage(), QStringLiteral("Catálogo"));
  origem->setStretchFactor(1, 2);
  cxpgcntrlWork->addTab(origem, QStringLiteral("Pasta origem"));

  // The viewer under the work pages, behind a splitter that collapses it.
  jvNetSCPSplitView = new QSplitter(Qt::Vertical, client);
  jvNetSCPSplitView->setObjectName(QStringLiteral("jvNetSCPSplitView"));
  jvNetSCPSplitView->addWidget(cxpgcntrlWork);
  FViewer = new TViewerPane(jvNetSCPSplitView);
  jvNetSCPSplitView->addWidget(FViewer);
  // The share moves freely between a small viewer and a small container; "Usar visualizador" alone hides it.
  FViewer->setMinimumHeight(48);
  jvNetSCPSplitView->setChildrenCollapsible(false);
  jvNetSCPSplitView->installEventFilter(this);
  connect(jvNetSCPSplitView, &QSplitter::splitterMoved, this, [this] {
    const QList<int> sizes = jvNetSCPSplitView->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (FViewer->isVisible() && total > 0)
      FViewerShare = qBound(kShareMin, sizes.value(1) * 100 / total, kShareMax);
  });
  root->addWidget(cxpgcntrlTopo);
  root->addWidget(jvNetSCPSplitView, 1);

  // The container's menu.
  pmContainer = new QMenu(this);
  pmContainer->setObjectName(QStringLiteral("pmContainer"));
  auto item = [this](const QString& aName, const QString& aCaption, void (TfrmFileManager::*aHandler)()) {
    QAction* action = pmContainer->addAction(aCaption);
    action->setObjectName(aName);
    if (aHandler)
      connect(action, &QAction::triggered, this, aHandler);
    return action;
  };
  item(QStringLiteral("pmInicio"), QStringLiteral("Inicio"), &TfrmFileManager::pmInicioClick);
  item(QStringLiteral("pmFim"), QStringLiteral("Fim"), &TfrmFileManager::pmFimClick);
  item(QStringLiteral("pmProximaPasta"), QStringLiteral("Próxima pasta"), &TfrmFileManager::pmProximaPastaClick);
  item(QStringLiteral("pmPastaAnterior"), QStringLiteral("Pasta Anterior"), &TfrmFileManager::pmPastaAnteriorClick);
  pmContainer->addSeparator();
  item(QStringLiteral("pmLimparLista"), QStringLiteral("Limpar a Lista"), &TfrmFileManager::pmLimparListaClick);
  item(QStringLiteral("pmTamanhoPasta"), QStringLiteral("Tamanho da pasta"), nullptr)->setVisible(false);
  item(QStringLiteral("pmPropriedades"), QStringLiteral("Propriedades"), &TfrmFileManager::cxBtnPropertiesShowClick);
  pmContainer->addSeparator();
  FPlay = item(QStringLiteral("pmPlay"), QStringLiteral("Play"), nullptr);
  FPause = item(QStringLiteral("pmPause"), QStringLiteral("pmPause"), nullptr);
  FStop = item(QStringLiteral("pmStop"), QStringLiteral("pmStop"), nullptr);
  for (QAction* action : {FPlay, FPause, FStop})
    action->setEnabled(false);
  pmContainer->addSeparator();
  actStopProcess = item(QStringLiteral("actStopProcess"), QStringLiteral("Parar processo"),
                        &TfrmFileManager::cxBtnContainerStopClick);
  actStopProcess->setToolTip(QStringLiteral("Quorvel"));
  addAction(actStopProcess);

  // Timers.
  tmrContainer = new QTimer(this);
  tmrContainer->setObjectName(QStringLiteral("tmrContainer"));
  tmrContainer->setInterval(1000);
  tmrBeep = new QTimer(this);
  tmrBeep->setObjectName(QStringLiteral("tmrBeep"));
  tmrBeep->setInterval(3000);
  tmrOrdenacao = new QTimer(this);
  tmrOrdenacao->setObjectName(QStringLiteral("tmrOrdenacao"));
  tmrOrdenacao->setInterval(1000);

  connect(tmrContainer, &QTimer::timeout, this, &TfrmFileManager::tmrContainerTimer);
  connect(tmrBeep, &QTimer::timeout, this, &TfrmFileManager::tmrBeepTimer);
  connect(tmrOrdenacao, &QTimer::timeout, this, &TfrmFileManager::tmrOrdenacaoTimer);
  connect(cxBtnContainerStop, &QPushButton::clicked, this, &TfrmFileManager::cxBtnContainerStopClick);
  // The viewer follows a click at once, and a current entry moved by the keyboard after a short pause, so that a
  // held key does not load every file it passes.
  tmrViewFollow = new QTimer(this);
  tmrViewFollow->setObjectName(QStringLiteral("tmrViewFollow"));
  tmrViewFollow->setSingleShot(true);
  tmrViewFollow->setInterval(kViewFollowMs);
  connect(tmrViewFollow, &QTimer::timeout, this, [this] {
    if (FPlayStatus != plPlaying)
      cxCheckListBoxContainerClick();
  });
  connect(cxCheckListBoxContainer->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& aCurrent) {
            if (aCurrent.isValid() && FPlayStatus != plPlaying)
              tmrViewFollow->start();
          });
  connect(cxCheckListBoxContainer, &QListView::clicked, this, [this] {
    tmrViewFollow->stop();
    cxCheckListBoxContainerClick();
  });
  connect(cxCheckListBoxContainer, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmContainer->popup(cxCheckListBoxContainer->viewport()->mapToGlobal(at)); });
  connect(cxComboBoxContainerFolders, &QComboBox::activated, this, &TfrmFileManager::cxComboBoxContainerFoldersChange);
  connect(seContainerColumns, &QSpinBox::valueChanged, this, &TfrmFileManager::seContainerColumnsChange);
  connect(Box(QStringLiteral("cxCheckBoxUsarView")), &QCheckBox::toggled, this,
          &TfrmFileManager::cxCheckBoxUsarViewChange);
  connect(cxpgcntrlFolders, &QTabWidget::currentChanged, this, &TfrmFileManager::cxpgcntrlFoldersChange);
  connect(FViewer, &TViewerPane::PropertiesClicked, this, &TfrmFileManager::cxBtnPropertiesShowClick);
  connect(FViewer, &TViewerPane::LaunchClicked, this, &TfrmFileManager::cxBtnViewLaunchClick);
  connect(Box(QStringLiteral("cxCheckBoxDragNoView")), &QCheckBox::toggled, this,
          [this](bool on) { cxShellListViewPastaBase->setDragEnabled(on); });
  connect(Box(QStringLiteral("cxCheckBoxViewMultSelect")), &QCheckBox::toggled, this, [this](bool on) {
    cxShellListViewPastaBase->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
  });
  SetUpFolderTrees();
  BuildMarkMenu();
}

QWidget* TfrmFileManager::BuildOptionsPage(int aFirst, int aLast) {
  QList<QPair<QString, QString>> boxes;
  for (int i = aFirst; i <= aLast; ++i)
    boxes.append({QString::fromLatin1(kOptions[i].Box), QString::fromUtf8(kOptions[i].Caption)});
  return BuildSettingsPage(boxes);
}

QCheckBox* TfrmFileManager::Box(const QString& aName) const { return findChild<QCheckBox*>(aName); }

QString TfrmFileManager::BaseFolder() const { return ContainerTexts::NormalBase(edtPastaBase->text()); }

void TfrmFileManager::ShowSourceFolder(const QString& aFolder) {
  ShowTreeFolder(cxShellTreeViewPastaBase, aFolder);
  cxShellListViewPastaBase->setRootIndex(FSourceModel->index(aFolder));
}

void TfrmFileManager::ShowTreeFolder(QTreeView* aTree, const QString& aFolder) {
  auto* model = static_cast<QFileSystemModel*>(aTree->model());
  const QModelIndex folder = model->index(aFolder);
  aTree->setCurrentIndex(folder);
  // The way down is opened, so the folder shows where the user finds it.
  for (QModelIndex above = folder.parent(); above.isValid(); above = above.parent())
    aTree->expand(above);
  aTree->scrollTo(folder);
}

// ---- Settings ----

void TfrmFileManager::LoadSettings() {
  for (const TOption& option : kOptions)
    if (QCheckBox* box = Box(QString::fromLatin1(option.Box)))
      box->setChecked(FIni->value(KeyOf(option.Section, option.Key), option.Default).toBool());
  seContainerColumns->setValue(FIni->value(KeyOf("ConfigOther", "Colunas"), 0).toInt());
  const QString share = KeyOf("ConfigPrinc", "ViewShare");
  FViewerShare = FIni->contains(share) ? qBound(kShareMin, FIni->value(share).toInt(), kShareMax) : kShareAuto;
  cxComboBoxOnde->setCurrentText(FIni->value(KeyOf("Search", "Onde"), QStringLiteral("Nome do arquivo")).toString());
  cxCheckBoxUsarViewChange();
  ApplyOperationInterlocks();
  // "Marcar/Desmarcar esta" follows "Marcar encontradas", which a settings file may have unticked.
  cxBtnSearchMarkThis->setEnabled(!Box(QStringLiteral("cxCheckBoxSearchMarkFounded"))->isChecked());
  cxShellListViewPastaBase->setDragEnabled(Box(QStringLiteral("cxCheckBoxDragNoView"))->isChecked());
}

void TfrmFileManager::SaveSettings() {
  if (!FIni)
    return;
  for (const TOption& option : kOptions)
    if (QCheckBox* box = Box(QString::fromLatin1(option.Box)))
      FIni->setValue(KeyOf(option.Section, option.Key), box->isChecked() ? 1 : 0);
  FIni->setValue(KeyOf("ConfigOther", "Colunas"), seContainerColumns->value());
  if (FViewerShare != kShareAuto)
    FIni->setValue(KeyOf("ConfigPrinc", "ViewShare"), FViewerShare);
  FIni->setValue(KeyOf("Search", "Onde"), cxComboBoxOnde->currentText());
  FIni->sync();
}

void TfrmFileManager::seContainerColumnsChange() {
  // 0 and 1 are one column; more lay the entries out in that many columns, top to bottom.
  const int columns = seContainerColumns->value();
  if (columns <= 1) {
    cxCheckListBoxContainer->setFlow(QListView::TopToBottom);
    cxCheckListBoxContainer->setWrapping(false);
    cxCheckListBoxContainer->setGridSize(QSize());
  } else {
    cxCheckListBoxContainer->setFlow(QListView::LeftToRight);
    cxCheckListBoxContainer->setWrapping(true);
    const int width = qMax(80, (cxCheckListBoxContainer->viewport()->width() - 4) / columns);
    cxCheckListBoxContainer->setGridSize(QSize(width, cxCheckListBoxContainer->fontMetrics().height() + 6));
  }
}

// ---- Texts ----

QString TfrmFileManager::MakeItemText(const QString& aPath, bool aIsFolder) const {
  return ContainerTexts::MakeItemText(edtPastaBase->text(), aPath, aIsFolder);
}

int TfrmFileManager::GetFileIcon(const QString& aFileName) { return ContainerTexts::GetFileIcon(aFileName); }

QString TfrmFileManager::GetItemFullPath(const QString& aText, int aKind) const {
  return ContainerTexts::GetItemFullPath(edtPastaBase->text(), aText, aKind);
}

QString TfrmFileManager::ItemFullPath(int aRow) const {
  if (aRow < 0 || aRow >= FContainer->Count())
    return QString();
  const TContainerItem* item = FContainer->Item(aRow);
  const QString base = BaseFolder();
  if (!item)
    return GetItemFullPath(FContainer->Text(aRow), FContainer->IconIndex(aRow));
  if (item->p_Type() != citFolder)
    return item->p_FileName();
  if (item->p_ShortFolder() == kRaiz)
    return base;
  const QString folder = JoinPath(base, Util::SetTrailingChar(item->p_Text(), QLatin1Char('/'), false));
  return QFileInfo(folder).isDir() ? folder : base;
}

// ---- Marks ----

void TfrmFileManager::UpdateMarkCounters() {
  int marked = 0;
  for (int i = 0; i < FContainer->Count(); ++i)
    if (FContainer->Checked(i))
      ++marked;
  lblMarcados->setText(QString::number(marked));
  lblFolderMarked->setText(QString::number(FFolderChecked));
  lblFileMarked->setText(QString::number(FFileChecked));
  lblContainerCount->setText(QString::number(FContainer->Count()));
}

// ---- Load ----

void TfrmFileManager::cxCheckListBoxContainerDrop(const QStringList& aPaths) {
  if (FPlayStatus == plPlaying || aPaths.isEmpty())
    return;
  const QString remembered = edtPastaBase->text();
  for (const QString& path : aPaths)
    edtPastaBase->setText(QFileInfo(path).isDir() ? path : QString());
  const QString folder = ContainerTexts::NormalBase(edtPastaBase->text());
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    Util::Dialogs().Information(QStringLiteral("Não é um caminho válido!") + aPaths.last());
    edtPastaBase->setText(remembered);
    return;
  }
  // The catalogue question of a drop: an update of the open catalogue, or keeping it, ends the drop.
  if (CatalogueDropQuestion(edtPastaBase->text())) {
    edtPastaBase->setText(remembered);
    return;
  }
  DropItem(edtPastaBase->text());
  FCatalogo = false;
}

int TfrmFileManager::AddFolderEntry(const QString& aText, const QString& aShortFolder) {
  auto item = std::make_shared<TContainerItem>(aText, kFolderIcon);
  item->setShortFolder(aShortFolder);
  return FContainer->Add(aText, kFolderIcon, std::move(item));
}

void TfrmFileManager::AddFileEntry(const QString& aFolder, const QString& aName, bool aLink,
                                   const QString& aShortFolder) {
  const QString folder = Util::SetTrailingChar(aFolder, QLatin1Char('/'), true);
  const QString text = ContainerTexts::MakeFileText(edtPastaBase->text(), aFolder, aName, aLink);
  const int icon = aLink ? TContainerItem::kLinkIcon : GetFileIcon(aName);
  auto item = std::make_shared<TContainerItem>(text, icon, folder, aName);
  item->setShortFolder(aShortFolder);
  // The row shows the entry's name.
  const QString shown = item->p_DisplayName();
  FContainer->Add(shown, icon, std::move(item));
}

void TfrmFileManager::Pump(const QString& aShown) {
  FShownName = aShown;
  if (FPumpClock.isValid() && FPumpClock.elapsed() < kPumpMs)
    return;
  QPointer<TfrmFileManager> self(this);
  RefreshLoadDisplay();
  Util::LetEventsRunNow();
  if (self)
    FPumpClock.start();
}

void TfrmFileManager::RefreshLoadDisplay() {
  FContainer->Flush();
  cxBtnContainerStop->setEnabled(FPlayStatus == plPlaying);
  lblFileName->setText(Util::ShortenMiddle(FShownName, kShownMax));
  lblContainerCount->setText(QString::number(FContainer->Count()));
  cxPBarContainer->setMaximum(qMax(FProgressMax, 1));
  cxPBarContainer->setValue(qBound(0, FProgress, qMax(FProgressMax, 1)));
  Platform::ShowLauncherProgress(FProgressMax > 0 ? double(FProgress) / FProgressMax : 0.0);
}

bool TfrmFileManager::WalkFolder(TLoad& aLoad, const QString& aFolder, int aEntryRow) {
  const TListing listing = ListFolder(aFolder);
  if (!listing.Readable) {
    // Told apart from an empty folder, in its entry and in the status line at the end.
    ++aLoad.Unreadable;
    if (aEntryRow >= 0)
      FContainer->SetText(aEntryRow, FContainer->Text(aEntryRow) + kSemAcesso);
    return true;
  }
  // The folder part of each file's path, its trailing separator kept ("Fotos/2015/").
  const QString relative = ContainerTexts::RelativeFolderText(aLoad.Base, aFolder);
  for (qsizetype i = 0; i < listing.Files.size(); ++i) {
    const QString& name = listing.Files.at(i);
    AddFileEntry(aFolder, name, listing.FileIsLink.at(i), relative);
    FProgress = FProgress >= FProgressMax ? 0 : FProgress + 1;
    Pump(JoinPath(aFolder, name));
    if (FPlayStatus == plStoped)
      return false;
  }
  for (const QString& name : listing.Folders) {
    const QString path = JoinPath(aFolder, name);
    FFolders.append(name);
    const int row = AddFolderEntry(ContainerTexts::RelativeFolderText(aLoad.Base, path),
                                   ContainerTexts::RelativeFolderText(aLoad.Base, path));
    Pump(path);
    if (FPlayStatus == plStoped || !WalkFolder(aLoad, path, row))
      return false;
  }
  return true;
}

bool TfrmFileManager::DropItem(const QString& aItem) {
  // One load at a time: a drop during a load changes nothing.
  if (FPlayStatus == plPlaying)
    return false;
  QPointer<TfrmFileManager> self(this);
  TLoad load;
  MacroDropStep(aItem);
  edtPastaBase->setText(aItem);
  load.Base = BaseFolder();
  // The source views follow the folder; the load reads its own listing and never waits on them.
  ShowSourceFolder(load.Base);

  FCountSec = 1;
  FCountBeeps = 0;
  FFileChecked = 0;
  FFolderChecked = 0;
  tmrContainer->start();
  Util::SetPagesVisible(cxpgcntrlContainerCtrl,
                        {QStringLiteral("Operações"), QStringLiteral("Busca"), QStringLiteral("Configurações")}, false);
  if (cxpgcntrlFolders->tabText(cxpgcntrlFolders->currentIndex()) == QLatin1String("Container"))
    Util::SelectPageByCaption(cxpgcntrlContainerCtrl, QStringLiteral("Iniciar"));
  else
    Util::SelectPageByCaption(cxpgcntrlCatalogue, QStringLiteral("Iniciar"));
  // The search works on the entries being replaced: closed while the load runs, wherever its page is shown.
  SetSearchPageEnabled(false);
  // What the viewer showed belongs to the old entries.
  tmrViewFollow->stop();
  FViewer->SelectPage(QStringLiteral("No select"));
  FFIleName.clear();
  cxBtnContainerStop->setEnabled(true);

  const TListing rows = ListFolder(load.Base);
  if (!rows.Readable)
    ++load.Unreadable;
  FFolders = rows.Folders;
  FProgress = 0;
  FProgressMax = int(rows.Folders.size() + rows.Files.size());
  lblContainerStatus->setText(QStringLiteral("Processando. Aguarde por favor!"));
  // Busy from here: a drop while the old entries are let go of is refused.
  FPlayStatus = plPlaying;
  FContainer->Clear([] { Util::LetEventsRun(); });
  FContainer->SetDeferred(true);
  cxCheckListBoxContainer->setEnabled(false);
  FPumpClock.invalidate();
  bool rootPending = true;
  bool headerBeforeSub = true;
  const bool recursive = Box(QStringLiteral("cxCheckBoxRecursive"))->isChecked();

  // Sub-folders first, then files, as the source list shows them.
  const qsizetype total = rows.Folders.size() + rows.Files.size();
  for (qsizetype r = 0; r < total && !load.Stopped; ++r) {
    if (FPlayStatus == plStoped) {
      load.Stopped = true;
      break;
    }
    const bool isFolder = r < rows.Folders.size();
    const QString& c = isFolder ? rows.Folders.at(r) : rows.Files.at(r - rows.Folders.size());
    try {
      Pump(c);
      if (!self)
        return false;
      if (isFolder) {
        if (!recursive || Util::IsArchiveFile(c))
          continue;
        int row = -1;
        if (headerBeforeSub) {
          row = AddFolderEntry(c + QLatin1Char('/'), c);
          headerBeforeSub = false;
        }
        if (!WalkFolder(load, JoinPath(load.Base, c), row)) {
          load.Stopped = true;
          lblContainerStatus->setText(QStringLiteral("Processo abortado..."));
        }
        if (!self)
          return false;
        headerBeforeSub = true;
      } else {
        if (rootPending) {
          AddFolderEntry(ContainerTexts::RelativeFolderText(load.Base, load.Base), kRaiz);
          rootPending = false;
        }
        FProgress = int(r);
        AddFileEntry(load.Base, c, rows.FileIsLink.at(r - rows.Folders.size()), kRaiz);
        Pump(c);
        if (!self)
          return false;
      }
    } catch (const std::exception& error) {
      Util::Dialogs().Error(QString::fromLocal8Bit(error.what()));
    }
  }
  FContainer->SetDeferred(false);
  FUnreadableFolders = load.Unreadable;
  return !FinishLoad(load.Stopped);
}

bool TfrmFileManager::FinishLoad(bool aStopped) {
  lblContainerStatus->setText(QStringLiteral("Ordenando. Aguarde por favor!"));
  if (!aStopped && Box(QStringLiteral("cxCheckBoxSortFolders"))->isChecked())
    PlaceFolders();
  aStopped = aStopped || FPlayStatus == plStoped;
  cxComboBoxContainerFolders->clear();
  lblContainerStatus->setText(QStringLiteral("Outros componentes. Aguarde por favor!"));
  // The new step shows, and a stop asked for now is seen before the lists are filled.
  Util::LetEventsRunNow();
  QStringList searchFolders;
  if (!aStopped) {
    QStringList jumps;
    for (int i = 0; i < FContainer->Count(); ++i) {
      Util::LetEventsRun();
      if (FPlayStatus == plStoped) {
        aStopped = true;
        break;
      }
      if (FContainer->IconIndex(i) != kFolderIcon)
        continue;
      const QString shown = FContainer->Text(i);
      const TContainerItem* item = FContainer->Item(i);
      if (item && item->p_ShortFolder() == kRaiz)
        jumps.append(shown + kRaizMark);
      jumps.append(shown);
      searchFolders.append(shown);
    }
    // The folder-jump list stays sorted (case ignored: a locale-aware comparison per pair is too slow for a list
    // of ten thousand folders).
    jumps.sort(Qt::CaseInsensitive);
    Util::LetEventsRunNow();
    cxComboBoxContainerFolders->addItems(jumps);
    Util::LetEventsRunNow();
    cxComboBoxContainerFolders->setCurrentIndex(-1);
  }
  aStopped = aStopped || FPlayStatus == plStoped;
  SetSearchFolders(searchFolders);
  Util::SetPagesVisible(cxpgcntrlContainerCtrl,
                        {QStringLiteral("Operações"), QStringLiteral("Busca"), QStringLiteral("Configurações")}, true);
  // The search page may have moved to the catalogue's pages meanwhile: shown there too.
  Util::SetPagesVisible(cxpgcntrlCatalogue, {QStringLiteral("Busca")}, true);
  SetSearchPageEnabled(true);
  cxCheckListBoxContainer->setEnabled(true);
  lblContainerCount->setText(QString::number(FContainer->Count()));
  QString status = QStringLiteral("Finalizado");
  if (FUnreadableFolders == 1)
    status += QStringLiteral(" — 1 pasta sem acesso");
  else if (FUnreadableFolders > 1)
    status += QStringLiteral(" — %1 pastas sem acesso").arg(FUnreadableFolders);
  lblContainerStatus->setText(status);
  cxPBarContainer->setValue(0);
  FFolders.clear();
  if (Box(QStringLiteral("cxCheckBoxFinalizacao"))->isChecked())
    tmrBeep->start();
  FCountSec = 0;
  tmrContainer->stop();
  lblMarcados->setText(QStringLiteral("0"));
  lblFileMarked->setText(QStringLiteral("0"));
  lblFolderMarked->setText(QStringLiteral("0"));
  lblFileName->setText(QStringLiteral("Finalizado."));
  EndBusyRun();
  // A load that ran to its end reads full, not empty.
  if (!aStopped) {
    cxPBarContainer->setMaximum(1);
    cxPBarContainer->setValue(1);
  }
  return aStopped;
}

void TfrmFileManager::SetSearchPageEnabled(bool aEnabled) {
  if (QWidget* page = cxTextEditSearchWord->parentWidget())
    page->setEnabled(aEnabled);
}

void TfrmFileManager::EndBusyRun() {
  FPlayStatus = plStoped;
  cxBtnContainerStop->setEnabled(false);
  cxPBarContainer->setValue(0);
  Platform::HideLauncherProgress();
  // A close or a deletion asked for while the run let events run happens now.
  if (FDeleteAfterLoad)
    deleteLater();
  else if (FCloseAfterLoad)
    QTimer::singleShot(0, this, &QWidget::close);
  FCloseAfterLoad = FDeleteAfterLoad = false;
}

void TfrmFileManager::PlaceFolders() {
  cxPBarContainer->setValue(0);
  FCountSecOrdenacao = 0;
  tmrOrdenacao->start();
  const int count = FContainer->Count();
  cxPBarContainer->setMaximum(qMax(count - 1, 1));
  if (count < 2) {
    tmrOrdenacao->stop();
    return;
  }
  // A sort of its own (not within a load) runs, and can be stopped, like a load.
  const bool ownRun = FPlayStatus != plPlaying;
  if (ownRun)
    FPlayStatus = plPlaying;
  // The first file entry of each folder, by the folder's relative path with one trailing separator (files
  // directly in the base have none; a catalogue may hold the path without the separator).
  QHash<QString, int> firstFile;
  firstFile.reserve(count);
  for (int i = count - 1; i >= 0; --i) {
    if ((i & 1023) == 0)
      Util::LetEventsRun();
    if (FContainer->IconIndex(i) == kFolderIcon)
      continue;
    const TContainerItem* item = FContainer->Item(i);
    if (!item || item->p_ShortFolder() == kRaiz)
      continue;
    firstFile.insert(WithSeparator(item->p_ShortFolder()), i); // walking upward, the first file is written last
  }
  std::vector<int> folderBefore(size_t(count), -1);
  std::vector<bool> moves(size_t(count), false);
  for (int i = count - 1; i >= 0; --i) {
    if (FPlayStatus == plStoped)
      break;
    if (FContainer->IconIndex(i) != kFolderIcon)
      continue;
    const TContainerItem* item = FContainer->Item(i);
    if (!item || item->p_ShortFolder() == kRaiz || FContainer->Text(i).endsWith(kSemAcesso))
      continue;
    FProgress = i;
    FShownName = item->p_Text();
    if (!FPumpClock.isValid() || FPumpClock.elapsed() >= kPumpMs) {
      cxPBarContainer->setValue(i);
      lblFileName->setText(Util::ShortenMiddle(FShownName, kShownMax));
      lblVIndexOne->setText(QString::number(i));
      Util::LetEventsRunNow();
      FPumpClock.start();
    }
    const auto found = firstFile.constFind(WithSeparator(item->p_Text()));
    if (found == firstFile.constEnd()) {
      FContainer->SetText(i, item->p_Text() + kVazio);
      continue;
    }
    folderBefore[size_t(*found)] = i;
    moves[size_t(i)] = true;
  }
  std::vector<int> order;
  order.reserve(size_t(count));
  bool changed = false;
  for (int r = 0; r < count; ++r) {
    if (moves[size_t(r)])
      continue;
    if (const int folder = folderBefore[size_t(r)]; folder >= 0) {
      changed = changed || folder != int(order.size());
      order.push_back(folder);
    }
    changed = changed || r != int(order.size());
    order.push_back(r);
  }
  if (changed && FPlayStatus != plStoped)
    FContainer->Reorder(order);
  cxPBarContainer->setValue(0);
  tmrOrdenacao->stop();
  if (ownRun)
    FPlayStatus = plStoped;
}

void TfrmFileManager::cxBtnContainerStopClick() {
  // Nothing runs: nothing to stop, and nothing to report as stopped.
  if (FPlayStatus != plPlaying)
    return;
  FPlayStatus = plStoped;
  FMacroLoadStopped = true;
  lblContainerStatus->setText(QStringLiteral("Processo abortado..."));
}

// ---- Timers ----

void TfrmFileManager::tmrContainerTimer() {
  ++FCountSec;
  FTimeElapsed = Util::SecondsToTime(quint32(FCountSec));
  lblTimeElapsed->setText(FTimeElapsed);
}

void TfrmFileManager::tmrBeepTimer() {
  QApplication::beep();
  ++FCountBeeps;
  if (FCountBeeps > 10)
    tmrBeep->stop();
}

void TfrmFileManager::tmrOrdenacaoTimer() {
  ++FCountSecOrdenacao;
  FTimeOrdenacao = Util::SecondsToTime(quint32(FCountSecOrdenacao));
  lblOrdenacao->setText(FTimeOrdenacao);
}

// ---- Navigation ----

void TfrmFileManager::ScrollToTop(int aRow) {
  if (aRow < 0 || aRow >= FContainer->Count())
    return;
  cxCheckListBoxContainer->scrollTo(FContainer->index(aRow), QAbstractItemView::PositionAtTop);
}

int TfrmFileManager::FirstSelectedFrom(int aRow) const {
  const QModelIndexList selected = cxCheckListBoxContainer->selectionModel()->selectedIndexes();
  int first = -1;
  for (const QModelIndex& index : selected)
    if (index.row() >= aRow && (first < 0 || index.row() < first))
      first = index.row();
  return first;
}

void TfrmFileManager::pmInicioClick() { ScrollToTop(0); }

void TfrmFileManager::pmFimClick() {
  if (FContainer->Count() > 0)
    cxCheckListBoxContainer->scrollTo(FContainer->index(FContainer->Count() - 1));
}

void TfrmFileManager::pmProximaPastaClick() {
  const int topRow = qMax(0, cxCheckListBoxContainer->indexAt(QPoint(1, 1)).row());
  const int selected = FirstSelectedFrom(topRow);
  if (selected < 0) {
    Util::Dialogs().Information(QStringLiteral("Por favor! Selecione um item"));
    return;
  }
  for (int i = selected + 1; i < FContainer->Count(); ++i)
    if (FContainer->IconIndex(i) == kFolderIcon) {
      ScrollToTop(i);
      return;
    }
}

void TfrmFileManager::pmPastaAnteriorClick() {
  const int topRow = qMax(0, cxCheckListBoxContainer->indexAt(QPoint(1, 1)).row());
  const int selected = FirstSelectedFrom(topRow);
  if (selected < 0) {
    Util::Dialogs().Information(QStringLiteral("Por favor! Selecione um item"));
    return;
  }
  for (int i = selected - 1; i >= 0; --i)
    if (FContainer->IconIndex(i) == kFolderIcon) {
      ScrollToTop(i);
      return;
    }
}

void TfrmFileManager::cxComboBoxContainerFoldersChange(int aIndex) {
  const QString chosen = cxComboBoxContainerFolders->itemText(aIndex);
  if (chosen.isEmpty())
    return;
  for (int i = 0; i < FContainer->Count(); ++i) {
    if (FContainer->IconIndex(i) != kFolderIcon)
      continue;
    const TContainerItem* item = FContainer->Item(i);
    bool match;
    if (chosen.contains(kRaizMark))
      match = item && item->p_ShortFolder() == kRaiz;
    else if (chosen.contains(kVazio))
      match = item && item->p_Text() + kVazio == chosen;
    else if (chosen.contains(kSemAcesso))
      match = item && item->p_Text() + kSemAcesso == chosen;
    else
      match = FContainer->Text(i) == chosen;
    if (match) {
      ScrollToTop(i);
      return;
    }
  }
}

void TfrmFileManager::pmLimparListaClick() {
  if (FPlayStatus == plPlaying || !CatalogueMayGo())
    return;
  FContainer->Clear();
  edtPastaBase->clear();
  FViewer->SelectPage(QStringLiteral("No select"));
  FCatalogo = false;
}

// ---- Viewer ----

void TfrmFileManager::SetTextStyler(const QString& aFileName) { FViewer->SetTextStyler(aFileName); }

void TfrmFileManager::cxCheckBoxUsarViewChange() {
  FViewer->setVisible(Box(QStringLiteral("cxCheckBoxUsarView"))->isChecked());
  ApplyViewerShare();
}

void TfrmFileManager::ApplyViewerShare() {
  if (!FViewer->isVisibleTo(this))
    return;
  const QList<int> sizes = jvNetSCPSplitView->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  if (total <= 0)
    return;
  int viewer = total * (FViewerShare == kShareAuto ? kShareDefault : FViewerShare) / 100;
  if (FViewerShare == kShareAuto) {
    // What the work pages hold besides the list (tabs, the base folder line, the pages under the list) is taken
    // from how they are laid out now, so the list keeps half of the height whatever the fonts and the screen.
    if (!cxCheckListBoxContainer->isVisible())
      return;
    const int besidesList = sizes.value(0) - cxCheckListBoxContainer->height();
    const int half = (jvNetSCPSplitView->height() + 1) / 2; // the handle's width counted in
    viewer = qMax(FViewer->minimumHeight(), qMin(viewer, total - half - besidesList));
  }
  if (sizes.value(1) != viewer)
    jvNetSCPSplitView->setSizes({total - viewer, viewer});
}

void TfrmFileManager::cxpgcntrlFoldersChange() {
  // The default share is measured on the list, which shows only on its own tab.
  QTimer::singleShot(0, this, &TfrmFileManager::ApplyViewerShare);
  if (!Box(QStringLiteral("cxCheckBoxAutoExpandView"))->isChecked())
    return;
  const bool container = cxpgcntrlFolders->tabText(cxpgcntrlFolders->currentIndex()) == QLatin1String("Container");
  if (container && Box(QStringLiteral("cxCheckBoxUsarView"))->isChecked())
    cxCheckBoxUsarViewChange();
  else if (!container)
    FViewer->hide();
}

void TfrmFileManager::cxCheckListBoxContainerClick() {
  for (QAction* action : {FPlay, FPause, FStop})
    action->setEnabled(false);
  if (!Box(QStringLiteral("cxCheckBoxUsarView"))->isChecked()) {
    FViewer->SelectPage(QStringLiteral("No use"));
    return;
  }
  // The first selected entry (row 0 counts like any other), or entry 0 when none is.
  int row = FirstSelectedFrom(0);
  if (row < 0)
    row = 0;
  if (row >= FContainer->Count())
    return;
  FFIleName = ItemFullPath(row);
  setWindowTitle(FFIleName);
  if (FFIleName.isEmpty())
    return;
  // The entry's file may have gone since the entry was made (a run just deleted or moved it, and the viewer
  // follows the current entry a moment later): there is nothing to show, and nothing the user did wrong.
  if (!QFileInfo::exists(FFIleName)) {
    FViewer->SelectPage(QStringLiteral("No select"));
    return;
  }
  // A folder entry is a folder whatever its name looks like ("som.mp3/", "chart.js/").
  const TContainerItem* item = FContainer->Item(row);
  const bool folder = item ? item->p_Type() == citFolder : FContainer->IconIndex(row) == kFolderIcon;
  if (folder) {
    QStringList lines = {QStringLiteral("Pasta: ") + FContainer->Text(row),
                         QStringLiteral("Caminho completo: ") + FFIleName};
    if (Box(QStringLiteral("cxCheckBoxListarItens"))->isChecked()) {
      lines << QStringLiteral("Itens: ");
      int items = 0;
      for (int i = row + 1; i < FContainer->Count() && FContainer->IconIndex(i) != kFolderIcon; ++i, ++items)
        lines << (FContainer->Item(i) ? FContainer->Item(i)->p_DisplayName() : FContainer->Text(i));
      lines << QStringLiteral("Total itens: ") + QString::number(items);
    }
    FViewer->ShowFacts(lines, TContainerModel::IconOf(kFolderIcon));
    return;
  }
  // A link to a folder shows its facts, never a preview after its name.
  if (QFileInfo(FFIleName).isDir()) {
    FViewer->ShowFileInfo(FFIleName);
    return;
  }
  if (Util::IsVideoFile(FFIleName) || Util::IsAudioFile(FFIleName)) {
    for (QAction* action : {FPlay, FPause, FStop})
      action->setEnabled(true);
    FViewer->ShowMedia(FFIleName);
    return;
  }
  if (Util::IsImageFile(FFIleName)) {
    FViewer->ShowPicture(FFIleName);
    return;
  }
  if (Util::IsTextFile(FFIleName) || Util::IsEditableFile(FFIleName) || TViewerPane::IsTextKind(FFIleName)) {
    FViewer->ShowTextFile(FFIleName);
    return;
  }
  FViewer->ShowFileInfo(FFIleName);
}

void TfrmFileManager::cxBtnPropertiesShowClick() {
  if (!FFIleName.isEmpty())
    Util::ShowFileProperties(FFIleName);
}

void TfrmFileManager::cxBtnViewLaunchClick() {
  const QModelIndexList selected = cxCheckListBoxContainer->selectionModel()->selectedIndexes();
  if (selected.isEmpty())
    return;
  int row = selected.first().row();
  for (const QModelIndex& index : selected)
    row = qMin(row, index.row());
  // The item decides: a folder opens as itself (its base when it is gone), a file with its program.
  Util::ShellOpen(this, ItemFullPath(row));
}

// ---- Drop target and closing ----

bool TfrmFileManager::eventFilter(QObject* watched, QEvent* event) {
  // The viewer keeps its share of the height when the window changes size.
  if (watched == jvNetSCPSplitView && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
    const bool done = TformBasic::eventFilter(watched, event);
    QTimer::singleShot(0, this, &TfrmFileManager::ApplyViewerShare);
    return done;
  }
  if (watched == cxCheckListBoxContainer->viewport()) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDropEvent*>(event);
      if (drag->mimeData()->hasUrls() && FPlayStatus != plPlaying) {
        drag->setDropAction(drag->proposedAction() == Qt::LinkAction ? Qt::LinkAction : Qt::CopyAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      QStringList paths;
      for (const QUrl& url : drop->mimeData()->urls())
        if (url.isLocalFile())
          paths << url.toLocalFile();
      // Loading only reads the folder: the source is told copy or link, never move, so that it deletes nothing.
      drop->setDropAction(drop->proposedAction() == Qt::LinkAction ? Qt::LinkAction : Qt::CopyAction);
      drop->accept();
      // The load runs after the drop has returned to the source program.
      QTimer::singleShot(0, this, [this, paths] { cxCheckListBoxContainerDrop(paths); });
      return true;
    }
  }
  return TformBasic::eventFilter(watched, event);
}

bool TfrmFileManager::event(QEvent* event) {
  // A form freed during a load is freed only once its loop has returned.
  if (event->type() == QEvent::DeferredDelete && FPlayStatus == plPlaying) {
    FDeleteAfterLoad = true;
    cxBtnContainerStopClick();
    return true;
  }
  return TformBasic::event(event);
}

void TfrmFileManager::closeEvent(QCloseEvent* event) {
  if (FPlayStatus == plPlaying) {
    FCloseAfterLoad = true;
    cxBtnContainerStopClick();
    event->ignore();
    return;
  }
  Platform::HideLauncherProgress();
  TformBasic::closeEvent(event);
}
