/*
 * Lists the actions of one macro and replays them through the file manager. MacroAdd opens a
 * TMacroManager, and row i of the list stands for action i; deleting marks an action and keeps its
 * row, so the two stay in step. MacroExec walks the actions by index, hands them one at a time to
 * the file manager and lets events run in between, so the window's buttons still work. A pause is
 * a nested event loop held in FWait, which WakeReplay ends. Status changes go through
 * p_MacroStatus, which also informs the file manager, while edits set FModified and are saved by
 * cxBtnContinueClick.
 */
#include "filemanager/ufrmMacro.h"

#include "filemanager/UTForm.h"
#include "filemanager/uMacro.h"
#include "filemanager/ufrmFileManager.h"
#include "filemanager/ufrmMacroEdit.h"
#include "transfer/ufrmCopyMove.h"
#include "util/Dialogs.h"
#include "util/LetEventsRun.h"
#include "util/Util.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 347;
constexpr int kHeight = 591;
} // namespace

// A top-level window with no parent, so that no window of the file manager's chain blocks it: while a replayed
// operation holds the main window with its queue, "Pausar" and "Abortar" still answer. The file manager frees it.
TfrmMacro::TfrmMacro(TfrmFileManager* aFileManager) : TformBasic(nullptr), FFileManager(aFileManager) {
  setObjectName(QStringLiteral("frmMacro"));
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("Gravação/Execução de macro"));
  p_FrameTopTitle(QStringLiteral("Zenva - Macro"));

  QWidget* client = NewClientContent();
  auto* root = new QVBoxLayout(client);
  cxCheckListBox1 = new QListWidget(client);
  cxCheckListBox1->setObjectName(QStringLiteral("cxCheckListBox1"));
  cxCheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  root->addWidget(cxCheckListBox1, 1);
  auto* buttons = new QHBoxLayout();
  cxBtnMacroPause = new QPushButton(QStringLiteral("Pausar"), client);
  cxBtnMacroPause->setObjectName(QStringLiteral("cxBtnMacroPause"));
  cxBtnMacroAbort = new QPushButton(QStringLiteral("Abortar"), client);
  cxBtnMacroAbort->setObjectName(QStringLiteral("cxBtnMacroAbort"));
  cxBtnContinue = new QPushButton(QStringLiteral("Continuar..."), client);
  cxBtnContinue->setObjectName(QStringLiteral("cxBtnContinue"));
  buttons->addWidget(cxBtnMacroPause);
  buttons->addWidget(cxBtnMacroAbort);
  buttons->addStretch();
  buttons->addWidget(cxBtnContinue);
  root->addLayout(buttons);
  // The status line: the macro's status, or the latest message of a recording or replay.
  lblStatus = new QLabel(client);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setFrameShape(QFrame::StyledPanel);
  lblStatus->setWordWrap(true);
  root->addWidget(lblStatus);

  pmMacro = new QMenu(this);
  pmMacro->setObjectName(QStringLiteral("pmMacro"));
  QAction* apagar = pmMacro->addAction(QStringLiteral("Apagar Item"));
  apagar->setObjectName(QStringLiteral("pmApagarItem"));
  QAction* modificar = pmMacro->addAction(QStringLiteral("Modiificar item"));
  modificar->setObjectName(QStringLiteral("pmModificarItem"));
  connect(apagar, &QAction::triggered, this, &TfrmMacro::pmApagarItemClick);
  connect(modificar, &QAction::triggered, this, &TfrmMacro::pmModificarItemClick);
  // The list is a scroll area, so the requested point is relative to its viewport; mapping it from
  // the list itself would shift the menu by the frame.
  connect(cxCheckListBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmMacro->popup(cxCheckListBox1->viewport()->mapToGlobal(at)); });
  connect(cxCheckListBox1, &QListWidget::itemDoubleClicked, this, &TfrmMacro::pmModificarItemClick);
  connect(cxBtnContinue, &QPushButton::clicked, this, &TfrmMacro::cxBtnContinueClick);
  connect(cxBtnMacroPause, &QPushButton::clicked, this, &TfrmMacro::cxBtnMacroPauseClick);
  connect(cxBtnMacroAbort, &QPushButton::clicked, this, &TfrmMacro::Abort);

  PlaceWindow();
  // The label is set directly: FMacroStatus already starts as msNone, and p_MacroStatus would call
  // the file manager from within this constructor.
  lblStatus->setText(StatusText(msNone));
  cxBtnMacroPause->hide();
  cxBtnMacroAbort->hide();
  setSkin();
}

