// The program worked with the keyboard alone and read as a screen reader reads it: every control of every work form
// named, Tab walking each form once, Enter pressing buttons, the menu and the left bar opening from keys, and one
// form showing at a time in the work area.

#include "app/uMainPanels.h"
#include "app/ufrmLeftBarA.h"
#include "app/ufrmPrincipalA.h"
#include "filemanager/ufrmFileManager.h"
#include "images/ufrmApresenta.h"
#include "images/ufrmImageMan.h"
#include "rename/ufrmFileRenameA.h"
#include "shell/uFrameTop.h"
#include "shell/ufrmBasic.h"
#include "shell/ufrmLeftBar.h"
#include "tests/support/KeyboardChecks.h"
#include "tests/support/QuietPrincipal.h"
#include "tests/support/QuorvelTest.h"
#include "users/uUsersState.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <memory>

namespace {

class KeyboardTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    UseInstallSettings(TestSupport::kLocalInstallSettings);
    Window = std::make_unique<TfrmPrincipalA>(TestSupport::QuietPrincipalSetup(TempPath("program/")));
    Window->show();
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }
  void TearDown() override {
    Window.reset();
    Util::ResetUsersState();
    QuorvelTest::TearDown();
  }

  // The window button of an open form, as on the bottom bar.
  QToolButton* WindowButton(const QString& aCaption) const {
    for (QToolButton* button : Window->ButtonBar->findChildren<QToolButton*>())
      if (button->text() == aCaption)
        return button;
    return nullptr;
  }

public:
  // A new folder of this test.
  QString Folder(const QString& aName) {
    const QString folder = TempPath(aName);
    QDir().mkpath(folder);
    return folder;
  }
  TestSupport::TScriptedDialogs& Dialogs() { return dialogs; }

  // Opens a form of the control panel the way a user does: "Painel de controle", then its window button.
  TformBasic* PanelForm(const QString& aCaption) {
    Window->Apresenta()->advGlassBtnControlPanel()->click();
    QToolButton* button = WindowButton(aCaption);
    if (!button)
      return nullptr;
    button->click();
    QCoreApplication::processEvents();
    TformBasic* shown = nullptr;
    for (TformBasic* form : Window->DockPanelWorks->findChildren<TformBasic*>(Qt::FindDirectChildrenOnly))
      if (form->isVisible())
        shown = form;
    return shown;
  }

protected:
  std::unique_ptr<TfrmPrincipalA> Window;
};

struct TFormCase {
  const char* Name;
  std::function<QWidget*(KeyboardTest&, TfrmPrincipalA&)> Open;
};

// Calls aShow(tab widget, index) for every page that holds aWidget, from the outside in.
void ForPagesOf(QWidget* aWidget, QWidget* aForm, const std::function<void(QTabWidget*, int)>& aShow) {
  QList<QWidget*> chain;
  for (QWidget* w = aWidget; w && w != aForm; w = w->parentWidget())
    chain.prepend(w);
  for (QWidget* w : chain)
    if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        tabs && tabs->indexOf(w) >= 0)
      aShow(tabs, tabs->indexOf(w));
}

// Makes every page that holds aWidget the current one of its tab widget.
void ShowPagesOf(QWidget* aWidget, QWidget* aForm) {
  ForPagesOf(aWidget, aForm, [](QTabWidget* aTabs, int aIndex) { aTabs->setCurrentIndex(aIndex); });
}

// aCheck run on the form as it opened, then on every page of every tab widget of the form (nested ones too).
QStringList OnEveryPage(QWidget* aForm, const std::function<QStringList()>& aCheck) {
  QStringList problems = aCheck();
  for (QTabWidget* tabs : aForm->findChildren<QTabWidget*>()) {
    ShowPagesOf(tabs, aForm);
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabEnabled(i))
        continue;
      tabs->setCurrentIndex(i);
      QCoreApplication::processEvents();
      for (const QString& problem : aCheck())
        problems << tabs->tabText(i) + QStringLiteral(": ") + problem;
    }
  }
  problems.removeDuplicates();
  return problems;
}

