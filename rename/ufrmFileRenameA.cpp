/*
 * Fills a grid with the files of the chosen folder, takes the wanted names, folders and commands,
 * and has them carried out, undone, saved or loaded. A run goes from the grid's rows through
 * CheckRun to CarryOutRun, and its record together with the rows before it is kept for one undo.
 * Long operations let events run, so FBusy keeps handlers from starting other work and FStop
 * carries a click on "Parar" into the loops. FEditModified tells whether there are edits to
 * process or to warn about. Grouping adds heading rows to the view only, so row numbers from the
 * view are translated into data rows, and operations on rows ungroup the grid first.
 */
#include "rename/ufrmFileRenameA.h"

#include "transfer/ufrmHistorico.h"

#include "media/uViewerPane.h"
#include "media/ufrmBarPlay.h"
#include "platform/LauncherProgress.h"
#include "rename/uWorkFile.h"
#include "shell/uLabelButton.h"
#include "shell/uQuorvelApplication.h"
#include "util/Dialogs.h"
#include "util/LetEventsRun.h"
#include "util/Util.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>
#include <algorithm>

namespace {

const QString kAbandon = QStringLiteral("Edição em andamento... Abandonar?");
const QString kWorkFilter = QStringLiteral("Arquivos de trabalho (*.stgWork)");
const QString kWorkOpenFilter = QStringLiteral("Arquivo de trabalho (*.stgWork)");

// Hands the same pointer back, so a widget can be created, named and stored in one expression.
template <class T> T* Named(T* aWidget, const char* aName) {
  aWidget->setObjectName(QString::fromLatin1(aName));
  return aWidget;
}

// Rows hold their folder with or without a final slash, depending on how they were loaded.
// "/fotos" and "/fotos/" both give "/fotos/".
QString WithSlash(const QString& aFolder) {
  return aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
}

} // namespace

TfrmFileRenameA::TfrmFileRenameA(QWidget* parent) : TfrmFileRename(parent) {
  setObjectName(QStringLiteral("frmFileRenameA"));
  p_FrameTopTitle(QStringLiteral("Zenva - Renomeador de arquivos"));
  setWindowTitle(QStringLiteral("Zenva - Renomeador de arquivos"));
  // Has to precede the loops below: they mark widgets that exist at that moment, and a button
  // created later would not get the skin property.
  BuildRenamePage();
  // The skin travels as a property the skins' style sheets select on: the page controls and the buttons.
  for (QWidget* pages : {static_cast<QWidget*>(cxpgcntrlMain), static_cast<QWidget*>(cxpgcntrlTop)})
    pages->setProperty("skin", Util::SkinName);
  for (QPushButton* button : findChildren<QPushButton*>())
    button->setProperty("skin", Util::SkinName);
  if (!cxCheckBoxUsarView->isChecked())
    FViewSplit->setSizes({qMax(FViewSplit->height(), 2), 0});
  Util::SelectPageByCaption(cxpgcntrlMain, QStringLiteral("Com o que vou trabalhar"));
  Util::SelectPageByCaption(cxpgcntrlTop, QStringLiteral("Iniciar"));
  // Leaving the page "Renomear arquivos" ungroups the grid.
  connect(cxpgcntrlMain, &QTabWidget::currentChanged, this, [this](int index) {
    // The base constructor adds its tab first and BuildRenamePage adds this one second, hence
    // index 1. The connection is made after the starting page is selected, so that selection does
    // not come through here.
    if (index != 1)
      Ungroup();
  });
  // Brings the buttons into their idle state: "Parar" off, and "Desfazer" on only if there is
  // something to undo.
  SetBusy(false);
}

TfrmFileRenameA::~TfrmFileRenameA() = default;

