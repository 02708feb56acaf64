// The file manager's catalogues: the "Catálogo" page saves, loads, documents and updates the container.

#include "filemanager/uCatalogo.h"
#include "filemanager/uContainerModel.h"
#include "filemanager/uContainerTexts.h"
#include "filemanager/uListFile.h"
#include "filemanager/ufrmDocItem.h"
#include "filemanager/ufrmFileManager.h"
#include "platform/LauncherProgress.h"
#include "shell/uMyException.h"
#include "util/Dialogs.h"
#include "util/LetEventsRun.h"
#include "util/Util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <vector>

#include <dirent.h>

namespace {

// Short folder given to entries lying directly in the base folder. kRaizMark and kVazio are
// display suffixes put behind a folder's text, so lookups by shown text strip them first through
// ContainerTexts::WithoutMark.
const QString kRaiz = QStringLiteral("Raiz");
const QString kRaizMark = QStringLiteral("; (Raiz) ");
const QString kVazio = QStringLiteral("; (Vazio) ");
const QString kListFile = QStringLiteral("CatalogoList.List");
constexpr int kFolderIcon = TContainerItem::kFolderIcon;

// Built anew on each call, so reading and writing the list follow the current
// Util::DefaultPersonalFolder.
QString CatalogListPath() {
  return Util::SetTrailingChar(Util::DefaultPersonalFolder, QLatin1Char('/'), true) + kListFile;
}

QString WithSlash(const QString& aText) { return Util::SetTrailingChar(aText, QLatin1Char('/'), true); }

// Whether the folder's listing can be read, as a load reads it.
bool CanList(const QString& aFolder) {
  DIR* dir = opendir(QFile::encodeName(aFolder).constData());
  if (!dir)
    return false;
  closedir(dir);
  return true;
}

// A folder without files of its own (sub-folders do not count); stops at the first file found.
bool HoldsNoFiles(const QString& aFolder) {
  // An unreadable folder yields no file either and would look empty here, which is why the update
  // asks CanList first.
  QDirIterator it(aFolder, QDir::Files | QDir::Hidden | QDir::System);
  return !it.hasNext();
}

// Moves the page of that caption from one page control to another at aPosition, keeping whether its tab shows.
void MovePage(QTabWidget* aFrom, QTabWidget* aTo, const QString& aCaption, int aPosition, bool aActivate) {
  // Does nothing but the optional activation when the page is not in aFrom, so repeating a move is
  // harmless. removeTab does not delete the page and insertTab gives it its new parent. The
  // visibility is read before the removal, because afterwards index i means another tab.
  for (int i = 0; i < aFrom->count(); ++i) {
    if (aFrom->tabText(i) != aCaption)
      continue;
    QWidget* page = aFrom->widget(i);
    const bool visible = aFrom->isTabVisible(i);
    aFrom->removeTab(i);
    const int at = aTo->insertTab(qMin(aPosition, aTo->count()), page, aCaption);
    aTo->setTabVisible(at, visible);
    break;
  }
  if (aActivate)
    Util::SelectPageByCaption(aTo, aCaption);
}

// The entries an update inserts, kept beside the container until the walk ends and then put in place in one
// step. Entries are nodes: the container's rows keep their indexes (0 .. n-1), inserted ones follow; an inserted
// node lies in the gap before some row (gap n is the end), in the order of that gap's list.
class TUpdatePlan {
public:
  // FRows is fixed here and separates the two kinds of node: below it a container row, from it on
  // an index into FAdded. With 3 rows the first inserted node is 3 and the gaps run from 0 to 3.
  // The container must keep its rows and their order until Order() has been applied.
  explicit TUpdatePlan(const TContainerModel& aContainer) : FContainer(aContainer), FRows(aContainer.Count()) {}

  struct TNew {
    QString Text;
    int Icon;
    std::shared_ptr<TContainerItem> Item;
    int Gap;
  };

  int Rows() const { return FRows; }
  const std::vector<TNew>& Added() const { return FAdded; }
  bool IsFolder(int aNode) const {
    return aNode < FRows ? FContainer.IconIndex(aNode) == kFolderIcon
                         : FAdded[size_t(aNode - FRows)].Icon == kFolderIcon;
  }
  QString Shown(int aNode) const { return aNode < FRows ? FContainer.Text(aNode) : FAdded[size_t(aNode - FRows)].Text; }