// Opens the left bar (F9), docks the page of that caption (the users' pages come on request) and shows it, with
// the focus on the form's first control.
std::function<QWidget*(KeyboardTest&, TfrmPrincipalA&)> LeftBarPage(const char* aCaption) {
  return [aCaption](KeyboardTest&, TfrmPrincipalA& w) -> QWidget* {
    QTest::keyClick(&w, Qt::Key_F9);
    const QString caption = QString::fromUtf8(aCaption);
    w.LeftBarA()->Docar(caption, QString());
    QWidget* form = w.LeftBarA()->FormOf(caption);
    if (!form)
      return nullptr;
    // The page that holds the form (inside the page's scroll area).
    QTabWidget* pages = w.LeftBarA()->pgcUtilities();
    for (int i = 0; i < pages->count(); ++i)
      if (pages->widget(i)->isAncestorOf(form))
        pages->setCurrentIndex(i);
    QCoreApplication::processEvents();
    TestSupport::TabControls(form).value(0)->setFocus(Qt::TabFocusReason);
    return form;
  };
}

class KeyboardFormTest : public KeyboardTest, public ::testing::WithParamInterface<TFormCase> {};

TEST_P(KeyboardFormTest, EveryControlIsNamedAndTabWalksEachOnce) {
  QWidget* form = GetParam().Open(*this, *Window);
  ASSERT_NE(form, nullptr);
  QCoreApplication::processEvents();
  ASSERT_TRUE(form->isVisible());
  // Opening the form put the focus on its first control, and nothing of the form under it is still shown.
  ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()))
      << TestSupport::AccessibleName(QApplication::focusWidget()).toStdString();
  if (form != Window->Apresenta() && form->parentWidget() == Window->DockPanelWorks) {
    EXPECT_TRUE(Window->Apresenta()->isHidden());
  }

  EXPECT_EQ(OnEveryPage(form, [form] { return TestSupport::UnnamedControls(form); }), QStringList());
  EXPECT_EQ(OnEveryPage(form, [form] { return TestSupport::TabChainProblems(form); }), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    WorkForms, KeyboardFormTest,
    ::testing::Values(
        TFormCase{"Welcome", [](KeyboardTest&, TfrmPrincipalA& w) -> QWidget* { return w.Apresenta(); }},
        TFormCase{"FileManager",
                  [](KeyboardTest&, TfrmPrincipalA& w) -> QWidget* {
                    w.Apresenta()->advGlassBtnFileOrganize()->click();
                    return w.Apresenta()->OpenedForm(TWelcomeTarget::wtFileManager);
                  }},
        TFormCase{"ImageManager",
                  [](KeyboardTest&, TfrmPrincipalA& w) -> QWidget* {
                    w.Apresenta()->advGlassBtnImageOrganize()->click();
                    return w.Apresenta()->OpenedForm(TWelcomeTarget::wtImageManager);
                  }},
        TFormCase{"Renamer",
                  [](KeyboardTest&, TfrmPrincipalA& w) -> QWidget* {
                    w.Apresenta()->advGlassBtnFileRename()->click();
                    return w.Apresenta()->OpenedForm(TWelcomeTarget::wtFileRename);
                  }},
        TFormCase{"Alerts", [](KeyboardTest& t, TfrmPrincipalA&) -> QWidget* { return t.PanelForm("Alertas"); }},
        TFormCase{"Connection", [](KeyboardTest& t, TfrmPrincipalA&) -> QWidget* { return t.PanelForm("Conexão"); }},
        TFormCase{"SmtpConfig",
                  [](KeyboardTest& t, TfrmPrincipalA&) -> QWidget* { return t.PanelForm("SMTP Config"); }},
        TFormCase{"About", [](KeyboardTest& t, TfrmPrincipalA&) -> QWidget* { return t.PanelForm("Sobre"); }},
        TFormCase{"Notes", [](KeyboardTest& t, TfrmPrincipalA&) -> QWidget* { return t.PanelForm("Anotações"); }},
        TFormCase{"Suggestions", [](KeyboardTest& t, TfrmPrincipalA&) -> QWidget* { return t.PanelForm("Sugestões"); }},
        TFormCase{"BasicConfiguration", LeftBarPage("Configuração básica")}, TFormCase{"Login", LeftBarPage("Login")},
        TFormCase{"Registration", LeftBarPage("Registro de usuário")},
        TFormCase{"Recovery", LeftBarPage("Recuperação de senha")}),
    [](const ::testing::TestParamInfo<TFormCase>& info) { return std::string(info.param.Name); });