// Builds the tabs, then the grid with its menu, then the viewer, and connects them. ClearGrid
// stands at the end because it needs both the table and its model.
void TfrmFileRenameA::BuildRenamePage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabRename"));
  cxpgcntrlMain->addTab(page, QStringLiteral("Renomear arquivos"));
  auto* pageLayout = new QVBoxLayout(page);
  auto* split = new QSplitter(Qt::Vertical, page);
  pageLayout->addWidget(split);
  auto* top = new QWidget(split);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);

  cxpgcntrlTop = Named(new QTabWidget(top), "cxpgcntrlTop");
  topLayout->addWidget(cxpgcntrlTop);
  const auto button = [this](QWidget* parent, const QString& caption, const char* name,
                             void (TfrmFileRenameA::*handler)()) {
    // The handlers take no argument; Qt drops the checked flag that clicked carries.
    auto* b = Named(new QPushButton(caption, parent), name);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  const auto check = [](QWidget* parent, const QString& caption, const char* name, bool checked) {
    auto* c = Named(new QCheckBox(caption, parent), name);
    // The starting state is set inside the helper, before a caller can connect toggled, so no
    // handler reacts to it.
    c->setChecked(checked);
    return c;
  };

  // "Iniciar"
  auto* start = new QWidget;
  cxpgcntrlTop->addTab(start, QStringLiteral("Iniciar"));
  auto* s = new QGridLayout(start);
  cxBtnBegin = button(start, QStringLiteral("Carregar dados"), "cxBtnBegin", &TfrmFileRenameA::cxBtnBeginClick);
  s->addWidget(cxBtnBegin, 0, 0);
  cxBtnParar = button(start, QStringLiteral("Parar"), "cxBtnParar", &TfrmFileRenameA::cxBtnPararClick);
  s->addWidget(cxBtnParar, 0, 1);
  cxCheckBoxUsarView = check(start, QStringLiteral("Usar visualizador de arquivos"), "cxCheckBoxUsarView", true);
  s->addWidget(cxCheckBoxUsarView, 0, 2);
  cxCheckBoxRecursive = check(start, QStringLiteral("Carregar arquivos de subpastas"), "cxCheckBoxRecursive", false);
  s->addWidget(cxCheckBoxRecursive, 0, 3);
  FProgress = Named(new QProgressBar(start), "cxProgressBar1");
  FProgress->setValue(0);
  s->addWidget(FProgress, 1, 0, 1, 3);
  lblCarregarFinito = Named(new QLabel(start), "lblCarregarFinito");
  s->addWidget(lblCarregarFinito, 1, 3);
  s->addWidget(button(start, QStringLiteral("Contrair Tudo"), "cxBtnContrair", &TfrmFileRenameA::cxBtnContrairClick), 2,
               0);
  s->addWidget(button(start, QStringLiteral("Expandir tudo"), "cxBtnExpandir", &TfrmFileRenameA::cxBtnExpandirClick), 2,
               1);
  s->addWidget(button(start, QStringLiteral("Salvar"), "cxBtnSalvar", &TfrmFileRenameA::cxBtnSalvarClick), 2, 2);
  cxBtnCarregar = button(start, QStringLiteral("Carregar"), "cxBtnCarregar", &TfrmFileRenameA::cxBtnCarregarClick);
  s->addWidget(cxBtnCarregar, 2, 3);
  cxTextEditNameToCopy = Named(new QLineEdit(start), "cxTextEditNameToCopy");
  cxTextEditNameToCopy->setAccessibleName(QStringLiteral("Arquivo selecionado"));
  // Filled by ShowInViewer with the full path of the clicked file; read-only, but the text can
  // still be selected and copied.
  cxTextEditNameToCopy->setReadOnly(true);
  s->addWidget(cxTextEditNameToCopy, 3, 0, 1, 4);
  auto* hint = new QLabel(QStringLiteral("Ao definir o novo nome do arquivo não inclua a extensão, pois a mesma será "
                                         "retirada do nome antigo do arquivo. Obrigado!"),
                          start);
  hint->setWordWrap(true);
  s->addWidget(hint, 4, 0, 1, 4);

  // "Nome Global"
  auto* global = new QWidget;
  cxpgcntrlTop->addTab(global, QStringLiteral("Nome Global"));
  auto* g = new QGridLayout(global);
  g->addWidget(new QLabel(QStringLiteral("Prefixo global"), global), 0, 0);
  cxTextEditPrefixGlobal = Named(new QLineEdit(global), "cxTextEditPrefixGlobal");
  cxTextEditPrefixGlobal->setAccessibleName(QStringLiteral("Prefixo global"));
  g->addWidget(cxTextEditPrefixGlobal, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Sufixo global"), global), 1, 0);
  cxTextEditSufixGlobal = Named(new QLineEdit(global), "cxTextEditSufixGlobal");
  cxTextEditSufixGlobal->setAccessibleName(QStringLiteral("Sufixo global"));
  g->addWidget(cxTextEditSufixGlobal, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Separador"), global), 2, 0);
  cxTextEditSeparador = Named(new QLineEdit(QStringLiteral(" - "), global), "cxTextEditSeparador");
  cxTextEditSeparador->setAccessibleName(QStringLiteral("Separador"));
  g->addWidget(cxTextEditSeparador, 2, 1);
  cxCheckBoxUsarSeparador = check(global, QStringLiteral("Usar separador"), "cxCheckBoxUsarSeparador", true);
  g->addWidget(cxCheckBoxUsarSeparador, 3, 0);
  cxCheckBoxNomeGUsar =
      check(global, QStringLiteral("Usar quando Individual não informado"), "cxCheckBoxNomeGUsar", true);
  g->addWidget(cxCheckBoxNomeGUsar, 3, 1);
  cxCheckBoxAddPrefix = check(global, QStringLiteral("Adicionar ao prefixo individual"), "cxCheckBoxAddPrefix", false);
  g->addWidget(cxCheckBoxAddPrefix, 4, 0);
  cxCheckBoxAddSufix = check(global, QStringLiteral("Adicionar ao sufixo individual"), "cxCheckBoxAddSufix", false);
  g->addWidget(cxCheckBoxAddSufix, 4, 1);
  cxCheckBoxIgnorePrefix =
      check(global, QStringLiteral("Ignorar prefixos individual"), "cxCheckBoxIgnorePrefix", false);
  g->addWidget(cxCheckBoxIgnorePrefix, 5, 0);
  cxCheckBoxIgnoreSufix = check(global, QStringLiteral("Ignorar sufixo individual"), "cxCheckBoxIgnoreSufix", false);
  g->addWidget(cxCheckBoxIgnoreSufix, 5, 1);
  // Adding to and ignoring the individual affix exclude each other.
  const auto exclusive = [this](QCheckBox* a, QCheckBox* b) {
    // Ticking one box clears the other. That sends toggled(false) to the second handler, which
    // does nothing on false, so the two do not call each other endlessly. Both may be off.
    connect(a, &QCheckBox::toggled, this, [b](bool on) {
      if (on)
        b->setChecked(false);
    });
    connect(b, &QCheckBox::toggled, this, [a](bool on) {
      if (on)
        a->setChecked(false);
    });
  };
  exclusive(cxCheckBoxAddPrefix, cxCheckBoxIgnorePrefix);
  exclusive(cxCheckBoxAddSufix, cxCheckBoxIgnoreSufix);

  // "Nova Pasta Global"
  auto* folder = new QWidget;
  cxpgcntrlTop->addTab(folder, QStringLiteral("Nova Pasta Global"));
  auto* f = new QGridLayout(folder);
  f->addWidget(new QLabel(QStringLiteral("Nome da pasta"), folder), 0, 0);
  cxTextEditFolderNewName = Named(new QLineEdit(folder), "cxTextEditFolderNewName");
  cxTextEditFolderNewName->setAccessibleName(QStringLiteral("Nome da pasta"));
  f->addWidget(cxTextEditFolderNewName, 0, 1);
  lblOndeCriar = Named(new TLabelButton(QStringLiteral("Onde Criar..."), folder), "lblOndeCriar");
  connect(lblOndeCriar, &QPushButton::clicked, this, &TfrmFileRenameA::lblOndeCriarClick);
  f->addWidget(lblOndeCriar, 1, 0);
  cxTextEditFolderNewPath = Named(new QLineEdit(folder), "cxTextEditFolderNewPath");
  cxTextEditFolderNewPath->setAccessibleName(QStringLiteral("Onde Criar..."));
  f->addWidget(cxTextEditFolderNewPath, 1, 1);
  f->addWidget(button(folder, QStringLiteral("Criar pasta"), "cxBtnCriarPasta", &TfrmFileRenameA::cxBtnCriarPastaClick),
               2, 0);
  cxComboBoxNewFolders = Named(new QComboBox(folder), "cxComboBoxNewFolders");
  cxComboBoxNewFolders->setAccessibleName(QStringLiteral("Pastas criadas"));
  f->addWidget(cxComboBoxNewFolders, 2, 1);
  f->addWidget(new QLabel(QStringLiteral("Atribuir a: "), folder), 3, 0);
  auto* radios = new QHBoxLayout;
  // The three buttons share one parent, and Qt lets only one of such radio buttons be on.
  // cxBtnAtribuirClick relies on this when it asks for two of them and takes the third for
  // granted.
  cxRadioTodos = Named(new QRadioButton(QStringLiteral("Todos"), folder), "cxRadioTodos");
  cxRadioSelecionados = Named(new QRadioButton(QStringLiteral("Selecionados apenas"), folder), "cxRadioSelecionados");
  cxRadioVazios = Named(new QRadioButton(QStringLiteral("Vazios apenas"), folder), "cxRadioVazios");
  cxRadioTodos->setChecked(true);
  radios->addWidget(cxRadioTodos);
  radios->addWidget(cxRadioSelecionados);
  radios->addWidget(cxRadioVazios);
  f->addLayout(radios, 3, 1);
  cxCheckBoxIgnorarConteudo =
      check(folder, QStringLiteral("Ignorar conteúdo anterior"), "cxCheckBoxIgnorarConteudo", false);
  f->addWidget(cxCheckBoxIgnorarConteudo, 4, 0);
  f->addWidget(button(folder, QStringLiteral("Atribuir"), "cxBtnAtribuir", &TfrmFileRenameA::cxBtnAtribuirClick), 4, 1);
  cxCheckBoxCopyMove = check(folder,
                             QStringLiteral("Mover para nova pasta (deixe desmarcado para só copiar) esta operação "
                                            "depende do campo Pasta Nova estar definido."),
                             "cxCheckBoxCopyMove", true);
  f->addWidget(cxCheckBoxCopyMove, 5, 0, 1, 2);
  lblFolderNewStatus = Named(new QLabel(QStringLiteral("Status..."), folder), "lblFolderNewStatus");
  f->addWidget(lblFolderNewStatus, 6, 0, 1, 2);
  // textEdited comes from typing only, not from setText. A changed name no longer stands for the
  // folder created, so "Atribuir" is refused until "Criar pasta" succeeds again.
  connect(cxTextEditFolderNewName, &QLineEdit::textEdited, this, [this] {
    FNewFolderCreated = false;
    lblFolderNewStatus->setText(QStringLiteral("Status..."));
  });

  // "Procurar na grade"
  auto* search = new QWidget;
  cxpgcntrlTop->addTab(search, QStringLiteral("Procurar na grade"));
  auto* q = new QGridLayout(search);
  q->addWidget(new QLabel(QStringLiteral("O que buscar"), search), 0, 0);
  cxTextEditSearch = Named(new QLineEdit(search), "cxTextEditSearch");
  cxTextEditSearch->setAccessibleName(QStringLiteral("O que buscar"));
  q->addWidget(cxTextEditSearch, 0, 1);
  q->addWidget(new QLabel(QStringLiteral("Onde buscar"), search), 1, 0);
  cxComboBoxSearch = Named(new QComboBox(search), "cxComboBoxSearch");
  cxComboBoxSearch->setAccessibleName(QStringLiteral("Onde buscar"));
  // Search finds its column by comparing the chosen text with the grid's titles, so these entries
  // must be spelled exactly like them.
  cxComboBoxSearch->addItems(
      {"Pasta Velha", "Pasta Nova", "Nome Velho", "Nome Novo", "Prefix individual", "Sufix individual"});
  cxComboBoxSearch->setCurrentText(QStringLiteral("Nome Velho"));
  q->addWidget(cxComboBoxSearch, 1, 1);
  cxCheckBoxCaseSensitive = check(search, QStringLiteral("Case sentitive"), "cxCheckBoxCaseSensitive", false);
  q->addWidget(cxCheckBoxCaseSensitive, 2, 0);
  auto* searchButtons = new QHBoxLayout;
  searchButtons->addWidget(
      button(search, QStringLiteral("Procurar"), "cxBtnProcurar", &TfrmFileRenameA::cxBtnProcurarClick));
  searchButtons->addWidget(
      button(search, QStringLiteral("Próxima"), "cxBtnProxima", &TfrmFileRenameA::cxBtnProximaClick));
  searchButtons->addWidget(
      button(search, QStringLiteral("Anterior"), "cxBtnAnterior", &TfrmFileRenameA::cxBtnAnteriorClick));
  q->addLayout(searchButtons, 2, 1);
  lblSearchStatus = Named(new QLabel(QStringLiteral("Procurar por texto"), search), "lblSearchStatus");
  q->addWidget(lblSearchStatus, 3, 0, 1, 2);

  auto* runButtons = new QHBoxLayout;
  cxBtnProcessar =
      button(top, QStringLiteral("Processar Nomes"), "cxBtnProcessar", &TfrmFileRenameA::cxBtnProcessarClick);
  runButtons->addWidget(cxBtnProcessar);
  cxBtnDesfazer = button(top, QStringLiteral("Desfazer"), "cxBtnDesfazer", &TfrmFileRenameA::cxBtnDesfazerClick);
  runButtons->addWidget(cxBtnDesfazer);
  auto* history = Named(new QPushButton(QStringLiteral("Histórico"), top), "cxBtnHistorico");
  connect(history, &QPushButton::clicked, this, [this] { ShowRunHistory(this); });
  runButtons->addWidget(history);
  runButtons->addStretch();
  topLayout->addLayout(runButtons);

  FGrid = new TRenameGridModel(this);
  advStrGrid1 = Named(new QTableView(top), "advStrGrid1");
  advStrGrid1->setAccessibleName(QStringLiteral("Arquivos"));
  advStrGrid1->setTabKeyNavigation(false); // arrows move between cells; Tab goes on to the next control
  if (auto* corner = advStrGrid1->findChild<QAbstractButton*>())
    corner->setAccessibleName(QStringLiteral("Selecionar tudo"));
  advStrGrid1->setModel(FGrid);
  advStrGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  advStrGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  advStrGrid1->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  advStrGrid1->setColumnWidth(TRenameGridModel::colCmd, 90);
  for (int c = 1; c < TRenameGridModel::colCount; ++c)
    advStrGrid1->setColumnWidth(c, 150);
  topLayout->addWidget(advStrGrid1, 1);
  // Signals from the model report edits made in the grid. Handlers that write through SetCell also
  // set FEditModified themselves, because cxBtnProcessarClick does nothing without it.
  connect(FGrid, &TRenameGridModel::CellEdited, this, [this] {
    FEditModified = emModified;
    p_BasicFrmStatus(aModified);
  });
  // A file the viewer cannot read is reported by the program's exception handler; the click itself ends there.
  connect(advStrGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) {
    TQuorvelApplication::DeliverGuarded(this, [&] {
      // Grid rows count the title row as 0, view rows do not: view row 0 becomes grid row 1.
      advStrGrid1ClickCell(index.row() + 1, index.column());
      return true;
    });
  });
  // A click on a title arrives as grid row 0, which sorts instead of opening a file.
  connect(advStrGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { advStrGrid1ClickCell(0, column); });
  connect(advStrGrid1->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Past the last column logicalIndexAt gives −1. That still ungroups a grouped grid but cannot
    // start a grouping.
    advStrGrid1RightClickCell(0, advStrGrid1->horizontalHeader()->logicalIndexAt(at));
  });
  connect(advStrGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = advStrGrid1->indexAt(at);
    if (index.isValid()) {
      // The menu's actions work on the current cell through SelectedDataRow, so the cell under the
      // pointer has to become current before the menu opens.
      advStrGrid1->setCurrentIndex(index);
      advStrGrid1RightClickCell(index.row() + 1, index.column());
    }
  });

  FGridMenu = new QMenu(this);
  const auto action = [this](const QString& caption, const char* name, void (TfrmFileRenameA::*handler)()) {
    // Entries appear in the menu in the order of these calls, so the separator must be added
    // between them.
    auto* a = Named(new QAction(caption, this), name);
    connect(a, &QAction::triggered, this, handler);
    FGridMenu->addAction(a);
    return a;
  };
  action(QStringLiteral("Pegar nome velho"), "pmPegarNomeVelho", &TfrmFileRenameA::pmPegarNomeVelhoClick);
  action(QStringLiteral("Mover apenas"), "pmMoverApenas", &TfrmFileRenameA::pmMoverApenasClick);
  action(QStringLiteral("Copiar apenas"), "pmCopiarApenas", &TfrmFileRenameA::pmCopiarApenasClick);
  action(QStringLiteral("Apagar"), "pmApagar", &TfrmFileRenameA::pmApagarClick);
  FGridMenu->addSeparator();
  pmPlay = action(QStringLiteral("Play"), "pmPlay", &TfrmFileRenameA::pmPlayClick);
  pmStop = action(QStringLiteral("Stop"), "pmStop", &TfrmFileRenameA::pmStopClick);
  pmPause = action(QStringLiteral("Pause"), "pmPause", &TfrmFileRenameA::pmPauseClick);
  // Off until ShowInViewer shows a video or audio file.
  for (QAction* media : {pmPlay, pmStop, pmPause})
    media->setEnabled(false);

  // The viewer under the grid, behind a splitter that collapses it.
  FViewSplit = split;
  // The grid's half was created on the splitter first, so the viewer is child 1, the index made
  // collapsible below.
  FViewer = new TViewerPane(split);
  split->addWidget(FViewer);
  split->setCollapsible(1, true);
  // The label is found by its page's caption and used right after the loop, so the viewer must
  // have a page "No use" whose widget is a QLabel.
  QTabWidget* pages = FViewer->cxpgcntrlViewer();
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i) == QLatin1String("No use"))
      lblNoUse = qobject_cast<QLabel*>(pages->widget(i));
  lblNoUse->setObjectName(QStringLiteral("lblNoUse"));
  lblNoUse->setText(QStringLiteral("Usando visualizador..."));
  // Switching off moves the viewer to its idle page at once. Switching on changes only the label;
  // a file appears with the next click on a row.
  connect(cxCheckBoxUsarView, &QCheckBox::toggled, this, [this](bool on) {
    lblNoUse->setText(on ? QStringLiteral("Usando visualizador...")
                         : QStringLiteral("Definido para não utilização do visualizador"));
    if (!on)
      FViewer->SelectPage(QStringLiteral("No use"));
  });
  connect(FViewer, &TViewerPane::PropertiesClicked, this, &TfrmFileRenameA::cxBtnPropertiesShowClick);
  connect(FViewer, &TViewerPane::LaunchClicked, this, &TfrmFileRenameA::cxBtnViewLaunchClick);

  ClearGrid();
}

