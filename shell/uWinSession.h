#pragma once
// Window sessions of the main window. Each session is a tab of the session tab bar; each work form of a session
// has a window button on the button bar and an entry in the "Janelas Abertas" menu. A hidden session is listed
// in the "Sessões escondidas" menu. The classes drive controls the main window owns (a QTabBar, a QToolBar and
// two QMenus) and the work forms, which they never free.
//
// Window-button message: a window button tells the main window which button was clicked with a TWinButtonMessage
// event (type 1127) sent to the window; the manager listens for it there and resets every other button.

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

class TWinSessionManager;

enum TWinState { winMaximized, winMinimized, winHided, winClosed, winFront };
enum TWinAction { winMaximize, winMinimize, winHide };
enum TCloseActionWS { acClose, acHide };
enum TSessionState { ssShowing, ssClosed, ssHided, ssContent, ssEmpty };

// Set of TSessionState.
class TSessionStates {
public:
  TSessionStates() = default;
  TSessionStates(std::initializer_list<TSessionState> states);
  bool Has(TSessionState s) const { return (FBits & Bit(s)) != 0; }
  TSessionStates& Include(TSessionState s);
  TSessionStates& Exclude(TSessionState s);
  bool operator==(const TSessionStates& other) const { return FBits == other.FBits; }

private:
  static unsigned Bit(TSessionState s) { return 1u << static_cast<unsigned>(s); }
  unsigned FBits = 0;
};

using TButtonOpen = std::function<void(int aIndex)>;

// The window-button message: sent to the main window with the clicked button's tag. The welcome screen sends it
// with 99 before it opens a work form, which resets every button.
class TWinButtonMessage : public QEvent {
public:
  static constexpr int kNumber = 1127; // the user message number 103 above the first user message 1024
  static QEvent::Type EventType() { return static_cast<QEvent::Type>(kNumber); }
  explicit TWinButtonMessage(int aTag) : QEvent(EventType()), FTag(aTag) {}
  int Tag() const { return FTag; }
  // Delivers the message to aWindow at once.
  static void Send(QObject* aWindow, int aTag);

private:
  int FTag;
};

// One window button: a tool button on the button bar and its item in the "Janelas Abertas" menu.
class TWinButton : public QObject {
  Q_OBJECT
public:
  TWinButton(QToolBar* aToolBar, QMenu* aMenu, int aIndex, TWinSessionManager* aManager = nullptr);
  ~TWinButton() override;

  void Add(const QString& aCaption, const QString& aHint, const QString& aTagIndex);
  void AssignControl(QWidget* aWinControl);
  void Show(bool aShow, bool aWindowShow);
  void Hide();
  void CloseThis();
  void SetRemoved() { FRemoved = true; }
  void ChangeCaption(const QString& aNewCaption, const QString& aNewHint);

  // The tool button's (or menu item's) click.
  void Click();
  // The form's close button.
  void CloseRequest();

  int p_Tag() const { return FTag; }
  void p_Tag(int aTag) { FTag = aTag; }
  int ButtonIndex() const { return FIndex; }
  QToolButton* iButton() const { return FButton; }
  QAction* iMenuItem() const { return FMenuItem; }
  bool Removed() const { return FRemoved; }
  QWidget* iForm() const { return FWinControl; }
  QString iTagIndex() const { return FTagIndex; }
  bool iCanClose() const { return FCanClose; }
  void iCanClose(bool aCanClose) { FCanClose = aCanClose; }
  void iDoOnButtonOpen(TButtonOpen aEvent) { FOnButtonOpen = std::move(aEvent); }
  TWinState WinState() const { return FWinState; }
  QString Name() const { return FName; }
  void SetName(const QString& aName) { FName = aName; }
  bool FirstClick() const { return FFirstClick; }
  // The window-button message for another button: the form counts as hidden and the next click is a first click.
  void ResetForMessage();
  // Hides the form because another button was clicked.
  void HideForOtherButton();
  // Whether the tool button is shown on the bar (it is a widget of the bar, shown through its action).
  bool ButtonVisible() const;

private:
  void Minimize();
  void Restore();
  void SetButtonVisible(bool aVisible);
  void ShowFormSafe();
  void HideFormSafe();

  QPointer<QToolBar> FToolBar;
  QPointer<QMenu> FMenu;
  QPointer<QToolButton> FButton;
  QPointer<QAction> FButtonAction; // the bar's action for FButton; owns it
  QPointer<QAction> FMenuItem;
  QPointer<QWidget> FWinControl;
  TWinState FWinState = winMaximized;
  [[maybe_unused]] TWinAction FWinAction = winMaximize; // reserved: no operation reads or writes it
  QString FTagIndex;
  bool FRemoved = false;
  bool FCanClose = true;
  QString FName;
  int FIndex = 0;
  TButtonOpen FOnButtonOpen;
  bool FFirstClick = true;
  int FTag = 0;
  TWinSessionManager* FManager = nullptr;
};

using TSessionButtons = std::vector<std::unique_ptr<TWinButton>>;

// One session: a tab of the session bar and its window buttons.
class TWinSession : public QObject {
  Q_OBJECT
public:
  TWinSession(QTabBar* aTabBar, QToolBar* aToolBar, QMenu* aMenu, int aTagIndex, QMenu* aDropDownHiden,
              QMenu* aWinOpened, TWinSessionManager* aManager = nullptr);
  ~TWinSession() override;

