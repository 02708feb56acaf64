/*
 * Finds the desktop panel by subtraction: whatever the available area leaves uncovered forms four
 * edge strips, and the thickest one is taken as the panel. The constructor feeds Refresh from the
 * primary screen, and Refresh resets the previous result first, so an early return means no panel.
 */
#include "filemanager/UTForm.h"

#include <QGuiApplication>
#include <QScreen>

TTskBar::TTskBar() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    Refresh(screen->geometry(), screen->availableGeometry());
}

void TTskBar::Refresh(const QRect& aScreen, const QRect& aAvailable) {
  FSRect = aScreen;
  FRect = QRect();
  FSide = tsEsquerda;
  FAltura = 0;
  // The four strips between the screen and its free part, in the screen's own coordinates.
  const QRect screen(QPoint(0, 0), aScreen.size());
  const QRect free = aAvailable.translated(-aScreen.topLeft()).intersected(screen);
  if (free.isEmpty())
    return;
  const int top = free.top();
  // QRect::bottom() is the last row inside: a 1080-row screen free down to row 1039 gives 1079 -
  // 1039 = 40.
  const int bottom = screen.bottom() - free.bottom();
  const int left = free.left();
  const int right = screen.right() - free.right();
  const QRect strips[] = {QRect(0, 0, screen.width(), top), QRect(0, free.bottom() + 1, screen.width(), bottom),
                          QRect(0, 0, left, screen.height()), QRect(free.right() + 1, 0, right, screen.height())};
  const int thickness[] = {top, bottom, left, right};
  // Equal thicknesses keep the earlier strip, in the order top, bottom, left, right.
  int widest = -1;
  for (int i = 0; i < 4; ++i)
    if (thickness[i] > 0 && (widest < 0 || thickness[i] > thickness[widest]))
      widest = i;
  if (widest < 0)
    return;
  const QRect bar = strips[widest];
  // Later rules win over earlier ones.
  const int halfHeight = screen.height() / 2;
  const int halfWidth = screen.width() / 2;
  if (bar.top() == 0)
    FSide = tsTopo;
  if (bar.top() > halfHeight)
    FSide = tsBase;
  // A left strip also starts at row 0, so this must run after the top rule to override it.
  if (bar.left() < halfWidth && bar.right() < halfWidth)
    FSide = tsEsquerda;
  if (bar.left() > halfWidth && bar.right() > halfWidth)
    FSide = tsDireita;
  FAltura = FSide == tsEsquerda || FSide == tsDireita ? bar.width() : bar.height();
  FRect = bar.translated(aScreen.topLeft());
}