// Gives −1 for a title the grid does not have.
int TfrmFileRenameA::ColumnByTitle(const QString& aTitle) const {
  return int(TRenameGridModel::Titles().indexOf(aTitle));
}

// Going through zero rows drops the old contents; the single empty row that remains is the one
// cxBtnBeginClick writes its first file into.
void TfrmFileRenameA::ClearGrid() {
  advStrGrid1->clearSpans();
  FGrid->SetRowCount(0);
  FGrid->SetRowCount(1);
  FGroupColumn.clear();
}

// The object is not owned here: it must live as long as the page may use it. Null brings back the
// page's own TRenameFiles.
void TfrmFileRenameA::SetFileOperations(IRenameFiles* aFiles) { FFiles = aFiles; }

IRenameFiles& TfrmFileRenameA::Files() {
  if (FFiles)
    return *FFiles;
  // Created at the first need and then kept, so the reference given to a journal stays valid after
  // this call.
  if (!FOwnFiles)
    FOwnFiles = std::make_unique<TRenameFiles>();
  return *FOwnFiles;
}

// The model is ungrouped before the loop, so rowCount covers the plain rows. Showing them again is
// needed because "Contrair Tudo" hides by view row, and those flags would otherwise stay on
// whatever rows take these positions.
void TfrmFileRenameA::Ungroup() {
  if (FGroupColumn.isEmpty() && FGrid->GroupColumn() < 0)
    return;
  advStrGrid1->clearSpans();
  FGrid->GroupBy(-1);
  for (int r = 0; r < FGrid->rowCount(); ++r)
    advStrGrid1->setRowHidden(r, false);
  FGroupColumn.clear();
}

