// The file manager's operations: the "Operações" page hands the marked entries to the copy/move queue; the folder
// trees' menus and drops.

#include "filemanager/uContainerModel.h"
#include "filemanager/uContainerTexts.h"
#include "filemanager/uFolderDrop.h"
#include "filemanager/uOperationOptions.h"
#include "filemanager/ufrmFileManager.h"
#include "filemanager/ufrmMacro.h"
#include "filemanager/ufrmNewFolder.h"
#include "shell/uLabelButton.h"
#include "transfer/uRecycleBin.h"
#include "transfer/uTrashQuestion.h"
#include "transfer/ufrmCopyMove.h"
#include "util/Dialogs.h"
#include "util/LetEventsRun.h"
#include "util/Util.h"

#include <algorithm>
#include <functional>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>

namespace {

const QString kRaiz = QStringLiteral("Raiz");
const QChar kTab = QLatin1Char('\t');

// One operation at a time: set from the hand-over to the queue until the queue is gone. An automatic start runs
// while events run, so a second press would otherwise start a run inside the first.
bool gOperationUnderWay = false;

// For its life, marks an operation under way and disables the buttons that start another (each gets back the
// state it had).
class TOperationUnderWay {
public:
  explicit TOperationUnderWay(std::initializer_list<QPushButton*> aStarts) {
    gOperationUnderWay = true;
    for (QPushButton* button : aStarts) {
      if (!button)
        continue;
      FStarts.append({button, button->isEnabled()});
      button->setEnabled(false);
    }
  }
  ~TOperationUnderWay() {
    gOperationUnderWay = false;
    for (const auto& [button, enabled] : std::as_const(FStarts))
      if (button)
        button->setEnabled(enabled);
  }
  TOperationUnderWay(const TOperationUnderWay&) = delete;
  TOperationUnderWay& operator=(const TOperationUnderWay&) = delete;

private:
  QList<std::pair<QPointer<QPushButton>, bool>> FStarts;
};

} // namespace

QWidget* TfrmFileManager::BuildOperationsPage() {
  auto* page = new QWidget();
  auto* grid = new QGridLayout(page);
  cxlbl1 = new TLabelButton(QStringLiteral("Pasta destino"), page);
  cxlbl1->setObjectName(QStringLiteral("cxlbl1"));
  cxTextEditPastaDestino = new QLineEdit(page);
  cxTextEditPastaDestino->setObjectName(QStringLiteral("cxTextEditPastaDestino"));
  cxTextEditPastaDestino->setAccessibleName(QStringLiteral("Pasta destino"));
  // Made in reading order, which Tab follows: the caption before the list beside it.
  lblPastaDestinoFromReceive = new TLabelButton(QStringLiteral("Pegar da Pasta  destino"), page);
  lblPastaDestinoFromReceive->setObjectName(QStringLiteral("lblPastaDestinoFromReceive"));
  cxComboBoxOperFolders = new QComboBox(page);
  cxComboBoxOperFolders->setObjectName(QStringLiteral("cxComboBoxOperFolders"));
  cxComboBoxOperFolders->setAccessibleName(QStringLiteral("Destinos usados"));
  auto button = [page](QPushButton*& aButton, const char* aName, const QString& aCaption) {
    aButton = new QPushButton(aCaption, page);
    aButton->setObjectName(QString::fromLatin1(aName));
  };
  button(cxBtnCopy, "cxBtnCopy", QStringLiteral("Copiar para o destino"));
  button(cxBtnMove, "cxBtnMove", QStringLiteral("Mover para o destino"));
  button(cxBtnApagar, "cxBtnApagar", QStringLiteral("Apagar na fonte"));
  button(cxBtnTreeCreate, "cxBtnTreeCreate", QStringLiteral("Criar pastas no destino"));
  grid->addWidget(cxlbl1, 0, 0);
  grid->addWidget(cxTextEditPastaDestino, 0, 1, 1, 3);
  grid->addWidget(lblPastaDestinoFromReceive, 1, 0);
  grid->addWidget(cxComboBoxOperFolders, 1, 1, 1, 3);
  grid->addWidget(cxBtnCopy, 2, 0);
  grid->addWidget(cxBtnMove, 2, 1);
  grid->addWidget(cxBtnApagar, 2, 2);
  grid->addWidget(cxBtnTreeCreate, 2, 3);
  grid->setRowStretch(3, 1);

  connect(cxlbl1, &QPushButton::clicked, this, &TfrmFileManager::cxlbl1Click);
  connect(lblPastaDestinoFromReceive, &QPushButton::clicked, this, &TfrmFileManager::lblPastaDestinoFromReceiveClick);
  connect(cxComboBoxOperFolders, &QComboBox::activated, this, &TfrmFileManager::cxComboBoxOperFoldersChange);
  connect(cxBtnCopy, &QPushButton::clicked, this, &TfrmFileManager::cxBtnCopyClick);
  connect(cxBtnMove, &QPushButton::clicked, this, &TfrmFileManager::cxBtnMoveClick);
  connect(cxBtnApagar, &QPushButton::clicked, this, &TfrmFileManager::cxBtnApagarClick);
  connect(cxBtnTreeCreate, &QPushButton::clicked, this, &TfrmFileManager::cxBtnTreeCreateClick);
  return page;
}