  // Whether node a stands before node b.
  bool Before(int a, int b) const {
    // Nodes compare first by gap, then by place in the gap. Row 2 is at (2, INT_MAX) and a node
    // inserted in gap 2 at (2, 0), so the inserted one stands before row 2 and still after row 1,
    // which is at (1, INT_MAX).
    const auto [ga, ka] = Position(a);
    const auto [gb, kb] = Position(b);
    return ga != gb ? ga < gb : ka < kb;
  }
  // The node after aNode; -1 at the end. aNode -1 asks for the first node.
  int Next(int aNode) const {
    if (aNode < 0)
      return FirstFrom(0);
    if (aNode < FRows)
      return FirstFrom(aNode + 1);
    // An inserted node continues within its own gap and only then reaches the row that closes it.
    // FirstFrom would not do here, since it restarts at the front of the gap and the walk would
    // not end.
    const TNew& node = FAdded[size_t(aNode - FRows)];
    const std::vector<int>& gap = FGaps.find(node.Gap).value();
    const auto k = size_t(IndexIn(gap, aNode));
    if (k + 1 < gap.size())
      return gap[k + 1];
    return node.Gap < FRows ? node.Gap : -1;
  }
  // Adds a node directly before aNode, directly after it, or at the very start (aNode -1 with aAfter).
  int Insert(int aNode, bool aAfter, const QString& aText, int aIcon, std::shared_ptr<TContainerItem> aItem) {
    const int id = FRows + int(FAdded.size());
    int gap;
    size_t at;
    // With aNode -1 the node goes to the front of gap 0, whatever aAfter says.
    if (aNode < 0) {
      gap = 0;
      at = 0;
    } else if (aNode < FRows) {
      // Both sides of a row must touch it: after row 1 is the front of gap 2, before row 1 is the
      // end of gap 1. Repeated inserts after the same row therefore stand with the latest first.
      gap = aAfter ? aNode + 1 : aNode;
      at = aAfter ? 0 : FGaps[gap].size();
    } else {
      gap = FAdded[size_t(aNode - FRows)].Gap;
      at = size_t(IndexIn(FGaps[gap], aNode)) + (aAfter ? 1 : 0);
    }
    // The list holds ids, not places, so nodes added earlier keep their ids when later ones are
    // put before them.
    std::vector<int>& list = FGaps[gap];
    list.insert(list.begin() + qsizetype(at), id);
    FAdded.push_back({aText, aIcon, std::move(aItem), gap});
    return id;
  }
  // The new order of the rows once the added ones are appended to the container.
  std::vector<int> Order() const {
    std::vector<int> order;
    order.reserve(size_t(FRows) + FAdded.size());
    // Runs to FRows inclusive, because the last gap lies behind the last row. With 3 rows and node
    // 3 in gap 1 the result is 0, 3, 1, 2. The ids serve as row indexes only if the added entries
    // are appended in the order of FAdded.
    for (int r = 0; r <= FRows; ++r) {
      if (const auto gap = FGaps.constFind(r); gap != FGaps.constEnd())
        order.insert(order.end(), gap->begin(), gap->end());
      if (r < FRows)
        order.push_back(r);
    }
    return order;
  }

private:
  // Gives the list's size when the node is missing; callers pass a node together with the list of
  // its own gap, so it is found.
  static int IndexIn(const std::vector<int>& aList, int aNode) {
    return int(std::find(aList.begin(), aList.end(), aNode) - aList.begin());
  }
  std::pair<int, int> Position(int aNode) const {
    if (aNode < FRows)
      return {aNode, INT_MAX};
    const TNew& node = FAdded[size_t(aNode - FRows)];
    return {node.Gap, IndexIn(FGaps.find(node.Gap).value(), aNode)};
  }
  // The first node from gap aGap on.
  int FirstFrom(int aGap) const {
    if (const auto gap = FGaps.constFind(aGap); gap != FGaps.constEnd() && !gap->empty())
      return gap->front();
    return aGap < FRows ? aGap : -1;
  }

  // Held by reference and read whenever a row's text or icon is asked for, so the container must
  // outlive the plan.
  const TContainerModel& FContainer;
  int FRows;
  std::vector<TNew> FAdded;
  QHash<int, std::vector<int>> FGaps;
};

} // namespace