// Clicks and other events are handled inside this call; control comes back after about one second
// whatever else ran meanwhile.
void TfrmFileRenameA::WaitASecond() {
  // The pause lets pending events run instead of freezing the window.
  const QDeadlineTimer deadline(1000);
  while (!deadline.hasExpired())
    Util::LetEventsRunNow();
}

// The one place that turns the controls on and off. FCanUndo has to be set before the call with
// false, since the state of "Desfazer" is worked out here and not refreshed later.
void TfrmFileRenameA::SetBusy(bool aBusy) {
  FBusy = aBusy;
  cxBtnBegin->setEnabled(!aBusy);
  cxBtnProcessar->setEnabled(!aBusy);
  cxBtnCarregar->setEnabled(!aBusy);
  cxBtnDesfazer->setEnabled(!aBusy && FCanUndo);
  cxBtnParar->setEnabled(aBusy);
  // Rows stay where they are while a load, run or undo works on them.
  advStrGrid1->setEnabled(!aBusy);
  if (!aBusy)
    Platform::HideLauncherProgress();
}

// A copy of the fields at one moment. A run works with the decisions made from it, so ticking a
// box during the run does not change that run.
TRenameOptions TfrmFileRenameA::Options() const {
  TRenameOptions options;
  options.GlobalPrefix = cxTextEditPrefixGlobal->text();
  options.GlobalSuffix = cxTextEditSufixGlobal->text();
  options.Separator = cxTextEditSeparador->text();
  options.UseSeparator = cxCheckBoxUsarSeparador->isChecked();
  options.UseGlobal = cxCheckBoxNomeGUsar->isChecked();
  options.AddPrefix = cxCheckBoxAddPrefix->isChecked();
  options.AddSuffix = cxCheckBoxAddSufix->isChecked();
  options.IgnorePrefix = cxCheckBoxIgnorePrefix->isChecked();
  options.IgnoreSuffix = cxCheckBoxIgnoreSufix->isChecked();
  options.MoveToNewFolder = cxCheckBoxCopyMove->isChecked();
  return options;
}

