#pragma once
// Where the desktop's panel (the taskbar) lies on a screen and how thick it is, so that a window can be placed
// clear of it. The panel is the widest strip between the screen's whole rectangle and its available part.

#include <QRect>

enum TTskBarSide { tsEsquerda, tsDireita, tsTopo, tsBase };

class TTskBar {
public:
  // Measures the primary screen (nothing when there is none).
  TTskBar();
  // Measures a screen given its whole rectangle and the part left free by panels.
  void Refresh(const QRect& aScreen, const QRect& aAvailable);
  // The panel's rectangle (empty when there is none).
  QRect p_Rect() const { return FRect; }
  TTskBarSide p_Side() const { return FSide; }
  // The panel's thickness: its width at the left or right, its height at the top or bottom; 0 without panel.
  int Altura() const { return FAltura; }

private:
  QRect FRect;
  QRect FSRect;
  TTskBarSide FSide = tsEsquerda;
  int FAltura = 0;
};