// The window can be destroyed while MacroExec is still on the stack, since events run there.
// Ending the nested loop lets a paused MacroExec return, and its QPointer then tells it to touch
// no member.
TfrmMacro::~TfrmMacro() {
  FAbort = true;
  WakeReplay();
  // The edit dialogs belong to the file manager's window (they are centred on it), but live only as long as this.
  delete FDropEdit.data();
  // A dialog already destroyed with its parent has left its QPointer null, and deleting null does
  // nothing.
  delete FSearchEdit.data();
  delete FOperationEdit.data();
}

void TfrmMacro::PlaceWindow() {
  resize(kWidth, kHeight);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  // When the task bar object throws, the window keeps its new size, is not moved, and the user
  // gets a warning.
  try {
    TTskBar bar;
    const QPoint corner = screen->geometry().topLeft();
    // The same distance is used across and down: with the screen's corner at (0, 0) and Altura()
    // at 40, the window goes to (40, 40).
    move(corner.x() + bar.Altura(), corner.y() + bar.Altura());
  } catch (...) {
    Util::Dialogs().Warning(QStringLiteral("Mensagem"));
  }
}

void TfrmMacro::setSkin() {
  // The skin's style sheet reaches the list and "Continuar..." through the application's style.
  for (QWidget* widget : {static_cast<QWidget*>(cxCheckListBox1), static_cast<QWidget*>(cxBtnContinue)})
    widget->setProperty("skin", Util::SkinName);
}

QString TfrmMacro::StatusText(TMacroStatus aStatus) {
  switch (aStatus) {
  case msNone:
    return QStringLiteral("Nada a fazer...");
  case msGravando:
    return QStringLiteral("Gravando...");
  case msExecutando:
    return QStringLiteral("Executando...");
  case msPausada:
    return QStringLiteral("Pausada...");
  case msParada:
    return QStringLiteral("Parada...");
  case msFalhou:
    return QStringLiteral("Falhou...");
  case msFinalizada:
    return QStringLiteral("Finalizada...");
  case msAbortada:
    return QStringLiteral("Abortada...");
  case msLoading:
    return QStringLiteral("Carregando...");
  }
  // Reached by a value outside the cases. Without a default label, a compiler can warn when a
  // status is added to the enum and not here.
  return QString();
}

// The member changes before the file manager is called, so reading the status back during that
// call gives the new value.
void TfrmMacro::p_MacroStatus(TMacroStatus aStatus) {
  FMacroStatus = aStatus;
  if (FFileManager)
    FFileManager->p_MacroStatus(aStatus);
  lblStatus->setText(StatusText(aStatus));
  // A paused replay keeps both buttons, because the pause button is also what resumes it and an
  // abort must still be possible.
  const bool running = aStatus == msExecutando || aStatus == msPausada;
  cxBtnMacroPause->setVisible(running);
  cxBtnMacroAbort->setVisible(running);
}

void TfrmMacro::ShowStatusLine(const QString& aText) { lblStatus->setText(aText); }

// The status decides what happens, so msLoading has to be set before the call: it permits
// replacing an open macro and fills the list. With another status the list is left as it is.
bool TfrmMacro::MacroAdd(const QString& aMacroName) {
  if (FMacroStatus == msLoading && FMacroManager) {
    FMacroManager->Clear();
    cxCheckListBox1->clear();
    FMacroManager.reset();
  }
  if (FMacroManager)
    return false;
  FMacroManager = std::make_unique<TMacroManager>(aMacroName);
  if (FMacroStatus == msLoading)
    for (int i = 0; i < FMacroManager->p_Count(); ++i)
      putOnList(i);
  return true;
}