void TfrmFileManager::SetUpFolderTrees() {
  // The operation options' interlocks.
  QCheckBox* criaPastas = Box(QStringLiteral("cxCheckBoxContainerCriaPastas"));
  QCheckBox* semPastas = Box(QStringLiteral("cxCheckBoxContainerSemPastas"));
  QCheckBox* renameAuto = Box(QStringLiteral("cxCheckBoxContainerRenameAuto"));
  QCheckBox* repetidas = Box(QStringLiteral("cxCheckBoxRepetidas"));
  LinkOperationOptions(criaPastas, semPastas, renameAuto, repetidas);

  // The container menu's immediate deletes.
  pmContainer->addSeparator();
  QAction* apagarSelecionado = pmContainer->addAction(QStringLiteral("Apagar arquivo selecionado"));
  apagarSelecionado->setObjectName(QStringLiteral("pmApagarSelecionado"));
  connect(apagarSelecionado, &QAction::triggered, this, &TfrmFileManager::pmApagarSelecionadoClick);
  QAction* apagarMarcados = pmContainer->addAction(QStringLiteral("Apagar arquivos marcados"));
  apagarMarcados->setObjectName(QStringLiteral("pmApagarMarcados"));
  connect(apagarMarcados, &QAction::triggered, this, &TfrmFileManager::pmApagarMarcadosClick);

  // Drags offer copy, move and link, link first; the source list drags only while its option is ticked.
  for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
           cxShellTreeViewPastaBase, cxShellTreeViewReceive, cxShellListViewPastaBase}) {
    view->setDefaultDropAction(Qt::LinkAction);
    if (view != cxShellListViewPastaBase)
      view->setDragEnabled(true);
    new TRightButtonDrag(view, [view] { return view->dragEnabled(); });
  }

  // The trees' own menu and their drops.
  for (QTreeView* tree : {cxShellTreeViewPastaBase, cxShellTreeViewReceive}) {
    auto* menu = new QMenu(tree);
    menu->setObjectName(tree == cxShellTreeViewReceive ? QStringLiteral("pmTreeReceive")
                                                       : QStringLiteral("pmTreePastaBase"));
    QAction* criar = menu->addAction(QStringLiteral("Criar Pasta"));
    connect(criar, &QAction::triggered, this, [this, tree] { pmCriarPastaClick(tree); });
    QAction* propriedades = menu->addAction(QStringLiteral("Propriedades"));
    connect(propriedades, &QAction::triggered, this, [this, tree] { pmPropriedadesPastaClick(tree); });
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this, [tree, menu](const QPoint& at) {
      const QModelIndex index = tree->indexAt(at);
      if (!index.isValid())
        return;
      tree->setCurrentIndex(index);
      menu->popup(tree->viewport()->mapToGlobal(at));
    });
    new TFolderDropTarget(tree, [tree](const QPoint& at) {
      const QModelIndex index = tree->indexAt(at);
      auto* model = static_cast<QFileSystemModel*>(tree->model());
      return index.isValid() && model->isDir(index) ? model->filePath(index) : QString();
    });
  }
}