// Captions that act when clicked, reached with Tab and pressed with Enter or Space like any button.
struct TClickableCaption {
  const char* Name;
  TWelcomeTarget Form;
  const char* Button;
  const char* Caption;
  const char* Field;
  Qt::Key Key;
  // Gets the form ready for the press (a folder to pick, a folder chosen in a tree); returns what the field shows then.
  std::function<QString(KeyboardTest&, QWidget*)> Prepare;
};

class KeyboardCaptionTest : public KeyboardTest, public ::testing::WithParamInterface<TClickableCaption> {
protected:
  // Clicks the tabs of every page that holds aWidget, from the outside in.
  static void ClickPagesOf(QWidget* aWidget, QWidget* aForm) {
    ForPagesOf(aWidget, aForm, [](QTabWidget* aTabs, int aIndex) {
      QTest::mouseClick(aTabs->tabBar(), Qt::LeftButton, {}, aTabs->tabBar()->tabRect(aIndex).center());
    });
  }
};

TEST_P(KeyboardCaptionTest, TabReachesTheCaptionAndAKeyPressesIt) {
  const TClickableCaption& c = GetParam();
  switch (c.Form) {
  case TWelcomeTarget::wtFileManager:
    QTest::mouseClick(Window->Apresenta()->advGlassBtnFileOrganize(), Qt::LeftButton);
    break;
  default:
    QTest::mouseClick(Window->Apresenta()->advGlassBtnFileRename(), Qt::LeftButton);
  }
  QWidget* form = Window->Apresenta()->OpenedForm(c.Form);
  ASSERT_NE(form, nullptr);
  auto* button = form->findChild<QAbstractButton*>(QString::fromLatin1(c.Button));
  auto* field = form->findChild<QLineEdit*>(QString::fromLatin1(c.Field));
  ASSERT_TRUE(button && field);
  ClickPagesOf(button, form);
  ASSERT_TRUE(button->isVisible());
  EXPECT_EQ(button->text(), QString::fromUtf8(c.Caption));
  EXPECT_EQ(TestSupport::AccessibleName(button), QString::fromUtf8(c.Caption));
  const QString expected = c.Prepare(*this, form);

  // From the form's first control, Tab alone gets there.
  TestSupport::TabControls(form).value(0)->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 200 && QApplication::focusWidget() != button && form->isAncestorOf(QApplication::focusWidget());
       ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), button)
      << TestSupport::AccessibleName(QApplication::focusWidget()).toStdString();
  QTest::keyClick(button, c.Key);
  EXPECT_EQ(field->text(), expected);
  EXPECT_EQ(QApplication::focusWidget(), button);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, KeyboardCaptionTest,
    ::testing::Values(TClickableCaption{"FileManagerPickDestination", TWelcomeTarget::wtFileManager, "cxlbl1",
                                        "Pasta destino", "cxTextEditPastaDestino", Qt::Key_Return,
                                        [](KeyboardTest& t, QWidget*) {
                                          const QString folder = t.Folder("escolhida");
                                          t.Dialogs().FileNames.enqueue(folder);
                                          return folder;
                                        }},
                      TClickableCaption{
                          "FileManagerDestinationTree", TWelcomeTarget::wtFileManager, "lblPastaDestinoFromReceive",
                          "Pegar da Pasta  destino", "cxTextEditPastaDestino", Qt::Key_Space,
                          [](KeyboardTest& t, QWidget* form) {
                            const QString folder = t.Folder("na árvore");
                            auto* tree = form->findChild<QTreeView*>(QStringLiteral("cxShellTreeViewReceive"));
                            auto* model = static_cast<QFileSystemModel*>(tree->model());
                            tree->setCurrentIndex(model->index(folder));
                            return folder;
                          }},
                      TClickableCaption{"RenamerWhereToCreate", TWelcomeTarget::wtFileRename, "lblOndeCriar",
                                        "Onde Criar...", "cxTextEditFolderNewPath", Qt::Key_Enter,
                                        [](KeyboardTest& t, QWidget*) {
                                          const QString folder = t.Folder("nova");
                                          t.Dialogs().FileNames.enqueue(folder);
                                          return folder;
                                        }}),
    [](const ::testing::TestParamInfo<TClickableCaption>& info) { return std::string(info.param.Name); });

