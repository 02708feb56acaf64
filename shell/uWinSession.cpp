/*
 * Groups the work forms of a main window into sessions: a session is represented by a tab, and its
 * forms by buttons in a shared tool bar and by menu items. The manager owns the sessions and a
 * session owns its buttons, while the forms belong to others. A click on a button hides the other
 * forms through the manager, then sends the main window a message that the manager's event filter
 * picks up to reset other buttons. While the code itself adds, hides or selects tabs, the tab
 * bar's signals are blocked, and the selection handler is called directly where it is needed.
 */
#include "shell/uWinSession.h"

#include "shell/uKeyboardAccess.h"
#include "shell/ufrmBasic.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace {

// Set on a form's close button; its value is the address of the TWinButton that answers the click.
const char* const kWinButtonProperty = "quorvelWinButton";

// Every failure while showing, hiding or closing a form is ignored; the button's state is updated anyway.
template <typename F> void IgnoringFailures(F&& action) {
  try {
    action();
  } catch (...) {
  }
}

// A window button: 100 wide, or wider when its caption needs it. It never gives up width to a crowded bar (its
// least width is its whole width): a button that does not fit goes to the bar's extension menu whole.
class TWinToolButton final : public QToolButton {
public:
  using QToolButton::QToolButton;
  QSize sizeHint() const override {
    QSize size = QToolButton::sizeHint();
    // A caption needing 60 pixels gives a width of 100, one needing 140 gives 140.
    size.setWidth(qMax(100, size.width()));
    return size;
  }
  QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

// ---- TSessionStates ----

TSessionStates::TSessionStates(std::initializer_list<TSessionState> states) {
  for (TSessionState s : states)
    Include(s);
}

// Returns the set itself so that calls can be chained, as in Include(ssEmpty).Exclude(ssContent).
TSessionStates& TSessionStates::Include(TSessionState s) {
  FBits |= Bit(s);
  return *this;
}

TSessionStates& TSessionStates::Exclude(TSessionState s) {
  FBits &= ~Bit(s);
  return *this;
}

// ---- TWinButtonMessage ----

void TWinButtonMessage::Send(QObject* aWindow, int aTag) {
  if (!aWindow)
    return;
  // sendEvent delivers before it returns and does not take ownership, so the message can live on
  // the stack. Posting it instead would need a heap object.
  TWinButtonMessage message(aTag);
  QCoreApplication::sendEvent(aWindow, &message);
}

// ---- TWinButton ----

TWinButton::TWinButton(QToolBar* aToolBar, QMenu* aMenu, int aIndex, TWinSessionManager* aManager)
    : FToolBar(aToolBar), FMenu(aMenu), FIndex(aIndex), FManager(aManager) {}

TWinButton::~TWinButton() {
  // The bar's widget action owns the tool button; the shared menu and the form are not ours.
  delete FButtonAction.data();
  delete FButton.data();
  delete FMenuItem.data();
  // Closing runs the form's own close handling, which may throw, and an exception leaving a
  // destructor would end the program.
  IgnoringFailures([this] {
    if (FWinControl)
      FWinControl->close();
  });
}

// Either the tool bar or the menu may be missing; then just the other entry is made. The closing
// Show call runs before AssignControl has supplied a form, which is why ButtonAdd calls Show once
// more.
void TWinButton::Add(const QString& aCaption, const QString& aHint, const QString& aTagIndex) {
  FName = aCaption;
  if (FToolBar) {
    FButton = new TWinToolButton(FToolBar);
    FButton->setObjectName(QStringLiteral("WinButton") + aTagIndex);
    FButton->setText(aCaption);
    FButton->setToolTip(aHint);
    FButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FButton->setFixedHeight(21);
    connect(FButton, &QToolButton::clicked, this, &TWinButton::Click);
    FButtonAction = FToolBar->addWidget(FButton);
  }
  if (FMenu) {
    FMenuItem = FMenu->addAction(aCaption);
    FMenuItem->setToolTip(aHint);
    connect(FMenuItem, &QAction::triggered, this, &TWinButton::Click);
  }
  FTagIndex = aTagIndex;
  Show(true, true);
}

// Looks for the first child whose name contains frameTopBasic, and in it for the first button
// whose name contains btnCloseForm. The search ends at that frame even when it holds no such
// button. Passing null just detaches the form.
void TWinButton::AssignControl(QWidget* aWinControl) {
  FWinControl = aWinControl;
  if (!aWinControl)
    return;
  for (QWidget* frame : aWinControl->findChildren<QWidget*>()) {
    if (!frame->objectName().contains(QStringLiteral("frameTopBasic")))
      continue;
    for (QAbstractButton* close : frame->findChildren<QAbstractButton*>()) {
      if (!close->objectName().contains(QStringLiteral("btnCloseForm")))
        continue;
      // The close button serves the button that took the form last.
      close->setProperty(kWinButtonProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
      // A form handed to a second TWinButton keeps the connection to the first one, so both
      // lambdas run on a click and the property decides which of them acts. With this as context
      // object, the connection ends when the TWinButton is destroyed.
      connect(close, &QAbstractButton::clicked, this, [this, close] {
        if (close->property(kWinButtonProperty).value<quintptr>() == reinterpret_cast<quintptr>(this))
          CloseRequest();
      });
      return;
    }
    return;
  }
}

void TWinButton::SetButtonVisible(bool aVisible) {
  // A widget inside a QToolBar is shown and hidden through its action; calling setVisible on the
  // widget itself does not work there.
  if (FButtonAction)
    FButtonAction->setVisible(aVisible);
  else if (FButton)
    FButton->setVisible(aVisible);
}

bool TWinButton::ButtonVisible() const {
  if (FButtonAction)
    return FButtonAction->isVisible();
  // isHidden() tells whether the button itself was hidden. isVisible() would also be false
  // whenever the window around it is not shown.
  return FButton && !FButton->isHidden();
}

void TWinButton::ShowFormSafe() {
  IgnoringFailures([this] { Shell::ShowForm(FWinControl); });
}

void TWinButton::HideFormSafe() {
  IgnoringFailures([this] {
    Shell::ForgetCovered(FWinControl);
    if (FWinControl)
      FWinControl->hide();
  });
}

// The two flags are independent: aShow governs the button and the menu item, aWindowShow the form.
// Show(true, false) therefore leaves a visible button with a minimized form. The removed mark is
// cleared in every case, so a caller that wants it must set it afterwards.
void TWinButton::Show(bool aShow, bool aWindowShow) {
  SetButtonVisible(aShow);
  if (FMenuItem)
    FMenuItem->setVisible(aShow);
  FRemoved = false;
  if (aWindowShow) {
    FWinState = winMaximized;
    ShowFormSafe();
  } else {
    Minimize();
  }
}

// Unlike Show(false, false), this leaves the menu item as it is, and a click on that item restores
// the form.
void TWinButton::Hide() {
  SetButtonVisible(false);
  HideFormSafe();
  FWinState = winHided;
  FRemoved = false;
}

// Does nothing for a button that may not close. Otherwise the button object stays in its session,
// marked as removed, so ShowButtons passes over it and the positions of the others do not shift.
// Calling Show, as ButtonAdd does for a known name, brings it back.
void TWinButton::CloseThis() {
  if (!FCanClose)
    return;
  SetButtonVisible(false);
  if (FMenuItem)
    FMenuItem->setVisible(false);
  FWinState = winClosed;
  FRemoved = true;
  IgnoringFailures([this] {
    if (FWinControl) {
      FWinControl->hide();
      FWinControl->close();
    }
  });
}

void TWinButton::ChangeCaption(const QString& aNewCaption, const QString& aNewHint) {
  if (FButton)
    FButton->setText(aNewCaption);
  if (FMenuItem)
    FMenuItem->setText(aNewCaption);
  // An empty hint means that the old tool tip stays.
  if (!aNewHint.isEmpty()) {
    if (FButton)
      FButton->setToolTip(aNewHint);
    if (FMenuItem)
      FMenuItem->setToolTip(aNewHint);
  }
}

void TWinButton::Minimize() {
  HideFormSafe();
  FWinState = winMinimized;
}

void TWinButton::Restore() {
  // A form that is not maximized, or is hidden, is shown and becomes winMaximized. One that is
  // already maximized and not hidden is raised, gets the focus and becomes winFront. A further
  // call from winFront shows it again and returns to winMaximized.
  if (FWinState != winMaximized || (FWinControl && FWinControl->isHidden())) {
    ShowFormSafe();
    FWinState = winMaximized;
  } else {
    IgnoringFailures([this] {
      if (FWinControl)
        FWinControl->raise();
      Shell::FocusFirstControl(FWinControl);
    });
    FWinState = winFront;
  }
}

// Changes the bookkeeping alone, not the form. With FFirstClick set, the next click restores the
// form instead of toggling it.
void TWinButton::ResetForMessage() {
  FWinState = winMinimized;
  FFirstClick = true;
}

void TWinButton::HideForOtherButton() {
  HideFormSafe();
  FWinState = winMinimized;
}

void TWinButton::Click() {
  // Must come before the form's own state is handled: the other forms are hidden first, then the
  // message sent below resets their buttons, and only then is this form shown or minimized.
  if (FManager)
    FManager->HideOtherForms(FTagIndex);
  QObject* mainWindow = FToolBar ? static_cast<QObject*>(FToolBar->window())
                                 : (FWinControl ? static_cast<QObject*>(FWinControl->window()) : nullptr);
  TWinButtonMessage::Send(mainWindow, FTag);
  // A first click brings the form forward even when it is already open. Starting from a visible
  // winMaximized form, the first click gives winFront, the second minimizes it and the third shows
  // it again.
  if (FFirstClick) {
    Restore();
    if (FOnButtonOpen)
      FOnButtonOpen(FIndex);
    FFirstClick = false;
    return;
  }
  // A form that hid itself (its own OK or close) counts as minimized, so one click shows it again.
  if ((FWinState == winMaximized || FWinState == winFront) && FWinControl && FWinControl->isHidden())
    FWinState = winMinimized;
  switch (FWinState) {
  case winMaximized:
  case winFront:
    Minimize();
    break;
  case winMinimized:
  case winHided:
    Restore();
    if (FOnButtonOpen)
      FOnButtonOpen(FIndex);
    break;
  // A closed form is not reopened by a click; that takes a call of Show.
  case winClosed:
    break;
  }
}

void TWinButton::CloseRequest() {
  // A form that may not close is put away instead, so its close button still has an effect.
  if (!FCanClose) {
    Minimize();
    return;
  }
  // Only a work form knows whether its content is saved; any other window has nothing to lose.
  auto* form = qobject_cast<TformBasic*>(FWinControl.data());
  if (!form || form->CloseQuery())
    CloseThis();
}

// ---- TWinSession ----

TWinSession::TWinSession(QTabBar* aTabBar, QToolBar* aToolBar, QMenu* aMenu, int aTagIndex, QMenu* aDropDownHiden,
                         QMenu* aWinOpened, TWinSessionManager* aManager)
    : FTabBar(aTabBar), FToolBar(aToolBar), FMenu(aMenu), FTagIndex(aTagIndex), FDropDownHiden(aDropDownHiden),
      FWinOpened(aWinOpened), FManager(aManager) {}

TWinSession::~TWinSession() {
  // Destroying the buttons closes their forms, and doing it here means the session's other members
  // still exist meanwhile.
  FSessionButtons.clear();
  delete FMenuItem.data();
}

// The position is looked up by the tag stored in the tab's data rather than remembered. Returns -1
// when there is no bar or no tab, and callers test for that before they touch the bar.
int TWinSession::TabIndex() const {
  if (!FTabBar || !FHasTab)
    return -1;
  for (int i = 0; i < FTabBar->count(); ++i)
    if (FTabBar->tabData(i).toInt() == FTagIndex)
      return i;
  return -1;
}

TWinButton* TWinSession::Button(int aIndex) const {
  if (aIndex < 0 || aIndex >= static_cast<int>(FSessionButtons.size()))
    return nullptr;
  return FSessionButtons[aIndex].get();
}

void TWinSession::Add(const QString& aName, const QString& aHint, int aImageIndex, int aStatus, int aSIndex) {
  Q_UNUSED(aStatus);
  // Once the tab exists, a further call just makes it visible again and ignores the other
  // arguments. TabClosed relies on this.
  if (FHasTab) {
    const int index = TabIndex();
    if (FTabBar && index >= 0) {
      const QSignalBlocker blocker(FTabBar);
      FTabBar->setTabVisible(index, true);
    }
    return;
  }
  FSIndex = aSIndex;
  if (FTabBar) {
    // The bar would select a first tab by itself; selection is the manager's business, so no signal leaves here.
    const QSignalBlocker blocker(FTabBar);
    const int index = FTabBar->addTab(aName);
    FTabBar->setTabToolTip(index, aHint);
    FTabBar->setTabData(index, FTagIndex);
    // The tab is born hidden; Show makes it appear.
    FTabBar->setTabVisible(index, false);
    FHasTab = true;
  }
  FName = aName;
  FHint = aHint;
  FStatus = 0;
  FImageIndex = aImageIndex;
  FSessionStates.Include(ssEmpty).Exclude(ssContent);
  if (!FMenuItem && FDropDownHiden) {
    FMenuItem = FDropDownHiden->addAction(aName);
    FMenuItem->setToolTip(aHint);
    FMenuItem->setVisible(false);
    connect(FMenuItem, &QAction::triggered, this, &TWinSession::HiddenItemClick);
  }
}

void TWinSession::Show(bool aShow) {
  const int index = TabIndex();
  if (FTabBar && index >= 0) {
    // Hiding the current tab makes the bar choose another one. Unblocked, that would run
    // TabSelected in the middle of this step.
    const QSignalBlocker blocker(FTabBar);
    FTabBar->setTabVisible(index, aShow);
  }
  // Hiding leaves the session's states untouched, so CloseAll calls MarkHidden itself afterwards.
  if (!aShow) {
    ShowButtons(false, false);
    return;
  }
  FSessionStates.Include(ssShowing).Exclude(ssHided).Exclude(ssClosed);
  Select();
}

// With acClose the buttons are destroyed, their forms closed and the numbering starts again from
// 0. Any other action keeps the buttons; Hide sets them to winHided, and the Show(false) that
// follows turns this into winMinimized.
void TWinSession::CloseAll(TCloseActionWS aAction) {
  FAction = aAction;
  if (aAction == acClose) {
    FSessionButtons.clear();
    FSBCount = 0;
    FSBIndex = 0;
    FLastOpened = 0;
    FSessionStates.Include(ssEmpty).Exclude(ssContent);
  } else {
    for (auto& button : FSessionButtons)
      button->Hide();
  }
  Show(false);
  MarkHidden();
}

void TWinSession::MarkHidden() { FSessionStates.Include(ssHided).Exclude(ssShowing); }

// Removed buttons are skipped. The pair (true, false) shows the buttons with their forms
// minimized, (true, true) shows the forms too, and (false, false) puts everything away.
void TWinSession::ShowButtons(bool aShow, bool aWindowShow) {
  for (auto& button : FSessionButtons)
    if (!button->Removed())
      button->Show(aShow, aWindowShow);
  if (aShow)
    FSessionStates.Include(ssShowing).Exclude(ssHided).Exclude(ssClosed);
}

// Names are compared exactly here, including case, while ButtonChangeCaption ignores case.
void TWinSession::ShowWindow(const QString& aName, bool aShow) {
  for (auto& button : FSessionButtons)
    if (button->Name() == aName)
      button->Show(aShow, true);
}

void TWinSession::SetModified(bool aStatus) {
  Q_UNUSED(aStatus);
  const int index = TabIndex();
  if (FTabBar && index >= 0)
    FTabBar->setTabTextColor(index, QColor(0xb0, 0x30, 0x20));
}

void TWinSession::Select() {
  const int index = TabIndex();
  if (FTabBar && index >= 0) {
    const QSignalBlocker blocker(FTabBar);
    FTabBar->setCurrentIndex(index);
  }
  // Selecting another tab than the one last handled runs the tab-selected handler, as a user's click does.
  if (FManager && index >= 0 && FManager->SelectedTag() != FTagIndex)
    FManager->TabSelected(index);
  ShowButtons(true, true);
}

void TWinSession::Enable(bool aEnable) {
  const int index = TabIndex();
  if (FTabBar && index >= 0)
    FTabBar->setTabEnabled(index, aEnable);
}

// The caption is the key within a session: a name that already exists shows its button again and
// creates nothing.
void TWinSession::ButtonAdd(const QString& aName, const QString& aHint, QWidget* aWinControl, QMenu* aMenu,
                            bool aCanClose, bool aMinimized) {
  for (auto& button : FSessionButtons) {
    if (button->Name() == aName) {
      button->Show(true, true);
      return;
    }
  }
  // Buttons are not erased one by one, so this count equals the new button's index in the vector
  // and stays valid as its index and tag. The second button of the session with tag 2 gets
  // position 1 and the tag text "2.1".
  const int position = FSBCount;
  FSessionButtons.push_back(std::make_unique<TWinButton>(FToolBar, aMenu, position, FManager));
  TWinButton* button = FSessionButtons.back().get();
  FSBCount = static_cast<int>(FSessionButtons.size());
  FSBIndex = position;
  button->Add(aName, aHint, QStringLiteral("%1.%2").arg(FTagIndex).arg(position));
  button->AssignControl(aWinControl);
  button->Show(true, true);
  button->p_Tag(position);
  button->iCanClose(aCanClose);
  button->iDoOnButtonOpen([this](int aIndex) { ButtonOpened(aIndex); });
  FLastOpened = position;
  // The form has been shown just above; this call puts it away again and keeps the button visible.
  if (aMinimized)
    button->Show(true, false);
  FSessionStates.Include(ssContent).Exclude(ssEmpty);
}

void TWinSession::ButtonRemove() {
  int removed = 0;
  for (auto& button : FSessionButtons) {
    if (!button->iForm()) {
      button->Show(false, true);
      // Has to follow Show, which clears the removed mark.
      button->SetRemoved();
      ++removed;
    }
  }
  // Compared with all buttons: with one of three lacking a form the session keeps its content
  // state, with three of three it becomes empty. A session without buttons counts as empty too.
  if (removed == static_cast<int>(FSessionButtons.size()))
    FSessionStates.Include(ssEmpty).Exclude(ssContent);
}

void TWinSession::ButtonChangeCaption(const QString& aOldCaption, const QString& aNewCaption, const QString& aNewHint) {
  for (auto& button : FSessionButtons) {
    if (button->Name().compare(aOldCaption, Qt::CaseInsensitive) == 0) {
      button->ChangeCaption(aNewCaption, aNewHint);
      // The name must change along with the caption, because later searches go by the name.
      button->SetName(aNewCaption);
      return;
    }
  }
}

void TWinSession::ShowLastOpened() {
  if (FSBCount > 0)
    if (TWinButton* last = Button(FLastOpened))
      ShowWindow(last->Name(), true);
}

void TWinSession::HiddenItemClick() {
  Show(true);
  // Show has just shown the forms of all buttons not removed, so the last opened one is shown once
  // more to end up as the one handled last.
  ShowLastOpened();
  if (FMenuItem)
    FMenuItem->setVisible(false);
}

// ---- TWinSessionManager ----

TWinSessionManager::TWinSessionManager(QTabBar* aTabBar, QToolBar* aToolBar, QMenu* aDropDownHiden, QMenu* aWinOpened,
                                       QObject* parent)
    : QObject(parent), FTabBar(aTabBar), FToolBar(aToolBar), FDropDownHiden(aDropDownHiden), FWinOpened(aWinOpened) {
  if (FTabBar) {
    FTabBar->setTabsClosable(true);
    connect(FTabBar, &QTabBar::currentChanged, this, &TWinSessionManager::TabSelected);
    connect(FTabBar, &QTabBar::tabCloseRequested, this, &TWinSessionManager::TabClosed);
  }
  // The window buttons send their message to the main window, the window that holds the button bar.
  QObject* window = FToolBar ? static_cast<QObject*>(FToolBar->window())
                             : (FTabBar ? static_cast<QObject*>(FTabBar->window()) : nullptr);
  // The window is taken once, here. The bars must already sit in their main window, since a move
  // to another window later would leave the filter on the old one.
  FMessageWindow = window;
  if (window)
    window->installEventFilter(this);
}

TWinSessionManager::~TWinSessionManager() {
  // Filter and tab signals are cut before the sessions go, so that closing their forms does not
  // bring messages or tab changes back to a manager being destroyed.
  if (FMessageWindow)
    FMessageWindow->removeEventFilter(this);
  if (FTabBar)
    FTabBar->disconnect(this);
  FSession = nullptr;
  FSessions.clear();
}

bool TWinSessionManager::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == TWinButtonMessage::EventType())
    if (auto* message = dynamic_cast<TWinButtonMessage*>(event))
      WindowButtonMessage(message->Tag());
  // The message is not swallowed: the base class returns false, and the main window receives it as
  // well.
  return QObject::eventFilter(watched, event);
}

