/*
 * Builds the main window, brings the program's state up in a fixed order and takes it down again
 * once. The constructor lays out the controls, then FormCreate settles the folders, reads the
 * settings, creates the shared forms and checks the crash flag; if a step throws, the missing
 * parts are made one by one. While the window is up, a timer compares the pointer with the edges
 * to show and hide the two sliding panels. Work forms are stacked in the work area and get their
 * buttons through the session manager. CloseSteps saves the settings and clears the crash flag,
 * whether reached from a close or from the destructor.
 */
#include "app/ufrmPrincipal.h"

#include "app/uMainPanels.h"
#include "mail/uCrashMailer.h"
#include "network/uMonitorWidgets.h"
#include "network/ufrmiNetConnection.h"
#include "platform/Folders.h"
#include "platform/GlobalHotKey.h"
#include "shell/uKeyboardAccess.h"
#include "shell/uMyException.h"
#include "shell/uWinSession.h"
#include "shell/ufrmAlert.h"
#include "shell/ufrmCrash.h"
#include "shell/ufrmLeftBar.h"
#include "shell/ufrmSplash.h"
#include "shell/ufrmStyle.h"
#include "storage/uManager.h"
#include "util/Dialogs.h"
#include "util/InstallSettings.h"
#include "util/Util.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStackedLayout>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <functional>

namespace {

const QString kSection = QStringLiteral("Principal");
const QString kNoHeader = QStringLiteral("None");
constexpr int kMinWidth = 950;
constexpr int kMinHeight = 729;
// What the user may still shrink the window to by hand: it fits a 1024 x 600 screen with its panel and the
// window's title, so the bottom strip never falls off a short screen. Saved and restored bounds keep the larger
// minimums above.
constexpr int kHandMinWidth = 760;
constexpr int kHandMinHeight = 500;
constexpr int kEdgeZone = 50;         // pointer distance from an edge that shows its auto-hidden panel
constexpr int kMenuPanelHeight = 57;  // height of the top menu panel
constexpr int kWinControlHeight = 62; // height of the bottom strip
constexpr int kAutoHideTickMs = 60;   // how often the pointer is looked at
constexpr int kAutoHideDelayMs = 400; // how long the pointer must stay away before a panel hides again

// Masks of the embedded browser's runtime files, in the order they are moved.
const char* const kBrowserMasks[] = {"*.pak", "*.dll", "*.dat", "wow*.exe"};

QString WithSeparator(const QString& folder) { return Util::SetTrailingChar(folder, QDir::separator(), true); }

// True when both files exist and hold the same bytes.
bool SameContent(const QString& aFirst, const QString& aSecond) {
  QFile first(aFirst), second(aSecond);
  if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
    return false;
  // The sizes are already equal here, so both files are read in step, 65536 bytes at a time;
  // 150000 bytes take three rounds. A file that cannot be opened has counted as different above,
  // which keeps DeleteLocalDuplicates from removing anything on its account.
  while (!first.atEnd()) {
    if (first.read(1 << 16) != second.read(1 << 16))
      return false;
  }
  return true;
}

// The selectors find their widgets by the object names given in BuildControls and in the panel's
// constructor, so a renamed object silently loses its style. TAutoHidePanel is matched by its
// class name.
const char* const kMainStyleSheet = R"(
QFrame#DockWinControl {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4faff, stop:1 #cfe5f5);
  border-top: 1px solid #8fb8d8;
}
QFrame#DockPanelWorks { border: none; }
QTabBar#SessionBar::tab {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dcecf8);
  border: 1px solid #9cc3e0; border-bottom: none; border-top-left-radius: 5px; border-top-right-radius: 5px;
  padding: 3px 12px; margin-right: 2px; color: #1d4e74; min-width: 90px;
}
QTabBar#SessionBar::tab:selected {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #a9d4f3); font-weight: bold;
}
QTabBar#SessionBar::tab:hover { background: #e8f4fd; }
QToolBar#ButtonBar { background: transparent; border: none; spacing: 3px; }
QToolBar#ButtonBar QToolButton {
  min-height: 21px; max-height: 21px; /* the width is the button's own: 100, or what its caption needs */
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #cfe6f7);
  border: 1px solid #8fb8d8; border-radius: 3px; color: #183f5e; padding: 0 4px;
}
QToolBar#ButtonBar QToolButton:hover { background: #e3f2fd; border-color: #3d8fd1; }
QToolBar#ButtonBar QToolButton:checked, QToolBar#ButtonBar QToolButton:pressed { background: #a9d4f3; }
QScrollArea#PageScroller1 { background: transparent; border: none; }
QScrollArea#PageScroller1 > QWidget > QWidget { background: transparent; }
QToolButton#cxButton1, QToolButton#cxButton2 {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #bfdcf2);
  border: 1px solid #7fa9c9; border-radius: 4px; padding: 2px 18px 2px 8px; color: #183f5e;
}
QToolButton#cxButton1:hover, QToolButton#cxButton2:hover { border-color: #3d8fd1; }
TAutoHidePanel { background: #f7fbfe; border: 1px solid #7fa9c9; }
QFrame#AutoHideCaption {
  background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f7a8c, stop:1 #8cc9d6);
}
QLabel#AutoHideCaptionText { color: white; font-weight: bold; }
QToolButton#AutoHideButton { color: white; font-weight: bold; border: none; background: transparent; }
QWidget#AutoHideGrip { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #d6e8f5, stop:1 #9cc3e0); }
QToolBar#MenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d3e8f7); border: none; }
QToolBar#MenuBar QToolButton { padding: 4px 10px; color: #183f5e; border-radius: 4px; }
QToolBar#MenuBar QToolButton:hover { background: #e3f2fd; border: 1px solid #9cc3e0; }
)";

} // namespace

// The controls come first: FormCreate reads the left panel's width, and the session manager it
// creates is handed the tab bar, the button bar and the menus.
TfrmPrincipal::TfrmPrincipal(const TSetup& setup, QWidget* parent) : QMainWindow(parent), FSetup(setup) {
  BuildControls();
  FormCreate();
}

// CloseSteps does nothing if a close has already run it. The exception handler captures this
// window, so it is taken out before the window is gone.
TfrmPrincipal::~TfrmPrincipal() {
  CloseSteps();
  if (FMyException)
    FMyException->p_OnException(nullptr);
}

TfrmAlert* TfrmPrincipal::AlertForm() const { return FAlert; }

TfrmiNetConnection* TfrmPrincipal::NetConnection() const { return FNetConnection; }

// ---- Controls ----