// The names, folder and masks are copied before the loop, because the user can act on the first
// page while events run. A stopped load keeps the rows read so far.
void TfrmFileRenameA::cxBtnBeginClick() {
  if (FBusy)
    return;
  Ungroup();
  WaitASecond();
  // Row numbers of an earlier search mean nothing in a new grid; −1 keeps "Próxima" and "Anterior"
  // idle until a new hit.
  FTopRowSearch = -1;
  lblCarregarFinito->setText(QStringLiteral("Processando. Aguarde por favor!"));
  StopPlayBar();
  // The question comes before ClearGrid, so a refusal leaves the grid and its edits in place.
  if (FEditModified == emModified && !Util::Dialogs().Question(kAbandon, QString(), true))
    return;
  FFolders = ListFolderNames();
  const QStringList names = ListNames();
  ClearGrid();
  FEditModified = emNotModified;
  FCanUndo = false;
  const QString folder = CurrentFolder();
  // Counts grid rows from 1, the title being row 0, so the data row being filled is always
  // FGridIndex − 1.
  FGridIndex = 1;
  FProgress->setValue(0);
  // At least 1, as a QProgressBar whose range is 0 to 0 shows an endless busy animation.
  FProgress->setMaximum(qMax(1, int(names.size())));
  FStop = false;
  SetBusy(true);
  const QString mask = cxTextEditMask->text().trimmed();
  // Needed for the files below subfolders only; names from the list have already passed the first
  // page's mask.
  const QStringList masks =
      mask.isEmpty() || mask == QLatin1String("*.*") ? QStringList{QStringLiteral("*")} : mask.split(QLatin1Char(';'));
  // Fills the empty last row and appends the next one. After two files the grid holds their two
  // rows and one empty row.
  const auto addRow = [this](const QString& oldFolder, const QString& name) {
    FGrid->SetCell(FGridIndex - 1, TRenameGridModel::colOldFolder, oldFolder);
    FGrid->SetCell(FGridIndex - 1, TRenameGridModel::colOldName, name);
    FGrid->AppendRow(QStringList());
    ++FGridIndex;
  };
  for (int i = 0; i < names.size() && !FStop; ++i) {
    const QString& name = names[i];
    if (FFolders.contains(name)) {
      // A folder itself never becomes a row. It is walked only when subfolders are wanted, and a
      // name that counts as an archive is passed over.
      if (!cxCheckBoxRecursive->isChecked() || Util::IsArchiveFile(name))
        continue;
      QDirIterator walk(folder + QLatin1Char('/') + name, masks, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
      while (walk.hasNext() && !FStop) {
        const QFileInfo file(walk.next());
        if (!FFolders.contains(file.fileName()))
          addRow(WithSlash(file.path()), file.fileName());
        // The number of files below a folder is not known beforehand, so the bar runs in circles:
        // with a maximum of 3 it shows 1, 2, 0, 1 and so on.
        FProgress->setValue(FProgress->value() + 1 >= FProgress->maximum() ? 0 : FProgress->value() + 1);
        Util::LetEventsRun();
      }
    } else if (!name.isEmpty()) {
      // Here the position in the list is known: entry 5 of 20 sets the bar to 5 and the launcher
      // to 0.25. The list cannot be empty inside the loop, so the division is defined.
      FProgress->setValue(i);
      Platform::ShowLauncherProgress(double(i) / double(names.size()));
      addRow(folder, name);
      // Gives a click on "Parar" the chance to set FStop before the loop tests it again.
      Util::LetEventsRun();
    }
  }
  lblCarregarFinito->setText(FStop ? QStringLiteral("Interrompido") : QStringLiteral("Finalizado"));
  FProgress->setValue(0);
  // Removes the empty row left by the last addRow: three files made four rows and three remain.
  // With no files the single empty row stays, so the grid is not left without a row.
  if (FGrid->DataRowCount() > 1)
    FGrid->RemoveLastRow();
  FFolders.clear();
  SetBusy(false);
}

// Only raises the flag. The loops look at it between two files, so the file in hand is finished
// first.
void TfrmFileRenameA::cxBtnPararClick() { FStop = true; }

// Checks the complete set of rows before the first change. With an error in any row it returns
// before the journal and CarryOutRun, and both the edits and an earlier run's undo stay available.
void TfrmFileRenameA::cxBtnProcessarClick() {
  if (FEditModified != emModified || FBusy)
    return;
  Ungroup();
  WaitASecond();
  StopPlayBar();
  // Taken after ungrouping and before the run. The results refer to rows by their place in this
  // list, and undo puts the same list back.
  const QList<TRenameRow> rows = FGrid->Rows();
  FProgress->setValue(0);
  FProgress->setMaximum(qMax(1, int(rows.size())));
  lblSearchStatus->setText(QStringLiteral("Processando... Aguarde por favor!"));
  // Shows "Iniciar", the page with the progress bar.
  cxpgcntrlTop->setCurrentIndex(0);
  FGrid->ClearMarks();
  const TRunCheck check = CheckRun(rows, Options(), Files());
  if (check.HasErrors) {
    // Marks has one entry per data row, so its index is the row to mark. Other states are not
    // shown at this point.
    for (int r = 0; r < check.Marks.size(); ++r)
      if (check.Marks[r].State == rsError)
        FGrid->SetMark(r, rsError, check.Marks[r].Message);
    lblSearchStatus->setText(QStringLiteral("Nada foi alterado: corrija as linhas marcadas."));
    return;
  }
  FStop = false;
  FCanUndo = false;
  SetBusy(true);
  // The journal wraps the file operations for this run only. BeginRun receives the decisions
  // before CarryOutRun starts, and End closes it once the run has returned.
  FJournaled = std::make_unique<TJournaledRenameFiles>(Files());
  FJournaled->BeginRun(check.Decisions);
  const TRunResult result = CarryOutRun(*FJournaled, check.Decisions, [this](int done, int total) {
    FProgress->setMaximum(qMax(1, total));
    FProgress->setValue(done);
    Platform::ShowLauncherProgress(total > 0 ? double(done) / total : 0.0);
    // Events run before FStop is returned, so a click on "Parar" made during this step already
    // counts in this answer.
    Util::LetEventsRun();
    return FStop;
  });
  FJournaled->End();
  // Rows and record belong together: undo reverses the record on disk and then shows these rows.
  // An empty record means nothing was changed, and "Desfazer" stays off.
  FRowsBefore = rows;
  FUndoRecord = result.Record;
  FCanUndo = !result.Record.isEmpty();
  FProgress->setValue(0);
  // A complete run empties the grid, since its old names no longer exist as listed. After a
  // partial one the rows stay and FEditModified stays set, so the rest can be corrected and
  // processed again.
  if (result.AllDone()) {
    ClearGrid();
    FEditModified = emNotModified;
    lblSearchStatus->setText(QStringLiteral("Terminado"));
  } else {
    ShowRunOutcome(result);
    lblSearchStatus->setText(result.Interrupted ? QStringLiteral("Interrompido")
                                                : QStringLiteral("Terminado com falhas"));
  }
  SetBusy(false);
}

// Outcomes are numbered like the rows handed to the run, which works because the grid is ungrouped
// and disabled meanwhile. A failed row keeps its entries and only gets a mark; a finished one is
// rewritten.
void TfrmFileRenameA::ShowRunOutcome(const TRunResult& aResult) {
  for (int r = 0; r < aResult.Outcomes.size(); ++r) {
    const TRowOutcome& outcome = aResult.Outcomes[r];
    if (outcome.State == rsNone)
      continue;
    if (outcome.State == rsDone) {
      // The row shows where its file is now, with nothing left to do.
      if (!outcome.NowPath.isEmpty()) {
        // A file now at "/b/y.txt" gives the folder "/b" and the old name "y.txt".
        const QFileInfo now(outcome.NowPath);
        FGrid->SetCell(r, TRenameGridModel::colOldFolder, now.path());
        FGrid->SetCell(r, TRenameGridModel::colOldName, now.fileName());
      }
      for (int c : {TRenameGridModel::colCmd, TRenameGridModel::colNewFolder, TRenameGridModel::colNewName,
                    TRenameGridModel::colPrefix, TRenameGridModel::colSuffix})
        FGrid->SetCell(r, c, QString());
    }
    FGrid->SetMark(r, outcome.State, outcome.Message);
  }
}

void TfrmFileRenameA::cxBtnDesfazerClick() {
  if (!FCanUndo || FBusy)
    return;
  Ungroup();
  // Cleared before the work starts, so each run can be undone once.
  FCanUndo = false;
  SetBusy(true);
  FJournaled = std::make_unique<TJournaledRenameFiles>(Files());
  FJournaled->BeginUndo(FUndoRecord);
  const TUndoResult undo = UndoRun(*FJournaled, FUndoRecord, [this](int done, int total) {
    FProgress->setMaximum(qMax(1, total));
    FProgress->setValue(done);
    Util::LetEventsRun();
    // Undo is not interrupted: a click on "Parar" sets FStop, but this callback does not pass it
    // on.
    return false;
  });
  FJournaled->End();
  FUndoRecord.clear();
  // Brings back the rows with the names typed before the run. The marks must come after it,
  // because they belong to the restored rows; each key in Failed is a row number.
  FGrid->SetRows(FRowsBefore);
  for (auto it = undo.Failed.cbegin(); it != undo.Failed.cend(); ++it)
    FGrid->SetMark(it.key(), rsFailed, it.value());
  // The restored entries count as edits again, so they can be corrected and processed without
  // retyping.
  FEditModified = emModified;
  FProgress->setValue(0);
  lblSearchStatus->setText(undo.Failed.isEmpty() ? QStringLiteral("Renomeação desfeita")
                                                 : QStringLiteral("Renomeação desfeita em parte"));
  SetBusy(false);
}

// FEditModified is left alone. cxBtnProcessarClick runs only while it is set, so clearing it here
// would block a run after saving.
void TfrmFileRenameA::cxBtnSalvarClick() {
  QString file =
      Util::Dialogs().SaveFile(QStringLiteral("Salvar arquivo de trabalho"), Util::PersonalFolder, kWorkFilter);
  if (file.isEmpty())
    return;
  // "lista" becomes "lista.stgWork", while "lista.STGWORK" is kept as it is.
  if (!file.endsWith(QLatin1String(".stgWork"), Qt::CaseInsensitive))
    file += QStringLiteral(".stgWork");
  TWorkGrid grid;
  grid.Titles = TRenameGridModel::Titles();
  for (int c = 0; c < TRenameGridModel::colCount; ++c)
    grid.Widths.append(advStrGrid1->columnWidth(c));
  // Cells are read by data row, so a grouped or collapsed grid is saved in full and without its
  // headings.
  for (int r = 0; r < FGrid->DataRowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < TRenameGridModel::colCount; ++c)
      cells.append(FGrid->Cell(r, c));
    grid.Rows.append(cells);
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
  // before that leaves an existing work file untouched.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(WriteWorkFile(grid)) < 0 || !out.commit())
    Util::Dialogs().Warning(QStringLiteral("Não foi possível salvar o arquivo de trabalho."));
}

// The file is read and checked completely before the grid changes; a bad one costs only a warning.
void TfrmFileRenameA::cxBtnCarregarClick() {
  if (FBusy)
    return;
  if (FEditModified == emModified && !Util::Dialogs().Question(kAbandon, QString(), true))
    return;
  const QString file =
      Util::Dialogs().OpenFile(QStringLiteral("Abrir arquivo de trabalho"), Util::PersonalFolder, kWorkOpenFilter);
  if (file.isEmpty())
    return;
  QFile in(file);
  TWorkFileContent content;
  // A work file of a million rows stays far below this size.
  constexpr qint64 kMaxBytes = qint64(1) << 30;
  // The size is tested before readAll, so an oversized file is turned down without being brought
  // into memory.
  if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxBytes ||
      !ReadWorkFile(in.readAll(), TRenameGridModel::Titles(), content)) {
    Util::Dialogs().Warning(InvalidWorkFileMessage());
    return;
  }
  Ungroup();
  // Through zero rows, so that cells the file does not mention end up empty instead of keeping old
  // text. A file that declares no rows still gives one empty row.
  FGrid->SetRowCount(0);
  FGrid->SetRowCount(qMax(1, content.DataRows));
  // −1 stands for a width the file does not give; that column keeps its present width.
  for (int c = 0; c < content.Widths.size(); ++c)
    if (content.Widths[c] >= 0)
      advStrGrid1->setColumnWidth(c, content.Widths[c]);
  for (const TWorkCell& cell : content.Cells)
    FGrid->SetCell(cell.Row, cell.Column, cell.Text);
  // The undo record speaks of the rows just replaced, so it is given up. SetBusy then turns
  // "Desfazer" off.
  FCanUndo = false;
  SetBusy(false);
  // Loaded work can be processed at once, and replacing it asks first.
  FEditModified = emModified;
}

