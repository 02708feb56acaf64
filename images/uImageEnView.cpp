/*
 * Shows pictures as movable layers on a zoomable graphics view. Each layer is a scene item that
 * paints its own picture and handles its own dragging and resizing, while the view keeps the
 * layers in a list and remembers the index of the current one. Setting a picture or a position
 * acts on that current layer, which adding a layer or pressing the mouse on one selects. The scene
 * owns the items and the list only points to them, so a removal must update both.
 */
#include "images/uImageEnView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// Drawn as the diameter of the corner circles, but used as a distance in the hit test: a press up
// to 5 units from the corner starts a resize.
constexpr double kGripSize = 5.0;
const QColor kGreen(0, 255, 0);

// One 16 x 16 tile with two grey squares on a diagonal; the background brush repeats it, which
// continues the pattern without a seam.
QPixmap Chessboard() {
  QPixmap tile(16, 16);
  tile.fill(Qt::white);
  QPainter painter(&tile);
  painter.fillRect(0, 0, 8, 8, QColor(204, 204, 204));
  painter.fillRect(8, 8, 8, 8, QColor(204, 204, 204));
  return tile;
}

} // namespace

// A layer: its picture, scaled smoothly to the layer's size; moved by dragging, resized by the grip at its
// bottom-right corner.
class TImageLayer : public QGraphicsItem {
public:
  TImageLayer() {
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable);
    setAcceptHoverEvents(true);
  }
  QImage Image;
  QSizeF Size;

  // Also sets the layer back to the picture's own size, so an earlier resize is lost.
  void SetImage(const QImage& aImage) {
    prepareGeometryChange();
    Image = aImage;
    Size = aImage.size();
    FPixmap = QPixmap::fromImage(aImage);
    update();
  }
  QRectF Box() const { return QRectF(QPointF(0, 0), Size); }
  QRectF boundingRect() const override {
    // The margin of 7 covers the frame and the grip circles, which lie partly outside the box;
    // anything painted beyond it could leave traces when the layer moves.
    const double m = kGripSize + 2;
    return Box().adjusted(-m, -m, m, m);
  }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (!FPixmap.isNull())
      painter->drawPixmap(Box(), FPixmap, QRectF(FPixmap.rect()));
    // The frame: green, one pixel, solid, one pixel outside the box.
    QPen pen(kGreen, 0);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(Box().adjusted(-1, -1, 1, 1));
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(kGreen);
    for (const QPointF& corner : {Box().topLeft(), Box().topRight(), Box().bottomLeft(), Box().bottomRight()})
      painter->drawEllipse(corner, kGripSize / 2, kGripSize / 2);
  }

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
    FResizing = QLineF(event->pos(), Box().bottomRight()).length() <= kGripSize;
    QGraphicsItem::mousePressEvent(event);
  }
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
    if (!FResizing) {
      QGraphicsItem::mouseMoveEvent(event);
      return;
    }
    // Must come before Size changes, because boundingRect depends on it and the scene has to know
    // the old area.
    prepareGeometryChange();
    // The box starts at (0, 0) in item coordinates, so the mouse position is the new size. Each
    // side stays at least 1: dragging to (-20, 50) gives 1 x 50.
    Size = QSizeF(qMax(1.0, event->pos().x()), qMax(1.0, event->pos().y()));
    update();
  }
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override {
    FResizing = false;
    QGraphicsItem::mouseReleaseEvent(event);
  }

private:
  QPixmap FPixmap;
  bool FResizing = false;
};

TImageEnView::TImageEnView(QWidget* parent) : QGraphicsView(parent) {
  setObjectName(QStringLiteral("imageEnView1"));
  setScene(new QGraphicsScene(this));
  setBackgroundBrush(QBrush(Chessboard()));
  setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  setTransformationAnchor(AnchorUnderMouse);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(tr("Arraste uma camada para movê-la; o canto inferior direito muda seu tamanho."));
}

// The scene is a child of the view and deletes the layers it still holds.
TImageEnView::~TImageEnView() = default;

int TImageEnView::LayersCount() const { return static_cast<int>(FLayers.size()); }

// Gives null for an index out of range, including the -1 that stands for no current layer; the
// other methods rely on this check.
TImageLayer* TImageEnView::Layer(int aIndex) const {
  return aIndex >= 0 && aIndex < LayersCount() ? FLayers[aIndex] : nullptr;
}

void TImageEnView::LayersCurrent(int aIndex) {
  if (Layer(aIndex) != nullptr)
    FCurrent = aIndex;
}

int TImageEnView::LayersAdd() {
  auto* layer = new TImageLayer;
  layer->setZValue(LayersCount());
  scene()->addItem(layer);
  FLayers.append(layer);
  FCurrent = LayersCount() - 1;
  return FCurrent;
}

void TImageEnView::LayersRemove(int aIndex) {
  TImageLayer* layer = Layer(aIndex);
  if (layer == nullptr)
    return;
  FLayers.removeAt(aIndex);
  delete layer;
  if (FCurrent >= LayersCount())
    FCurrent = LayersCount() - 1;
}

void TImageEnView::LayersClear() {
  qDeleteAll(FLayers);
  FLayers.clear();
  FCurrent = -1;
  // A null rectangle returns the scene to working out its extent from its items.
  scene()->setSceneRect(QRectF());
}

QImage TImageEnView::LayerImage(int aIndex) const {
  const TImageLayer* layer = Layer(aIndex);
  return layer != nullptr ? layer->Image : QImage();
}

void TImageEnView::SetLayerImage(const QImage& aImage) {
  if (Layer(FCurrent) == nullptr)
    LayersAdd();
  Layer(FCurrent)->SetImage(aImage);
  scene()->setSceneRect(scene()->itemsBoundingRect());
}

void TImageEnView::SetLayerPos(double aX, double aY) {
  if (TImageLayer* layer = Layer(FCurrent))
    layer->setPos(aX, aY);
  scene()->setSceneRect(scene()->itemsBoundingRect());
}

QPointF TImageEnView::LayerPos(int aIndex) const {
  const TImageLayer* layer = Layer(aIndex);
  return layer != nullptr ? layer->pos() : QPointF();
}

void TImageEnView::SetZoom(double aZoom) {
  if (aZoom <= 0)
    return;
  const double old = FZoom;
  // Stored before the signals go out, so a slot that reads Zoom() gets the new value. An unchanged
  // zoom emits nothing.
  FZoom = aZoom;
  setTransform(QTransform::fromScale(aZoom / 100.0, aZoom / 100.0));
  if (aZoom > old)
    emit ZoomIn(aZoom);
  else if (aZoom < old)
    emit ZoomOut(aZoom);
}

void TImageEnView::wheelEvent(QWheelEvent* event) {
  // A wheel notch is 120 units. Two notches up from 100 give 156.25, applied in one SetZoom call
  // and so announced once.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0)
    return;
  double zoom = FZoom;
  for (int i = 0; i < qAbs(steps); ++i)
    zoom = steps > 0 ? zoom * 1.25 : zoom / 1.25;
  SetZoom(zoom);
  event->accept();
}

void TImageEnView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    LayersRemove(FCurrent);
    event->accept();
    return;
  }
  QGraphicsView::keyPressEvent(event);
}

void TImageEnView::mousePressEvent(QMouseEvent* event) {
  // The layer becomes current before the base class passes the press on to it; a press on the bare
  // background keeps the current layer.
  if (auto* layer = dynamic_cast<TImageLayer*>(itemAt(event->position().toPoint())))
    FCurrent = static_cast<int>(FLayers.indexOf(layer));
  QGraphicsView::mousePressEvent(event);
}