void TfrmPrincipal::BuildControls() {
  setObjectName(QStringLiteral("frmPrincipal"));
  // The lower limit is for resizing by hand, while the window starts at the larger size that
  // IniRead also enforces on saved bounds.
  setMinimumSize(kHandMinWidth, kHandMinHeight);
  resize(kMinWidth, kMinHeight);
  setStyleSheet(QString::fromUtf8(kMainStyleSheet));

  dxDockSite1 = new QWidget(this);
  dxDockSite1->setObjectName(QStringLiteral("dxDockSite1"));
  setCentralWidget(dxDockSite1);
  auto* grid = new QGridLayout(dxDockSite1);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);

  DockPanelMenuTab = new TEdgeTab(QStringLiteral("Menu"), Qt::Horizontal, dxDockSite1);
  DockPanelMenuTab->setObjectName(QStringLiteral("DockPanelMenuTab"));
  DockPanelUtilsTab = new TEdgeTab(QStringLiteral("Começe aqui"), Qt::Vertical, dxDockSite1);
  DockPanelUtilsTab->setObjectName(QStringLiteral("DockPanelUtilsTab"));
  auto* corner = new QWidget(dxDockSite1);
  // Fills the cell where the two tabs meet; its sides are the thickness of the left tab and of the
  // top tab.
  corner->setFixedSize(DockPanelUtilsTab->sizeHint().width(), DockPanelMenuTab->sizeHint().height());
  corner->setStyleSheet(QStringLiteral("background: #dcecf8;"));

  DockPanelWorks = new TWorkArea(dxDockSite1);
  DockPanelWorks->setObjectName(QStringLiteral("DockPanelWorks"));
  DockPanelWorks->setWindowTitle(QStringLiteral("Área de Trabalho"));
  auto* works = new QStackedLayout(DockPanelWorks);
  // In this mode the layout does not hide the forms that are not current, so which form lies on
  // top matters; DockInWorkArea raises the one it docks and makes it current.
  works->setStackingMode(QStackedLayout::StackAll);
  works->setContentsMargins(0, 0, 0, 0);
  Shell::ShowTopFormOnly(DockPanelWorks);

  // Bottom strip: session tabs and the hidden-sessions button above, the window buttons below.
  DockWinControl = new QFrame(dxDockSite1);
  DockWinControl->setObjectName(QStringLiteral("DockWinControl"));
  DockWinControl->setWindowTitle(QStringLiteral("Controle de Janelas"));
  DockWinControl->setFixedHeight(kWinControlHeight);
  auto* strip = new QVBoxLayout(DockWinControl);
  strip->setContentsMargins(4, 2, 4, 3);
  strip->setSpacing(2);

  // The menus are made before the buttons that open them. CreateSharedForms later passes the same
  // two menus to the session manager.
  popupOpenedWindows = new QMenu(this);
  popupOpenedWindows->setObjectName(QStringLiteral("popupOpenedWindows"));
  popupHidenSessions = new QMenu(this);
  popupHidenSessions->setObjectName(QStringLiteral("popupHidenSessions"));

  auto* tabsRow = new QHBoxLayout;
  tabsRow->setSpacing(4);
  SessionBar = new QTabBar(DockWinControl);
  SessionBar->setObjectName(QStringLiteral("SessionBar"));
  SessionBar->setTabsClosable(true);
  SessionBar->setMovable(true);
  SessionBar->setExpanding(false);
  SessionBar->setDrawBase(false);
  SessionBar->setUsesScrollButtons(true);
  SessionBar->setElideMode(Qt::ElideRight);
  cxButton2 = new QToolButton(DockWinControl);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  cxButton2->setText(QStringLiteral("Sessões escondidas"));
  cxButton2->setMenu(popupHidenSessions);
  cxButton2->setPopupMode(QToolButton::InstantPopup);
  tabsRow->addWidget(SessionBar, 1);
  tabsRow->addWidget(cxButton2);
  strip->addLayout(tabsRow);

  auto* buttonsRow = new QHBoxLayout;
  buttonsRow->setSpacing(4);
  cxButton1 = new QToolButton(DockWinControl);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton1->setText(QStringLiteral("Janelas Abertas"));
  cxButton1->setMenu(popupOpenedWindows);
  cxButton1->setPopupMode(QToolButton::InstantPopup);
  PageScroller1 = new QScrollArea(DockWinControl);
  PageScroller1->setObjectName(QStringLiteral("PageScroller1"));
  PageScroller1->setFrameShape(QFrame::NoFrame);
  PageScroller1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PageScroller1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The scroller must not size the bar itself; the event filter does that, so that a bar wider
  // than the viewport can scroll.
  PageScroller1->setWidgetResizable(false);
  PageScroller1->horizontalScrollBar()->setFixedHeight(6);
  ButtonBar = new QToolBar(PageScroller1);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->setMovable(false);
  ButtonBar->setFloatable(false);
  ButtonBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ButtonBar->installEventFilter(this);
  Shell::KeepToolButtonsFocusable(ButtonBar);
  PageScroller1->setWidget(ButtonBar);
  buttonsRow->addWidget(cxButton1);
  buttonsRow->addWidget(PageScroller1, 1);
  strip->addLayout(buttonsRow);

  grid->addWidget(corner, 0, 0);
  grid->addWidget(DockPanelMenuTab, 0, 1);
  grid->addWidget(DockPanelUtilsTab, 1, 0);
  grid->addWidget(DockPanelWorks, 1, 1);
  grid->addWidget(DockWinControl, 2, 0, 1, 2);
  // Only the work area's row and column stretch, so the tabs and the bottom strip keep their
  // thickness when the window grows.
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);

  // The two auto-hiding panels slide over the work area; they are not part of the layout.
  DockPanelUtils = new TAutoHidePanel(QStringLiteral("Começe aqui"), true, Qt::LeftEdge, dxDockSite1);
  DockPanelUtils->setObjectName(QStringLiteral("DockPanelUtils"));
  DockPanelUtils->SetMinimumDragWidth(FDockUtilWidthMin);
  // FormCreate reads this width back as the default minimum, before saved settings can replace it.
  DockPanelUtils->resize(FDockUtilWidthMin, 400);
  DockPanelUtils->hide();
  DockPanelMenu = new TAutoHidePanel(QStringLiteral("Menu"), false, Qt::TopEdge, dxDockSite1);
  DockPanelMenu->setObjectName(QStringLiteral("DockPanelMenu"));
  DockPanelMenu->hide();
  MenuBar = new QToolBar(DockPanelMenu->Client());
  MenuBar->setObjectName(QStringLiteral("MenuBar"));
  MenuBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  DockPanelMenu->Client()->layout()->addWidget(MenuBar);
  MenuBar->addAction(QStringLiteral("Painel de controle"), this, [this] { dockControlPanel(); });
  MenuBar->addAction(QStringLiteral("Restaurar posição (Ctrl+F10)"), this, [this] { RestoreLastPosition(); });
  MenuBar->addSeparator();
  // This goes through closeEvent like any other close, so it can be refused there.
  MenuBar->addAction(QStringLiteral("Sair"), this, [this] { close(); });
  Shell::KeepToolButtonsFocusable(MenuBar);

  connect(DockPanelUtilsTab, &TEdgeTab::Activated, this, [this] { ShowAutoHidePanel(DockPanelUtils); });
  connect(DockPanelMenuTab, &TEdgeTab::Activated, this, [this] { ShowAutoHidePanel(DockPanelMenu); });
  // From the keyboard (the tabs' Space or Enter, F10 for the menu, F9 for the left bar) a panel opens with the focus
  // on its first control and stays while the focus is inside; Escape puts it away.
  DockPanelMenuTab->setToolTip(QStringLiteral("Menu (F10)"));
  DockPanelUtilsTab->setToolTip(QStringLiteral("Começe aqui (F9)"));
  connect(DockPanelMenuTab, &QAbstractButton::clicked, this, [this] { OpenPanelFromKeyboard(DockPanelMenu); });
  connect(DockPanelUtilsTab, &QAbstractButton::clicked, this, [this] { OpenPanelFromKeyboard(DockPanelUtils); });
  connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
          [this] { OpenPanelFromKeyboard(DockPanelMenu); });
  connect(new QShortcut(QKeySequence(Qt::Key_F9), this), &QShortcut::activated, this,
          [this] { OpenPanelFromKeyboard(DockPanelUtils); });
  for (TAutoHidePanel* panel : {DockPanelMenu, DockPanelUtils}) {
    // The shortcut works only while the focus is inside its own panel. Escape pressed in a docked
    // form is therefore left to that form, and the two panels' shortcuts do not compete for the
    // key.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this, panel] { ClosePanelFromKeyboard(panel); });
  }
  connect(DockPanelUtils, &TAutoHidePanel::ResizeFinished, this, &TfrmPrincipal::DockPanelUtilsResized);
  connect(DockPanelUtils, &TAutoHidePanel::HideRequested, DockPanelUtils, &QWidget::hide);
  dxDockSite1->installEventFilter(this);

  // Created here but started only by the first showEvent, when the window has its place on the
  // screen; CloseSteps stops it.
  FAutoHideTimer = new QTimer(this);
  FAutoHideTimer->setInterval(kAutoHideTickMs);
  connect(FAutoHideTimer, &QTimer::timeout, this, &TfrmPrincipal::AutoHideTick);
}