// Leaves only the group headings visible. Without a grouping there are no headings, and hiding
// would empty the view, hence the early return.
void TfrmFileRenameA::cxBtnContrairClick() {
  if (FGroupColumn.isEmpty())
    return;
  for (int r = 0; r < FGrid->rowCount(); ++r)
    advStrGrid1->setRowHidden(r, !FGrid->IsGroupRow(r));
}

void TfrmFileRenameA::cxBtnExpandirClick() {
  if (FGroupColumn.isEmpty())
    return;
  for (int r = 0; r < FGrid->rowCount(); ++r)
    advStrGrid1->setRowHidden(r, false);
}

void TfrmFileRenameA::lblOndeCriarClick() {
  const QString folder = Util::Dialogs().BrowseFolder(QStringLiteral("Nova Pasta"), CurrentFolder());
  if (!folder.isEmpty())
    cxTextEditFolderNewPath->setText(folder);
}

void TfrmFileRenameA::cxBtnCriarPastaClick() {
  // Reset first, so each early return below leaves "Atribuir" refused.
  FNewFolderCreated = false;
  lblFolderNewStatus->setText(QStringLiteral("Criando..."));
  const QString name = cxTextEditFolderNewName->text();
  const QString place = cxTextEditFolderNewPath->text();
  if (name.isEmpty() || place.isEmpty()) {
    lblFolderNewStatus->setText(QStringLiteral("Falta informação para o procedimento."));
    return;
  }
  // "/dados/" and "novo" give "/dados/novo", without a double slash. The tests on place and name
  // stand before mkpath in the condition, so a refused name creates nothing. mkpath also succeeds
  // for a folder that already exists and creates missing parents.
  const QString folder = QDir::cleanPath(place + QLatin1Char('/') + name);
  // A name that climbs out of the chosen place, or a place that is not absolute, is refused like any failure.
  if (!QDir::isAbsolutePath(place) || name.contains(QLatin1Char('/')) || name == QLatin1String("..") ||
      name == QLatin1String(".") || !QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
    lblFolderNewStatus->setText(QStringLiteral("Erro ao criar pasta"));
    return;
  }
  // A folder made or confirmed a second time is selected again, not listed twice.
  if (cxComboBoxNewFolders->findText(folder) < 0)
    cxComboBoxNewFolders->addItem(folder);
  cxComboBoxNewFolders->setCurrentText(folder);
  lblFolderNewStatus->setText(QStringLiteral("Pasta Criada"));
  FNewFolderCreated = true;
}

