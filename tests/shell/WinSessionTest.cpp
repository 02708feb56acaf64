// Window sessions: tabs, window buttons, first clicks, close requests and hidden sessions.

#include "shell/uFrameTop.h"
#include "shell/uWinSession.h"
#include "shell/ufrmBasic.h"
#include "tests/support/QuorvelTest.h"

#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Drives a session manager through a real tab bar, tool bar and two menus, then reads back tab
// visibility, button states and whether the docked forms are hidden. A test adds sessions, opens
// captioned forms in them, and acts through clicks, tab closing or calls on the manager. The
// manager keeps a current session that lookups by name move, and the button helper depends on
// that. Forms and menus outlive the manager, so they can still be checked after it is gone.
const QString kUnsaved = QStringLiteral("Esta janela ainda não foi salva. Fechar assim mesmo?");

class WinSessionTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    workArea = new QWidget(window.get());
    tabBar = new QTabBar(window.get());
    toolBar = new QToolBar(window.get());
    // Stretch 1 gives the work area the spare height, while the bars keep their own.
    layout->addWidget(workArea, 1);
    layout->addWidget(tabBar);
    layout->addWidget(toolBar);
    hidden = new QMenu(window.get());
    opened = new QMenu(window.get());
    manager = std::make_unique<TWinSessionManager>(tabBar, toolBar, hidden, opened);
    window->resize(950, 729);
    // Some tests send mouse clicks to widgets inside the window, so it has to be shown.
    window->show();
  }
  void TearDown() override {
    // The manager goes first, while the tab bar, tool bar and menus it was given still exist; the
    // window then deletes those as its children.
    manager.reset();
    window.reset();
    QuorvelTest::TearDown();
  }

  // A work form docked in the work area, as the main window opens one.
  TformBasic* NewForm(const QString& name) {
    auto* form = new TformBasic();
    form->setObjectName(name);
    form->MostraDocked(workArea);
    return form;
  }
  // Docks a new form and gives it a button in the named session, which each caller has added
  // beforehand. The caption serves as the form's object name and as the button's name. By default
  // the form may be closed and does not start minimized.
  TformBasic* Open(const QString& session, const QString& caption, bool canClose = true, bool minimized = false) {
    TformBasic* form = NewForm(caption);
    manager->AddSessionButton(session, caption, caption + " hint", form, opened, canClose, minimized);
    return form;
  }
  // Makes the named session current as a side effect, so a later Session() in the test refers to
  // it. A name that is not found leaves the former session current, and the button would then come
  // from that one.
  TWinButton* ButtonOf(const QString& session, int index) {
    manager->FindSessionByName(session);
    return manager->Session()->Button(index);
  }
  // A closed session keeps its tab in the bar and only makes it invisible, so count() alone would
  // include it.
  int VisibleTabs() const {
    int n = 0;
    for (int i = 0; i < tabBar->count(); ++i)
      n += tabBar->isTabVisible(i) ? 1 : 0;
    return n;
  }
  // Takes the path of a user, through the form's own close button found by its object name, and
  // not through QWidget::close.
  void ClickClose(QWidget* form) { form->findChild<QPushButton*>(QStringLiteral("btnCloseForm"))->click(); }

  std::unique_ptr<QWidget> window;
  QWidget* workArea = nullptr;
  QTabBar* tabBar = nullptr;
  QToolBar* toolBar = nullptr;
  QMenu* hidden = nullptr;
  QMenu* opened = nullptr;
  // Declared after the window, so the reverse order of member destruction also removes the manager
  // first.
  std::unique_ptr<TWinSessionManager> manager;
};

TEST_F(WinSessionTest, SessionsGetTagsAndAreFoundIgnoringCase) {
  manager->SessionAdd("Principal", "Sessão Principal");
  manager->SessionAdd("Painel de Controle", "Sessão de configuração");
  Open("Painel de Controle", "Alertas");
  // The first session added answers 1 and the second 2, whereas SessionAt counts from 0; a miss
  // gives -1.
  EXPECT_EQ(manager->FindSessionByName("principal"), 1);
  EXPECT_EQ(manager->FindSessionByName("PAINEL DE CONTROLE"), 2);
  EXPECT_EQ(manager->Session()->SessionName(), "Painel de Controle");
  EXPECT_EQ(manager->FindSessionByName("nada"), -1);
  EXPECT_EQ(manager->Session()->SessionName(), "Painel de Controle") << "a miss leaves the current session";
  // The tag joins the session's number and the button's index: second session, first button, hence
  // 2.0.
  EXPECT_EQ(ButtonOf("Painel de Controle", 0)->iTagIndex(), "2.0");
  EXPECT_EQ(manager->FindButtonByID("Painel de Controle", 0), "Alertas");
  // An index past the last button, like a negative one, gives an empty text and no error.
  EXPECT_EQ(manager->FindButtonByID("Painel de Controle", 1), "");
  EXPECT_EQ(manager->FindButtonByID("Painel de Controle", -1), "");
}

