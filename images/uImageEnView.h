#pragma once
// The layered picture view: one scene item per layer, which the mouse moves and resizes by green grips (solid
// circles of size 5, outlined in black) and which is framed in green one pixel outside its box; a chessboard
// background; smooth zoom in per cent. A zoom change (wheel or SetZoom) is announced as ZoomIn or ZoomOut.

#include <QGraphicsView>
#include <QImage>

class TImageLayer;

class TImageEnView : public QGraphicsView {
  Q_OBJECT
public:
  explicit TImageEnView(QWidget* parent = nullptr);
  ~TImageEnView() override;

  int LayersCount() const;
  int LayersCurrent() const { return FCurrent; }
  void LayersCurrent(int aIndex);
  // Appends an empty layer, which becomes the current one; returns its index.
  int LayersAdd();
  void LayersRemove(int aIndex);
  void LayersClear();
  QImage LayerImage(int aIndex) const;
  // Puts aImage into the current layer (adding one when there is none).
  void SetLayerImage(const QImage& aImage);
  // Places the current layer at (aX, aY) in view coordinates of zoom 100 %.
  void SetLayerPos(double aX, double aY);
  QPointF LayerPos(int aIndex) const;

  double Zoom() const { return FZoom; }
  // Sets the zoom in per cent and announces it as a wheel turn would.
  void SetZoom(double aZoom);

signals:
  void ZoomIn(double aZoom);
  void ZoomOut(double aZoom);

protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  TImageLayer* Layer(int aIndex) const;

  QList<TImageLayer*> FLayers;
  int FCurrent = -1;
  double FZoom = 100.0;
};
