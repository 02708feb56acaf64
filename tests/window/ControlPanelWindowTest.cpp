// The control panel and the play bar on a real X display: window buttons wide enough for their captions, whole
// form titles, and a click on the position bar that seeks to the clicked point.

#include "app/ufrmPrincipalA.h"
#include "images/ufrmApresenta.h"
#include "mail/ufrmSobre.h"
#include "media/uMediaPlayer.h"
#include "media/ufrmBarPlay.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/QuietPrincipal.h"
#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"
#include "users/uUsersState.h"
#include "util/Util.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

class ControlPanelWindowTest : public TestSupport::QuorvelTest {
protected:
  void TearDown() override {
    Util::ResetUsersState();
    QuorvelTest::TearDown();
  }
  // The title's white text is all on the title bar's dark part, inside the label: every letter can be read.
  static void ExpectWholeTitle(QLabel* aTitle) {
    QFont bold = aTitle->font();
    bold.setBold(true);
    const int textWidth = QFontMetrics(bold).horizontalAdvance(aTitle->text());
    const int left = aTitle->indent() + aTitle->contentsRect().left();
    if (!aTitle->wordWrap()) {
      EXPECT_LE(left + textWidth, aTitle->width()) << "the title is cut";
    }
    const QImage shot = WindowTest::Grab(aTitle);
    const int right = qMin(left + textWidth, shot.width() - 1);
    for (int x = left; x <= right; x += 4)
      EXPECT_LT(qGray(shot.pixel(x, 1)), 190) << "white letters on a light background at x=" << x;
  }
  static void LetRun(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
};

TEST_F(ControlPanelWindowTest, WindowButtonsFitTheirCaptionsAndTitlesAreWhole) {
  UseInstallSettings("[Install]\nInternetProbeURL=http://127.0.0.1:9\nSmtpHost=127.0.0.1\n"
                     "ProductURL=http://127.0.0.1:9/produtos\nSuggestionsEmail=sugestoes@zenva.test\n");
  QDir().mkpath(TempPath("program/"));
  TfrmPrincipalA window(TestSupport::QuietPrincipalSetup(TempPath("program/")));
  window.resize(1100, 700);
  window.show();
  ASSERT_TRUE(WindowTest::WaitMapped(&window));
  ASSERT_NE(window.Apresenta(), nullptr);
  QTest::mouseClick(window.Apresenta()->advGlassBtnControlPanel(), Qt::LeftButton);
  LetRun(300);

  QStringList captions;
  for (QToolButton* button : window.findChildren<QToolButton*>()) {
    if (!button->objectName().startsWith("WinButton") || !button->isVisible())
      continue;
    captions << button->text();
    SCOPED_TRACE(button->text().toStdString());
    // The style's own margins around the text must fit too.
    EXPECT_GE(button->width(), button->sizeHint().width());
    EXPECT_GE(button->width(), 100);
  }
  EXPECT_TRUE(captions.contains("Sobre")) << captions.join(", ").toStdString();

  ASSERT_NE(window.SobreA(), nullptr);
  for (QToolButton* button : window.findChildren<QToolButton*>())
    if (button->text() == "Sobre" && button->isVisible())
      QTest::mouseClick(button, Qt::LeftButton);
  auto* title = window.SobreA()->findChild<QLabel*>("FrameTopTitle");
  ASSERT_NE(title, nullptr);
  // The form is on top: its title is what the screen shows at the title's place.
  const auto onTop = [&] {
    return title->isVisible() && QApplication::widgetAt(title->mapToGlobal(title->rect().center())) == title;
  };
  ASSERT_TRUE(QTest::qWaitFor(onTop, 10000)) << "the about form did not come to the top";
  LetRun(200);
  EXPECT_TRUE(title->text().startsWith("Zenva - Sobre")) << title->text().toStdString();
  ExpectWholeTitle(title);
  WindowTest::Screenshot("control-panel-window-buttons");

  // The image manager's button is on the main session's bar, opened from the welcome screen.
  window.ShowWelcomeScreen();
  LetRun(100);
  QTest::mouseClick(window.Apresenta()->advGlassBtnImageOrganize(), Qt::LeftButton);
  LetRun(200);
  bool found = false;
  for (QToolButton* button : window.findChildren<QToolButton*>()) {
    if (button->text() != "Imagem Manager" || !button->isVisible())
      continue;
    found = true;
    EXPECT_GE(button->width(), button->sizeHint().width());
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
  }
  EXPECT_TRUE(found);
  WindowTest::Screenshot("control-panel-image-manager-button");
}

TEST_F(ControlPanelWindowTest, AClickOnThePositionBarSeeksThere) {
  Media::SetVlcArguments({"--quiet", "--aout=dummy", "--vout=dummy", "--no-video-title-show"});
  if (!Media::VlcAvailable())
    GTEST_SKIP() << "libVLC cannot start here";
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  auto* bar = new TfrmBarPlay(&host);
  layout->addWidget(bar);
  host.resize(600, 220);
  host.show();
  ASSERT_TRUE(WindowTest::WaitMapped(&host));
  bar->p_FileName(TestSupport::WriteSilentWav(TempPath("longo.wav"), 20000));
  QTest::mouseClick(bar->findChild<QPushButton*>("btnPlay"), Qt::LeftButton);
  auto* track = bar->findChild<QSlider*>("advTrackBarMediaTrack");
  ASSERT_NE(track, nullptr);
  QDeadlineTimer deadline(10000);
  while (track->maximum() <= 0 && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_GT(track->maximum(), 10000) << "the length never came";

  // Three quarters along the groove.
  QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(track->width() * 3 / 4, track->height() / 2));
  LetRun(1200); // several position updates from the player
  EXPECT_GT(track->value(), track->maximum() * 6 / 10) << "the next update did not put it back";
  EXPECT_LT(track->value(), track->maximum() * 9 / 10);
  WindowTest::Screenshot("play-bar-position-click");
  QTest::mouseClick(bar->findChild<QPushButton*>("btnStop"), Qt::LeftButton);
}

} // namespace