void TfrmFileRenameA::cxBtnAtribuirClick() {
  const QString folder = cxComboBoxNewFolders->currentText();
  // The folder is looked up on disk again, because it may have been removed since it was created.
  if (!FNewFolderCreated || folder.isEmpty() || !QFileInfo(folder).isDir()) {
    Util::Dialogs().Warning(QStringLiteral("Escolha uma pasta válida."));
    return;
  }
  // Selected rows are read before ungrouping changes the view.
  QSet<int> selected;
  // Only selected cells in the new folder column count, not a selection elsewhere in the row.
  // Group headings give −1 and are left out.
  for (const QModelIndex& index : advStrGrid1->selectionModel()->selectedIndexes())
    if (index.column() == TRenameGridModel::colNewFolder && FGrid->DataRowOfView(index.row()) >= 0)
      selected.insert(FGrid->DataRowOfView(index.row()));
  Ungroup();
  WaitASecond();
  bool changed = false;
  for (int r = 0; r < FGrid->DataRowCount(); ++r) {
    const QString cell = FGrid->Cell(r, TRenameGridModel::colNewFolder);
    bool write = false;
    if (cxRadioVazios->isChecked())
      write = cell.isEmpty();
    else
      write = (cxRadioTodos->isChecked() || selected.contains(r)) &&
              (cell.isEmpty() || cxCheckBoxIgnorarConteudo->isChecked());
    // A cell that already holds the folder is no change: its mark stays, and it does not make the
    // grid modified.
    if (write && cell != folder) {
      FGrid->SetCell(r, TRenameGridModel::colNewFolder, folder);
      FGrid->SetMark(r, rsNone, QString());
      changed = true;
    }
  }
  if (changed)
    FEditModified = emModified;
}

// Walks the view from a grid row in steps of 1 or −1 until a cell contains the text or an end is
// passed. A failure leaves FTopRowSearch at the last hit, so the search can go on from there in
// either direction.
bool TfrmFileRenameA::Search(int aFromGridRow, int aStep) {
  const int column = ColumnByTitle(cxComboBoxSearch->currentText());
  const QString wanted = cxTextEditSearch->text();
  const bool exact = cxCheckBoxCaseSensitive->isChecked();
  // Without "Case sentitive" both texts go through the same upper-case conversion before they are
  // compared.
  const QString upperWanted = Util::UpperCaseLatin(wanted);
  // A start beyond either end, such as row 0 after a hit in row 1, skips the loop and reports "Não
  // encontrado".
  for (int gridRow = aFromGridRow; gridRow >= 1 && gridRow <= FGrid->rowCount(); gridRow += aStep) {
    const int dataRow = FGrid->DataRowOfView(gridRow - 1);
    // A group heading has no data row behind it and cannot be a hit.
    if (dataRow < 0)
      continue;
    const QString cell = FGrid->Cell(dataRow, column);
    if (exact ? cell.contains(wanted) : Util::UpperCaseLatin(cell).contains(upperWanted)) {
      FTopRowSearch = gridRow;
      const QModelIndex index = FGrid->index(gridRow - 1, column);
      advStrGrid1->scrollTo(index, QAbstractItemView::PositionAtTop);
      advStrGrid1->setCurrentIndex(index);
      lblSearchStatus->setText(QStringLiteral("Encontrado"));
      return true;
    }
  }
  lblSearchStatus->setText(QStringLiteral("Não encontrado"));
  return false;
}

void TfrmFileRenameA::cxBtnProcurarClick() { Search(1, 1); }

void TfrmFileRenameA::cxBtnProximaClick() {
  // Needs an earlier hit: after one in row 5 the search goes on at row 6, and "Anterior" goes back
  // from row 4.
  if (FTopRowSearch >= 1)
    Search(FTopRowSearch + 1, 1);
}

void TfrmFileRenameA::cxBtnAnteriorClick() {
  if (FTopRowSearch >= 1)
    Search(FTopRowSearch - 1, -1);
}

// Gives −1 both without a current cell and on a group heading; callers then do nothing.
int TfrmFileRenameA::SelectedDataRow() const {
  const QModelIndex current = advStrGrid1->currentIndex();
  return current.isValid() ? FGrid->DataRowOfView(current.row()) : -1;
}

void TfrmFileRenameA::ToggleCommand(const QString& aCommand) {
  const int row = SelectedDataRow();
  if (row < 0)
    return;
  const QString current = FGrid->Cell(row, TRenameGridModel::colCmd);
  // Choosing the command the row already has removes it; a different one replaces it, so a row
  // carries one command at most.
  FGrid->SetCell(row, TRenameGridModel::colCmd, current == aCommand ? QString() : aCommand);
  FGrid->SetMark(row, rsNone, QString());
  FEditModified = emModified;
}

void TfrmFileRenameA::pmMoverApenasClick() { ToggleCommand(kCmdMoveOnly); }
void TfrmFileRenameA::pmCopiarApenasClick() { ToggleCommand(kCmdCopyOnly); }
void TfrmFileRenameA::pmApagarClick() { ToggleCommand(kCmdDelete); }

void TfrmFileRenameA::pmPegarNomeVelhoClick() {
  const int row = SelectedDataRow();
  if (row < 0)
    return;
  QString name = FGrid->Cell(row, TRenameGridModel::colOldName);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0)
    name.remove(name.mid(dot));
  FGrid->SetCell(row, TRenameGridModel::colNewName, name);
  // The mark belonged to the entry just replaced, so it is taken away.
  FGrid->SetMark(row, rsNone, QString());
  FEditModified = emModified;
}

void TfrmFileRenameA::pmPlayClick() {
  if (TfrmBarPlay* bar = FViewer->BarPlay())
    bar->btnPlayClick();
}

void TfrmFileRenameA::pmStopClick() {
  if (TfrmBarPlay* bar = FViewer->BarPlay())
    bar->btnStopClick();
}

void TfrmFileRenameA::pmPauseClick() {
  if (TfrmBarPlay* bar = FViewer->BarPlay())
    bar->btnPauseClick();
}

// Called before a load and a run, so playback does not go on while rows are replaced or files are
// moved.
void TfrmFileRenameA::StopPlayBar() {
  TfrmBarPlay* bar = FViewer->BarPlay();
  if (bar && bar->p_PlayStatus() == plPlaying)
    bar->btnStopClick();
}