TWinSession* TWinSessionManager::SessionAt(int aIndex) const {
  if (aIndex < 0 || aIndex >= static_cast<int>(FSessions.size()))
    return nullptr;
  return FSessions[aIndex].get();
}

// Does more than search: a match, ignoring case, also becomes the current session in FSession.
// Without a match the result is -1 and FSession stays as it was, so callers that ignore the result
// work on the session used last.
int TWinSessionManager::FindSessionByName(const QString& aName) {
  for (auto& session : FSessions) {
    if (session->SessionName().compare(aName, Qt::CaseInsensitive) == 0) {
      FSession = session.get();
      return session->SessionTagIndex();
    }
  }
  return -1;
}

void TWinSessionManager::SessionAdd(const QString& aName, const QString& aHint, int aImageIndex) {
  const bool exists = FindSessionByName(aName) != -1;
  // The other sessions' forms are put away first, whether the session is new or already known.
  for (auto& session : FSessions)
    session->ShowButtons(false, false);
  if (exists) {
    FSession->Show(true);
    return;
  }
  // Each new session gets a fresh tag. Hidden sessions stay in the vector, so their tags and
  // indexes remain valid.
  ++FTagIndex;
  FSessions.push_back(
      std::make_unique<TWinSession>(FTabBar, FToolBar, FWinOpened, FTagIndex, FDropDownHiden, FWinOpened, this));
  TWinSession* session = FSessions.back().get();
  FSCount = static_cast<int>(FSessions.size());
  FSIndex = FSCount - 1;
  session->Add(aName, aHint, aImageIndex, 0, 0);
  session->SIndex(FSIndex);
  FSession = session;
  session->Show(true);
}

