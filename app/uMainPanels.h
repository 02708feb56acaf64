#pragma once
// Building blocks of the main window's docking site: the painted background of the work area, the edge tabs
// that stand for an auto-hidden panel, and the auto-hiding panel itself (shown over the work area, resizable
// on its inner edge when it sits on the left).

#include <QAbstractButton>
#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

// The work area: a frame that paints its background picture (a sky-blue gradient with the maker's name drawn
// faintly in the corner) under the work forms docked into it. Painting the picture here rather than in a child
// widget keeps it under every docked form, whatever order the forms are raised in.
class TWorkArea final : public QFrame {
  Q_OBJECT
public:
  explicit TWorkArea(QWidget* parent = nullptr);

  // The user's background picture (chosen in the basic configuration), stretched over the area; a path that does
  // not load as a picture puts the drawn sky back.
  void SetPicture(const QString& aPath);
  bool HasPicture() const { return !FPicture.isNull(); }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap FPicture;
};

// The tab an auto-hidden panel leaves on the edge of the docking site; on the left edge its caption is rotated.
// Pointing at it or clicking it asks for the panel. It is a button for the keyboard and screen readers: Tab
// reaches it, and Space, Enter or a reader's press emit clicked() (the mouse emits Activated() only).
class TEdgeTab final : public QAbstractButton {
  Q_OBJECT
public:
  TEdgeTab(const QString& caption, Qt::Orientation orientation, QWidget* parent = nullptr);
  QSize sizeHint() const override;

signals:
  void Activated();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  QString FCaption;
  Qt::Orientation FOrientation;
  bool FHot = false;
};

// A panel that slides over the work area from one edge. With a caption it shows a header with the caption and a
// hide button; on the left edge a grip on its right side lets the user drag its width.
class TAutoHidePanel final : public QFrame {
  Q_OBJECT
public:
  TAutoHidePanel(const QString& caption, bool showCaption, Qt::Edge edge, QWidget* parent = nullptr);

  // The widget that hosts the panel's content (the docked form).
  QWidget* Client() const { return FClient; }
  bool IsResizing() const { return FResizing; }
  // Smallest width the user can drag the panel to.
  void SetMinimumDragWidth(int width) { FMinimumDragWidth = width; }

signals:
  // The user finished dragging the width; the new width is given.
  void ResizeFinished(int width);
  void HideRequested();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* FClient = nullptr;
  QWidget* FGrip = nullptr;
  bool FResizing = false;
  int FPressX = 0;
  int FPressWidth = 0;
  int FMinimumDragWidth = 100;
};