// The left panel starts beside its tab and below the menu's tab, and keeps the width it has, which
// the user may have dragged. The menu panel covers the full width from the very top, its own tab
// included. Since no layout manages them, this has to run again whenever the site changes size.
void TfrmPrincipal::PlaceAutoHidePanels() {
  const int left = DockPanelUtilsTab->width();
  const int top = DockPanelMenuTab->height();
  DockPanelUtils->setGeometry(left, top, DockPanelUtils->width(), qMax(100, DockPanelWorks->height()));
  DockPanelMenu->setGeometry(0, 0, dxDockSite1->width(), kMenuPanelHeight);
}

void TfrmPrincipal::ShowAutoHidePanel(TAutoHidePanel* aPanel) {
  if (aPanel->isVisible())
    return;
  PlaceAutoHidePanels();
  aPanel->show();
  aPanel->raise();
  // Forgets when the pointer last went away; an old time would make AutoHideTick hide the panel
  // again at once.
  aPanel->setProperty("awaySince", QVariant());
}

// The mark is set even when the panel was already open, so a panel opened by pointing starts to
// count as opened from the keyboard. The focus goes to the first control of the content or, if
// there is none, to one of the panel itself, such as its hide button.
void TfrmPrincipal::OpenPanelFromKeyboard(TAutoHidePanel* aPanel) {
  ShowAutoHidePanel(aPanel);
  aPanel->setProperty("keyboardOpened", true);
  QWidget* first = Shell::FirstControl(aPanel->Client());
  if (first || (first = Shell::FirstControl(aPanel)))
    first->setFocus(Qt::ShortcutFocusReason);
}

// The focus goes back to the panel's tab, so that it does not stay with a hidden control and Space
// can open the panel again.
void TfrmPrincipal::ClosePanelFromKeyboard(TAutoHidePanel* aPanel) {
  aPanel->setProperty("keyboardOpened", QVariant());
  aPanel->hide();
  (aPanel == DockPanelMenu ? DockPanelMenuTab : DockPanelUtilsTab)->setFocus(Qt::ShortcutFocusReason);
}

void TfrmPrincipal::dxDockSite1MouseMove(const QPoint& aPos) {
  // The menu comes out only from the strip at the very top (where its tab is): a docked form's title bar lies
  // right under it, and a menu shown there would cover the form's close button.
  if (aPos.y() < MenuStripHeight())
    ShowAutoHidePanel(DockPanelMenu);
  else if (aPos.x() < kEdgeZone)
    ShowAutoHidePanel(DockPanelUtils);
}

// Looks at the pointer a few times a second: the docking site's mouse-move rule shows panels, and a shown panel
// hides again once the pointer has stayed away from it (and from its edge) for a moment.
void TfrmPrincipal::AutoHideTick() {
  // An open menu or modal window suspends both showing and hiding, so a panel does not vanish
  // while a menu opened from it is in use.
  if (!isVisible() || QApplication::activePopupWidget() || QApplication::activeModalWidget())
    return;
  const QPoint pos = dxDockSite1->mapFromGlobal(QCursor::pos());
  const bool inSite = dxDockSite1->rect().contains(pos);
  // A panel comes out only when this window is active and no mouse button is held, so dragging
  // something along an edge does not open one. The hiding below does not depend on this.
  if (inSite && isActiveWindow() && QApplication::mouseButtons() == Qt::NoButton)
    dxDockSite1MouseMove(pos);
  for (TAutoHidePanel* panel : {DockPanelUtils, DockPanelMenu}) {
    if (!panel->isVisible() || panel->IsResizing())
      continue;
    // The left panel's geometry leaves out its tab; this test keeps the panel open while the
    // pointer rests on the tab.
    const bool nearEdge = panel == DockPanelMenu ? pos.y() < kEdgeZone : pos.x() < kEdgeZone;
    QWidget* focus = QApplication::focusWidget();
    // A text or number field with the focus holds its panel open even if the pointer opened it and
    // has since moved off. Other controls do so only in a panel opened from the keyboard.
    const bool typing = focus && panel->isAncestorOf(focus) &&
                        (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
                         qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus));
    const bool keyboard = focus && panel->isAncestorOf(focus) && panel->property("keyboardOpened").toBool();
    if (panel->geometry().adjusted(-4, -4, 4, 4).contains(pos) || (inSite && nearEdge) || typing || keyboard) {
      panel->setProperty("awaySince", QVariant());
      continue;
    }
    // An invalid value means the pointer was not away at the last look. The first tick away stores
    // the time and later ticks measure from it: with ticks 60 ms apart, 360 ms is still too short
    // and the panel hides at 420.
    const QVariant since = panel->property("awaySince");
    if (!since.isValid())
      panel->setProperty("awaySince", QDateTime::currentMSecsSinceEpoch());
    else if (QDateTime::currentMSecsSinceEpoch() - since.toLongLong() >= kAutoHideDelayMs) {
      // Without this, a panel opened next time by pointing would still be held open by any focus
      // inside it.
      panel->setProperty("keyboardOpened", QVariant());
      panel->hide();
    }
  }
}

