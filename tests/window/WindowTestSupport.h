#pragma once
// What the real-window tests (run by scripts/with-xvfb on a private X display) need beyond the shared fixture:
// waiting for a window the X server really maps, screenshots of what is on screen, pixels read back from the
// screen rather than from the widget's own painting.

#include <QImage>
#include <QString>

class QWidget;

namespace WindowTest {

// True when the widget's top-level window is mapped and viewable on the X server (asked with xwininfo).
bool IsMapped(const QWidget* widget);
// Lets events run until the widget's window is mapped and exposed, or the time runs out.
bool WaitMapped(const QWidget* widget, int timeoutMs = 5000);
// The screen's pixels under the widget, as the X server shows them.
QImage Grab(const QWidget* widget);
// Saves the whole screen as <QUORVEL_SHOTS>/<name>.png and prints its path; returns the path.
QString Screenshot(const QString& name);

} // namespace WindowTest