void TfrmFileManager::ApplyOperationInterlocks() {
  QCheckBox* criaPastas = Box(QStringLiteral("cxCheckBoxContainerCriaPastas"));
  QCheckBox* semPastas = Box(QStringLiteral("cxCheckBoxContainerSemPastas"));
  QCheckBox* renameAuto = Box(QStringLiteral("cxCheckBoxContainerRenameAuto"));
  QCheckBox* repetidas = Box(QStringLiteral("cxCheckBoxRepetidas"));
  // A settings file may hold both or neither of a pair: the first of each pair decides.
  semPastas->setChecked(!criaPastas->isChecked());
  repetidas->setChecked(!renameAuto->isChecked());
  renameAuto->setEnabled(semPastas->isChecked());
  repetidas->setEnabled(semPastas->isChecked());
}

// ---- Destination ----

QString TfrmFileManager::p_Destino() const { return cxTextEditPastaDestino->text(); }

void TfrmFileManager::p_Destino(const QString& aFolder) { cxTextEditPastaDestino->setText(aFolder); }

void TfrmFileManager::AddDestFolder(const QString& aFolder) {
  if (cxComboBoxOperFolders->findText(aFolder, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
    return;
  cxComboBoxOperFolders->addItem(aFolder);
  cxComboBoxOperFolders->setCurrentIndex(cxComboBoxOperFolders->count() - 1);
}

void TfrmFileManager::cxlbl1Click() {
  const QString before = p_Destino();
  const QString picked = Util::Dialogs().BrowseFolder(QStringLiteral("Pasta destino"), before);
  if (!picked.isEmpty())
    p_Destino(picked);
  const QString folder = picked.isEmpty() ? before : picked;
  if (!folder.isEmpty())
    AddDestFolder(folder);
}

void TfrmFileManager::lblPastaDestinoFromReceiveClick() {
  const QString folder = TreeCurrentFolder(cxShellTreeViewReceive);
  if (folder.isEmpty())
    return;
  p_Destino(folder);
  AddDestFolder(folder);
}

void TfrmFileManager::cxComboBoxOperFoldersChange(int aIndex) {
  if (aIndex >= 0)
    p_Destino(cxComboBoxOperFolders->itemText(aIndex));
}

// ---- Hand-over to the queue ----

QString TfrmFileManager::EntryLine(int aRow, const TSetCopyOperation& aOperation) const {
  std::shared_ptr<TContainerItem> item = FContainer->ItemRef(aRow);
  if (!item)
    item = std::make_shared<TContainerItem>(FContainer->Text(aRow), FContainer->IconIndex(aRow));
  const bool folder = item->p_Type() == citFolder;
  if (aOperation == TSetCopyOperation{coTree})
    return folder ? item->p_FileName() + kTab + item->p_ShortFolder() : QString();
  // A file's folder reaches the queue in one form, without a trailing separator, however the entry holds it.
  const QString shortFolder = Util::SetTrailingChar(item->p_ShortFolder(), QLatin1Char('/'), false);
  if (folder)
    return QString();
  if (item->p_ShortFolder() != kRaiz)
    return item->p_FileName() + kTab + shortFolder;
  const QString base = Util::SetTrailingChar(item->p_Folder(), QLatin1Char('/'), false);
  return item->p_FileName() + kTab + kRaiz + kTab + base.mid(base.lastIndexOf(QLatin1Char('/')) + 1);
}

void TfrmFileManager::RunOperation(const TSetCopyOperation& aOperation) {
  if (gOperationUnderWay)
    return; // refused: another operation is being handed over or run
  if (!aOperation.Has(coDelete) && p_Destino().isEmpty()) {
    Util::Dialogs().Information(QStringLiteral("Destino não informado."));
    return;
  }
  const TOperationUnderWay underWay{cxBtnCopy, cxBtnMove, cxBtnApagar, cxBtnTreeCreate, cxBtnMacroExec};
  QStringList lines;
  cxPBarContainer->setValue(0);
  cxPBarContainer->setMaximum(std::max(0, FContainer->Count() - 1));
  for (int row = 0; row < FContainer->Count(); ++row) {
    if (!FContainer->Checked(row))
      continue;
    cxPBarContainer->setValue(row);
    Util::LetEventsRun();
    const QString line = EntryLine(row, aOperation);
    if (!line.isEmpty())
      lines << line;
  }
  cxPBarContainer->setValue(0);

  if (!FCopyMove)
    FCopyMove = new TfrmCopyMove(this);
  FCopyMove->p_Destino(p_Destino());
  FCopyMove->setOperation(aOperation);
  FCopyMove->addItens(lines);
  FCopyMove->hide();
  // Asked before the run starts: "Sim" must never empty what this delete is about to put in the trash.
  if (aOperation.Has(coDelete))
    Transfer::AskEmptyTrashBeforeDelete(this, QStringLiteral("A Lixeira do windows não está vazia. Limpar agora?\n "
                                                             "(Isto facilita a recuperação de arquivos.)"));
  // A replayed operation's queue holds only the main window, not the whole program: the macro window (a window of
  // its own) keeps "Pausar" and "Abortar" answering while the queue runs.
  FCopyMove->setWindowModality(FfrmMacro && FfrmMacro->p_Replaying() ? Qt::WindowModal : Qt::ApplicationModal);
  if (Box(QStringLiteral("cxCheckBoxAutoStart"))->isChecked())
    FCopyMove->Start();
  // An automatic start that ended with the window closing returns at once without showing it again.
  FCopyMove->exec();
  delete FCopyMove;
  FCopyMove = nullptr;
  if (aOperation.Has(coMove) || aOperation.Has(coDelete))
    DropVanishedEntries();
}

bool TfrmFileManager::FilesRefused() {
  if (FCatalogo) {
    Util::Dialogs().Information(QStringLiteral("Não disponivel para catálogo"));
    return true;
  }
  if (FFileChecked == 0) {
    Util::Dialogs().Information(QStringLiteral("Não há arquivos marcados."));
    return true;
  }
  return false;
}

TSetCopyOperation TfrmFileManager::ComposedOperation(TCopyOperation aMain) const {
  TSetCopyOperation operation{aMain};
  // The two structure options are always opposite, so at most one branch applies.
  if (Box(QStringLiteral("cxCheckBoxContainerCriaPastas"))->isChecked())
    operation.Include(coTree);
  if (Box(QStringLiteral("cxCheckBoxContainerSemPastas"))->isChecked()) {
    if (Box(QStringLiteral("cxCheckBoxContainerRenameAuto"))->isChecked())
      operation.Include(coRepeatedRename);
    if (Box(QStringLiteral("cxCheckBoxRepetidas"))->isChecked())
      operation.Include(coFolderRepeatedCreate);
  }
  return operation;
}

void TfrmFileManager::cxBtnCopyClick() {
  if (FilesRefused())
    return;
  const TSetCopyOperation operation = ComposedOperation(coCopy);
  MacroOperationStep(maOperationCopy);
  RunOperation(operation);
}

void TfrmFileManager::cxBtnMoveClick() {
  if (FilesRefused())
    return;
  const TSetCopyOperation operation = ComposedOperation(coMove);
  MacroOperationStep(maOperationMove);
  RunOperation(operation);
}

void TfrmFileManager::cxBtnApagarClick() {
  if (FilesRefused())
    return;
  MacroOperationStep(maOperationDel);
  RunOperation(TSetCopyOperation{coDelete});
}

void TfrmFileManager::cxBtnTreeCreateClick() {
  if (FFolderChecked == 0) {
    Util::Dialogs().Information(QStringLiteral("Não há pastas selecionadas"));
    return;
  }
  MacroOperationStep(maOperationTree);
  RunOperation(TSetCopyOperation{coTree});
}

// ---- Immediate deletes ----

QString TfrmFileManager::EntryFilePath(int aRow) const {
  std::shared_ptr<TContainerItem> item = FContainer->ItemRef(aRow);
  QString path = item ? item->p_FileName() : GetItemFullPath(FContainer->Text(aRow), 1);
  if (ContainerTexts::IsLink(path) && QFileInfo::exists(path + QStringLiteral(".lnk")))
    path += QStringLiteral(".lnk");
  return path;
}

bool TfrmFileManager::IsFolderEntry(int aRow) const {
  const TContainerItem* item = FContainer->Item(aRow);
  return item ? item->p_Type() == citFolder : FContainer->IconIndex(aRow) == TContainerItem::kFolderIcon;
}

void TfrmFileManager::RemoveEntry(int aRow) {
  if (FContainer->Checked(aRow)) {
    int& counter = IsFolderEntry(aRow) ? FFolderChecked : FFileChecked;
    counter = std::max(0, counter - 1);
  }
  FContainer->Remove(aRow);
}

void TfrmFileManager::DeleteEntries(const QList<int>& aRows) {
  // A catalogue's entries stand for what was on the disk when it was saved: nothing of it is deleted from here.
  if (FCatalogo) {
    Util::Dialogs().Information(QStringLiteral("Não disponivel para catálogo"));
    return;
  }
  QList<int> files;
  for (const int row : aRows)
    if (!IsFolderEntry(row))
      files << row;
  if (files.isEmpty())
    return;
  const QString question = files.size() == 1 ? QStringLiteral("Enviar 1 arquivo para a lixeira?")
                                             : QStringLiteral("Enviar %1 arquivos para a lixeira?").arg(files.size());
  if (!Util::Dialogs().Question(question, QString(), true))
    return;
  QStringList kept;
  // From the last row up, so the rows still to do keep their index.
  for (auto row = files.crbegin(); row != files.crend(); ++row) {
    const QString path = EntryFilePath(*row);
    QString reason;
    if (!RecycleFile(path, &reason)) {
      // The entry stays while its file does.
      kept.prepend(reason.isEmpty() ? path : path + QStringLiteral(": ") + reason);
      continue;
    }
    RemoveEntry(*row);
  }
  UpdateMarkCounters();
  if (!kept.isEmpty())
    Util::Dialogs().Warning(QStringLiteral("Não foi possível enviar para a lixeira:\n") + kept.join(QLatin1Char('\n')));
}

void TfrmFileManager::DropVanishedEntries() {
  // From the last row up, so the rows still to look at keep their index.
  for (int row = FContainer->Count() - 1; row >= 0; --row) {
    if (IsFolderEntry(row))
      continue;
    const QFileInfo file(EntryFilePath(row));
    if (!file.exists() && !file.isSymLink())
      RemoveEntry(row);
  }
  UpdateMarkCounters();
}

void TfrmFileManager::pmApagarSelecionadoClick() {
  int row = cxCheckListBoxContainer->currentIndex().row();
  if (row < 0 || !cxCheckListBoxContainer->selectionModel()->isRowSelected(row))
    row = FirstSelectedFrom(0);
  if (row >= 0)
    DeleteEntries({row});
}

void TfrmFileManager::pmApagarMarcadosClick() {
  QList<int> rows;
  for (int row = 0; row < FContainer->Count(); ++row)
    if (FContainer->Checked(row))
      rows << row;
  DeleteEntries(rows);
}

// ---- Folder trees ----

QString TfrmFileManager::TreeCurrentFolder(QTreeView* aTree) const {
  const QModelIndex index = aTree->currentIndex();
  if (!index.isValid())
    return QString();
  auto* model = static_cast<QFileSystemModel*>(aTree->model());
  const QString path = model->filePath(index);
  return model->isDir(index) ? path : QFileInfo(path).absolutePath();
}

void TfrmFileManager::pmCriarPastaClick(QTreeView* aTree) {
  const QString folder = TreeCurrentFolder(aTree);
  if (folder.isEmpty())
    return;
  if (!FNewFolder)
    FNewFolder = new TfrmNewFolder(this);
  FNewFolder->p_Name(QString());
  // A refused creation opens the dialog again with the name as typed, to be mended or cancelled.
  while (FNewFolder->exec() == QDialog::Accepted && !FNewFolder->CreateIn(folder)) {
  }
}

void TfrmFileManager::pmPropriedadesPastaClick(QTreeView* aTree) {
  const QString folder = TreeCurrentFolder(aTree);
  if (!folder.isEmpty())
    Util::ShowFileProperties(folder);
}
