#pragma once
// The program's one main window: the docking site with the work area, the auto-hiding left panel and top menu
// panel, and the bottom strip with the session tabs and window buttons. Creating it runs the whole start-up
// (folders, settings, splash, shared forms, browser runtime files, crash detection, log entry, hot key);
// closing it stops the shared forms, saves the settings and marks the run as ended in order.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

class QDialog;
class QFrame;
class QMenu;
class QScrollArea;
class QSettings;
class QShortcut;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class TAutoHidePanel;
class TWorkArea;
class TEdgeTab;
class TIniManager;
class TMyException;
class TWinSessionManager;
class TfrmAlert;
class TfrmLeftBar;
class TfrmStyle;
class TformSplash;
class TfrmiNetConnection;

// Number of the window-button message a window button sends with its tag (the user message base plus 103).
constexpr int kWindowButtonMessage = 1127;

// What start-up takes from outside the main window; the defaults are the running program's.
struct TPrincipalSetup {
  QString ExeFolder;                       // folder of the program file; empty: the running program's
  bool ShowSplash = true;                  // tests leave the splash out
  std::function<void(QDialog*)> ShowModal; // shows the crash form modally; empty: exec()
  std::function<void(int)> Terminate;      // ends the program at once; empty: the process exits
};

class TfrmPrincipal : public QMainWindow {
  Q_OBJECT
public:
  using TSetup = TPrincipalSetup;

  explicit TfrmPrincipal(const TPrincipalSetup& setup = TPrincipalSetup(), QWidget* parent = nullptr);
  ~TfrmPrincipal() override;

  // ---- Sessions and window buttons ----
  void AddSession(const QString& aSession, const QString& aHint, int aImageIndex = -1);
  void AddSessionButton(const QString& aSession, const QString& aCaption, const QString& aHint, QWidget* aWinControl,
                        QMenu* aMenu, bool aCanClose, bool aMinimized);
  void ChangeButtonCaption(const QString& aSession, const QString& aOldCaption, const QString& aNewCaption,
                           const QString& aNewHint);
  // Docks a work form into the work area filling it, in the normal window state, and shows it.
  void DockInWorkArea(QWidget* aForm);
  // Docks a work form (creating nothing) and announces it with its window button.
  void OpenWorkForm(QWidget* aForm, const QString& aSession, const QString& aCaption, const QString& aHint,
                    bool aCanClose, bool aMinimized);
  // The window-button message: every button whose tag is negative or differs from aTag is minimized and waits
  // for a first click again.
  void WindowButtonMessage(int aTag);

  void setLogado(bool aLogado);
  void SetCrash(bool aCrashed);

  virtual void IniRead();
  virtual void IniWrite();
  virtual void dockControlPanel();

  void RestoreLastPosition();
  void AjustePosAndDim();

  // Handler of the exception logger: an operating-system error ends the program after a message.
  void AppExceptionHandler(const QString& aException);

  // Pointer over the docking site (site coordinates): shows the auto-hidden panel of the nearby edge.
  void dxDockSite1MouseMove(const QPoint& aPos);
  // The user finished resizing the left panel.
  void DockPanelUtilsResized(int aWidth);
  // Height of the strip at the top of the docking site from which the menu panel comes out.
  int MenuStripHeight() const;

  TIniManager* p_IniManager() const { return FIniPrinc.get(); }
  int p_DockUtilWidthMin() const { return FDockUtilWidthMin; }
  int p_DockUtilWidthCustom() const { return FDockUtilWidthCustom; }
  int p_NavSplitWidthMin() const { return FNavSplitWidthMin; }
  void p_NavSplitWidthMin(int aValue) { FNavSplitWidthMin = aValue; }
  int p_NavSplitWidthCustom() const { return FNavSplitWidthCustom; }
  void p_NavSplitWidthCustom(int aValue) { FNavSplitWidthCustom = aValue; }
  TWinSessionManager* SessionManager() const { return FSessionManager.get(); }
  TfrmLeftBar* LeftBar() const { return FLeftBar; }
  TfrmAlert* AlertForm() const;
  TfrmiNetConnection* NetConnection() const;
  TMyException* ExceptionLogger() const { return FMyException.get(); }
  QString CanClose() const { return FCanClose; }
  bool Maximized() const { return FMaximized; }
  const QStringList& ResultAll() const { return FResultAll; }
  bool ExcludeLocal() const { return FExcludeLocal; }
  bool StartupCompleted() const { return FStartupCompleted; }