TEST_F(WinSessionTest, AddingASessionTwiceKeepsOneTabAndShowsIt) {
  manager->SessionAdd("Principal", "Sessão Principal");
  TformBasic* welcome = Open("Principal", "Apresentação", false);
  manager->SessionAdd("Outra", "Outra sessão");
  TformBasic* other = Open("Outra", "Notas");
  // The second session is the shown one by now, so the first has put away both its form and its
  // button.
  EXPECT_TRUE(welcome->isHidden());
  EXPECT_FALSE(ButtonOf("Principal", 0)->ButtonVisible());

  // Adding a name that exists acts as a switch: no tab or session is added, and forms and buttons
  // trade visibility.
  manager->SessionAdd("Principal", "Sessão Principal");
  EXPECT_EQ(tabBar->count(), 2);
  EXPECT_EQ(manager->SessionCount(), 2);
  EXPECT_EQ(tabBar->tabText(tabBar->currentIndex()), "Principal");
  EXPECT_FALSE(welcome->isHidden());
  EXPECT_TRUE(ButtonOf("Principal", 0)->ButtonVisible());
  EXPECT_TRUE(other->isHidden());
  EXPECT_FALSE(ButtonOf("Outra", 0)->ButtonVisible());
  EXPECT_TRUE(manager->Session()->States().Has(ssShowing));
  EXPECT_TRUE(manager->Session()->States().Has(ssContent));
  EXPECT_FALSE(manager->Session()->States().Has(ssEmpty));
}

TEST_F(WinSessionTest, OpeningTheSameFormTwiceGivesOneButtonAndShowsIt) {
  manager->SessionAdd("Principal", "Sessão Principal");
  TformBasic* form = Open("Principal", "Gerenciador");
  // Hidden behind the manager's back, so the second AddSessionButton has to bring the form up
  // again itself.
  form->hide();
  manager->AddSessionButton("Principal", "Gerenciador", "hint", form, opened, true, false);
  EXPECT_EQ(manager->Session()->ButtonCount(), 1);
  EXPECT_EQ(opened->actions().size(), 1);
  EXPECT_FALSE(form->isHidden());
  EXPECT_EQ(ButtonOf("Principal", 0)->WinState(), winMaximized);
}

TEST_F(WinSessionTest, MinimizedButtonIsVisibleAndItsFirstClickShowsTheForm) {
  manager->SessionAdd("Painel de Controle", "Sessão de configuração");
  TformBasic* form = Open("Painel de Controle", "Alertas", false, true);
  TWinButton* button = ButtonOf("Painel de Controle", 0);
  EXPECT_TRUE(button->ButtonVisible());
  EXPECT_TRUE(form->isHidden());
  EXPECT_EQ(button->WinState(), winMinimized);
  // Clicks the real tool button, so its connection to the window button is tested along with the
  // state change.
  button->iButton()->click();
  EXPECT_FALSE(form->isHidden());
  // From minimized the first click leads to winMaximized, not to winFront as it does for a form
  // that was opened maximized.
  EXPECT_EQ(button->WinState(), winMaximized);
  EXPECT_FALSE(button->FirstClick());
}

