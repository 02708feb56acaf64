// The real-window harness itself: a shown window is mapped by the X server and its pixels are read back from the
// screen, so the other real-window tests can trust what they measure.

#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"

#include <QGuiApplication>
#include <QWidget>

namespace {

class DisplayWindowTest : public TestSupport::QuorvelTest {};

TEST_F(DisplayWindowTest, AShownWindowIsMappedAndItsPixelsComeFromTheScreen) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  QWidget window;
  window.setStyleSheet(QStringLiteral("background: rgb(200, 30, 40);"));
  window.setAttribute(Qt::WA_StyledBackground);
  window.resize(200, 120);
  window.show();
  ASSERT_TRUE(WindowTest::WaitMapped(&window));
  const QImage pixels = WindowTest::Grab(&window);
  EXPECT_EQ(QColor(pixels.pixel(100, 60)), QColor(200, 30, 40));
  window.hide();
  QCoreApplication::processEvents();
  EXPECT_FALSE(WindowTest::IsMapped(&window));
}

} // namespace