void TWinSessionManager::SessionShowButtons(const QString& aSession, bool aShow) {
  FindSessionByName(aSession);
  if (FSession)
    FSession->ShowButtons(aShow, true);
}

void TWinSessionManager::ButtonShow(const QString& aSession, const QString& aButtonCaption, bool aShow) {
  FindSessionByName(aSession);
  if (FSession)
    FSession->ShowWindow(aButtonCaption, aShow);
}

void TWinSessionManager::ButtonRemove(const QString& aSession) {
  FindSessionByName(aSession);
  if (FSession)
    FSession->ButtonRemove();
}

QString TWinSessionManager::FindButtonByID(const QString& aSession, int aID) {
  FindSessionByName(aSession);
  if (!FSession)
    return QString();
  TWinButton* button = FSession->Button(aID);
  return button ? button->Name() : QString();
}

// Other sessions count as closed when they carry ssHided; with a single session the answer is
// true. Given A, B and C with B and C hidden, it is true for A, and TabClosed then refuses to hide
// the last tab left.
bool TWinSessionManager::OthersClosed(const QString& aName) const {
  for (const auto& session : FSessions)
    if (session->SessionName().compare(aName, Qt::CaseInsensitive) != 0 && !session->States().Has(ssHided))
      return false;
  return true;
}