TEST_F(WinSessionTest, ClicksBringForwardThenHideThenShowAgain) {
  manager->SessionAdd("Principal", "Sessão Principal");
  TformBasic* first = Open("Principal", "Primeira");
  TformBasic* second = Open("Principal", "Segunda");
  TWinButton* button = ButtonOf("Principal", 1);
  // Start of the cycle followed below: winMaximized, then winFront, winMinimized and winMaximized
  // again.
  ASSERT_EQ(button->WinState(), winMaximized);

  button->Click(); // first click: brings it forward, hides the other forms
  EXPECT_EQ(button->WinState(), winFront);
  EXPECT_FALSE(second->isHidden());
  EXPECT_TRUE(first->isHidden());
  EXPECT_EQ(manager->Session()->LastOpened(), 1);

  button->Click();
  EXPECT_EQ(button->WinState(), winMinimized);
  EXPECT_TRUE(second->isHidden());

  button->Click();
  EXPECT_EQ(button->WinState(), winMaximized);
  EXPECT_FALSE(second->isHidden());

  // The other button was reset by the window-button message: its next click counts as a first click.
  TWinButton* other = ButtonOf("Principal", 0);
  EXPECT_TRUE(other->FirstClick());
  EXPECT_EQ(other->WinState(), winMinimized);
  other->Click();
  EXPECT_FALSE(first->isHidden());
  // LastOpened holds a button index within the session, so it moves from 1 to 0 with this click.
  EXPECT_EQ(manager->Session()->LastOpened(), 0);
}

TEST_F(WinSessionTest, OneClickShowsAFormThatHidItself) {
  manager->SessionAdd("Painel de Controle", "Sessão de configuração");
  TformBasic* form = Open("Painel de Controle", "Anotações");
  auto* ok = new QPushButton("OK", form);
  // The form hides without the button being clicked. A click that went only by the button's last
  // state would then try to hide a hidden form, and the user would need two clicks to see it.
  QObject::connect(ok, &QPushButton::clicked, form, &QWidget::hide);
  QToolButton* button = ButtonOf("Painel de Controle", 0)->iButton();
  // Hidden by its OK after the first click, after a later click, and straight after opening.
  for (const int clicksBefore : {1, 3, 0}) {
    SCOPED_TRACE(clicksBefore);
    for (int k = 0; k < clicksBefore; ++k)
      QTest::mouseClick(button, Qt::LeftButton);
    // Each round ends with the form hidden, so the round with 0 clicks needs this one before OK
    // can be pressed. Three clicks show, hide and show the form, and need no extra one.
    if (form->isHidden())
      QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_FALSE(form->isHidden());
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(form->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(form->isHidden()) << "one click shows it";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(form->isHidden()) << "and the next hides it again";
  }
}

TEST_F(WinSessionTest, WindowButtonMessageNinetyNineResetsEveryButton) {
  manager->SessionAdd("Principal", "Sessão Principal");
  Open("Principal", "Primeira");
  Open("Principal", "Segunda");
  ButtonOf("Principal", 0)->Click();
  ButtonOf("Principal", 1)->Click();
  // Button 1 was clicked last, so no other click has reset it. Without this check the loop below
  // could pass even if the message did nothing.
  ASSERT_FALSE(ButtonOf("Principal", 1)->FirstClick());
  TWinButtonMessage::Send(window.get(), 99);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(ButtonOf("Principal", i)->FirstClick());
    EXPECT_EQ(ButtonOf("Principal", i)->WinState(), winMinimized);
  }
  // The number is fixed and lies in Qt's range for user events, which begins at QEvent::User,
  // 1000.
  EXPECT_EQ(TWinButtonMessage::EventType(), QEvent::Type(1127));
}

TEST_F(WinSessionTest, ClosingTheOnlyShownSessionDoesNothing) {
  manager->SessionAdd("Principal", "Sessão Principal");
  TformBasic* form = Open("Principal", "Apresentação", false);
  // Tab 0 is the only one shown, and closing it would leave no session to take over, so tab, form
  // and states stay as they are.
  manager->TabClosed(0);
  EXPECT_EQ(VisibleTabs(), 1);
  EXPECT_FALSE(form->isHidden());
  EXPECT_FALSE(manager->Session()->States().Has(ssHided));
}