  // ---- Controls the logic uses (names as designed) ----
  QWidget* dxDockSite1 = nullptr;
  TWorkArea* DockPanelWorks = nullptr; // paints its background picture under the docked forms
  TAutoHidePanel* DockPanelUtils = nullptr;
  TAutoHidePanel* DockPanelMenu = nullptr;
  TEdgeTab* DockPanelUtilsTab = nullptr;
  TEdgeTab* DockPanelMenuTab = nullptr;
  QFrame* DockWinControl = nullptr;
  QTabBar* SessionBar = nullptr;
  QScrollArea* PageScroller1 = nullptr;
  QToolBar* ButtonBar = nullptr;
  QToolButton* cxButton1 = nullptr;
  QToolButton* cxButton2 = nullptr;
  QMenu* popupOpenedWindows = nullptr;
  QMenu* popupHidenSessions = nullptr;
  QToolBar* MenuBar = nullptr;
  QShortcut* HotKeyRestore = nullptr;

protected:
  // Sets FCanClose to "Can" once the subclass finished its start-up.
  void AllowClose() { FCanClose = QStringLiteral("Can"); }
  // Name and hint of the control-panel session.
  QString FCPanel;
  QString FCPanelDesc;
  TfrmLeftBar* FLeftBar = nullptr;

  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void FormCreate();
  // Opens the settings document and reads it; a document that cannot be read is moved aside and the window
  // starts from its defaults. Returns the reason of a failure, empty when the settings were read.
  QString OpenSettings();
  // Makes whichever of the session manager, style, alert and monitor forms do not exist yet.
  // aEachOnItsOwn: a failure of one form does not stop the next.
  void CreateSharedForms(bool aEachOnItsOwn = false);
  void RecoverAfterFailedStep();
  void MoveBrowserFiles();
  // The program's own folder of embedded-browser runtime files (beside the program).
  QString BrowserRuntimeFolder() const;
  // Deletes the files of aLocal matching aMasks whose same-named copy in aCommon holds the same bytes.
  int DeleteLocalDuplicates(const QString& aLocal, const QString& aCommon, std::initializer_list<const char*> aMasks);
  void DetectCrash();
  void ShowStartupAlert();
  void RegisterHotKey();
  void CloseSteps();
  void PlaceAutoHidePanels();
  void ShowAutoHidePanel(TAutoHidePanel* aPanel);
  void OpenPanelFromKeyboard(TAutoHidePanel* aPanel);
  void ClosePanelFromKeyboard(TAutoHidePanel* aPanel);
  void AutoHideTick();

  TSetup FSetup;
  std::unique_ptr<QSettings> FIniCrash;
  QStringList FResult;
  QStringList FResultAll;
  bool FExcludeLocal = false;
  bool FMaximized = false;
  bool FStartupCompleted = false;
  bool FClosed = false;
  bool FShownOnce = false;
  bool FHotKeyGrabbed = false;
  std::unique_ptr<TWinSessionManager> FSessionManager;
  QString FCanClose;
  std::unique_ptr<TIniManager> FIniPrinc;
  int FNavSplitWidthCustom = 0;
  int FNavSplitWidthMin = 0;
  int FDockUtilWidthCustom = 0;
  int FDockUtilWidthMin = 220;
  QStringList FBdParams;
  std::unique_ptr<TMyException> FMyException;
  QPointer<TformSplash> FSplash;
  QPointer<TfrmStyle> FStyle;
  QPointer<TfrmAlert> FAlert;
  QPointer<TfrmiNetConnection> FNetConnection;
  QTimer* FAutoHideTimer = nullptr;
};