// The floor of 4 pixels leaves a strip to point at even if the tab has no height yet.
int TfrmPrincipal::MenuStripHeight() const { return qMax(4, DockPanelMenuTab->height()); }

// Zero stands for "no width of the user's own", and IniRead then leaves the panel as it is.
// Dragging back to exactly the minimum therefore drops the custom width.
void TfrmPrincipal::DockPanelUtilsResized(int aWidth) {
  FDockUtilWidthCustom = aWidth == FDockUtilWidthMin ? 0 : aWidth;
}

bool TfrmPrincipal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dxDockSite1 && event->type() == QEvent::Resize)
    PlaceAutoHidePanels();
  // The button bar keeps its natural width inside its scroller, so that many buttons scroll instead of folding.
  if (watched == ButtonBar && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ActionAdded ||
                               event->type() == QEvent::ActionRemoved || event->type() == QEvent::ActionChanged)) {
    // The resize waits for the event loop, so the bar has taken in its added or removed buttons
    // before its size hint is read. Buttons needing 1200 pixels in a viewport of 800 give a bar of
    // 1200 that scrolls; buttons needing 300 give a bar of 800.
    QTimer::singleShot(0, this, [this] {
      if (ButtonBar && PageScroller1)
        ButtonBar->resize(qMax(ButtonBar->sizeHint().width(), PageScroller1->viewport()->width()),
                          PageScroller1->viewport()->height());
    });
  }
  // The filter only watches: both widgets still handle their events themselves.
  return QMainWindow::eventFilter(watched, event);
}

// ---- Start-up ----

void TfrmPrincipal::FormCreate() {
  FMaximized = false;
  const QString sep = QDir::separator();
  const QString documents = Platform::DocumentsFolder();
  Util::AppTitle = QApplication::applicationName();
  const QString dataFolder = documents + sep + "Zenva" + sep + "Apps" + sep + Util::AppTitle;
  // The log file and the entry's title are fixed before anything can fail, so that the one start-up entry is
  // always written, with the reason when a step failed.
  Util::PendingLogDetails.clear();
  Util::LogFileName = WithSeparator(dataFolder) + "Log.log";
  Util::LogTitle = QStringLiteral("Inicialização de aplicativo");
  Util::AddLogDetail(QStringLiteral("Inicialização do procedimento"));

  // This text is also the success flag: empty means that start-up completed. That is why the
  // handlers below put a fallback text in place of an empty one. They also keep a reason that is
  // already there, so a settings problem is not overwritten by a later failure.
  QString failure;
  try {
    Util::SkinName = Util::SkinNameByIndex(14);
    FBdParams.clear();
    FDockUtilWidthMin = DockPanelUtils->width();
    FDockUtilWidthCustom = FNavSplitWidthCustom = FNavSplitWidthMin = 0;

    FMyException = std::make_unique<TMyException>();
    // The handler is set before the logger is installed, so that an exception arriving right after
    // Install already finds it.
    FMyException->p_OnException([this](const QString& aException) { AppExceptionHandler(aException); });
    TMyException::Install(FMyException.get());

    // closeEvent ignores each request until this reads exactly "Can".
    FCanClose = QStringLiteral("No");

    // A folder given in the setup takes the place of the program's own.
    Util::ExeFolder = WithSeparator(FSetup.ExeFolder.isEmpty() ? Platform::ProgramFolder() : FSetup.ExeFolder);

    Util::TVersionRecord version;
    Util::ReadVersionInfo(QApplication::applicationFilePath(), version);
    Util::AppFileVersion = Util::VersionValue(QStringLiteral("FileVersion"), version);

    const QString personal = documents + sep + "Zenva" + sep + Util::AppTitle;
    Util::DataFolder = dataFolder;
    if (!QFileInfo::exists(Util::DataFolder))
      Util::ForceFolders(Util::DataFolder);
    // From here on the folder ends in a separator, and file names such as bdParam.ini are appended
    // to it directly.
    Util::DataFolder = WithSeparator(Util::DataFolder);
    Util::DefaultPersonalFolder = personal;
    if (!QFileInfo::exists(personal))
      Util::ForceFolders(personal);
    Util::MessFolder = personal + sep + "Mess";
    if (!QFileInfo::exists(Util::MessFolder))
      Util::ForceFolders(Util::MessFolder);
    Util::EmailFolder = personal + sep + "Email";
    if (!QFileInfo::exists(Util::EmailFolder))
      Util::ForceFolders(Util::EmailFolder);
    Util::ParamIniFile = Util::DataFolder + "bdParam.ini";

    // A settings document that cannot be read does not stop the start-up: it is kept aside and the window starts
    // from its defaults; the entry still says that a step failed.
    failure = OpenSettings();

    if (FSetup.ShowSplash) {
      FSplash = new TformSplash();
      // Start-up's progress shows on the splash and, through it, on the desktop launcher.
      FSplash->ShowProgress(true);
      FSplash->show();
      FSplash->IncProgress(10);
      FSplash->repaint();
      // Lets the splash paint while holding back clicks and keys, which would otherwise reach a
      // window that is only half built.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    // This has to follow the folder steps, because the alert and connection forms are given
    // Util::DataFolder, and it has to come before ShowStartupAlert, which uses FAlert without a
    // test.
    CreateSharedForms();

    if (FSplash) {
      FSplash->IncProgress(50);
      FSplash->repaint();
    }

    const QString common = Platform::CommonFilesFolder();
    Util::CommonFolder = common + sep + "Zenva";
    Util::CommonLocalesFolder = common + sep + "Zenva" + sep + "locales";

    // Needs the two shared folder names set just above. Its errors are caught inside, so a failed
    // move does not end the start-up.
    MoveBrowserFiles();

    if (FSplash)
      FSplash->IncProgress(80);
    Util::AddLogDetail(QStringLiteral("Tratamento de Crash"));
    // The order matters: DetectCrash reads the mark left by the previous run, and only then is
    // this run marked. The other way round, a start would read its own mark and report a crash.
    DetectCrash();
    SetCrash(true);

    ShowStartupAlert();
  } catch (const std::exception& error) {
    if (failure.isEmpty())
      failure = QString::fromUtf8(error.what());
    if (failure.isEmpty())
      failure = QStringLiteral("Falha desconhecida");
  } catch (...) {
    if (failure.isEmpty())
      failure = QStringLiteral("Falha desconhecida");
  }
  const bool completed = failure.isEmpty();
  if (!completed) {
    Util::AddLogDetail(failure);
    // Runs before the log entry is written, so details added during the recovery can still go into
    // it.
    RecoverAfterFailedStep();
  }
  FStartupCompleted = completed;
  try {
    Util::WriteLog(Util::LogTitle, Util::PendingLogDetails, Util::LogFileName,
                   completed ? QStringLiteral("OK") : QStringLiteral("Exception"));
  } catch (...) {
    // The log itself cannot be written: nothing is left to report the failure to.
  }
  // Deleting a null pointer does nothing, so this also serves a start without a splash or one that
  // failed before creating it.
  delete FSplash;
  // Outside the guarded part, so the key is registered after a failed start-up too.
  RegisterHotKey();
}

// Returns an empty text when the settings were read, otherwise the reason they were not. After a
// failure it falls back in steps: the damaged file is renamed, a fresh document is tried on the
// same path, and failing that a document built from an empty list is used. IniRead and IniWrite
// use FIniPrinc without testing it, so one of these has to be in place when this returns.
QString TfrmPrincipal::OpenSettings() {
  const QString settingsFile = Util::DataFolder + "AppPrinc.iniEx";
  try {
    FIniPrinc = std::make_unique<TIniManager>(Util::DataFolder, QStringLiteral("AppPrinc"), QStringLiteral(".iniEx"));
    // Reading belongs to the same attempt: a document that loads but fails while its values are
    // read is treated as damaged too.
    IniRead();
    return QString();
  } catch (const std::exception& error) {
    QString reason = QStringLiteral("Configurações da janela principal ilegíveis: ") + QString::fromUtf8(error.what());
    // The damaged file moves aside under a dated name (an earlier copy is never overwritten), so the sound file
    // written at close does not destroy what the user may still want to look at.
    const QString kept = Util::DataFolder + "AppPrinc-" +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) + ".iniBKP";
    if (QFileInfo::exists(settingsFile)) {
      if (QFile::rename(settingsFile, kept))
        reason += QStringLiteral(" (cópia guardada em ") + kept + QStringLiteral(")");
      else
        reason += QStringLiteral(" (não foi possível guardar uma cópia)");
    }
    // After a failure in IniRead the pointer still holds the bad document; it is dropped so that
    // the test further down tells whether a fresh one was made.
    FIniPrinc.reset();
    try {
      // If the rename failed, the damaged file is still there and opening it again would only meet
      // the same content.
      if (!QFileInfo::exists(settingsFile))
        FIniPrinc =
            std::make_unique<TIniManager>(Util::DataFolder, QStringLiteral("AppPrinc"), QStringLiteral(".iniEx"));
    } catch (...) {
    }
    if (!FIniPrinc) {
      // Not even an empty document: the defaults live in a document with nothing to read, saved at close.
      FIniPrinc = std::make_unique<TIniManager>(Util::DataFolder, QStringList(), QStringLiteral("AppPrinc"),
                                                QStringLiteral(".iniEx"));
    }
    try {
      IniRead(); // the defaults: nothing is read from an empty document, the window is centred
    } catch (...) {
    }
    return reason;
  }
}