TEST_F(WinSessionTest, ClosedSessionGoesToHiddenMenuAndComesBackWithItsLastForm) {
  manager->SessionAdd("Principal", "Sessão Principal");
  TformBasic* welcome = Open("Principal", "Apresentação", false);
  manager->SessionAdd("Trabalho", "Sessão de trabalho");
  TformBasic* a = Open("Trabalho", "A");
  TformBasic* b = Open("Trabalho", "B");
  ButtonOf("Trabalho", 0)->Click(); // "A" is the last opened form of the session
  ASSERT_EQ(manager->Session()->LastOpened(), 0);

  // Held by pointer, because the manager's current session becomes the neighbour once this tab is
  // closed.
  TWinSession* work = manager->SessionAt(1);
  manager->TabClosed(work->TabIndex());
  // The tab is made invisible and not removed, so TabIndex stays usable here and when the session
  // returns.
  EXPECT_FALSE(tabBar->isTabVisible(work->TabIndex()));
  EXPECT_TRUE(work->States().Has(ssHided));
  EXPECT_FALSE(work->States().Has(ssShowing));
  // The menu entry exists from the moment the session is added and is visible only while the
  // session is put away.
  EXPECT_TRUE(work->HiddenMenuItem()->isVisible());
  EXPECT_TRUE(a->isHidden());
  EXPECT_TRUE(b->isHidden());
  EXPECT_FALSE(work->Button(0)->ButtonVisible());
  // The neighbour, "Principal", is selected and shows its form.
  EXPECT_EQ(tabBar->tabText(tabBar->currentIndex()), "Principal");
  EXPECT_FALSE(welcome->isHidden());
  EXPECT_TRUE(manager->OthersClosed("Principal"));

  // Undoes the close: the tab and its buttons return, and "A" is shown because LastOpened still
  // points at it.
  work->HiddenMenuItem()->trigger();
  EXPECT_TRUE(tabBar->isTabVisible(work->TabIndex()));
  EXPECT_FALSE(work->HiddenMenuItem()->isVisible());
  EXPECT_TRUE(work->States().Has(ssShowing));
  EXPECT_FALSE(a->isHidden());
  EXPECT_TRUE(welcome->isHidden());
  EXPECT_TRUE(work->Button(0)->ButtonVisible());
}

// Which session takes over when a tab is closed: the one left of the previously selected, the next one when the
// first was selected, the one before when the last was selected; never a hidden one.
struct NeighbourCase {
  // Both numbers are session positions counted from 0, in the order A, B, C.
  int selected;
  int closed;
  QString expected;
};

TEST_F(WinSessionTest, NeighbourAfterClosingATab) {
  const NeighbourCase cases[] = {
      {1, 1, "A"}, // middle selected and closed: the one on its left
      {0, 0, "B"}, // first: the next one
      {2, 2, "B"}, // last: the one before
      {2, 1, "C"}, // a tab other than the selected one: the rule lands on it, the nearest shown one is taken
  };
  for (const NeighbourCase& c : cases) {
    SCOPED_TRACE(c.closed);
    // Each case gets a fresh manager, released before the tab bar it was built on. The tool bar
    // and menus are reused, which works because the manager takes its buttons and entries out of
    // them when it goes.
    manager.reset();
    tabBar->deleteLater();
    tabBar = new QTabBar(window.get());
    manager = std::make_unique<TWinSessionManager>(tabBar, toolBar, hidden, opened);
    for (const char* name : {"A", "B", "C"}) {
      manager->SessionAdd(name, "");
      Open(name, QStringLiteral("form ") + name);
    }
    // Adding an existing session selects it, which sets the starting tab of the case.
    manager->SessionAdd(manager->SessionAt(c.selected)->SessionName(), "");
    // Anterior() is the position the neighbour is worked out from, so it has to match the case
    // before a tab is closed.
    ASSERT_EQ(manager->Anterior(), c.selected);
    manager->TabClosed(manager->SessionAt(c.closed)->TabIndex());
    // With 2 selected and 1 closed, the place left of the selected one is 2 - 1 = 1, the closed
    // session itself; C is taken instead and so stays selected.
    EXPECT_EQ(manager->Session()->SessionName(), c.expected);
    EXPECT_EQ(tabBar->tabText(tabBar->currentIndex()), c.expected);
    EXPECT_TRUE(manager->SessionAt(c.closed)->States().Has(ssHided));
    EXPECT_FALSE(manager->SessionAt(c.closed)->Button(0)->ButtonVisible());
  }
}

TEST_F(WinSessionTest, CloseButtonOfAFormThatMayNotBeClosedOnlyHidesIt) {
  manager->SessionAdd("Painel de Controle", "Sessão de configuração");
  TformBasic* form = Open("Painel de Controle", "Sobre", false);
  ClickClose(form);
  // Nothing is lost by hiding, so no question is asked, and the button stays in the bar as the way
  // back to the form.
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  EXPECT_TRUE(form->isHidden());
  TWinButton* button = ButtonOf("Painel de Controle", 0);
  EXPECT_EQ(button->WinState(), winMinimized);
  EXPECT_TRUE(button->ButtonVisible());
  EXPECT_FALSE(button->Removed());
}

