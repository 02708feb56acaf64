// The file manager's macros: the "Macro" page, recording steps and replay.

#include "filemanager/uContainerModel.h"
#include "filemanager/uListFile.h"
#include "filemanager/uMacro.h"
#include "filemanager/ufrmFileManager.h"
#include "filemanager/ufrmMacro.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kWaitAction = QStringLiteral("Aguardando ação...");
const QString kWaitItems = QStringLiteral("Aguardando Itens...");

QString MacroListFile() {
  return QDir(QDir::fromNativeSeparators(Util::DefaultPersonalFolder)).filePath(QStringLiteral("MacroList.List"));
}

QString SearchCaption(TMacroAction aAction) {
  return aAction == maSearchNext    ? QStringLiteral("Próxima")
         : aAction == maSearchPrior ? QStringLiteral("Anterior")
                                    : QStringLiteral("Buscar");
}

} // namespace

QWidget* TfrmFileManager::BuildMacroPage() {
  QWidget* page = BuildOptionsPage(19, 19);
  auto* grid = new QGridLayout();
  auto button = [page](const char* aName, const QString& aCaption) {
    auto* b = new QPushButton(aCaption, page);
    b->setObjectName(QString::fromLatin1(aName));
    return b;
  };
  lblMacroGravaStatus = new QLabel(QStringLiteral("Nenhuma macro em andamento"), page);
  lblMacroGravaStatus->setObjectName(QStringLiteral("lblMacroGravaStatus"));
  cxTextEditMacroName = new QLineEdit(page);
  cxTextEditMacroName->setObjectName(QStringLiteral("cxTextEditMacroName"));
  cxTextEditMacroName->setAccessibleName(QStringLiteral("Nome da macro"));
  cxBtnMacroNew = button("cxBtnMacroNew", QStringLiteral("Nova"));
  cxBtnMacroStop = button("cxBtnMacroStop", QStringLiteral("Abortar"));
  cxBtnMacroSave = button("cxBtnMacroSave", QStringLiteral("Salvar macro"));
  cxComboBoxMacroList = new QComboBox(page);
  cxComboBoxMacroList->setObjectName(QStringLiteral("cxComboBoxMacroList"));
  cxComboBoxMacroList->setAccessibleName(QStringLiteral("Lista de macros"));
  cxComboBoxMacroList->setMinimumContentsLength(20);
  cxBtnMacroExec = button("cxBtnMacroExec", QStringLiteral("Executar macro"));
  grid->addWidget(lblMacroGravaStatus, 0, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Nome da macro"), page), 1, 0);
  grid->addWidget(cxTextEditMacroName, 1, 1);
  grid->addWidget(cxBtnMacroNew, 1, 2);
  grid->addWidget(cxBtnMacroStop, 1, 2);
  grid->addWidget(cxBtnMacroSave, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Lista de macros"), page), 2, 0);
  grid->addWidget(cxComboBoxMacroList, 2, 1);
  grid->addWidget(cxBtnMacroExec, 2, 2);
  static_cast<QVBoxLayout*>(page->layout())->addLayout(grid);
  static_cast<QVBoxLayout*>(page->layout())->addStretch();
  cxBtnMacroStop->hide();
  cxBtnMacroSave->setEnabled(false);
  cxBtnMacroExec->setEnabled(false);

  tmrMacroGrava = new QTimer(this);
  tmrMacroGrava->setObjectName(QStringLiteral("tmrMacroGrava"));
  tmrMacroGrava->setInterval(1000);
  connect(tmrMacroGrava, &QTimer::timeout, this, &TfrmFileManager::tmrMacroGravaTimer);
  connect(cxBtnMacroNew, &QPushButton::clicked, this, &TfrmFileManager::cxBtnMacroNewClick);
  connect(cxBtnMacroStop, &QPushButton::clicked, this, &TfrmFileManager::cxBtnMacroStopClick);
  connect(cxBtnMacroSave, &QPushButton::clicked, this, &TfrmFileManager::cxBtnMacroSaveClick);
  connect(cxBtnMacroExec, &QPushButton::clicked, this, &TfrmFileManager::cxBtnMacroExecClick);
  connect(cxComboBoxMacroList, &QComboBox::currentIndexChanged, this, &TfrmFileManager::cxComboBoxMacroListChange);
  return page;
}

TfrmMacro* TfrmFileManager::frmMacro() const { return FfrmMacro.data(); }

void TfrmFileManager::LoadMacroList() {
  if (Util::DefaultPersonalFolder.isEmpty())
    return;
  try {
    cxComboBoxMacroList->addItems(ListFile::ReadNames(MacroListFile()));
  } catch (const std::exception&) {
    // An unreadable list leaves the list empty; the next save writes it again.
  }
  cxComboBoxMacroList->setCurrentIndex(-1);
  cxBtnMacroExec->setEnabled(false);
}

void TfrmFileManager::cxComboBoxMacroListChange(int aIndex) {
  const bool replaying = FfrmMacro && FfrmMacro->p_Replaying();
  cxBtnMacroExec->setEnabled(aIndex >= 0 && FMacroStatus != msGravando && !replaying);
}

void TfrmFileManager::tmrMacroGravaTimer() { lblMacroGravaStatus->setVisible(lblMacroGravaStatus->isHidden()); }

void TfrmFileManager::MacroPageIdle() {
  tmrMacroGrava->stop();
  lblMacroGravaStatus->show();
  cxBtnMacroNew->show();
  cxBtnMacroStop->hide();
  cxBtnMacroSave->setEnabled(false);
  cxTextEditMacroName->setEnabled(true);
  cxComboBoxMacroList->setEnabled(true);
  cxBtnMacroExec->setEnabled(cxComboBoxMacroList->currentIndex() >= 0);
}

// ---- Recording ----

void TfrmFileManager::cxBtnMacroNewClick() {
  if (FMacroStatus == msGravando || (FfrmMacro && FfrmMacro->p_Replaying()))
    return;
  const QString name = cxTextEditMacroName->text().trimmed();
  if (name.isEmpty()) {
    Util::Dialogs().Information(QStringLiteral("Por favor! Dê um nome para a macro. Obrigado!"));
    return;
  }
  // The name becomes a file name beside the others: one that could leave the folder is refused.
  if (!ListFile::ValidName(name)) {
    Util::Dialogs().Information(
        QStringLiteral("Por favor! Nome de macro inválido. Não use \"..\" nem os caracteres / \\ : * ? \" < > |"));
    return;
  }
  if (cxComboBoxMacroList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
    Util::Dialogs().Information(QStringLiteral("Por favor! Escolha outro nome... esta macro já existe. Obrigado!"));
    return;
  }
  if (p_Catalogo()) {
    Util::Dialogs().Information(
        QStringLiteral("Foi detectado que você está trabalhando com um catálogo. Macros não disponíveis."));
    return;
  }
  tmrMacroGrava->start();
  cxTextEditMacroName->setText(name);
  lblMacroGravaStatus->setText(QStringLiteral("Gravando macro: ") + name);
  FMacroStatus = msGravando;
  cxComboBoxMacroList->addItem(name);
  cxComboBoxMacroList->setCurrentIndex(cxComboBoxMacroList->count() - 1);
  cxBtnMacroExec->setEnabled(false);
  cxBtnMacroSave->setEnabled(false);
  cxTextEditMacroName->setEnabled(false);
  cxComboBoxMacroList->setEnabled(false);

  // A window left from a replay holds that macro: a recording starts in a window of its own.
  delete FfrmMacro.data();
  FfrmMacro = new TfrmMacro(this);
  FfrmMacro->p_MacroStatus(msGravando);
  FfrmMacro->MacroAdd(name);
  // A file of that name not in the list (left from elsewhere) does not slip its actions into the recording.
  if (FfrmMacro->p_MacroMan()->p_Count() > 0)
    FfrmMacro->p_MacroMan()->Clear();

  if (Container()->Count() == 0) {
    FfrmMacro->ShowStatusLine(kWaitItems);
  } else if (!Box(QStringLiteral("cxCheckBoxMacroAsk"))->isChecked() ||
             Util::Dialogs().Question(QStringLiteral("Deseja utilizar os itena atuais na macro?"))) {
    if (TMacroActionX* action = AddMacroAction(maDrop)) {
      action->p_Drop()->p_Folder(edtPastaBase->text());
      action->p_Drop()->p_Recursive(Box(QStringLiteral("cxCheckBoxRecursive"))->isChecked());
      action->p_DisplayName(QStringLiteral("Usar itens: ") + edtPastaBase->text());
      FfrmMacro->putOnList();
      FfrmMacro->ShowStatusLine(kWaitAction);
    }
  } else {
    FfrmMacro->ShowStatusLine(kWaitItems);
  }
  FfrmMacro->show();
  cxBtnMacroNew->hide();
  cxBtnMacroStop->show();
}

TMacroActionX* TfrmFileManager::AddMacroAction(TMacroAction aAction) {
  TMacroManager* manager = FfrmMacro ? FfrmMacro->p_MacroMan() : nullptr;
  if (!manager)
    return nullptr;
  const int before = manager->p_Count();
  FfrmMacro->MacroAddAction(aAction);
  return manager->p_Count() > before ? manager->p_Action() : nullptr;
}

void TfrmFileManager::MacroDropStep(const QString& aFolder) {
  if (!FfrmMacro || FMacroStatus != msGravando || !Box(QStringLiteral("cxCheckBoxMacroAsk"))->isChecked())
    return;
  if (!Util::Dialogs().Question(QStringLiteral("Deseja usar estes itens na macro?")))
    return;
  TMacroActionX* action = AddMacroAction(maDrop);
  if (!action)
    return;
  action->p_Drop()->p_Folder(aFolder);
  action->p_Drop()->p_Recursive(Box(QStringLiteral("cxCheckBoxRecursive"))->isChecked());
  action->p_DisplayName(QStringLiteral("Itens em: ") + aFolder);
  FfrmMacro->putOnList();
  FfrmMacro->ShowStatusLine(kWaitAction);
}

bool TfrmFileManager::MacroRecordingWithItems() {
  if (!FfrmMacro || FMacroStatus != msGravando)
    return false;
  if (!FfrmMacro->p_MacroMan() || FfrmMacro->p_MacroMan()->p_Count() == 0) {
    FfrmMacro->ShowStatusLine(QStringLiteral("Adicione itens primeiro..."));
    return false;
  }
  return true;
}

void TfrmFileManager::MacroSearchStep(TMacroAction aAction) {
  if (!MacroRecordingWithItems())
    return;
  if (Box(QStringLiteral("cxCheckBoxMacroAsk"))->isChecked() &&
      !Util::Dialogs().Question(QStringLiteral("Deseja adicionar esta ação à macro?")))
    return;
  TMacroActionX* action = AddMacroAction(aAction);
  if (!action)
    return;
  const auto* word = findChild<QLineEdit*>(QStringLiteral("cxTextEditSearchWord"));
  TMacroSearch* search = action->p_Search();
  search->p_What(word ? word->text() : QString());
  search->p_Onde(cxComboBoxOnde->currentText());
  search->p_Folder(SearchFoldersText());
  search->p_Marcar(Box(QStringLiteral("cxCheckBoxSearchMarkFounded"))->isChecked());
  search->p_SemParar(Box(QStringLiteral("cxCheckBoxSearchMarkNoStop"))->isChecked());
  search->p_SoArquivos(Box(QStringLiteral("cxCheckBoxSearchMarkFilesOnly"))->isChecked());
  search->p_CaseSensitive(Box(QStringLiteral("cxCheckBoxSearchMarkCaseSensitive"))->isChecked());
  action->p_DisplayName(QStringLiteral("Procurar: ") + search->p_What());
  FfrmMacro->putOnList();
  FfrmMacro->ShowStatusLine(kWaitAction);
  cxBtnMacroSave->setEnabled(true);
}

void TfrmFileManager::MacroOperationStep(TMacroAction aAction) {
  // A replayed operation got here: its handler did not refuse it.
  FMacroStepReached = true;
  if (!MacroRecordingWithItems())
    return;
  if (Box(QStringLiteral("cxCheckBoxMacroAsk"))->isChecked() &&
      !Util::Dialogs().Question(QStringLiteral("Deseja adicionar esta ação a macro?")))
    return;
  TMacroActionX* action = AddMacroAction(aAction);
  if (!action)
    return;
  TMacroOperation* operation = action->p_Operation();
  operation->p_Destino(p_Destino());
  operation->p_CriaPasta(Box(QStringLiteral("cxCheckBoxContainerCriaPastas"))->isChecked());
  operation->p_MesmaPasta(Box(QStringLiteral("cxCheckBoxContainerSemPastas"))->isChecked());
  operation->p_Renomear(Box(QStringLiteral("cxCheckBoxContainerRenameAuto"))->isChecked());
  operation->p_CriaRepetidas(Box(QStringLiteral("cxCheckBoxRepetidas"))->isChecked());
  operation->p_IniciaAuto(Box(QStringLiteral("cxCheckBoxAutoStart"))->isChecked());
  QString shown;
  switch (aAction) {
  case maOperationCopy:
    shown = QStringLiteral("Copiar para: ") + operation->p_Destino();
    break;
  case maOperationMove:
    shown = QStringLiteral("Mover para: ") + operation->p_Destino();
    break;
  case maOperationDel:
    shown = QStringLiteral("Apagar em: ") + edtPastaBase->text();
    break;
  default:
    shown = QStringLiteral("Criar pastas em: ") + operation->p_Destino();
  }
  action->p_DisplayName(shown);
  FfrmMacro->putOnList();
  FfrmMacro->ShowStatusLine(kWaitAction);
  cxBtnMacroSave->setEnabled(true);
}

void TfrmFileManager::cxBtnMacroSaveClick() {
  if (!FfrmMacro || FMacroStatus != msGravando)
    return;
  const QString name = cxTextEditMacroName->text().trimmed();
  // A macro that could not be written is not listed: the recording stays, so the user can try again.
  if (!FfrmMacro->MacroSave()) {
    Util::Dialogs().Information(QStringLiteral("Não foi possível salvar a macro."));
    return;
  }
  delete FfrmMacro.data();
  FMacroStatus = msNone;
  lblMacroGravaStatus->setText(QStringLiteral("Ultima macro salva:") + name);
  cxTextEditMacroName->clear();
  QStringList names;
  for (int i = 0; i < cxComboBoxMacroList->count(); ++i)
    names << cxComboBoxMacroList->itemText(i);
  try {
    Util::ForceFolders(QDir::fromNativeSeparators(Util::DefaultPersonalFolder));
    ListFile::WriteNames(MacroListFile(), names);
  } catch (const Util::EQuorvelError& error) {
    Util::Dialogs().Error(error.Message());
  }
  MacroPageIdle();
}

void TfrmFileManager::cxBtnMacroStopClick() {
  if (FfrmMacro && FfrmMacro->p_Replaying()) {
    FfrmMacro->Abort();
    return;
  }
  if (FMacroStatus != msGravando)
    return;
  const QString name = cxTextEditMacroName->text().trimmed();
  lblMacroGravaStatus->setText(QStringLiteral("Macro Abortada: ") + name);
  const int listed = cxComboBoxMacroList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (listed >= 0)
    cxComboBoxMacroList->removeItem(listed);
  cxComboBoxMacroList->setCurrentIndex(-1);
  cxTextEditMacroName->clear();
  delete FfrmMacro.data();
  FMacroStatus = msAbortada;
  MacroPageIdle();
}

// ---- Replay ----

void TfrmFileManager::cxBtnMacroExecClick() {
  if (FMacroStatus == msGravando || FPlayStatus == plPlaying || (FfrmMacro && FfrmMacro->p_Replaying()))
    return;
  const QString name = cxComboBoxMacroList->currentText();
  if (name.isEmpty())
    return;
  if (!FfrmMacro) {
    FfrmMacro = new TfrmMacro(this);
  } else if (FfrmMacro->p_Modified() == emModified) {
    if (FfrmMacro->p_MacroMan() && !FfrmMacro->p_MacroMan()->Save())
      Util::Dialogs().Information(QStringLiteral("Não foi possível salvar a macro."));
    FfrmMacro->p_Modified(emNotModified);
  }
  QPointer<TfrmMacro> window(FfrmMacro);
  window->p_MacroStatus(msLoading);
  try {
    window->MacroAdd(name);
  } catch (const Util::EQuorvelError& error) {
    Util::Dialogs().Error(error.Message());
    window->p_MacroStatus(msFalhou);
    return;
  }
  window->p_MacroStatus(msExecutando);
  window->show();
  window->raise();
  cxBtnMacroNew->hide();
  cxBtnMacroStop->show();
  cxBtnMacroExec->setEnabled(false);
  QPointer<TfrmFileManager> self(this);
  window->MacroExec();
  if (self)
    MacroPageIdle();
}

TMacroStatus TfrmFileManager::MacroExecAction(const TMacroActionX& aAction) {
  QPointer<TfrmFileManager> self(this);
  if (const TMacroDrop* drop = aAction.p_Drop()) {
    const QString folder = drop->p_Folder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
      const QString message = QStringLiteral("Não é um caminho válido!") + folder;
      if (FfrmMacro)
        FfrmMacro->ShowStatusLine(message);
      Util::Dialogs().Information(message);
      return msFalhou;
    }
    // The load replaces what the container holds: a modified catalogue is offered for saving first.
    if (!CatalogueMayGo())
      return msParada;
    Box(QStringLiteral("cxCheckBoxRecursive"))->setChecked(drop->p_Recursive());
    FMacroLoadStopped = false;
    const bool loaded = DropItem(folder);
    if (!self || !loaded || FMacroLoadStopped)
      return msParada;
    FCatalogo = false; // the container holds the folder now, as after a drop
    return msExecutando;
  }
  if (const TMacroSearch* search = aAction.p_Search()) {
    if (auto* word = findChild<QLineEdit*>(QStringLiteral("cxTextEditSearchWord")))
      word->setText(search->p_What());
    Box(QStringLiteral("cxCheckBoxSearchMarkFounded"))->setChecked(search->p_Marcar());
    Box(QStringLiteral("cxCheckBoxSearchMarkNoStop"))->setChecked(search->p_SemParar());
    Box(QStringLiteral("cxCheckBoxSearchMarkFilesOnly"))->setChecked(search->p_SoArquivos());
    Box(QStringLiteral("cxCheckBoxSearchMarkCaseSensitive"))->setChecked(search->p_CaseSensitive());
    cxComboBoxOnde->setCurrentText(search->p_Onde());
    SearchFoldersText(search->p_Folder());
    cxBtnContainerSearchClick(SearchCaption(search->p_Type()));
    return msExecutando;
  }
  if (const TMacroOperation* operation = aAction.p_Operation()) {
    // In this order: each change runs the options' interlocks, so the later settings win.
    Box(QStringLiteral("cxCheckBoxContainerCriaPastas"))->setChecked(operation->p_CriaPasta());
    Box(QStringLiteral("cxCheckBoxRepetidas"))->setChecked(operation->p_CriaRepetidas());
    Box(QStringLiteral("cxCheckBoxAutoStart"))->setChecked(operation->p_IniciaAuto());
    Box(QStringLiteral("cxCheckBoxContainerRenameAuto"))->setChecked(operation->p_Renomear());
    Box(QStringLiteral("cxCheckBoxContainerSemPastas"))->setChecked(operation->p_MesmaPasta());
    p_Destino(operation->p_Destino());
    FMacroStepReached = false;
    switch (aAction.p_Action()) {
    case maOperationCopy:
      cxBtnCopyClick();
      break;
    case maOperationMove:
      cxBtnMoveClick();
      break;
    case maOperationDel:
      cxBtnApagarClick();
      break;
    default:
      cxBtnTreeCreateClick();
    }
    if (!self)
      return msAbortada;
    // Refused by its handler: nothing marked, a catalogue, or no destination.
    const bool noDestination = aAction.p_Action() != maOperationDel && p_Destino().isEmpty();
    return FMacroStepReached && !noDestination ? msExecutando : msFalhou;
  }
  return msExecutando; // an undefined action does nothing
}
