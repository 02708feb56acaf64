#pragma once
// What the splash and the crash window share: a borderless 712 x 460 window with rounded corners, centred on the
// screen, a sky picture as background, the header bar "Zenva - Buscando o futuro", the program's name and
// version, an icon and a welcome picture; pressing the left mouse button on the background drags the window.

#include <QDialog>
#include <QPixmap>
#include <QPoint>

class QLabel;

class TformSplashBase : public QDialog {
  Q_OBJECT
public:
  explicit TformSplashBase(QWidget* parent = nullptr);

  QLabel* SplashlblProject() const { return FProject; }
  QLabel* SplashlblVersao() const { return FVersion; }
  QLabel* SplashIcone() const { return FIcon; }
  QLabel* SplashWelcome() const { return FWelcome; }
  QWidget* HeaderBar() const { return FHeader; }

  void ShowIcon(bool aShow);
  void ShowWelcome(bool aShow);
  // Loads the icon picture from a file; a file that cannot be read leaves the picture as it was.
  void ChangeIcon(const QString& aPath);
  // Loads the welcome picture from a file; raises EInOutError when the file cannot be read.
  void ChangeWelcome(const QString& aPath);

  // The program's file version, read afresh from the program file ("FileVersion").
  static QString FreshFileVersion();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QPixmap FBackground;
  QWidget* FHeader = nullptr;
  QLabel* FProject = nullptr;
  QLabel* FVersion = nullptr;
  QLabel* FIcon = nullptr;
  QLabel* FWelcome = nullptr;
  bool FDragging = false;
  QPoint FDragOffset;
};