TEST_F(WinSessionTest, ClosingAnUnsavedFormAsksFirst) {
  manager->SessionAdd("Principal", "Sessão Principal");
  TformBasic* form = Open("Principal", "Notas");
  TWinButton* button = ButtonOf("Principal", 0);
  // A newly opened form counts as modified, which is why the first close asks.
  ASSERT_EQ(form->p_BasicFrmStatus(), aModified);

  // The answer has to be waiting before the click, because the whole close request runs before
  // click() returns.
  dialogs.Answers.enqueue(false);
  ClickClose(form);
  EXPECT_EQ(dialogs.Texts("Question"), QStringList{kUnsaved});
  EXPECT_FALSE(form->isHidden());
  EXPECT_NE(button->WinState(), winClosed);

  dialogs.Answers.enqueue(true);
  ClickClose(form);
  EXPECT_TRUE(form->isHidden());
  EXPECT_EQ(button->WinState(), winClosed);
  EXPECT_TRUE(button->Removed());
  EXPECT_FALSE(button->ButtonVisible());
  EXPECT_FALSE(button->iMenuItem()->isVisible());

  // A saved form closes without a question; opening the closed form again shows its button.
  manager->AddSessionButton("Principal", "Notas", "", form, opened, true, false);
  EXPECT_TRUE(button->ButtonVisible());
  EXPECT_FALSE(form->isHidden());
  form->p_BasicFrmStatus(aOK);
  ClickClose(form);
  // Still the two questions from the refused and the accepted close; the third close asked nothing
  // and needed no queued answer.
  EXPECT_EQ(dialogs.Texts("Question").size(), 2);
  EXPECT_EQ(button->WinState(), winClosed);
}

TEST_F(WinSessionTest, FreeingTheManagerFreesButtonsAndItemsButNotMenusOrForms) {
  manager->SessionAdd("Principal", "Sessão Principal");
  // A QPointer turns null when its object is deleted, which lets the test tell freed objects from
  // surviving ones after the reset.
  QPointer<TformBasic> f1 = Open("Principal", "Um");
  manager->SessionAdd("Outra", "");
  QPointer<TformBasic> f2 = Open("Outra", "Dois");
  QPointer<TformBasic> f3 = Open("Outra", "Três");
  QPointer<QToolButton> tool = ButtonOf("Outra", 1)->iButton();
  ASSERT_EQ(opened->actions().size(), 3);
  // Both sessions are open, yet each already has its entry in the hidden menu.
  ASSERT_EQ(hidden->actions().size(), 2);
  manager.reset();
  EXPECT_TRUE(opened->actions().isEmpty());
  EXPECT_TRUE(hidden->actions().isEmpty());
  EXPECT_TRUE(toolBar->actions().isEmpty());
  // No event loop runs in between, so the button has to be deleted directly and not through
  // deleteLater.
  EXPECT_TRUE(tool.isNull());
  for (const QPointer<TformBasic>& f : {f1, f2, f3}) {
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isHidden());
  }
}

TEST_F(WinSessionTest, RenamingAndRemovingButtons) {
  manager->SessionAdd("Principal", "Sessão Principal");
  Open("Principal", "Antigo");
  TformBasic* gone = Open("Principal", "Some");
  // The old caption is matched ignoring letter case: "ANTIGO" finds "Antigo".
  manager->ChangeButtonCaption("Principal", "ANTIGO", "Novo", "nova dica");
  TWinButton* renamed = ButtonOf("Principal", 0);
  EXPECT_EQ(renamed->Name(), "Novo");
  EXPECT_EQ(renamed->iButton()->text(), "Novo");
  EXPECT_EQ(renamed->iButton()->toolTip(), "nova dica");

  delete gone;
  // Takes only the session's name: the button to remove is recognised by its form having been
  // deleted.
  manager->ButtonRemove("Principal");
  // A removed button keeps its place in the session, so index 1 is still valid and the other
  // indexes do not shift.
  EXPECT_TRUE(ButtonOf("Principal", 1)->Removed());
  EXPECT_FALSE(ButtonOf("Principal", 1)->ButtonVisible());
  EXPECT_FALSE(renamed->Removed());
  EXPECT_TRUE(manager->Session()->States().Has(ssContent)) << "one button still has its form";
}

} // namespace