// Takes grid rows, 0 being the titles. A title sorts, a data row opens its file in the viewer, and
// a group heading does nothing.
void TfrmFileRenameA::advStrGrid1ClickCell(int aRow, int aCol) {
  if (FBusy)
    return;
  if (aRow == 0) {
    // Sorting is left out while grouped, when the order of the rows is set by their groups.
    if (FGroupColumn.isEmpty())
      FGrid->SortByColumn(aCol);
    return;
  }
  const int row = FGrid->DataRowOfView(aRow - 1);
  if (row < 0)
    return;
  // A click in the new folder column asks for a folder first, except when the grid is grouped by
  // that column: a new value would no longer fit the heading above the row. Cancelling keeps the
  // cell, and the file is shown in either case.
  if (aCol == TRenameGridModel::colNewFolder && FGroupColumn != TRenameGridModel::Titles()[aCol]) {
    const QString folder = Util::Dialogs().BrowseFolder(QStringLiteral("Pasta Nova"), CurrentFolder());
    if (!folder.isEmpty()) {
      FGrid->SetCell(row, aCol, folder);
      FGrid->SetMark(row, rsNone, QString());
      FEditModified = emModified;
    }
  }
  ShowInViewer(row);
}

void TfrmFileRenameA::ShowInViewer(int aDataRow) {
  // Switched off on each call and on again only for video and audio, so no path leaves the media
  // actions enabled for another kind of file.
  for (QAction* media : {pmPlay, pmStop, pmPause})
    media->setEnabled(false);
  if (!cxCheckBoxUsarView->isChecked()) {
    FViewer->SelectPage(QStringLiteral("No use"));
    return;
  }
  // Grouped rows keep their own "Pasta Velha", so the row's folder is its group's.
  const QString oldName = FGrid->Cell(aDataRow, TRenameGridModel::colOldName);
  // An empty row has no file to show; FFileName and the viewer keep the previous one.
  if (oldName.isEmpty())
    return;
  // Kept in a field because the viewer's properties and launch buttons act on it later.
  FFileName = WithSlash(FGrid->Cell(aDataRow, TRenameGridModel::colOldFolder)) + oldName;
  cxTextEditNameToCopy->setText(FFileName);
  setWindowTitle(FFileName);
  // The tests run from media through pictures to text, and the first match wins. Whatever fits
  // none of them is shown as a list of facts with its icon.
  if (Util::IsVideoFile(FFileName) || Util::IsAudioFile(FFileName)) {
    for (QAction* media : {pmPlay, pmStop, pmPause})
      media->setEnabled(true);
    FViewer->ShowMedia(FFileName);
    return;
  }
  if (Util::IsImageFile(FFileName)) {
    FViewer->ShowPicture(FFileName);
    return;
  }
  if (Util::IsTextFile(FFileName) || Util::IsEditableFile(FFileName)) {
    FViewer->ShowTextFile(FFileName);
    // Colouring follows the loading, once the text editor is the page in use.
    SetTextStyler(FFileName);
    return;
  }
  Util::TFileInfo info;
  Util::GetFileInfo(FFileName, info);
  QStringList lines;
  // Programs show their version details; other files show name, type, size in words and in bytes,
  // and dates.
  if (Util::IsProgramFile(FFileName))
    lines = Util::VersionInfoList(FFileName);
  else
    lines << info.DisplayName << info.TypeName << info.SizeDescription << QString::number(info.Size)
          << Util::FileDatesText(FFileName);
  FViewer->ShowFacts(lines, info.Icon);
}

void TfrmFileRenameA::SetTextStyler(const QString& aFileName) {
  // Only the file name is searched for a dot, so "/a.b/leia" has no extension. "x.Html" gives
  // ".HTML", and so the lists below must be in upper case with the dot.
  const QString name = QFileInfo(aFileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString extension = dot < 0 ? QString() : name.mid(dot).toUpper();
  const auto is = [&extension](std::initializer_list<const char*> aList) {
    return std::any_of(aList.begin(), aList.end(),
                       [&extension](const char* e) { return extension == QLatin1String(e); });
  };
  QsciLexer* lexer = nullptr;
  if (is({".JS"}))
    lexer = new QsciLexerJavaScript(this);
  else if (is({".CSS"}))
    lexer = new QsciLexerCSS(this);
  else if (is({".HTM", ".HTML", ".SHTML"}))
    lexer = new QsciLexerHTML(this);
  else if (is({".CS"}))
    lexer = new QsciLexerCSharp(this);
  else if (is({".SQL"}))
    lexer = new QsciLexerSQL(this);
  else if (is({".PAS", ".DPR", ".DPK", ".INC"}))
    lexer = new QsciLexerPascal(this);
  else if (is({".PL", ".PM", ".CGI"}))
    lexer = new QsciLexerPerl(this);
  else if (is({".INI", ".INF"}))
    lexer = new QsciLexerProperties(this);
  else if (is({".XML"}))
    lexer = new QsciLexerXML(this);
  // ".BAS" and everything else stay plain: there is no Visual Basic colouring at hand.
  FViewer->advmemoTXT()->setLexer(lexer);
  // The old lexer is deleted only after the editor has been given the new one or none; before that
  // the editor would still point to it. Its parent would otherwise keep it until the page closes.
  delete FLexer;
  FLexer = lexer;
}

// Empty while the text is shown plain.
QString TfrmFileRenameA::StylerLanguage() const { return FLexer ? QString::fromLatin1(FLexer->language()) : QString(); }

void TfrmFileRenameA::cxBtnPropertiesShowClick() {
  // Empty until ShowInViewer has accepted a file; before that there is nothing to describe.
  if (!FFileName.isEmpty())
    Util::ShowFileProperties(FFileName);
}

void TfrmFileRenameA::cxBtnViewLaunchClick() {
  if (!FFileName.isEmpty())
    Util::ShellOpen(this, FFileName);
}

// On a data row it opens the menu. On a title it switches grouping: the first right click groups
// by that column, and the next one on any title ungroups.
void TfrmFileRenameA::advStrGrid1RightClickCell(int aRow, int aCol) {
  if (FBusy)
    return;
  if (aRow != 0) {
    // Without a visible window no menu is popped up; the current cell has already been set by the
    // caller.
    if (isVisible())
      FGridMenu->popup(QCursor::pos());
    return;
  }
  if (!FGroupColumn.isEmpty()) {
    Ungroup();
    return;
  }
  static const QList<int> groupable = {TRenameGridModel::colOldFolder, TRenameGridModel::colNewFolder,
                                       TRenameGridModel::colPrefix, TRenameGridModel::colSuffix};
  if (!groupable.contains(aCol))
    return;
  // Grouping has to come before the loop, because it adds the heading rows that rowCount and
  // IsGroupRow then report.
  FGrid->GroupBy(aCol);
  FGroupColumn = TRenameGridModel::Titles()[aCol];
  // Each heading is stretched over the full width of the grid. Ungroup and ClearGrid remove these
  // spans, as they are tied to view rows and would otherwise cover data.
  for (int r = 0; r < FGrid->rowCount(); ++r)
    if (FGrid->IsGroupRow(r))
      advStrGrid1->setSpan(r, 0, 1, TRenameGridModel::colCount);
}