// Each step makes only what is still missing, so the recovery can call this again after a partial
// first pass. In the normal pass the first failure goes up to FormCreate and the later steps are
// skipped; with aEachOnItsOwn a failing step is passed over and the next one still runs.
void TfrmPrincipal::CreateSharedForms(bool aEachOnItsOwn) {
  const std::function<void()> steps[] = {
      [this] {
        if (!FSessionManager)
          FSessionManager =
              std::make_unique<TWinSessionManager>(SessionBar, ButtonBar, popupHidenSessions, popupOpenedWindows);
      },
      [this] {
        if (!FStyle) {
          FStyle = new TfrmStyle(this);
          FStyle->hide();
          FStyle->setStyle();
        }
      },
      [this] {
        if (!FAlert) {
          FAlert = new TfrmAlert(this);
          FAlert->Inicializar(Util::DataFolder);
          FAlert->hide();
        }
      },
      [this] {
        if (!FNetConnection) {
          FNetConnection = new TfrmiNetConnection(this);
          FNetConnection->inicializar(Util::DataFolder);
          FNetConnection->hide();
        }
      },
  };
  for (const auto& step : steps) {
    if (!aEachOnItsOwn) {
      step();
      continue;
    }
    try {
      step();
    } catch (...) {
    }
  }
}

// A failed step skipped the rest of the start-up: whatever the window needs to work (sessions, forms, the crash
// flag, the exception logger) is made now, each on its own, so that one failure does not take the others along.
void TfrmPrincipal::RecoverAfterFailedStep() {
  // Exceptions end here, because this already runs as the answer to a failure and FormCreate has
  // no handler around the call.
  const auto guarded = [](const std::function<void()>& step) {
    try {
      step();
    } catch (...) {
    }
  };
  guarded([this] {
    if (!FMyException) {
      FMyException = std::make_unique<TMyException>();
      FMyException->p_OnException([this](const QString& aException) { AppExceptionHandler(aException); });
      TMyException::Install(FMyException.get());
    }
  });
  guarded([this] {
    // Empty if the failure came before FormCreate had settled the folder. The title used in the
    // path was set ahead of the guarded part, so it is available here.
    if (Util::DataFolder.isEmpty()) {
      const QString sep = QDir::separator();
      Util::DataFolder =
          WithSeparator(Platform::DocumentsFolder() + sep + "Zenva" + sep + "Apps" + sep + Util::AppTitle);
      Util::ForceFolders(Util::DataFolder);
    }
  });
  guarded([this] {
    if (!FIniPrinc)
      OpenSettings();
  });
  CreateSharedForms(true);
  guarded([this] {
    // A null pointer means the crash check was never reached. It is made up for now in the same
    // order, so a crash of the previous run is still noticed before this run is marked.
    if (!FIniCrash) {
      DetectCrash();
      SetCrash(true);
    }
  });
}