// Creates the action but no row; putOnList() adds that afterwards. The index passed on is that of
// the last row: 2 with three rows listed, -1 with an empty list.
void TfrmMacro::MacroAddAction(TMacroAction aAction) {
  if (!FMacroManager)
    return;
  FIndex = cxCheckListBox1->count() - 1;
  FMacroManager->ActionAdd(aAction, FIndex);
}

// The counts are compared after the row is added, so four actions must now face four rows. A
// mismatch is reported in the status line, and the row stays.
void TfrmMacro::putOnList() {
  if (!FMacroManager || !FMacroManager->p_Action())
    return;
  const TMacroActionX* action = FMacroManager->p_Action();
  cxCheckListBox1->addItem(action->p_DisplayName());
  if (FMacroManager->p_Count() != cxCheckListBox1->count())
    ShowStatusLine(QStringLiteral("Indices incompativeis"));
}

// The empty row is added before the action is looked up, so a missing action leaves a blank row
// and the rows after it keep their numbers.
void TfrmMacro::putOnList(int aIndex) {
  cxCheckListBox1->addItem(QString());
  if (const TMacroActionX* action = FMacroManager ? FMacroManager->Action(aIndex) : nullptr)
    if (QListWidgetItem* row = cxCheckListBox1->item(aIndex))
      row->setText(action->p_DisplayName());
}

// The file is written only while the status is still msGravando; once the status has moved on, the
// call returns true without writing.
bool TfrmMacro::MacroSave() {
  if (!FMacroManager)
    return false;
  if (FMacroStatus != msGravando)
    return true;
  return FMacroManager->Save();
}

// FWait is set only while a replay sits in its pause loop, so at other times this does nothing.
void TfrmMacro::WakeReplay() {
  if (FWait)
    FWait->quit();
}

void TfrmMacro::Abort() {
  if (!FReplaying)
    return;
  // Set before the stops below: when the stopped action returns, MacroExec tests this flag ahead
  // of the result and ends as msAbortada, whatever the action reported.
  FAbort = true;
  if (FFileManager && FFileManager->p_PlayStatus() == plPlaying)
    FFileManager->cxBtnContainerStopClick(); // the running load stops; the replay ends after it
  // A running queue stops too; its window stays for the user to see (and undo) what was done, and the replay ends
  // when it closes.
  if (TfrmCopyMove* queue = FFileManager ? FFileManager->p_CopyMove() : nullptr;
      queue && queue->p_PlayStatus() == plPlaying)
    queue->cxBtnStopClick();
  WakeReplay();
}

// An action that returns msExecutando lets the replay go on; another status ends it and becomes
// the macro's final status. FReplaying turns away a second call, which the events running inside
// the loop could otherwise start.
void TfrmMacro::MacroExec() {
  if (!FMacroManager || FReplaying)
    return;
  // Events and actions can delete this window, so self is tested after each of them before a
  // member is used again.
  QPointer<TfrmMacro> self(this);
  FReplaying = true;
  FAbort = false;
  // Stays the result when the loop runs out, also for a macro that is empty or has only deleted
  // actions.
  TMacroStatus ending = msFinalizada;
  QString failure;
  bool loaded = false;
  for (int i = 0; i < FMacroManager->p_Count(); ++i) {
    // Between two actions: events run, a pause waits, an abort ends the replay.
    Util::LetEventsRunNow();
    // Abort leaves the status at msPausada, hence the separate test of FAbort. A wake-up that
    // neither resumes nor aborts starts a new wait.
    while (self && FMacroStatus == msPausada && !FAbort) {
      QEventLoop wait;
      // Points to a local object, so it is cleared as soon as the loop returns, unless the window
      // itself is gone.
      FWait = &wait;
      wait.exec();
      if (self)
        FWait = nullptr;
    }
    if (!self)
      return;
    if (FAbort) {
      ending = msAbortada;
      break;
    }
    TMacroActionX* action = FMacroManager->Action(i);
    if (action->p_Deleted())
      continue;
    cxCheckListBox1->setCurrentRow(i);
    // Searches and operations work on what a load of this macro put in the container, never on what was there
    // before: a macro whose first action (its load deleted by an edit) is something else does not run.
    if (!loaded && action->p_Action() != maDrop) {
      ending = msFalhou;
      failure = QStringLiteral("A primeira ação de uma macro deve ser a inclusão de itens");
      break;
    }
    loaded = true;
    const TMacroStatus result = FFileManager ? FFileManager->MacroExecAction(*action) : msFalhou;
    if (!self)
      return;
    if (FAbort) {
      ending = msAbortada;
      break;
    }
    if (result != msExecutando) {
      ending = result;
      break;
    }
  }
  // Cleared before the message box, whose own event loop lets the user click on: by then Abort has
  // nothing to end and a new replay may start.
  FReplaying = false;
  p_MacroStatus(ending);
  if (!failure.isEmpty())
    Util::Dialogs().Information(failure);
}

