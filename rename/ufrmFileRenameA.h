#pragma once
// The batch renamer: the page "Renomear arquivos" with its grid of one row per file, the pages of global rules,
// new folders and grid search above it, and the runs that are checked before anything moves and can be undone.

#include "rename/uRenameFiles.h"
#include "rename/uRenameGrid.h"
#include "rename/uRenameJournal.h"
#include "rename/uRenameRun.h"
#include "rename/ufrmFileRename.h"

#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QRadioButton;
class QSplitter;
class QTableView;
class QsciLexer;
class TViewerPane;

class TfrmFileRenameA : public TfrmFileRename {
  Q_OBJECT
public:
  explicit TfrmFileRenameA(QWidget* parent = nullptr);
  ~TfrmFileRenameA() override;

  int ColumnByTitle(const QString& aTitle) const;
  void ClearGrid();
  TEditModified p_EditModified() const { return FEditModified; }
  QString p_GroupColumn() const { return FGroupColumn; }
  int p_TopRowSearch() const { return FTopRowSearch; }
  QString p_FileName() const { return FFileName; }
  void SetFileOperations(IRenameFiles* aFiles);
  TRenameGridModel* GridModel() const { return FGrid; }

  // Buttons.
  void cxBtnBeginClick();
  void cxBtnProcessarClick();
  void cxBtnPararClick();
  void cxBtnDesfazerClick();
  void cxBtnSalvarClick();
  void cxBtnCarregarClick();
  void cxBtnContrairClick();
  void cxBtnExpandirClick();
  void cxBtnCriarPastaClick();
  void cxBtnAtribuirClick();
  void cxBtnProcurarClick();
  void cxBtnProximaClick();
  void cxBtnAnteriorClick();
  void lblOndeCriarClick();
  // Grid menu.
  void pmPegarNomeVelhoClick();
  void pmMoverApenasClick();
  void pmCopiarApenasClick();
  void pmApagarClick();
  void pmPlayClick();
  void pmStopClick();
  void pmPauseClick();
  // Grid rows (row 0 is the title row).
  void advStrGrid1ClickCell(int aRow, int aCol);
  void advStrGrid1RightClickCell(int aRow, int aCol);
  // Viewer: "Mostrar propriedades" and "Abrir arquivo" act on the file last shown.
  void cxBtnPropertiesShowClick();
  void cxBtnViewLaunchClick();
  // Colours the viewer's text after the file's extension; the language chosen ("" for none).
  void SetTextStyler(const QString& aFileName);
  QString StylerLanguage() const;
  TViewerPane* Viewer() const { return FViewer; }

private:
  void ShowInViewer(int aDataRow);
  void StopPlayBar();
  void BuildRenamePage();
  void Ungroup();
  void WaitASecond();
  void SetBusy(bool aBusy);
  void ToggleCommand(const QString& aCommand);
  int SelectedDataRow() const;
  TRenameOptions Options() const;
  bool Search(int aFromGridRow, int aStep);
  IRenameFiles& Files();
  void ShowRunOutcome(const TRunResult& aResult);

  TRenameGridModel* FGrid = nullptr;
  QTableView* advStrGrid1 = nullptr;
  QTabWidget* cxpgcntrlTop = nullptr;
  QSplitter* FViewSplit = nullptr;
  TViewerPane* FViewer = nullptr;
  QsciLexer* FLexer = nullptr;
  QProgressBar* FProgress = nullptr;
  QLabel* lblCarregarFinito = nullptr;
  QLabel* lblFolderNewStatus = nullptr;
  QLabel* lblSearchStatus = nullptr;
  QPushButton* lblOndeCriar = nullptr;
  QLabel* lblNoUse = nullptr;
  QCheckBox* cxCheckBoxUsarView = nullptr;
  QCheckBox* cxCheckBoxRecursive = nullptr;
  QLineEdit* cxTextEditNameToCopy = nullptr;
  QLineEdit* cxTextEditPrefixGlobal = nullptr;
  QLineEdit* cxTextEditSufixGlobal = nullptr;
  QLineEdit* cxTextEditSeparador = nullptr;
  QCheckBox* cxCheckBoxUsarSeparador = nullptr;
  QCheckBox* cxCheckBoxNomeGUsar = nullptr;
  QCheckBox* cxCheckBoxAddPrefix = nullptr;
  QCheckBox* cxCheckBoxAddSufix = nullptr;
  QCheckBox* cxCheckBoxIgnorePrefix = nullptr;
  QCheckBox* cxCheckBoxIgnoreSufix = nullptr;
  QLineEdit* cxTextEditFolderNewName = nullptr;
  QLineEdit* cxTextEditFolderNewPath = nullptr;
  QComboBox* cxComboBoxNewFolders = nullptr;
  QRadioButton* cxRadioTodos = nullptr;
  QRadioButton* cxRadioSelecionados = nullptr;
  QRadioButton* cxRadioVazios = nullptr;
  QCheckBox* cxCheckBoxIgnorarConteudo = nullptr;
  QCheckBox* cxCheckBoxCopyMove = nullptr;
  QLineEdit* cxTextEditSearch = nullptr;
  QComboBox* cxComboBoxSearch = nullptr;
  QCheckBox* cxCheckBoxCaseSensitive = nullptr;
  QPushButton* cxBtnBegin = nullptr;
  QPushButton* cxBtnProcessar = nullptr;
  QPushButton* cxBtnParar = nullptr;
  QPushButton* cxBtnDesfazer = nullptr;
  QPushButton* cxBtnCarregar = nullptr;
  QMenu* FGridMenu = nullptr;
  QAction* pmPlay = nullptr;
  QAction* pmStop = nullptr;
  QAction* pmPause = nullptr;

  QString FFileName;
  TEditModified FEditModified = emNotModified;
  int FGridIndex = 1;
  QStringList FFolders;
  int FTopRowSearch = -1;
  bool FNewFolderCreated = false;
  QString FGroupColumn;
  bool FStop = false;
  bool FBusy = false;
  std::unique_ptr<TRenameFiles> FOwnFiles;
  // The journal of the last run or undo, held while the window lives.
  std::unique_ptr<TJournaledRenameFiles> FJournaled;
  IRenameFiles* FFiles = nullptr;
  // The last run, for "Desfazer": its record and the grid rows before it.
  QList<TUndoStep> FUndoRecord;
  QList<TRenameRow> FRowsBefore;
  bool FCanUndo = false;
};