void TWinSessionManager::AddSessionButton(const QString& aSession, const QString& aCaption, const QString& aHint,
                                          QWidget* aWinControl, QMenu* aMenu, bool aCanClose, bool aMinimized) {
  FindSessionByName(aSession);
  if (FSession)
    FSession->ButtonAdd(aCaption, aHint, aWinControl, aMenu, aCanClose, aMinimized);
}

void TWinSessionManager::ChangeButtonCaption(const QString& aSession, const QString& aOldCaption,
                                             const QString& aNewCaption, const QString& aNewHint) {
  FindSessionByName(aSession);
  if (FSession)
    FSession->ButtonChangeCaption(aOldCaption, aNewCaption, aNewHint);
}

// Tags are positions counted within a session, so a message with tag 1 spares button 1 of all
// sessions. Buttons with a negative tag are reset in any case.
void TWinSessionManager::WindowButtonMessage(int aTag) {
  for (auto& session : FSessions)
    for (int i = 0; i < session->ButtonCount(); ++i)
      if (TWinButton* button = session->Button(i); button && (button->p_Tag() < 0 || button->p_Tag() != aTag))
        button->ResetForMessage();
}

// Compares the full text such as "2.1", which is unique across sessions, unlike the plain tag.
void TWinSessionManager::HideOtherForms(const QString& aTagIndex) {
  for (auto& session : FSessions)
    for (int i = 0; i < session->ButtonCount(); ++i)
      if (TWinButton* button = session->Button(i); button && button->iTagIndex() != aTagIndex)
        button->HideForOtherButton();
}