QWidget* TfrmFileManager::BuildCatalogPage() {
  // The container panel must already exist below cxpgcntrlFolders, as its parent is asked for at
  // once. That parent is remembered as the panel's home, to which ShareContainerPanel brings it
  // back.
  pnlContainer = cxpgcntrlFolders->findChild<QWidget*>(QStringLiteral("pnlContainer"));
  FContainerPage = pnlContainer->parentWidget();
  FCatalogPage = new QWidget();
  FCatalogPage->setObjectName(QStringLiteral("tsCatalogo"));
  auto* layout = new QVBoxLayout(FCatalogPage);
  layout->setContentsMargins(0, 0, 0, 0);
  cxpgcntrlCatalogue = new QTabWidget(FCatalogPage);
  cxpgcntrlCatalogue->setObjectName(QStringLiteral("cxpgcntrlCatalogue"));
  auto* opcoes = new QWidget();
  auto* grid = new QGridLayout(opcoes);
  // Buttons that need a selected or open catalogue start disabled;
  // cxComboBoxCatListPropertiesChange and SetCatalogueControls enable them later.
  auto button = [opcoes](const char* aName, const QString& aCaption, bool aEnabled) {
    auto* b = new QPushButton(aCaption, opcoes);
    b->setObjectName(QString::fromLatin1(aName));
    b->setEnabled(aEnabled);
    return b;
  };
  cxBtnSaveWork = button("cxBtnSaveWork", QStringLiteral("Salvar"), true);
  cxBtnLoadWork = button("cxBtnLoadWork", QStringLiteral("Carregar"), false);
  cxBtnDocItem = button("cxBtnDocItem", QStringLiteral("Documentar item"), false);
  cxBtnCatAtualize = button("cxBtnCatAtualize", QStringLiteral("Atualizar catálogo"), false);
  cxTextEditCatName = new QLineEdit(opcoes);
  cxTextEditCatName->setObjectName(QStringLiteral("cxTextEditCatName"));
  cxTextEditCatName->setAccessibleName(QStringLiteral("Nome do catálogo"));
  cxComboBoxCatList = new QComboBox(opcoes);
  cxComboBoxCatList->setObjectName(QStringLiteral("cxComboBoxCatList"));
  cxComboBoxCatList->setAccessibleName(QStringLiteral("Lista de Catálogos"));
  cxComboBoxCatList->setMinimumContentsLength(20);
  grid->addWidget(new QLabel(QStringLiteral("Nome do catálogo"), opcoes), 0, 0);
  grid->addWidget(cxTextEditCatName, 0, 1);
  grid->addWidget(cxBtnSaveWork, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Lista de Catálogos"), opcoes), 1, 0);
  grid->addWidget(cxComboBoxCatList, 1, 1);
  grid->addWidget(cxBtnLoadWork, 1, 2);
  grid->addWidget(cxBtnDocItem, 2, 1);
  grid->addWidget(cxBtnCatAtualize, 2, 2);
  grid->setRowStretch(3, 1);
  cxpgcntrlCatalogue->addTab(opcoes, QStringLiteral("Opções"));
  // Holds the place of the container panel until ShareContainerPanel first moves it in and deletes
  // this stretch.
  layout->addStretch(1);
  layout->addWidget(cxpgcntrlCatalogue);

  connect(cxBtnSaveWork, &QPushButton::clicked, this, &TfrmFileManager::cxBtnSaveWorkClick);
  connect(cxBtnLoadWork, &QPushButton::clicked, this, &TfrmFileManager::cxBtnLoadWorkClick);
  // Shares its slot with the list's double click; the slot works from the selection, so the button
  // needs no row of its own.
  connect(cxBtnDocItem, &QPushButton::clicked, this, &TfrmFileManager::cxCheckListBoxContainerDblClick);
  connect(cxBtnCatAtualize, &QPushButton::clicked, this, &TfrmFileManager::cxBtnCatAtualizeClick);
  connect(cxComboBoxCatList, &QComboBox::currentIndexChanged, this,
          &TfrmFileManager::cxComboBoxCatListPropertiesChange);
  connect(cxCheckListBoxContainer, &QListView::doubleClicked, this, &TfrmFileManager::cxCheckListBoxContainerDblClick);
  connect(cxpgcntrlFolders, &QTabWidget::currentChanged, this, &TfrmFileManager::ShareContainerPanel);
  // The page has no parent yet; placing it is up to the caller.
  return FCatalogPage;
}

void TfrmFileManager::LoadCatalogList() {
  // Filling an empty combo box selects its first item. The signals are blocked meanwhile, so the
  // selection is cleared and the load button disabled by hand.
  const QSignalBlocker blocker(cxComboBoxCatList);
  cxComboBoxCatList->clear();
  cxComboBoxCatList->addItems(ListFile::ReadNames(CatalogListPath()));
  cxComboBoxCatList->setCurrentIndex(-1);
  cxBtnLoadWork->setEnabled(false);
}

void TfrmFileManager::cxComboBoxCatListPropertiesChange() {
  cxBtnLoadWork->setEnabled(cxComboBoxCatList->currentIndex() >= 0);
}

// There is one container panel and one pair of "Iniciar" and "Busca" pages for two tabs, so they
// move to whichever tab is shown. On other tabs they stay where they were last.
void TfrmFileManager::ShareContainerPanel() {
  const QString shown = cxpgcntrlFolders->tabText(cxpgcntrlFolders->currentIndex());
  if (shown == QLatin1String("Container")) {
    if (pnlContainer->parentWidget() != FContainerPage)
      static_cast<QVBoxLayout*>(FContainerPage->layout())->insertWidget(0, pnlContainer, 1);
    MovePage(cxpgcntrlCatalogue, cxpgcntrlContainerCtrl, QStringLiteral("Iniciar"), 0, true);
    MovePage(cxpgcntrlCatalogue, cxpgcntrlContainerCtrl, QStringLiteral("Busca"), 2, false);
  } else if (shown == QStringLiteral("Catálogo")) {
    if (pnlContainer->parentWidget() != FCatalogPage) {
      // The cast relies on the page having a vertical layout, as BuildCatalogPage gives it. The
      // stretch is there only the first time; later the first item is the tab widget, which has no
      // spacer, so nothing is deleted.
      auto* layout = static_cast<QVBoxLayout*>(FCatalogPage->layout());
      // The panel takes the stretch's place above the catalogue's pages.
      if (layout->count() > 0 && layout->itemAt(0)->spacerItem() != nullptr)
        delete layout->takeAt(0);
      layout->insertWidget(0, pnlContainer, 1);
    }
    // The order of the moves sets the order of the tabs: with only "Opções" present, "Iniciar"
    // goes in at 0 and "Busca" at 1, leaving "Opções" last.
    MovePage(cxpgcntrlContainerCtrl, cxpgcntrlCatalogue, QStringLiteral("Iniciar"), 0, true);
    MovePage(cxpgcntrlContainerCtrl, cxpgcntrlCatalogue, QStringLiteral("Busca"), 1, false);
  }
}

void TfrmFileManager::SetCatalogueControls(bool aEnabled) {
  cxBtnCatAtualize->setEnabled(aEnabled);
  cxBtnDocItem->setEnabled(aEnabled);
  cxBtnLoadWork->setEnabled(aEnabled);
  // Name and list are enabled whatever aEnabled is, because a save disables both for its duration
  // and relies on this call to give them back. The load button may end up enabled without a
  // selection; its handler checks the index itself.
  cxTextEditCatName->setEnabled(true);
  cxComboBoxCatList->setEnabled(true);
}

// ---- Save ----

void TfrmFileManager::cxBtnSaveWorkClick() {
  // Without an open catalogue a save creates one from the typed name and the base folder field;
  // with one open it rewrites that catalogue, and only if it is modified. CatalogueMayGo calls
  // this too and judges the result by FCatalogoA.
  if (FPlayStatus == plPlaying)
    return;
  QString name;
  QString base = edtPastaBase->text();
  bool listed = false;
  if (!FCatalogo || !FCatalogoA) {
    name = cxTextEditCatName->text().trimmed();
    if (name.isEmpty()) {
      Util::Dialogs().Information(QStringLiteral("Por favor! Dê um nome para o catálogo"));
      return;
    }
    if (!ListFile::ValidName(name)) {
      Util::Dialogs().Information(QStringLiteral("Por favor! Nome de catálogo inválido. Não use \"..\" nem os "
                                                 "caracteres / \\ : * ? \" < > |"));
      return;
    }
    if (cxComboBoxCatList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
      Util::Dialogs().Information(QStringLiteral("Por favor! Escolha outro nome. Catálogo já existe"));
      return;
    }
    // The name enters the combo box before the save, so that a failure has to take it out again;
    // listed records that this happened. The list file is written only after a successful save.
    cxComboBoxCatList->addItem(name);
    cxComboBoxCatList->setCurrentIndex(cxComboBoxCatList->count() - 1);
    listed = true;
  } else {
    if (FCatalogoA->p_Modified() != emModified)
      return;
    // The open catalogue is saved under its own name and base folder, whatever the list or the base folder
    // field show by now (a drop of another folder asks for this save).
    name = FCatalogoA->p_Name();
    base = FCatalogoA->p_PastaBase();
  }
  cxTextEditCatName->setEnabled(false);
  cxComboBoxCatList->setEnabled(false);

  // The entries as they are now: events run during the copy, and the container may change meanwhile.
  struct TEntry {
    QString Text;
    int Icon;
    std::shared_ptr<TContainerItem> Item;
  };
  // The shared pointers in the copy keep the items alive even if the container drops its rows
  // while events run.
  std::vector<TEntry> entries;
  entries.reserve(size_t(FContainer->Count()));
  for (int i = 0; i < FContainer->Count(); ++i)
    entries.push_back({FContainer->Text(i), FContainer->IconIndex(i), FContainer->ItemRef(i)});

  // Entries found missing by an update count only for the catalogue they belong to.
  const bool keepAbsent = FCatalogo && FCatalogoA;
  QPointer<TfrmFileManager> self(this);
  // Busy meanwhile: drops, loads and another save wait for the end.
  FPlayStatus = plPlaying;
  auto catalogo = std::make_shared<TCatalogo>(name, base, false);
  FProgress = 0;
  // Progress counts indexes, so 10 entries run from 0 to 9; an empty container gives 0 rather than
  // -1.
  FProgressMax = qMax(int(entries.size()) - 1, 0);
  Util::SelectPageByCaption(cxpgcntrlCatalogue, QStringLiteral("Iniciar"));
  FPumpClock.invalidate();
  for (size_t i = 0; i < entries.size(); ++i) {
    TEntry& entry = entries[i];
    catalogo->ItemAdd(entry.Text);
    TCatalogoItem* item = catalogo->p_ItemAtu();
    item->p_Icon(entry.Icon);
    // Must come before the next line: FAbsent is searched by the item's address, and moving
    // entry.Item away leaves it null.
    item->p_Exist(!keepAbsent || !FAbsent.contains(entry.Item.get()));
    item->p_Doc(std::move(entry.Item));
    catalogo->ItemUpd();
    FProgress = int(i);
    Pump(entry.Text);
    // The window may be destroyed while events run. From then on no member may be touched, so the
    // run ends without its usual tail.
    if (!self)
      return;
  }
  try {
    // The new object replaces FCatalogoA only after this succeeds. On failure the old catalogue
    // stays with its modified state, so a later save can try again and CatalogueMayGo sees that
    // nothing was saved.
    catalogo->Save();
  } catch (const std::exception& error) {
    // Nothing was saved: the name a new catalogue took goes back out of the list, the list file stays.
    if (listed)
      cxComboBoxCatList->removeItem(cxComboBoxCatList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    cxTextEditCatName->setEnabled(true);
    cxComboBoxCatList->setEnabled(true);
    Util::SelectPageByCaption(cxpgcntrlCatalogue, QStringLiteral("Opções"));
    EndBusyRun();
    if (TMyException* logger = TMyException::Installed())
      logger->AppException(this, error);
    else
      Util::Dialogs().Error(QStringLiteral("Não foi possível salvar o catálogo.\n") + QString::fromUtf8(error.what()));
    return;
  }
  FCatalogoA = std::move(catalogo);
  if (!keepAbsent)
    FAbsent.clear();
  EndBusyRun();
  Util::SelectPageByCaption(cxpgcntrlCatalogue, QStringLiteral("Opções"));
  cxTextEditCatName->clear();
  QStringList names;
  for (int i = 0; i < cxComboBoxCatList->count(); ++i)
    names << cxComboBoxCatList->itemText(i);
  // The catalogue itself is already saved here. A failure to write the list is reported, but the
  // catalogue still counts as open and the success message follows.
  try {
    Util::ForceFolders(Util::DefaultPersonalFolder);
    ListFile::WriteNames(CatalogListPath(), names);
  } catch (const std::exception& error) {
    Util::Dialogs().Error(QStringLiteral("Não foi possível gravar a lista de catálogos.\n") +
                          QString::fromUtf8(error.what()));
  }
  FCatalogo = true;
  SetCatalogueControls(true);
  Util::Dialogs().Information(QStringLiteral("Catálogo \"%1\" salvo.").arg(name));
}

// ---- Load ----

void TfrmFileManager::cxBtnLoadWorkClick() {
  if (FPlayStatus == plPlaying || cxComboBoxCatList->currentIndex() < 0)
    return;
  if (!CatalogueMayGo())
    return;
  const QString name = cxComboBoxCatList->currentText();
  // The catalogue is read before anything on screen changes, so an unreadable one leaves the
  // container and the open catalogue as they were.
  std::shared_ptr<TCatalogo> catalogo;
  try {
    catalogo = std::make_shared<TCatalogo>(name, edtPastaBase->text());
  } catch (const std::exception& error) {
    Util::Dialogs().Error(QStringLiteral("Não foi possível ler o catálogo ") + name + QStringLiteral(".\n") +
                          QString::fromUtf8(error.what()));
    return;
  }
  QPointer<TfrmFileManager> self(this);
  FCatalogoA = catalogo;
  // FAbsent holds bare item addresses, which mean nothing once the old entries are gone. It is
  // refilled from the stored p_Exist flags while the entries are added.
  FAbsent.clear();
  edtPastaBase->setText(catalogo->p_PastaBase());
  FPlayStatus = plPlaying;
  // Clearing runs events as well, so the window may be gone afterwards, just as after Pump.
  FContainer->Clear([] { Util::LetEventsRun(); });
  if (!self)
    return;
  Util::SelectPageByCaption(cxpgcntrlCatalogue, QStringLiteral("Iniciar"));
  FProgress = 0;
  FProgressMax = qMax(catalogo->p_Count() - 1, 0);
  cxComboBoxContainerFolders->clear();
  QStringList searchFolders;
  QStringList jumps;
  cxCheckListBoxContainer->setEnabled(false);
  lblContainerStatus->setText(QStringLiteral("Carregando..."));
  FContainer->SetDeferred(true);
  FPumpClock.invalidate();
  for (int i = 0; i < catalogo->p_Count(); ++i) {
    const TCatalogoItem* item = catalogo->Item(i);
    FProgress = i;
    Pump(item->p_Name());
    if (!self)
      return;
    // Leaves the loop rather than the method, so that a stopped load still ends the deferral,
    // enables the list again and finishes the busy run. The entries added so far stay.
    if (FPlayStatus == plStoped)
      break;
    const std::shared_ptr<TContainerItem> doc = item->p_Doc();
    FContainer->Add(item->p_Name(), item->p_Icon(), doc);
    if (!item->p_Exist())
      FAbsent.insert(doc.get());
    // A folder of the base gets two jump entries, one with the root mark and one plain; other
    // folders get only the plain one. The search folders take the plain text alone.
    if (doc && doc->p_Type() == citFolder && item->p_Icon() == kFolderIcon) {
      if (doc->p_ShortFolder() == kRaiz)
        jumps << doc->p_Text() + kRaizMark;
      jumps << doc->p_Text();
      searchFolders.append(doc->p_Text());
    }
  }
  FContainer->SetDeferred(false);
  cxComboBoxContainerFolders->addItems(jumps);
  // Filling the emptied combo box selects its first entry; no jump shall be preselected.
  cxComboBoxContainerFolders->setCurrentIndex(-1);
  SetSearchFolders(searchFolders);
  cxCheckListBoxContainer->setEnabled(true);
  Util::SelectPageByCaption(cxpgcntrlCatalogue, QStringLiteral("Opções"));
  FCatalogo = true;
  SetCatalogueControls(true);
  lblFileName->setText(QStringLiteral("Finalizado"));
  lblContainerStatus->setText(QStringLiteral("Finalizado"));
  lblContainerCount->setText(QString::number(FContainer->Count()));
  UpdateMarkCounters();
  EndBusyRun();
}

// ---- Documentation ----

void TfrmFileManager::cxCheckListBoxContainerDblClick() {
  const QModelIndexList selected = cxCheckListBoxContainer->selectionModel()->selectedIndexes();
  if (selected.isEmpty())
    return;
  // The selection is not sorted by row, so the topmost selected row is looked for.
  int row = selected.first().row();
  for (const QModelIndex& index : selected)
    row = qMin(row, index.row());
  // The shared pointer keeps the item alive while the dialog runs its own event loop, even if its
  // row is removed meanwhile.
  const std::shared_ptr<TContainerItem> item = FContainer->ItemRef(row);
  if (!item)
    return;
  // Documentation is edited only while the panel stands on the catalogue page; elsewhere the same
  // action just shows the item's folders.
  if (pnlContainer->parentWidget() != FCatalogPage) {
    Util::Dialogs().Information(QStringLiteral("Folder: ") + item->p_Folder() + QLatin1Char('\r') +
                                QStringLiteral("ShortFolder: ") + item->p_ShortFolder());
    return;
  }
  TfrmDocItem dialog(this);
  if (item->p_HasDoc() && item->p_ItemDoc() != nullptr) {
    dialog.cxTextEditTitulo->setText(item->p_ItemDoc()->p_Tiitulo());
    dialog.cxTextEditLink->setText(item->p_ItemDoc()->p_Link());
    dialog.SetDescLines(item->p_ItemDoc()->p_Desc());
  }
  QPointer<TfrmFileManager> self(this);
  dialog.exec();
  if (!self || !dialog.p_Result())
    return;
  // SetDoc has to come first: an item without documentation may have no p_ItemDoc for the two
  // calls that follow.
  item->SetDoc(dialog.cxTextEditTitulo->text());
  item->p_ItemDoc()->SetLink(dialog.cxTextEditLink->text());
  item->p_ItemDoc()->SetDesc(dialog.DescLines());
  // The row may have moved while the dialog was open.
  if (row >= FContainer->Count() || FContainer->Item(row) != item.get())
    for (row = 0; row < FContainer->Count() && FContainer->Item(row) != item.get(); ++row) {
    }
  // When the search found no row, row equals Count() and only the item itself keeps the
  // documentation. Folders keep their icon, because kFolderIcon is what marks a row as a folder in
  // the load and the update.
  if (row < FContainer->Count() && item->p_Type() != citFolder)
    FContainer->SetIconIndex(row, GetDocIcon(item->p_FileName()));
  if (FCatalogoA)
    FCatalogoA->p_Modified(emModified);
}

// ---- Drop ----

bool TfrmFileManager::CatalogueDropQuestion(const QString& aFolder) {
  // True means that the drop is dealt with and the folder must not be loaded; false lets the load
  // go on. Both bases are normalised before the comparison, so it does not hang on how the path
  // was typed.
  if (!FCatalogo || !FCatalogoA)
    return false;
  const bool sameBase = ContainerTexts::NormalBase(FCatalogoA->p_PastaBase()) == ContainerTexts::NormalBase(aFolder);
  if (sameBase && Util::Dialogs().Question(
                      QStringLiteral("Foi detectado que você está trabalhando com um catálogo. Deseja atualizar?"),
                      QString(), true)) {
    cxBtnCatAtualizeClick();
    return true;
  }
  // The folder's load replaces the catalogue.
  return !CatalogueMayGo();
}

bool TfrmFileManager::CatalogueMayGo() {
  // Tells whether the open catalogue may be replaced or closed. With nothing modified it answers
  // true without asking.
  if (!FCatalogo || !FCatalogoA || FCatalogoA->p_Modified() != emModified)
    return true;
  const int chosen = Util::Dialogs().Choose(
      QStringLiteral("O catálogo \"%1\" tem alterações que não foram salvas. Deseja salvá-las antes?")
          .arg(FCatalogoA->p_Name()),
      QStringLiteral("Catálogo modificado"),
      {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Cancelar")});
  // The answer is the index of the button: 0 saves first, 1 discards the changes, and anything
  // else keeps the catalogue and refuses.
  if (chosen == 1)
    return true;
  if (chosen != 0)
    return false;
  cxBtnSaveWorkClick();
  // A save that worked leaves a fresh, unmodified catalogue object behind.
  return FCatalogoA && FCatalogoA->p_Modified() == emNotModified;
}

bool TfrmFileManager::CloseQuery() {
  // A modified catalogue is decided by its own question alone; the inherited check is asked only
  // when there is none.
  if (FCatalogo && FCatalogoA && FCatalogoA->p_Modified() == emModified)
    return CatalogueMayGo();
  return TformBasic::CloseQuery();
}

// ---- Update ----

void TfrmFileManager::cxBtnCatAtualizeClick() {
  if (FPlayStatus == plPlaying || !FCatalogo || edtPastaBase->text().isEmpty())
    return;
  const QString base = BaseFolder();
  if (!QFileInfo(base).isDir()) {
    // A base folder that is gone would make every entry absent: nothing changes.
    Util::Dialogs().Information(QStringLiteral("Não é um caminho válido!") + edtPastaBase->text());
    return;
  }
  QPointer<TfrmFileManager> self(this);
  FPlayStatus = plPlaying;
  Util::SelectPageByCaption(cxpgcntrlCatalogue, QStringLiteral("Iniciar"));
  FProgress = 0;
  FProgressMax = 100;
  FPumpClock.invalidate();

  // Lookups over the entries as they stand, built once: folder entries by shown text, the first entry of each
  // folder (short folder with a trailing "/"), and, once asked for, the names in the run of files after it.
  TUpdatePlan plan(*FContainer);
  const int rows = plan.Rows();
  QSet<QString> folderShown;
  QHash<QString, int> firstOf;
  QString lastShort;
  for (int i = 0; i < rows; ++i) {
    if (FContainer->IconIndex(i) == kFolderIcon)
      folderShown.insert(ContainerTexts::WithoutMark(FContainer->Text(i)));
    const TContainerItem* item = FContainer->Item(i);
    // Neighbouring entries mostly share a short folder, so a repeat is skipped before the hash is
    // touched. The i > 0 test lets row 0 through even when its short folder is empty, as lastShort
    // starts empty too. Of several runs of one folder the first wins.
    if (!item || (i > 0 && item->p_ShortFolder() == lastShort))
      continue;
    lastShort = item->p_ShortFolder();
    if (const QString k = WithSlash(lastShort); !firstOf.contains(k))
      firstOf.insert(k, i);
  }
  // Keyed by the anchor node; -1 stands for the run at the very start of the list. A run ends at
  // the next folder entry and does not contain its anchor. A reference into this hash holds only
  // until the hash gains or loses an entry, so the walk fetches it anew for each file.
  QHash<int, QHash<QString, int>> runs;
  auto runOf = [&](int aAnchor) -> QHash<QString, int>& {
    auto found = runs.find(aAnchor);
    if (found != runs.end())
      return *found;
    QHash<QString, int>& names = runs[aAnchor];
    for (int node = plan.Next(aAnchor); node >= 0 && !plan.IsFolder(node); node = plan.Next(node))
      names.insert(plan.Shown(node), node);
    return names;
  };
  std::vector<bool> seen(size_t(rows), false);
  QSet<QString> foundFolders;
  int inserted = 0;
  bool stopped = false;

  // The walk follows the rules of a load: sub-folders only while "Carregar arquivos de subpastas" is ticked, and
  // none under a folder of the base whose name is an archive's.
  const bool recursive = Box(QStringLiteral("cxCheckBoxRecursive"))->isChecked();
  QDirIterator walker(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  // The length to cut from a path to make it relative, slash included. For base "/a/b" it is 5,
  // turning "/a/b/c/d" into "c/d"; for "/" it is 1, since the slash is already there.
  const qsizetype baseLength = base.size() + (base.endsWith(QLatin1Char('/')) ? 0 : 1);
  QStringList leftOut;
  QString lastFolder;
  QString relative;
  QString key;
  while (walker.hasNext()) {
    const QString path = walker.next();
    // The number of paths is unknown beforehand, so the bar starts again at 0 after reaching 100.
    FProgress = FProgress >= FProgressMax ? 0 : FProgress + 1;
    Pump(path);
    if (!self)
      return;
    // Entries found before the stop are still inserted below; only the check for absent entries is
    // skipped.
    if (FPlayStatus == plStoped) {
      stopped = true;
      break;
    }
    const QFileInfo info = walker.fileInfo();
    const bool link = info.isSymLink() || path.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive);
    // A symbolic link to a folder is not taken as a folder: it goes on to the file branch and gets
    // a link entry, and the walker does not follow it.
    if (info.isDir() && !info.isSymLink()) {
      const QString folderText = path.mid(baseLength) + QLatin1Char('/');
      if (!recursive || std::any_of(leftOut.cbegin(), leftOut.cend(),
                                    [&folderText](const QString& aOut) { return folderText.startsWith(aOut); }))
        continue;
      // Only a direct child of the base qualifies, as its text has no slash but the last. The
      // walker still descends into it, so the folder is remembered and its contents are dropped by
      // prefix. The trailing slash keeps "x.zip/" from matching "x.zip2/".
      if (!folderText.chopped(1).contains(QLatin1Char('/')) && Util::IsArchiveFile(info.fileName())) {
        leftOut.append(folderText);
        continue;
      }
      // Recorded before the check for an existing entry, since the absence check later relies on
      // it for folders already listed.
      foundFolders.insert(folderText);
      const QString expected = !CanList(path)       ? folderText + ContainerTexts::kUnreadableMark
                               : HoldsNoFiles(path) ? folderText + kVazio
                                                    : folderText;
      if (folderShown.contains(ContainerTexts::WithoutMark(expected)))
        continue;
      const QString itemText = MakeItemText(path, true);
      auto item = std::make_shared<TContainerItem>(itemText, kFolderIcon);
      item->setShortFolder(itemText);
      // New folders go before the first root entry, or to the very start when there is none. In
      // that case the cached run at -1 is out of date, because the list now begins with a folder,
      // and it is dropped.
      const int raiz = firstOf.value(WithSlash(kRaiz), -1);
      const int node = plan.Insert(raiz, false, expected, kFolderIcon, std::move(item));
      if (raiz < 0)
        runs.remove(-1);
      folderShown.insert(ContainerTexts::WithoutMark(expected));
      // The folder's entry carries its own text as short folder, so it becomes the anchor behind
      // which its files are put. If files of that folder were listed already, the earlier of the
      // two nodes is kept as anchor.
      const auto first = firstOf.find(WithSlash(itemText));
      if (first == firstOf.end())
        firstOf.insert(WithSlash(itemText), node);
      else if (plan.Before(node, *first))
        *first = node;
      ++inserted;
      continue;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (std::any_of(leftOut.cbegin(), leftOut.cend(), [&path, baseLength](const QString& aOut) {
          return QStringView(path).mid(baseLength).startsWith(aOut);
        }))
      continue;
    const QString name = path.mid(slash + 1);
    // Files of one folder tend to come in succession, so the derived names are kept until the
    // folder changes. Equal length alone is not enough: "/a/b/x" and "/a/c/x" both have their last
    // slash at 4.
    if (lastFolder.size() != slash || !path.startsWith(lastFolder)) {
      lastFolder = path.left(slash);
      // A file directly in base "/a/b" has a folder of length 4, shorter than baseLength 5, and so
      // belongs to kRaiz; "/a/b/c" gives "c".
      relative = lastFolder.size() < baseLength ? kRaiz : lastFolder.mid(baseLength);
      key = WithSlash(relative);
    }
    const int anchor = firstOf.value(key, -1);
    QHash<QString, int>& run = runOf(anchor);
    if (const auto found = run.constFind(name); found != run.constEnd()) {
      // Only original rows have a slot in seen; a node inserted by this walk has an id from rows
      // on.
      if (*found < rows)
        seen[size_t(*found)] = true;
      continue;
    }
    const int icon = link ? TContainerItem::kLinkIcon : GetFileIcon(name);
    const QString text = ContainerTexts::MakeItemText(
        edtPastaBase->text(), path, link ? ContainerTexts::TPathKind::pkLink : ContainerTexts::TPathKind::pkFile);
    auto item = std::make_shared<TContainerItem>(text, icon, WithSlash(lastFolder), name);
    item->setShortFolder(relative);
    // The new file goes directly behind the anchor, so files found later stand before those found
    // earlier. The cached run is kept in step, and a folder without any entry takes its first file
    // as anchor for the next ones.
    const int node = plan.Insert(anchor, true, name, icon, std::move(item));
    run.insert(name, node);
    if (anchor < 0)
      firstOf.insert(key, node);
    ++inserted;
  }

  bool changed = inserted > 0;
  // After a stopped walk, files not reached yet would be indistinguishable from missing ones, so
  // FAbsent and the p_Exist flags stay as they were.
  if (!stopped) {
    // Whether each entry's file or folder is there: what the walk met, asked of the disk only for the rest.
    // Inserted entries were just found.
    QSet<const TContainerItem*> absent;
    for (int i = 0; i < rows; ++i) {
      const TContainerItem* item = FContainer->Item(i);
      if (!item || seen[size_t(i)])
        continue;
      bool present;
      if (item->p_Type() == citFolder || FContainer->IconIndex(i) == kFolderIcon) {
        const QString text = WithSlash(item->p_Text());
        // Folder entries of the root need no test, as the base was checked at the start. The disk
        // is asked for folders the walk did not record, such as sub-folders when the walk is not
        // recursive.
        present = item->p_ShortFolder() == kRaiz || foundFolders.contains(text) ||
                  QFileInfo(base + QLatin1Char('/') + text).isDir();
      } else {
        const QFileInfo info(item->p_FileName());
        // exists() follows a link and is false when its target is gone; the second test keeps such
        // a link present, because the entry itself is still there.
        present = info.exists() || info.isSymLink();
      }
      if (!present)
        absent.insert(item);
    }
    // Compared before the move below empties absent. A file that has come back counts as a change
    // just as one that has vanished.
    changed = changed || absent != FAbsent;
    FAbsent = std::move(absent);
    if (FCatalogoA)
      for (int i = 0; i < FCatalogoA->p_Count(); ++i) {
        TCatalogoItem* item = FCatalogoA->Item(i);
        item->p_Exist(!FAbsent.contains(item->p_Doc().get()));
      }
  }
  // The inserted entries go in at once: appended, then put in their places.
  if (inserted > 0) {
    FContainer->SetDeferred(true);
    // The entries are appended in the order of FAdded, so each one's row becomes equal to its node
    // id. Reorder depends on that, and therefore comes after the last Add.
    for (const TUpdatePlan::TNew& node : plan.Added())
      FContainer->Add(node.Text, node.Icon, node.Item);
    FContainer->SetDeferred(false);
    FContainer->Reorder(plan.Order());
  }
  if (changed && FCatalogoA)
    FCatalogoA->p_Modified(emModified);
  lblFileName->setText(QStringLiteral("Atualizado"));
  lblContainerCount->setText(QString::number(FContainer->Count()));
  // After a stop, the number of absent entries is the one from before this run.
  lblContainerStatus->setText((stopped ? QStringLiteral("Processo abortado... ") : QStringLiteral("Atualizado. ")) +
                              QStringLiteral("Novos: ") + QString::number(inserted) + QStringLiteral("; ausentes: ") +
                              QString::number(FAbsent.size()));
  FProgress = 0;
  EndBusyRun();
}