  void Add(const QString& aName, const QString& aHint, int aImageIndex, int aStatus, int aSIndex);
  void Show(bool aShow);
  void CloseAll(TCloseActionWS aAction);
  void ShowButtons(bool aShow, bool aWindowShow);
  void ShowWindow(const QString& aName, bool aShow);
  void SetModified(bool aStatus);
  void Select();
  void Enable(bool aEnable);
  void ButtonAdd(const QString& aName, const QString& aHint, QWidget* aWinControl, QMenu* aMenu, bool aCanClose,
                 bool aMinimized);
  void ButtonRemove();
  void ButtonChangeCaption(const QString& aOldCaption, const QString& aNewCaption, const QString& aNewHint);

  QString SessionName() const { return FName; }
  QString SessionHint() const { return FHint; }
  int SessionImageIndex() const { return FImageIndex; }
  int SessionStatus() const { return FStatus; }
  int SessionTagIndex() const { return FTagIndex; }
  TSessionStates States() const { return FSessionStates; }
  int SIndex() const { return FSIndex; }
  void SIndex(int aIndex) { FSIndex = aIndex; }
  int ButtonCount() const { return FSBCount; }
  int LastOpened() const { return FLastOpened; }
  TWinButton* Button(int aIndex) const;
  TCloseActionWS LastAction() const { return FAction; }
  void LastAction(TCloseActionWS aAction) { FAction = aAction; }
  QAction* HiddenMenuItem() const { return FMenuItem; }
  // Position of the session's tab in the tab bar; -1 before the first Add.
  int TabIndex() const;
  bool HasTab() const { return FHasTab; }

  // Session state changes the manager makes when a tab is closed.
  void MarkHidden();
  // Hidden-sessions menu item click: shows the session again with its last opened form.
  void HiddenItemClick();
  // Shows the form of the button opened last, when the session has buttons.
  void ShowLastOpened();

private:
  void ButtonOpened(int aIndex) { FLastOpened = aIndex; }

  QPointer<QTabBar> FTabBar;
  bool FHasTab = false; // FTabBarItem: the tab is found by the session tag kept as its data
  QPointer<QToolBar> FToolBar;
  QPointer<QMenu> FMenu;
  QString FName, FHint;
  int FImageIndex = 1;
  int FStatus = 0;
  int FTagIndex = 0;
  TSessionStates FSessionStates{ssEmpty};
  int FSIndex = 0;
  QPointer<QMenu> FDropDownHiden;
  QPointer<QMenu> FWinOpened;
  QPointer<QAction> FMenuItem;
  TSessionButtons FSessionButtons;
  int FSBCount = 0;
  int FSBIndex = 0;
  TCloseActionWS FAction = acClose;
  int FLastOpened = 0;
  TWinSessionManager* FManager = nullptr;
};

using TWinSessions = std::vector<std::unique_ptr<TWinSession>>;

// The sessions of the main window. Every by-name operation works on the current session (`Session`), which is
// the one last found by name, added or selected; when no session has the name it stays as it was.
class TWinSessionManager : public QObject {
  Q_OBJECT
public:
  TWinSessionManager(QTabBar* aTabBar, QToolBar* aToolBar, QMenu* aDropDownHiden, QMenu* aWinOpened,
                     QObject* parent = nullptr);
  ~TWinSessionManager() override;

  void SessionAdd(const QString& aName, const QString& aHint, int aImageIndex = -1);
  int FindSessionByName(const QString& aName);
  void SessionShowButtons(const QString& aSession, bool aShow);
  void ButtonShow(const QString& aSession, const QString& aButtonCaption, bool aShow);
  void ButtonRemove(const QString& aSession);
  QString FindButtonByID(const QString& aSession, int aID);
  bool OthersClosed(const QString& aName) const;

  // The main window's calls, kept here so every caller announces a work form the same way: find the session by
  // name (the current one when none has it) and add the window button to it.
  void AddSessionButton(const QString& aSession, const QString& aCaption, const QString& aHint, QWidget* aWinControl,
                        QMenu* aMenu, bool aCanClose, bool aMinimized);
  void ChangeButtonCaption(const QString& aSession, const QString& aOldCaption, const QString& aNewCaption,
                           const QString& aNewHint);

  // The window-button message: every button of every session whose tag is negative or differs from aTag is
  // minimized and waits for a first click again.
  void WindowButtonMessage(int aTag);
  // Hides the forms of every button (of every session) whose tag index differs from aTagIndex.
  void HideOtherForms(const QString& aTagIndex);

  TWinSession* Session() const { return FSession; }
  int SessionCount() const { return FSCount; }
  TWinSession* SessionAt(int aIndex) const;
  int Anterior() const { return FAnterior; }
  QTabBar* TabBar() const { return FTabBar; }
  // Tag of the session the tab-selected handler ran for last; 0 when none is selected.
  int SelectedTag() const { return FSelectedTag; }

  // Handlers of the tab bar (public so the main window and tests can drive them).
  void TabSelected(int aIndex);
  void TabClosed(int aIndex);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TWinSession* FindByCaption(const QString& aCaption);
  void SelectNeighbour(TWinSession* aHidden);

  QPointer<QTabBar> FTabBar;
  QPointer<QToolBar> FToolBar;
  QPointer<QMenu> FDropDownHiden;
  QPointer<QMenu> FWinOpened;
  TWinSessions FSessions;
  int FSCount = 0;
  int FSIndex = 0;
  int FTagIndex = 0;
  TWinSession* FSession = nullptr;
  int FAnterior = 0;
  bool FClosingTab = false;
  int FSelectedTag = 0;
  QPointer<QObject> FMessageWindow;
};
