// Welcome screen: every button opens its work form once, in the session "Principal", after resetting the window
// buttons; buttons whose form is not part of the program open the one placeholder.

#include "images/ufrmApresenta.h"
#include "images/ufrmImageMan.h"
#include "images/ufrmVideoMan.h"
#include "shell/uFrameTop.h"
#include "shell/uWinSession.h"
#include "tests/support/QuorvelTest.h"

#include <QMenu>
#include <QPushButton>
#include <QStringList>

namespace {

// Stands in for the main window: records what the welcome screen asks of it, in order.
class TFakeHost final : public QWidget, public IWelcomeHost {
public:
  // One flat list holds docking calls, button announcements and messages alike, so a test can
  // check the order between different kinds of call and not just how often each came.
  QStringList Calls;
  QList<QWidget*> Docked;
  // Its address is what counts: AddSessionButton compares the menu it receives with this one and
  // logs "menu" for a match, "other" for anything else.
  QMenu Menu;

  QWidget* HostWindow() override { return this; }
  void DockInWorkArea(QWidget* aForm) override {
    Docked.append(aForm);
    Calls << QStringLiteral("dock");
  }
  void AddSessionButton(const QString& aSession, const QString& aCaption, const QString& aHint, QWidget* aWinControl,
                        QMenu* aMenu, bool aCanClose, bool aMinimized) override {
    // The arguments become one slash-separated entry in the order session, caption, hint, menu,
    // closable, minimized. A fixed, visible button logs as "button Principal/Temp
    // Manager/Temporário/menu/fixed/shown", which is the string the tests count.
    Calls << QStringLiteral("button %1/%2/%3/%4/%5/%6")
                 .arg(aSession, aCaption, aHint, aMenu == &Menu ? "menu" : "other", aCanClose ? "closable" : "fixed",
                      aMinimized ? "min" : "shown");
    LastForm = aWinControl;
  }
  QMenu* OpenedWindowsMenu() override { return &Menu; }
  void dockControlPanel() override { Calls << QStringLiteral("controlPanel"); }
  QWidget* LastForm = nullptr;

protected:
  bool event(QEvent* e) override {
    // The cast below holds only once the type has matched. Returning true ends the handling here,
    // while other events still reach QWidget. The tests run no event loop between a click and
    // their checks, so a logged message was delivered during the click itself.
    if (e->type() == TWinButtonMessage::EventType()) {
      Calls << QStringLiteral("message %1").arg(static_cast<TWinButtonMessage*>(e)->Tag());
      return true;
    }
    return QWidget::event(e);
  }
};

class ApresentaTest : public TestSupport::QuorvelTest {
protected:
  // As a fixture member it outlives the TfrmApresenta that each test builds on its own stack from
  // this address.
  TFakeHost host;
};

TEST_F(ApresentaTest, PlaceholderButtonsShareOneFormAnnouncedAsTempManager) {
  TfrmApresenta welcome(&host);
  // None of these six is given a form factory here, so each press must end at the shared
  // placeholder.
  const QList<QPushButton*> buttons = {welcome.advGlassBtnVideoOrganize(), welcome.advGlassBtnPlayer(),
                                       welcome.advGlassBtnSlideShow(),     welcome.advGlassBtnAudioOrganize(),
                                       welcome.advGlassBtnFileRename(),    welcome.advGlassBtnFileOrganize()};
  for (QPushButton* button : buttons)
    button->click();

  // This stops the test on an empty list, because first() below needs an element.
  ASSERT_EQ(host.Docked.size(), 1) << "the placeholder is created and docked once";
  auto* placeholder = qobject_cast<TfrmVideoMan*>(host.Docked.first());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->frameTopBasic()->p_FrameTopTitle(), "Zenva - Temporário");
  EXPECT_EQ(placeholder->NoticeText(), "Recurso indisponível \ntemporáriamente\nAguardando feedback dos usuários \n"
                                       "para implementação.");
  const QString button = "button Principal/Temp Manager/Temporário/menu/fixed/shown";
  // The first press logs three entries: the reset message, the docking, the announcement. The
  // later five add no docking, so six presses give six messages and six buttons around a single
  // "dock".
  EXPECT_EQ(host.Calls.mid(0, 3), QStringList({"message 99", "dock", button}));
  EXPECT_EQ(host.Calls.count(button), buttons.size()) << "every press announces the form again";
  EXPECT_EQ(host.Calls.count("message 99"), buttons.size());
}