// Switches between running and paused. The action in progress is not interrupted; the pause takes
// hold when MacroExec reaches the next one.
void TfrmMacro::cxBtnMacroPauseClick() {
  if (FMacroStatus == msExecutando)
    p_MacroStatus(msPausada);
  else if (FMacroStatus == msPausada) {
    p_MacroStatus(msExecutando);
    WakeReplay();
  }
}

// Resumes a paused replay, or closes the window after a finished one. In the other statuses, such
// as msFalhou or msAbortada, a click does nothing.
void TfrmMacro::cxBtnContinueClick() {
  if (FMacroStatus == msPausada) {
    p_MacroStatus(msExecutando);
    WakeReplay();
    return;
  }
  if (FMacroStatus != msFinalizada)
    return;
  if (FModified == emModified && FMacroManager) {
    // A failed save keeps the window open and FModified set, so the next click tries again.
    if (!FMacroManager->Save()) {
      Util::Dialogs().Information(QStringLiteral("Não foi possível salvar a macro."));
      return;
    }
    FModified = emNotModified;
  }
  hide();
}

QWidget* TfrmMacro::EditOwner() {
  if (FFileManager)
    return FFileManager;
  return this;
}

// Qt does not promise the order of selectedItems(), so the lowest row is searched for: rows 5, 2
// and 7 give 2. No selection gives -1.
int TfrmMacro::FirstSelected() const {
  int first = -1;
  for (const QListWidgetItem* item : cxCheckListBox1->selectedItems()) {
    const int row = cxCheckListBox1->row(item);
    if (first < 0 || row < first)
      first = row;
  }
  return first;
}

void TfrmMacro::pmApagarItemClick() {
  const int row = FirstSelected();
  TMacroActionX* action = FMacroManager ? FMacroManager->Action(row) : nullptr;
  if (!action)
    return;
  // Works as a switch: using the menu on a deleted action restores it. The row's text is fetched
  // again because the action supplies it.
  action->Delete(!action->p_Deleted());
  cxCheckListBox1->item(row)->setText(action->p_DisplayName());
  FModified = emModified;
}

void TfrmMacro::pmModificarItemClick() {
  const int row = FirstSelected();
  TMacroActionX* action = FMacroManager ? FMacroManager->Action(row) : nullptr;
  if (!action)
    return;
  bool changed = false;
  // The kind of action decides which of its records is edited; the search kinds share one dialog,
  // as do the operation kinds. A dialog is created on first use and kept for later edits.
  switch (action->p_Action()) {
  case maDrop:
    if (!FDropEdit)
      FDropEdit = new TfrmDropEdit(EditOwner());
    changed = FDropEdit->Edit(*action->p_Drop());
    break;
  case maSearch:
  case maSearchNext:
  case maSearchPrior:
    if (!FSearchEdit)
      FSearchEdit = new TfrmSearchEdit(EditOwner());
    changed = FSearchEdit->Edit(*action->p_Search());
    break;
  case maOperationCopy:
  case maOperationMove:
  case maOperationDel:
  case maOperationTree:
    if (!FOperationEdit)
      FOperationEdit = new TfrmOperationEdit(EditOwner());
    changed = FOperationEdit->Edit(*action->p_Operation());
    break;
  case mactNone:
    Util::Dialogs().Information(QStringLiteral("Nada para mostrar"));
    return;
  default:
    Util::Dialogs().Information(QStringLiteral("Erro no tipo"));
    return;
  }
  // A cancelled dialog does not reset the flag, so earlier unsaved edits still count.
  if (changed)
    FModified = emModified;
}
