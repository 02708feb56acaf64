/*
 * Asks the X server what is on screen, through the xwininfo program for a window's state and
 * through grabs of the primary screen for its pixels. WaitMapped polls IsMapped while events run;
 * the grabs read the screen as it stands at that moment, without waiting.
 */
#include "tests/window/WindowTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace WindowTest {

bool IsMapped(const QWidget* widget) {
  if (!widget || !widget->window()->windowHandle())
    return false;
  QProcess xwininfo;
  xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(widget->window()->winId())});
  // An xwininfo that cannot start, or takes over five seconds, counts as not mapped.
  if (!xwininfo.waitForFinished(5000))
    return false;
  return QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).contains(QStringLiteral("IsViewable"));
}

bool WaitMapped(const QWidget* widget, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Qt's own checks come first, so no process is started before the window is exposed.
    if (widget->window()->windowHandle() && widget->window()->windowHandle()->isExposed() && IsMapped(widget))
      return true;
    QTest::qWait(20);
  }
  return false;
}

QImage Grab(const QWidget* widget) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
  // Window 0 is the whole screen, so anything covering the widget is grabbed too.
  return screen->grabWindow(0, topLeft.x(), topLeft.y(), widget->width(), widget->height()).toImage();
}

QString Screenshot(const QString& name) {
  QString folder = qEnvironmentVariable("QUORVEL_SHOTS");
  if (folder.isEmpty())
    folder = QDir::tempPath();
  QDir().mkpath(folder);
  const QString path = folder + "/" + name + ".png";
  QGuiApplication::primaryScreen()->grabWindow(0).save(path);
  std::printf("screenshot: %s\n", qPrintable(path));
  return path;
}

} // namespace WindowTest