TEST_F(ApresentaTest, BuiltTargetOpensItsOwnFormOnce) {
  TfrmApresenta welcome(&host);
  int created = 0;
  // The factory is set before the first click because the form is made on demand and then kept:
  // two clicks on the image button run the lambda once and still announce the form twice.
  welcome.SetFormFactory(
      TWelcomeTarget::wtImageManager,
      [&created](QWidget* owner) -> QWidget* {
        ++created;
        // The widget gets the owner as its Qt parent, which deletes it, so the test does not.
        return new QWidget(owner);
      },
      "Imagem Manager", "Gerenciador de imagens");

  welcome.advGlassBtnImageOrganize()->click();
  welcome.advGlassBtnImageOrganize()->click();
  // Player has no factory of its own and falls back to the placeholder, which becomes the second
  // docked form, at index 1.
  welcome.advGlassBtnPlayer()->click();

  EXPECT_EQ(created, 1);
  EXPECT_EQ(host.Calls.count("button Principal/Imagem Manager/Gerenciador de imagens/menu/fixed/shown"), 2);
  EXPECT_EQ(host.Calls.count("button Principal/Temp Manager/Temporário/menu/fixed/shown"), 1);
  ASSERT_EQ(host.Docked.size(), 2);
  EXPECT_EQ(welcome.OpenedForm(TWelcomeTarget::wtImageManager), host.Docked[0]);
  EXPECT_NE(welcome.OpenedForm(TWelcomeTarget::wtFileManager), host.Docked[0]) << "still the placeholder";
}

TEST_F(ApresentaTest, OrganizarImagensOpensTheImageManagerOnceAndAnnouncesItEveryTime) {
  TfrmApresenta welcome(&host);
  welcome.advGlassBtnImageOrganize()->click();
  welcome.advGlassBtnImageOrganize()->click();
  // With no factory set by the test, the image button builds the real TfrmImageMan, and the second
  // click reuses it.
  ASSERT_EQ(host.Docked.size(), 1);
  auto* form = qobject_cast<TfrmImageMan*>(host.Docked.first());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->frameTopBasic()->p_FrameTopTitle(), "Zenva - Gerenciador de imagens");
  EXPECT_EQ(host.Calls.count("button Principal/Imagem Manager/Gerenciador de imagens/menu/fixed/shown"), 2);
}

TEST_F(ApresentaTest, ControlPanelOpensThePanelThenResetsTheButtons) {
  TfrmApresenta welcome(&host);
  welcome.advGlassBtnControlPanel()->click();
  // The whole log is compared, which also shows that nothing was docked or announced. The order is
  // the reverse of the work forms: the panel comes first, then the reset message.
  EXPECT_EQ(host.Calls, QStringList({"controlPanel", "message 99"}));
}

TEST_F(ApresentaTest, ButtonsCarryTheirCaptionsAndSizes) {
  TfrmApresenta welcome(&host);
  struct Case {
    QPushButton* Button;
    const char* Caption;
    int Height;
  };
  const Case cases[] = {{welcome.advGlassBtnFileRename(), "Renomear arquivos", 129},
                        {welcome.advGlassBtnFileOrganize(), "Organizar Arquivos", 129},
                        {welcome.advGlassBtnImageOrganize(), "Organizar Imagens", 129},
                        {welcome.advGlassBtnVideoOrganize(), "Organizar Vídeos", 129},
                        {welcome.advGlassBtnPlayer(), "Player", 129},
                        {welcome.advGlassBtnSlideShow(), "SlideShow", 129},
                        {welcome.advGlassBtnAudioOrganize(), "Organizar Audio", 129},
                        {welcome.advGlassBtnControlPanel(), "Painel de controle", 79}};
  for (const Case& c : cases) {
    // The captions are stored as UTF-8 bytes and some hold accented letters, as in "Organizar
    // Vídeos", so they are decoded explicitly.
    EXPECT_EQ(c.Button->text(), QString::fromUtf8(c.Caption));
    EXPECT_EQ(c.Button->minimumSize(), QSize(201, c.Height)) << c.Caption;
  }
  EXPECT_EQ(welcome.windowTitle(), "Apresentação");
}

} // namespace