TWinSession* TWinSessionManager::FindByCaption(const QString& aCaption) {
  FindSessionByName(aCaption);
  return FSession;
}

void TWinSessionManager::TabSelected(int aIndex) {
  // FClosingTab keeps this handler out while TabClosed is still changing the tabs.
  if (FClosingTab || !FTabBar || aIndex < 0 || aIndex >= FTabBar->count())
    return;
  try {
    for (auto& session : FSessions)
      session->ShowButtons(false, false);
    // The tab's text is the search key, so it must stay equal to the session's name. SessionAdd
    // keeps names unique, ignoring case.
    TWinSession* session = FindByCaption(FTabBar->tabText(aIndex));
    if (!session)
      return;
    FSelectedTag = session->SessionTagIndex();
    const int index = session->TabIndex();
    if (index >= 0) {
      const QSignalBlocker blocker(FTabBar);
      FTabBar->setCurrentIndex(index);
    }
    // The buttons appear with their forms minimized, and then just the last opened form is shown.
    session->ShowButtons(true, false);
    session->ShowLastOpened();
    // Holds the index of the session selected now; SelectNeighbour starts from it when a tab is
    // closed.
    FAnterior = session->SIndex();
  } catch (...) {
    // A failure ends the handler; the sessions stay as far as they got.
  }
}