void TfrmPrincipal::MoveBrowserFiles() {
  try {
    FExcludeLocal = false;
    FResultAll.clear();
    // Only the program's own runtime folder is handled: the program's folder may be the system's bin/ folder,
    // shared with every other program, and nothing there is ours to move.
    const QString runtime = BrowserRuntimeFolder();
    const QString runtimeLocales = runtime + "locales/";
    // Once a file has been found, the short-circuit spares the remaining folder listings.
    bool any = !Util::ListFilesByMask(runtimeLocales, QStringLiteral("*.pak")).isEmpty();
    for (const char* mask : kBrowserMasks)
      any = any || !Util::ListFilesByMask(runtime, QString::fromLatin1(mask)).isEmpty();
    if (!any)
      return; // no runtime ships with this program: no folder is made, no environment is touched

    if (!QFileInfo::exists(Util::CommonFolder))
      Util::ForceFolders(Util::CommonFolder);
    if (!QFileInfo::exists(Util::CommonLocalesFolder))
      Util::ForceFolders(Util::CommonLocalesFolder);
    // Comes after the check for files, so a program without a runtime leaves the path as it is.
    Util::AddToSystemPath(QStringLiteral("Path"), Util::CommonFolder);

    for (const char* mask : kBrowserMasks) {
      FResult = Util::CopyFilesByMask(runtime, Util::CommonFolder, QString::fromLatin1(mask));
      FResultAll += FResult;
    }
    FResult = Util::CopyFilesByMask(runtimeLocales, Util::CommonLocalesFolder, QStringLiteral("*.pak"));
    FResultAll += FResult;
    Util::PendingLogDetails += FResultAll;

    // A line containing "Erro" only raises the flag. Any other line is taken as a path and deleted
    // if it exists, so lines that are not paths of files are passed over.
    for (const QString& line : std::as_const(FResultAll)) {
      if (line.contains(QStringLiteral("Erro")))
        FExcludeLocal = true;
      else if (QFileInfo::exists(line) && QFile::remove(line))
        Util::AddLogDetail(line + " Excluido localmente.");
    }

    // After an error the result lines are not enough to go by, so the local folders are swept
    // again and each file is compared with its shared copy.
    if (FExcludeLocal) {
      // A local copy goes only where the shared folder already holds the very same file: a differing copy there
      // (older, or another program's) never costs the only copy of ours.
      int deleted = DeleteLocalDuplicates(runtimeLocales, Util::CommonLocalesFolder, {"*.pak"});
      // These are the masks of kBrowserMasks written out again; a mask added there is swept here
      // only if it is added to this list too.
      deleted += DeleteLocalDuplicates(runtime, Util::CommonFolder, {"*.pak", "*.dll", "*.dat", "wow*.exe"});
      if (deleted > 0)
        Util::AddLogDetail(QStringLiteral("Arquivos locais excluidos."));
    }
  } catch (...) {
    // The failure is logged and goes no further: start-up continues with whatever files were
    // moved.
    if (FMyException)
      FMyException->iLogString(QStringLiteral("Exceção ao mover arquivos para common"));
  }
}

QString TfrmPrincipal::BrowserRuntimeFolder() const {
  // Beside the program (a build folder), else where the installation keeps its read-only files.
  const QString beside = Util::ExeFolder + "browser-runtime/";
  if (QFileInfo(beside).isDir())
    return beside;
  const QString installed = Util::InstallDataFile(QStringLiteral("browser-runtime"));
  // With neither folder present, the path beside the program is still returned, so the caller
  // always gets a usable text.
  return installed.isEmpty() ? beside : Util::SetTrailingChar(installed, QLatin1Char('/'), true);
}

int TfrmPrincipal::DeleteLocalDuplicates(const QString& aLocal, const QString& aCommon,
                                         std::initializer_list<const char*> aMasks) {
  int deleted = 0;
  for (const char* mask : aMasks) {
    for (const QString& local : Util::ListFilesByMask(aLocal, QString::fromLatin1(mask))) {
      const QString shared = Util::SetTrailingChar(aCommon, QLatin1Char('/'), true) + QFileInfo(local).fileName();
      // A missing shared copy fails the comparison, so the local file stays. Only files really
      // removed are logged and counted.
      if (SameContent(local, shared) && QFile::remove(local)) {
        Util::AddLogDetail(local + " Excluido localmente.");
        ++deleted;
      }
    }
  }
  return deleted;
}

void TfrmPrincipal::DetectCrash() {
  const QString crashFile = Util::DataFolder + "Crash.ini";
  // Looked up before the settings object is made, because the sync below creates the file and
  // would hide that this is a first run.
  const bool existed = QFileInfo::exists(crashFile);
  FIniCrash = std::make_unique<QSettings>(crashFile, QSettings::IniFormat);
  // Without the file there is no earlier run to judge, so no crash is reported; SetCrash(true)
  // adds the running mark afterwards.
  if (!existed) {
    FIniCrash->setValue(QStringLiteral("Crash/First"), 1);
    FIniCrash->sync();
    return;
  }
  FIniCrash->setValue(QStringLiteral("Crash/First"), 0);
  FIniCrash->sync();
  // The default of 1 means that an existing file without the mark counts as a crash.
  const bool crashed = FIniCrash->value(QStringLiteral("Crash/Crashed"), 1).toInt() != 0;
  const bool first = FIniCrash->value(QStringLiteral("Crash/First"), 0).toInt() != 0;
  if (crashed && !first) {
    auto* crash = new TformCrash();
    crash->p_Path(Util::DataFolder);
    crash->p_MailerFactory(SMTPCrashMailerFactory());
    // The setup can supply its own way of running the window; without one it runs as an ordinary
    // modal dialog.
    if (FSetup.ShowModal)
      FSetup.ShowModal(crash);
    else
      crash->exec();
    // The log is emptied only after the crash window has returned, so the earlier run's log is
    // still on disk while that window is open. This run's own details are held in memory and
    // written at the end of FormCreate.
    Util::ClearLog(Util::LogFileName);
    delete crash;
  }
}

void TfrmPrincipal::ShowStartupAlert() {
  TAlert* alert = FAlert->CreateAlerta(talBasic);
  alert->SetMessage(QStringLiteral("Inicialização básica finalizada!"));
  alert->SetHeader(FAlert->HeaderText());
  alert->Show(this);
}