// Links drawn in labels: Tab stops on each once, Enter or Space follows it as a click does, and a screen reader
// meets a link named by its text that it can press.
struct TLinkCase {
  const char* Name;
  std::function<QWidget*(KeyboardTest&, TfrmPrincipalA&)> Open;
  const char* Link;
  const char* Caption;
  Qt::Key Key;
  // Puts the form back in the state before the link is followed; returns whether it has been followed since.
  std::function<std::function<bool()>(KeyboardTest&, QWidget*)> Prepare;
};

// A link that asks for a file: the file the dialog gives is shown in aField.
std::function<std::function<bool()>(KeyboardTest&, QWidget*)> FileChosenInto(const char* aField, const char* aFile) {
  return [aField, aFile](KeyboardTest& t, QWidget* form) -> std::function<bool()> {
    auto* field = form->findChild<QLineEdit*>(QString::fromLatin1(aField));
    field->clear();
    const QString chosen = t.Folder(QStringLiteral("escolhido")) + QLatin1Char('/') + QString::fromLatin1(aFile);
    t.Dialogs().FileNames.enqueue(chosen);
    return [field, chosen] { return field->text() == chosen; };
  };
}

class KeyboardLinkTest : public KeyboardTest, public ::testing::WithParamInterface<TLinkCase> {};

TEST_P(KeyboardLinkTest, TabStopsOnTheLinkAndAKeyOrAClickFollowsIt) {
  const TLinkCase& c = GetParam();
  QWidget* form = c.Open(*this, *Window);
  ASSERT_NE(form, nullptr);
  auto* link = form->findChild<QLabel*>(QString::fromLatin1(c.Link));
  ASSERT_TRUE(link && link->isVisible());
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(link);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::Link);
  EXPECT_EQ(TestSupport::AccessibleName(link), QString::fromUtf8(c.Caption));
  ASSERT_NE(face->actionInterface(), nullptr);
  EXPECT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

  // From the form's first control, Tab alone gets there, one press per control.
  TestSupport::TabControls(form).value(0)->setFocus(Qt::TabFocusReason);
  const int index = int(TestSupport::TabControls(form).indexOf(link));
  ASSERT_GT(index, 0);
  for (int i = 0; i < index; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), link)
      << TestSupport::AccessibleName(QApplication::focusWidget()).toStdString();

  std::function<bool()> followed = c.Prepare(*this, form);
  ASSERT_FALSE(followed());
  QTest::keyClick(link, c.Key, c.Key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  EXPECT_TRUE(followed()) << "by the key";

  // The mouse still follows it, on the link's text.
  followed = c.Prepare(*this, form);
  ASSERT_FALSE(followed());
  const QPoint onText(link->contentsRect().left() + link->fontMetrics().averageCharWidth() * 2,
                      link->contentsRect().center().y());
  QTest::mouseClick(link, Qt::LeftButton, {}, onText);
  EXPECT_TRUE(followed()) << "by a click";
}

INSTANTIATE_TEST_SUITE_P(
    Links, KeyboardLinkTest,
    ::testing::Values(TLinkCase{"SmtpIKnowWhatIAmDoing",
                                [](KeyboardTest& t, TfrmPrincipalA&) -> QWidget* { return t.PanelForm("SMTP Config"); },
                                "lblSei", "Sei o que estou fazendo. Vou alterar o SMTP Server", Qt::Key_Space,
                                [](KeyboardTest&, QWidget* form) -> std::function<bool()> {
                                  auto* group = form->findChild<QWidget*>(QStringLiteral("cxgrpbxSMTP"));
                                  group->setEnabled(false);
                                  return [group] { return group->isEnabled(); };
                                }},
                      TLinkCase{"BasicConfigurationDatabase", LeftBarPage("Configuração básica"), "lblBD",
                                "Banco de dados", Qt::Key_Return, FileChosenInto("edtBD", "dados.fdb")},
                      TLinkCase{"BasicConfigurationBackground", LeftBarPage("Configuração básica"), "lblbackground",
                                "Imagem de fundo", Qt::Key_Enter, FileChosenInto("edtPathBasicBG", "fundo.jpg")}),
    [](const ::testing::TestParamInfo<TLinkCase>& info) { return std::string(info.param.Name); });