void TWinSessionManager::TabClosed(int aIndex) {
  if (!FTabBar || aIndex < 0 || aIndex >= FTabBar->count())
    return;
  TWinSession* session = FindByCaption(FTabBar->tabText(aIndex));
  // The last session still showing keeps its tab.
  if (!session || OthersClosed(session->SessionName()))
    return;
  FClosingTab = true;
  session->LastAction(acHide);
  session->Add(session->SessionName(), session->SessionHint(), session->SessionImageIndex(), 0, session->SIndex());
  session->CloseAll(acHide);
  session->ShowButtons(false, false);
  // The menu item is now the way back: HiddenItemClick shows the session and hides the item again.
  if (QAction* item = session->HiddenMenuItem())
    item->setVisible(true);
  session->MarkHidden();
  FClosingTab = false;
  // With the tag forgotten, a later Select of this session runs TabSelected again instead of
  // taking it as already handled.
  if (FSelectedTag == session->SessionTagIndex())
    FSelectedTag = 0;
  // Comes after FClosingTab is cleared, because TabSelected would otherwise return at once.
  SelectNeighbour(session);
}

void TWinSessionManager::SelectNeighbour(TWinSession* aHidden) {
  const int n = FSCount;
  if (n <= 0)
    return;
  // The preferred choice is the session to the left, or the second one when the first was
  // selected. With four sessions, a selected index of 3 gives 2, 2 gives 1, and 0 gives 1.
  const int a = std::max(FAnterior - 1, 0);
  int target;
  if (FAnterior == n - 1)
    target = n - 2;
  else if (FAnterior == 0)
    target = 1;
  else if (a < n - 1)
    target = a;
  else
    target = n - 2;
  // The rule above may land on a hidden session (the one just closed when another tab was the selected one);
  // selecting it would bring back the buttons of a session whose tab is gone. Then the selected session stays
  // selected, or else the nearest shown one is taken.
  auto shown = [&](int i) {
    TWinSession* s = SessionAt(i);
    return s && s != aHidden && !s->States().Has(ssHided);
  };
  // With index 3 selected and tab 2 closed, the rule gives 2, which is now hidden, so 3 stays
  // selected.
  if (!shown(target) && shown(FAnterior)) {
    target = FAnterior;
  } else if (!shown(target)) {
    int found = -1;
    // Searches outwards, left before right at equal distance. From target 2 with just 0 and 3
    // shown, distance 1 finds 1 hidden and 3 shown, so 3 is taken. Indexes outside the vector
    // count as not shown, because SessionAt returns null for them.
    for (int distance = 1; distance < n && found < 0; ++distance) {
      if (shown(target - distance))
        found = target - distance;
      else if (shown(target + distance))
        found = target + distance;
    }
    if (found < 0)
      return;
    target = found;
  }
  FSession = SessionAt(target);
  const int index = FSession->TabIndex();
  if (index < 0)
    return;
  {
    const QSignalBlocker blocker(FTabBar);
    FTabBar->setCurrentIndex(index);
  }
  // Hiding the closed tab may already have moved the bar to this one while signals were blocked.
  // setCurrentIndex would then change nothing and send no signal, so the handler is called
  // directly.
  TabSelected(index);
}