void TfrmPrincipal::RegisterHotKey() {
  // Inside the program Ctrl+F10 is an application shortcut; the desktop-wide grab adds the key while another
  // program's window has the keyboard.
  HotKeyRestore = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), this);
  HotKeyRestore->setContext(Qt::ApplicationShortcut);
  connect(HotKeyRestore, &QShortcut::activated, this, &TfrmPrincipal::RestoreLastPosition);
  QString reason;
  // The callback is handed to an object that is not owned by this window, so it checks through a
  // guarded pointer that the window still exists.
  QPointer<TfrmPrincipal> self(this);
  FHotKeyGrabbed = Platform::GlobalHotKey().GrabCtrlF10(
      [self] {
        if (self)
          self->RestoreLastPosition();
      },
      &reason);
  // A refused grab is only logged. FHotKeyGrabbed then stays false and CloseSteps has nothing to
  // release.
  if (!FHotKeyGrabbed && FMyException) {
    try {
      Util::AddLogDetail(reason);
      FMyException->iLogString(QStringLiteral("Exceção ao registrar hootkey F10"));
    } catch (...) {
      // The log cannot be written; the application shortcut still works.
    }
  }
}

// ---- Settings ----

void TfrmPrincipal::IniRead() {
  // A missing key leaves the target untouched, so whatever the variable held before the call
  // serves as its default.
  const auto read = [this](const QString& key, int& target) {
    if (TIniKey* found = FIniPrinc->ReadKey(kSection, key, kNoHeader))
      target = found->p_Value().toInt();
  };
  int width = this->width(), height = this->height(), top = y(), left = x();
  // Only "Left" is looked at: a document without it counts as never having stored a position, and
  // the window is centred.
  const bool placed = FIniPrinc->ReadKey(kSection, QStringLiteral("Left"), kNoHeader) != nullptr;
  read(QStringLiteral("Width"), width);
  read(QStringLiteral("Height"), height);
  read(QStringLiteral("Top"), top);
  read(QStringLiteral("Left"), left);
  // Saved bounds are lifted to the larger minimums and to coordinates of at least zero: 800 x 600
  // at -20 becomes 950 x 729 at 0.
  width = qMax(width, kMinWidth);
  height = qMax(height, kMinHeight);
  top = qMax(top, 0);
  left = qMax(left, 0);
  if (!placed) {
    // First run: centre the window on the screen it opens on.
    if (const QScreen* screen = QApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      // On a free area of 1920 x 1040 a window of 950 x 729 goes to 485, 155. On an area smaller
      // than the window the result would fall before the area's corner, so the corner is used and
      // the title stays in reach.
      left = qMax(area.left(), area.left() + (area.width() - width) / 2);
      top = qMax(area.top(), area.top() + (area.height() - height) / 2);
    }
  }
  resize(width, height);
  move(left, top);
  // The bounds just read are the ones the window goes back to when shown and on Ctrl+F10.
  Util::MainWidth = this->width();
  Util::MainHeight = this->height();
  Util::MainTop = top;
  Util::MainLeft = left;

  read(QStringLiteral("DockUtilWidthMin"), FDockUtilWidthMin);
  read(QStringLiteral("DockUtilWidthCustom"), FDockUtilWidthCustom);
  read(QStringLiteral("NavSplitWidthMin"), FNavSplitWidthMin);
  read(QStringLiteral("NavSplitWidthCustom"), FNavSplitWidthCustom);
  // Zero means that no custom width was stored, and the panel then keeps its present one.
  if (FDockUtilWidthCustom != 0)
    DockPanelUtils->resize(FDockUtilWidthCustom, DockPanelUtils->height());
}

void TfrmPrincipal::IniWrite() {
  const auto write = [this](const QString& key, int value) {
    FIniPrinc->WriteKey(kSection, key, value, ktInt, kNoHeader);
  };
  // The size of a maximized window is not worth restoring, so in that case the four keys keep what
  // they held. The panel widths are written either way.
  if (!FMaximized) {
    write(QStringLiteral("Width"), width());
    write(QStringLiteral("Height"), height());
    write(QStringLiteral("Top"), y());
    write(QStringLiteral("Left"), x());
  }
  write(QStringLiteral("DockUtilWidthMin"), FDockUtilWidthMin);
  write(QStringLiteral("DockUtilWidthCustom"), FDockUtilWidthCustom);
  write(QStringLiteral("NavSplitWidthMin"), FNavSplitWidthMin);
  write(QStringLiteral("NavSplitWidthCustom"), FNavSplitWidthCustom);
}

// The window leaves the maximized state first, so that the move and resize act on its normal
// bounds. The values are then read back, because limits such as the minimum size can make the
// window end up with others than were asked for.
void TfrmPrincipal::RestoreLastPosition() {
  if (isMaximized() || isFullScreen())
    showNormal();
  move(Util::MainLeft, Util::MainTop);
  resize(Util::MainWidth, Util::MainHeight);
  Util::MainTop = y();
  Util::MainLeft = x();
  Util::MainWidth = width();
  Util::MainHeight = height();
}

// Applies the stored bounds and then corrects them: 900 x 700 becomes 950 x 729, and a negative
// coordinate becomes 0. The corrected values are stored, so Ctrl+F10 goes back to these.
void TfrmPrincipal::AjustePosAndDim() {
  RestoreLastPosition();
  if (width() < kMinWidth || height() < kMinHeight)
    resize(qMax(width(), kMinWidth), qMax(height(), kMinHeight));
  if (y() < 0 || x() < 0)
    move(qMax(x(), 0), qMax(y(), 0));
  Util::MainWidth = width();
  Util::MainHeight = height();
  Util::MainTop = y();
  Util::MainLeft = x();
}

// ---- Sessions and work forms ----

void TfrmPrincipal::AddSession(const QString& aSession, const QString& aHint, int) {
  // The manager is null until CreateSharedForms has made it and again after CloseSteps, and
  // requests made then are ignored. The third parameter is not used; the manager is given -1 in
  // its place.
  if (FSessionManager)
    FSessionManager->SessionAdd(aSession, aHint, -1);
}

void TfrmPrincipal::AddSessionButton(const QString& aSession, const QString& aCaption, const QString& aHint,
                                     QWidget* aWinControl, QMenu* aMenu, bool aCanClose, bool aMinimized) {
  if (FSessionManager)
    FSessionManager->AddSessionButton(aSession, aCaption, aHint, aWinControl, aMenu, aCanClose, aMinimized);
}

void TfrmPrincipal::ChangeButtonCaption(const QString& aSession, const QString& aOldCaption, const QString& aNewCaption,
                                        const QString& aNewHint) {
  if (FSessionManager)
    FSessionManager->ChangeButtonCaption(aSession, aOldCaption, aNewCaption, aNewHint);
}

