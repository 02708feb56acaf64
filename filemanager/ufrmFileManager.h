#pragma once
// The file manager work form: a folder dropped on the container is loaded as one checkable entry per folder and
// file (optionally with every sub-folder), with progress, counters, elapsed time and a stop; the clicked entry
// is previewed in the viewer pane. Its options live in "FileMan.ini" in the data folder.

#include "shell/ufrmBasic.h"
#include "util/SharedTypes.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QSettings;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeView;
class TCatalogo;
class TContainerItem;
class TContainerModel;
class TfrmCopyMove;
class TfrmNewFolder;
class TViewerPane;

class TfrmFileManager : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmFileManager(QWidget* parent = nullptr);
  ~TfrmFileManager() override;

  // Loads a folder into the container; true when the load ran to its end, false when it was stopped or another
  // load is running.
  bool DropItem(const QString& aItem);
  // Paths dropped on the container: the last one decides the base folder; a path that is not a folder is
  // refused with a message.
  void cxCheckListBoxContainerDrop(const QStringList& aPaths);

  QString MakeItemText(const QString& aPath, bool aIsFolder) const;
  static int GetFileIcon(const QString& aFileName);
  QString GetItemFullPath(const QString& aText, int aKind) const;

  void UpdateMarkCounters();
  // Moves each folder entry before the first file entry lying in it and marks folders without files.
  void PlaceFolders();
  void LoadSettings();
  void SaveSettings();
  void SetTextStyler(const QString& aFileName);

  // Handlers.
  void cxCheckListBoxContainerClick();
  void cxBtnContainerStopClick();
  void pmLimparListaClick();
  void pmInicioClick();
  void pmFimClick();
  void pmProximaPastaClick();
  void pmPastaAnteriorClick();
  void cxComboBoxContainerFoldersChange(int aIndex);
  void cxBtnPropertiesShowClick();
  void cxBtnViewLaunchClick();
  void cxCheckBoxUsarViewChange();
  // Gives the viewer its share of the height ("ViewShare" in "FileMan.ini"), when it is shown; by default the list
  // keeps at least half of it.
  void ApplyViewerShare();
  void cxpgcntrlFoldersChange();
  void seContainerColumnsChange();
  void tmrContainerTimer();
  void tmrBeepTimer();
  void tmrOrdenacaoTimer();

  // ---- Search and marking (ufrmFileManagerSearch.cpp) ----
  // "Buscar", "Próxima" and "Anterior" share this handler; the caption tells them apart.
  void cxBtnContainerSearchClick(const QString& aCaption);
  void cxBtnSearchMarkThisClick();
  // Runs after an entry's mark changed by a click (the new state already applied).
  void cxCheckListBoxContainerClickCheck(int aIndex);
  // A click on an entry's mark: flips it and runs the click-check handler.
  void ToggleMark(int aIndex);
  bool IsInFolder(const QString& aFolder, const QString& aText) const;
  void MarkFiles(bool aMark);
  void MarkFolders(bool aMark);
  void MarkAll(bool aMark);
  int p_SearchIndex() const { return FSearchIndex; }
  int p_LastNext() const { return FLastNext; }
  int p_LastPrior() const { return FLastPrior; }
  void SearchFoldersItemClick(int aIndex);
  QString SearchFoldersText() const;
  void SearchFoldersText(const QString& aText);

  // ---- Operations, folder trees and drops (ufrmFileManagerOper.cpp) ----
  void RunOperation(const TSetCopyOperation& aOperation);
  void AddDestFolder(const QString& aFolder);
  void cxBtnCopyClick();
  void cxBtnMoveClick();
  void cxBtnApagarClick();
  void cxBtnTreeCreateClick();
  // "Pasta destino": a folder browser; "Pegar da Pasta  destino": the destination tree's current folder.
  void cxlbl1Click();
  void lblPastaDestinoFromReceiveClick();
  void cxComboBoxOperFoldersChange(int aIndex);
  QString p_Destino() const;
  void p_Destino(const QString& aFolder);
  // The container menu's deletes (to the trash, after one question; no queue).
  void pmApagarSelecionadoClick();
  void pmApagarMarcadosClick();
  // The folder trees' menu, acting on a tree's current folder.
  QString TreeCurrentFolder(QTreeView* aTree) const;
  void pmCriarPastaClick(QTreeView* aTree);
  void pmPropriedadesPastaClick(QTreeView* aTree);
  // The copy/move queue while it is shown (null otherwise).
  TfrmCopyMove* p_CopyMove() const { return FCopyMove; }

  // ---- Macro steps (ufrmFileManagerMacro.cpp) ----
  // The search and the operation handlers call these first: a running recording takes the step as an action.
  void MacroSearchStep(TMacroAction aAction);
  void MacroOperationStep(TMacroAction aAction);
  // A folder about to be loaded: a running recording takes it as a load once the user agrees.
  void MacroDropStep(const QString& aFolder);
  // Reads the names of "MacroList.List" into the list of macros.
  void LoadMacroList();
  // The macro window; nullptr when none is open.
  class TfrmMacro* frmMacro() const;
  TMacroStatus p_MacroStatus() const { return FMacroStatus; }
  void p_MacroStatus(TMacroStatus aStatus) { FMacroStatus = aStatus; }
  // Replays one action as a user would: sets the controls and runs the handler. msExecutando when it ran,
  // msFalhou when it could not run, msParada when its load was stopped.
  TMacroStatus MacroExecAction(const class TMacroActionX& aAction);
  void cxBtnMacroNewClick();
  void cxBtnMacroStopClick();
  void cxBtnMacroSaveClick();
  void cxBtnMacroExecClick();
  void cxComboBoxMacroListChange(int aIndex);
  void tmrMacroGravaTimer();

  // ---- Catalogues (ufrmFileManagerCatalog.cpp) ----
  bool p_Catalogo() const { return FCatalogo; }
  // The catalogue saved or loaded last; nullptr before the first.
  TCatalogo* p_CatalogoA() const { return FCatalogoA.get(); }
  // "Salvar": the container as a new catalogue, or the loaded catalogue again when it was modified.
  void cxBtnSaveWorkClick();
  // "Carregar": the catalogue chosen in the list fills the container.
  void cxBtnLoadWorkClick();
  // "Atualizar catálogo": adds what appeared in the base folder and tells which entries are gone.
  void cxBtnCatAtualizeClick();
  // A double click on an entry and "Documentar item": the documentation dialog of the first selected entry.
  void cxCheckListBoxContainerDblClick();
  void cxComboBoxCatListPropertiesChange();
  // The catalogue question of a drop of aFolder: true when the drop ends there (the catalogue was updated instead
  // of a load, or the user kept the modified catalogue).
  bool CatalogueDropQuestion(const QString& aFolder);
  // Before a modified catalogue is cleared, replaced or closed: asks whether to save it ("Sim" saves, "Não"
  // discards). False when it stays (the user cancelled, or its save failed).
  bool CatalogueMayGo();
  // A modified catalogue is offered for saving first, otherwise the question of any unsaved form.
  bool CloseQuery() override;

  TContainerModel* Container() const { return FContainer; }
  TViewerPane* Viewer() const { return FViewer; }
  TPlayStatus p_PlayStatus() const { return FPlayStatus; }
  QString p_FileName() const { return FFIleName; }
  int p_FileChecked() const { return FFileChecked; }
  int p_FolderChecked() const { return FFolderChecked; }
  int p_CountBeeps() const { return FCountBeeps; }
  // Names of the folders met by the running load.
  const QStringList& p_Folders() const { return FFolders; }
  // The full path of an entry from its item: a file's own name, a folder under the base folder, else the base.
  QString ItemFullPath(int aRow) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  struct TLoad;
  void BuildControls();
  QWidget* BuildSettingsPage(const QList<QPair<QString, QString>>& aBoxes);
  // A page of the option boxes aFirst to aLast of the settings table (their captions and object names).
  QWidget* BuildOptionsPage(int aFirst, int aLast);
  QCheckBox* Box(const QString& aName) const;
  QString BaseFolder() const;
  // Chooses the folder in the source tree and shows its contents in the list under it.
  void ShowSourceFolder(const QString& aFolder);
  // Makes a folder a tree's current one, with its way down opened.
  void ShowTreeFolder(QTreeView* aTree, const QString& aFolder);
  // Adds a folder entry; its row.
  int AddFolderEntry(const QString& aText, const QString& aShortFolder);
  void AddFileEntry(const QString& aFolder, const QString& aName, bool aLink, const QString& aShortFolder);
  // Walks a sub-folder: its files, then each sub-folder followed at once by its own walk. False when stopped.
  // A folder that cannot be read is counted and its entry (aEntryRow, -1 for none) marked "; (Sem acesso) ".
  bool WalkFolder(TLoad& aLoad, const QString& aFolder, int aEntryRow);
  // Called for every entry of a load: the labels, the progress and the view follow only when events run.
  void Pump(const QString& aShown);
  void RefreshLoadDisplay();
  // The sort, the folder lists and the counters after a load; true when the load was stopped (also while sorting
  // or filling the lists).
  bool FinishLoad(bool aStopped);
  // The "Busca" page, wherever it is shown, answers or not.
  void SetSearchPageEnabled(bool aEnabled);
  // Ends a load, a catalogue run or a sort: not busy any more, progress cleared, a pending close carried out.
  void EndBusyRun();
  int FirstSelectedFrom(int aRow) const;
  void ScrollToTop(int aRow);

  // The pages of the container's control tabs, each made by its own unit.
  QWidget* BuildSearchPage();
  QWidget* BuildOperationsPage();
  QWidget* BuildMacroPage();
  QWidget* BuildCatalogPage();
  // Menus and drops of the folder trees.
  void SetUpFolderTrees();

  // ---- Search state ----
  // The search-folder list after a load: "Todas" ticked, then each folder entry's text.
  void SetSearchFolders(const QStringList& aFolders);
  int FLastNext = -1;
  int FLastPrior = -1;
  // The marking items of the container's menu, added once the menu exists.
  void BuildMarkMenu();
  // The entry text of a row (its item's; the shown text when it has none).
  QString EntryText(int aRow) const;
  // A mark that changed counts +1 (now marked) or -1 on the counter of the entry's kind.
  void CountMark(int aRow, bool aMarked);
  // Makes a found entry the top row and, when asked to, selects it and shows it in the viewer.
  void ShowFound(int aRow);
  QLineEdit* cxTextEditSearchWord = nullptr;
  QPushButton* cxBtnContainerSearch = nullptr;
  QPushButton* cxBtnProxima = nullptr;
  QPushButton* cxBtnAnterior = nullptr;
  QPushButton* cxBtnSearchMarkThis = nullptr;
  QMenu* pmSearchFolders = nullptr;
  QCheckBox* cxCheckBoxMarcarSubs = nullptr;

  // ---- Operations state ----
  // Keeps the operation options' pairs opposite and the name-conflict options enabled only without a structure.
  void ApplyOperationInterlocks();
  // Shows why copy, move and delete cannot run (a catalogue, no marked files); true when refused.
  bool FilesRefused();
  TSetCopyOperation ComposedOperation(TCopyOperation aMain) const;
  QString EntryLine(int aRow, const TSetCopyOperation& aOperation) const;
  // The container menu's deletes: after one question, the files of the given rows go to the trash; folder rows
  // are left alone.
  void DeleteEntries(const QList<int>& aRows);
  // After a move or delete run: the file entries whose file is gone leave the container and the counters.
  void DropVanishedEntries();
  // The file an entry stands for (a link's own file when it has the ".lnk" form).
  QString EntryFilePath(int aRow) const;
  bool IsFolderEntry(int aRow) const;
  // Takes a row out, and its mark out of its kind's counter.
  void RemoveEntry(int aRow);
  QLineEdit* cxTextEditPastaDestino = nullptr;
  QPushButton* cxlbl1 = nullptr;
  QComboBox* cxComboBoxOperFolders = nullptr;
  QPushButton* lblPastaDestinoFromReceive = nullptr;
  QPushButton* cxBtnCopy = nullptr;
  QPushButton* cxBtnMove = nullptr;
  QPushButton* cxBtnApagar = nullptr;
  QPushButton* cxBtnTreeCreate = nullptr;
  TfrmCopyMove* FCopyMove = nullptr;
  TfrmNewFolder* FNewFolder = nullptr;

  // ---- Macro state ----
  // The action the macro window has just appended, nullptr when it refused one.
  class TMacroActionX* AddMacroAction(TMacroAction aAction);
  // A recording with actions runs; a recording still without one shows "Adicione itens primeiro...".
  bool MacroRecordingWithItems();
  // The buttons of the page when no recording or replay runs.
  void MacroPageIdle();
  TMacroStatus FMacroStatus = msNone;
  QPointer<class TfrmMacro> FfrmMacro;
  // Set when a replayed operation's handler got past its own refusals.
  bool FMacroStepReached = false;
  // Set by "Parar carregamento": a replayed load stopped by the user, also once its entries were all in.
  bool FMacroLoadStopped = false;
  QTimer* tmrMacroGrava = nullptr;
  QLabel* lblMacroGravaStatus = nullptr;
  QLineEdit* cxTextEditMacroName = nullptr;
  QPushButton* cxBtnMacroNew = nullptr;
  QPushButton* cxBtnMacroStop = nullptr;
  QPushButton* cxBtnMacroSave = nullptr;
  QPushButton* cxBtnMacroExec = nullptr;
  QComboBox* cxComboBoxMacroList = nullptr;

  // ---- Catalogue state ----
  // The catalogue list file (read when the form is made).
  void LoadCatalogList();
  // Moves the container panel and the "Iniciar" and "Busca" pages to the tab being shown.
  void ShareContainerPanel();
  void SetCatalogueControls(bool aEnabled);
  std::shared_ptr<TCatalogo> FCatalogoA;
  // Items of entries found missing by the last update (or stored so): their "Exist" is written False.
  QSet<const TContainerItem*> FAbsent;
  QWidget* pnlContainer = nullptr;
  QWidget* FContainerPage = nullptr;
  QWidget* FCatalogPage = nullptr;
  QTabWidget* cxpgcntrlCatalogue = nullptr;
  QPushButton* cxBtnSaveWork = nullptr;
  QPushButton* cxBtnLoadWork = nullptr;
  QPushButton* cxBtnDocItem = nullptr;
  QPushButton* cxBtnCatAtualize = nullptr;
  QLineEdit* cxTextEditCatName = nullptr;
  QComboBox* cxComboBoxCatList = nullptr;

  // Form state.
  QStringList FFolders;
  QString FFIleName;
  TPlayStatus FPlayStatus = plStoped;
  int FSearchIndex = -1;
  int FCountBeeps = 0;
  QString FTimeElapsed;
  int FCountSec = 0;
  QString FTimeOrdenacao;
  int FCountSecOrdenacao = 0;
  int FFileChecked = 0;
  int FFolderChecked = 0;
  bool FCatalogo = false;
  std::unique_ptr<QSettings> FIni;

  // Load display.
  QElapsedTimer FPumpClock;
  QString FShownName;
  int FProgress = 0;
  int FProgressMax = 0;
  bool FCloseAfterLoad = false;
  // Folders the last load could not read.
  int FUnreadableFolders = 0;
  bool FDeleteAfterLoad = false;

  // Controls.
  QTabWidget* cxpgcntrlTopo = nullptr;
  QTabWidget* cxpgcntrlWork = nullptr;
  QTabWidget* cxpgcntrlFolders = nullptr;
  QTabWidget* cxpgcntrlContainerCtrl = nullptr;
  QSplitter* jvNetSCPSplitView = nullptr;
  QFileSystemModel* FSourceTreeModel = nullptr;
  QFileSystemModel* FSourceModel = nullptr;
  QFileSystemModel* FReceiveModel = nullptr;
  QTreeView* cxShellTreeViewPastaBase = nullptr;
  QListView* cxShellListViewPastaBase = nullptr;
  QTreeView* cxShellTreeViewReceive = nullptr;
  QLineEdit* edtPastaBase = nullptr;
  QComboBox* cxComboBoxContainerFolders = nullptr;
  QComboBox* cxComboBoxSearchFolders = nullptr;
  QComboBox* cxComboBoxOnde = nullptr;
  QListView* cxCheckListBoxContainer = nullptr;
  TContainerModel* FContainer = nullptr;
  QSpinBox* seContainerColumns = nullptr;
  QProgressBar* cxPBarContainer = nullptr;
  QPushButton* cxBtnContainerStop = nullptr;
  QLabel* lblContainerStatus = nullptr;
  QLabel* lblFileName = nullptr;
  QLabel* lblContainerCount = nullptr;
  QLabel* lblMarcados = nullptr;
  QLabel* lblFolderMarked = nullptr;
  QLabel* lblFileMarked = nullptr;
  QLabel* lblTimeElapsed = nullptr;
  QLabel* lblOrdenacao = nullptr;
  QLabel* lblVIndexOne = nullptr;
  QLabel* lblJ = nullptr;
  QMenu* pmContainer = nullptr;
  QAction* FPlay = nullptr;
  QAction* FPause = nullptr;
  QAction* FStop = nullptr;
  QAction* actStopProcess = nullptr;
  QTimer* tmrContainer = nullptr;
  QTimer* tmrBeep = nullptr;
  QTimer* tmrOrdenacao = nullptr;
  QTimer* tmrViewFollow = nullptr;
  // The viewer's share of the splitter's height, in percent, as the user dragged it; negative until then.
  int FViewerShare = -1;
  TViewerPane* FViewer = nullptr;
};