TEST_F(KeyboardTest, EnterPressesTheFocusedButtonAsSpaceDoes) {
  QPushButton* organize = Window->Apresenta()->advGlassBtnFileOrganize();
  organize->setFocus(Qt::TabFocusReason);
  QTest::keyClick(organize, Qt::Key_Return);
  QWidget* manager = Window->Apresenta()->OpenedForm(TWelcomeTarget::wtFileManager);
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->isVisible());

  // The keypad's Enter on the form's "X" (a Tab stop now) hides the form and the welcome screen comes back.
  auto* basic = qobject_cast<TformBasic*>(manager);
  ASSERT_NE(basic, nullptr);
  QPushButton* close = basic->frameTopBasic()->btnCloseForm();
  EXPECT_TRUE(close->focusPolicy() & Qt::TabFocus);
  EXPECT_EQ(TestSupport::AccessibleName(close), "Fechar");
  close->setFocus(Qt::TabFocusReason);
  QTest::keyClick(close, Qt::Key_Enter, Qt::KeypadModifier);
  QCoreApplication::processEvents();
  EXPECT_FALSE(manager->isVisible());
  EXPECT_TRUE(Window->Apresenta()->isVisible());
}

TEST_F(KeyboardTest, MenuAndLeftBarOpenFromTheKeyboardAndEscapePutsThemAway) {
  struct TCase {
    Qt::Key Key;
    TAutoHidePanel* Panel;
    TEdgeTab* Tab;
    const char* Name;
    const char* Tip;
  };
  for (const TCase& c :
       {TCase{Qt::Key_F10, Window->DockPanelMenu, Window->DockPanelMenuTab, "Menu", "Menu (F10)"},
        TCase{Qt::Key_F9, Window->DockPanelUtils, Window->DockPanelUtilsTab, "Começe aqui", "Começe aqui (F9)"}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TestSupport::AccessibleName(c.Tab), QString::fromUtf8(c.Name));
    EXPECT_EQ(c.Tab->toolTip(), QString::fromUtf8(c.Tip));
    QTest::keyClick(QApplication::focusWidget(), c.Key);
    ASSERT_TRUE(c.Panel->isVisible());
    ASSERT_TRUE(c.Panel->isAncestorOf(QApplication::focusWidget()));
    // The panel stays while the keyboard is in it, however long the pointer is away.
    QTest::qWait(700);
    EXPECT_TRUE(c.Panel->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(c.Panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), c.Tab);
    // The tab itself is a button: Space opens the panel again.
    QTest::keyClick(c.Tab, Qt::Key_Space);
    EXPECT_TRUE(c.Panel->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  }
  // Tab reaches the menu's entries.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  QStringList entries;
  for (int i = 0; i < 10 && Window->MenuBar->isAncestorOf(QApplication::focusWidget()); ++i) {
    if (auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget()))
      entries << button->text();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_TRUE(entries.contains("Painel de controle")) << entries.join(", ").toStdString();
  EXPECT_TRUE(entries.contains("Sair")) << entries.join(", ").toStdString();
}

TEST_F(KeyboardTest, OnlyTheTopFormShowsAndTheOneUnderComesBackWhenItGoes) {
  TfrmApresenta* welcome = Window->Apresenta();
  welcome->advGlassBtnFileOrganize()->click();
  auto* manager = qobject_cast<TformBasic*>(welcome->OpenedForm(TWelcomeTarget::wtFileManager));
  welcome->advGlassBtnFileRename()->click();
  auto* renamer = qobject_cast<TformBasic*>(welcome->OpenedForm(TWelcomeTarget::wtFileRename));
  ASSERT_TRUE(manager && renamer);
  QCoreApplication::processEvents();
  EXPECT_TRUE(renamer->isVisible());
  EXPECT_FALSE(manager->isVisible());
  EXPECT_FALSE(welcome->isVisible());
  EXPECT_TRUE(renamer->isAncestorOf(QApplication::focusWidget()));

  // The "X" of a form that cannot close puts it away: the form under it comes back, then the one under that.
  renamer->frameTopBasic()->btnCloseForm()->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(renamer->isVisible());
  EXPECT_TRUE(manager->isVisible());
  EXPECT_FALSE(welcome->isVisible());
  manager->frameTopBasic()->btnCloseForm()->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(welcome->isVisible());

  // Its window button shows the file manager again, alone, with the focus on its first control.
  QToolButton* button = WindowButton("File Manager");
  ASSERT_NE(button, nullptr);
  button->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(manager->isVisible());
  EXPECT_FALSE(welcome->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), TestSupport::TabControls(manager).value(1))
      << "the first control under the title bar, after its X";
}

} // namespace