void TfrmPrincipal::DockInWorkArea(QWidget* aForm) {
  // The parent is changed only when it differs, because setParent hides the widget and would make
  // a form that is already docked flicker.
  if (aForm->parentWidget() != DockPanelWorks)
    aForm->setParent(DockPanelWorks, Qt::Widget);
  // Docking the same form again must not add it to the layout a second time.
  if (DockPanelWorks->layout()->indexOf(aForm) < 0)
    DockPanelWorks->layout()->addWidget(aForm);
  // A docked form paints its own background over the work area's picture.
  aForm->setAutoFillBackground(true);
  // A form that was minimized or maximized as a window of its own loses that state, so it simply
  // fills the area.
  aForm->setWindowState(Qt::WindowNoState);
  aForm->show();
  aForm->raise();
  if (auto* stack = qobject_cast<QStackedLayout*>(DockPanelWorks->layout()))
    stack->setCurrentWidget(aForm);
}

void TfrmPrincipal::OpenWorkForm(QWidget* aForm, const QString& aSession, const QString& aCaption, const QString& aHint,
                                 bool aCanClose, bool aMinimized) {
  // The form is docked first, so its button is made for a widget already in place, and the focus
  // is set last, once the form is showing.
  DockInWorkArea(aForm);
  AddSessionButton(aSession, aCaption, aHint, aForm, popupOpenedWindows, aCanClose, aMinimized);
  Shell::FocusFirstControl(aForm);
}

void TfrmPrincipal::WindowButtonMessage(int aTag) {
  if (FSessionManager)
    FSessionManager->WindowButtonMessage(aTag);
}

void TfrmPrincipal::setLogado(bool aLogado) { Util::Logged = aLogado; }

void TfrmPrincipal::SetCrash(bool aCrashed) {
  // The flag can be written only between DetectCrash, which opens the document, and CloseSteps,
  // which lets it go.
  if (!FIniCrash)
    return;
  FIniCrash->setValue(QStringLiteral("Crash/Crashed"), aCrashed ? 1 : 0);
  // Written through at once: a run that is killed must leave the flag on disk.
  FIniCrash->sync();
}

void TfrmPrincipal::dockControlPanel() {
  FCPanel = QStringLiteral("Painel de Controle");
  FCPanelDesc = QStringLiteral("Sessão de configuração");
  // The session is added before the two buttons that name it. Both forms are opened as not
  // closable and minimized, and a form that could not be created is left out.
  AddSession(FCPanel, FCPanelDesc);
  if (FAlert)
    OpenWorkForm(FAlert, FCPanel, QStringLiteral("Alertas"), QStringLiteral("Configuração de alertas"), false, true);
  if (FNetConnection)
    OpenWorkForm(FNetConnection, FCPanel, QStringLiteral("Conexão"), QStringLiteral("Configuração Conexão"), false,
                 true);
}

// ---- Exceptions ----

void TfrmPrincipal::AppExceptionHandler(const QString& aException) {
  // The phrase is matched letter for letter, so an exception with any other text passes without a
  // dialog and the program goes on.
  if (!aException.contains(QStringLiteral("Erro do Sistem Operacional")))
    return;
  Util::Dialogs().Error(QStringLiteral("Ocorreu um erro inesperado no Sistema Operacional\n"
                                       "Por favor! Reinicie o aplicativo para corrigir o problema.\n"
                                       "O sistema será abortado agora.\n"
                                       "Obrigado pela compreensão!"));
  // _Exit ends the process without running destructors, so CloseSteps does not run and the crash
  // mark stays on disk; the next start then treats this run as a crash. The setup can replace this
  // ending with its own.
  if (FSetup.Terminate)
    FSetup.Terminate(0);
  else
    std::_Exit(0);
}

// ---- Window events ----

void TfrmPrincipal::changeEvent(QEvent* event) {
  // The mark is set here and not taken back when the window returns to normal size, and IniWrite
  // then leaves the saved bounds alone.
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
    FMaximized = true;
  QMainWindow::changeEvent(event);
}

void TfrmPrincipal::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!FShownOnce) {
    FShownOnce = true;
    // The form on top of the work area takes the focus on its first control when the window first shows.
    const QList<QWidget*> forms = DockPanelWorks->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Raising a widget moves it to the end of its parent's children, so going backwards meets the
    // topmost form first. The first one that is not hidden gets the focus.
    for (auto form = forms.rbegin(); form != forms.rend(); ++form)
      if (!(*form)->isHidden()) {
        Shell::FocusFirstControl(*form);
        break;
      }
    // Applied at the first show, once the window really exists on the screen; later shows leave
    // the window where the user put it.
    AjustePosAndDim();
    FAutoHideTimer->start();
  }
}

void TfrmPrincipal::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The sliding panels are outside the layout, so they have to be placed again by hand.
  PlaceAutoHidePanels();
}

void TfrmPrincipal::closeEvent(QCloseEvent* event) {
  // Refusing here leaves everything running: none of the closing steps has been taken yet.
  if (FCanClose != QStringLiteral("Can")) {
    event->ignore();
    return;
  }
  CloseSteps();
  event->accept();
}

void TfrmPrincipal::CloseSteps() {
  if (FClosed)
    return;
  // Set before any work, so a second call, such as the destructor's after a normal close, returns
  // at once.
  FClosed = true;
  if (FAutoHideTimer)
    FAutoHideTimer->stop();
  if (FHotKeyGrabbed) {
    Platform::GlobalHotKey().Release();
    FHotKeyGrabbed = false;
  }
  try {
    if (FNetConnection) {
      // The timers stop before the form closes, so that no further check starts during the
      // shutdown.
      FNetConnection->tmrNetwork->stop();
      FNetConnection->tmrInternet->stop();
      FNetConnection->jvclck1->Active(false);
      FNetConnection->close();
    }
    if (FAlert)
      FAlert->close();
    // Goes while the bars and menus it was given still exist; they belong to the window and are
    // destroyed later.
    FSessionManager.reset();
    // The end of the run is recorded through FIniCrash, so this must come before the reset below,
    // after which SetCrash would do nothing.
    if (FIniCrash)
      SetCrash(false);
    FIniCrash.reset();
    // The style form is a child of this window; deleting it here also takes it out of the window's
    // children, so it is not deleted again with them.
    delete FStyle;
    if (FIniPrinc) {
      // IniWrite only puts the values into the document; the Save that follows is what stores
      // them.
      IniWrite();
      FIniPrinc->Save(QStringLiteral("Form principal INI"));
    }
    Util::WriteLog(Util::LogTitle, Util::PendingLogDetails, Util::LogFileName, QStringLiteral("OK"));
  } catch (...) {
    // A close goes on whatever fails; the crash flag then tells the next start.
  }
}
