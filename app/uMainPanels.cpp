/*
 * Draws the work area's background and the edge tabs, and builds the sliding panels, leaving to
 * the main window the decision of when a panel shows or hides. A tab reports pointing and mouse
 * presses through Activated, and a panel reports its hide button and a finished width drag through
 * signals of its own. The drag runs in the panel's event filter on its grip: the press stores the
 * starting point and width, the moves resize from them, and the release announces the result.
 * While FResizing is set the owner can tell that a drag is under way and leave the panel alone.
 */
#include "app/uMainPanels.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QToolButton>
#include <QVBoxLayout>

// ---- TWorkArea ----

TWorkArea::TWorkArea(QWidget* parent) : QFrame(parent) {
  // With this attribute Qt does not erase the widget before painting, so paintEvent has to cover
  // the whole rectangle itself; the sky does so with its first fillRect.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TWorkArea::SetPicture(const QString& aPath) {
  // An empty path and a file that does not load both end in a null pixmap, which is what
  // paintEvent tests to choose between picture and sky.
  FPicture = aPath.isEmpty() ? QPixmap() : QPixmap(aPath);
  update();
}

void TWorkArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = rect();
  if (!FPicture.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is fitted to the area without keeping its proportions.
    painter.drawPixmap(area, FPicture, FPicture.rect());
    return;
  }

  QLinearGradient sky(area.topLeft(), area.bottomLeft());
  sky.setColorAt(0.0, QColor(0xE9, 0xF5, 0xFD));
  sky.setColorAt(0.55, QColor(0xBF, 0xE0, 0xF6));
  sky.setColorAt(1.0, QColor(0x8E, 0xC5, 0xEA));
  painter.fillRect(area, sky);

  // A soft light in the upper right and two wide swells along the bottom give the picture some depth.
  QRadialGradient light(area.width() * 0.82, area.height() * 0.12, area.width() * 0.55);
  light.setColorAt(0.0, QColor(255, 255, 255, 150));
  light.setColorAt(1.0, QColor(255, 255, 255, 0));
  painter.fillRect(area, light);

  // In an area 1000 pixels high the two swells start at 780 and 860. Both are closed along the
  // bottom edge, so the second lies over the first and the overlap looks whiter.
  for (int wave = 0; wave < 2; ++wave) {
    const qreal base = area.height() * (0.78 + 0.08 * wave);
    QPainterPath path(QPointF(0, base));
    path.cubicTo(area.width() * 0.3, base - area.height() * (0.12 - 0.04 * wave), area.width() * 0.6,
                 base + area.height() * 0.10, area.width(), base - area.height() * 0.04);
    path.lineTo(area.bottomRight());
    path.lineTo(area.bottomLeft());
    path.closeSubpath();
    painter.fillPath(path, QColor(255, 255, 255, wave == 0 ? 55 : 80));
  }

  QFont font = this->font();
  // The lettering grows with the area: 900 pixels of height give 100 pixel letters, and below 252
  // pixels the size stays at 28.
  font.setPixelSize(qMax(28, height() / 9));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0x1F, 0x5F, 0x8B, 40));
  const QRectF corner = area.adjusted(0, 0, -28, -18);
  painter.drawText(corner, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Zenva"));
}

// ---- TEdgeTab ----

TEdgeTab::TEdgeTab(const QString& caption, Qt::Orientation orientation, QWidget* parent)
    : QAbstractButton(parent), FCaption(caption), FOrientation(orientation) {
  // The text given to the button is for assistive tools; paintEvent draws FCaption instead.
  setText(caption);
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setToolTip(caption);
  if (orientation == Qt::Vertical)
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  else
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TEdgeTab::sizeHint() const {
  // Only the thickness is binding, because the size policy lets the tab stretch along its edge; a
  // font 16 pixels high gives a tab of 24.
  const int thickness = fontMetrics().height() + 8;
  return FOrientation == Qt::Vertical ? QSize(thickness, 180) : QSize(180, thickness);
}

void TEdgeTab::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool vertical = FOrientation == Qt::Vertical;
  QLinearGradient back(0, 0, vertical ? width() : 0, vertical ? 0 : height());
  back.setColorAt(0.0, FHot ? QColor(0xD6, 0xEE, 0xFF) : QColor(0xEE, 0xF6, 0xFC));
  back.setColorAt(1.0, FHot ? QColor(0x9F, 0xD0, 0xF2) : QColor(0xC9, 0xE2, 0xF4));
  painter.fillRect(rect(), back);
  painter.setPen(QColor(0x7F, 0xA9, 0xC9));
  if (vertical)
    painter.drawLine(width() - 1, 0, width() - 1, height());
  else
    painter.drawLine(0, height() - 1, width(), height() - 1);

  // The caption sits on a tab of its own, at most 180 pixels long, near the start of the edge.
  const int length = qMin(180, fontMetrics().horizontalAdvance(FCaption) + 24);
  painter.setPen(QColor(0x1D, 0x4E, 0x74));
  if (vertical) {
    painter.save();
    // After the shift and the quarter turn, local x runs up the screen and local y runs to the
    // right. With a length of 100 the origin sits at y 108, so the caption reads upwards and ends
    // at y 8. The restore below undoes both.
    painter.translate(0, 8 + length);
    painter.rotate(-90);
    const QRectF tab(0, 2, length, width() - 5);
    painter.setBrush(QColor(255, 255, 255, FHot ? 200 : 140));
    painter.drawRoundedRect(tab, 4, 4);
    painter.drawText(tab, Qt::AlignCenter, FCaption);
    if (hasFocus()) {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(QColor(0x1D, 0x4E, 0x74), 1, Qt::DotLine));
      painter.drawRect(tab.adjusted(2, 2, -2, -2));
    }
    painter.restore();
  } else {
    const QRectF tab(8, 2, length, height() - 5);
    painter.setBrush(QColor(255, 255, 255, FHot ? 200 : 140));
    painter.drawRoundedRect(tab, 4, 4);
    painter.drawText(tab, Qt::AlignCenter, FCaption);
    if (hasFocus()) {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(QColor(0x1D, 0x4E, 0x74), 1, Qt::DotLine));
      painter.drawRect(tab.adjusted(2, 2, -2, -2));
    }
  }
}

// The base class is not called, so the button never counts as pressed and the release emits no
// clicked(); that signal stays with the keyboard and assistive tools.
void TEdgeTab::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    emit Activated();
}

// Pointing is enough to ask for the panel. Leaving the tab only drops the highlight, since hiding
// the panel is decided elsewhere.
void TEdgeTab::enterEvent(QEnterEvent*) {
  FHot = true;
  update();
  emit Activated();
}

void TEdgeTab::leaveEvent(QEvent*) {
  FHot = false;
  update();
}

// ---- TAutoHidePanel ----

TAutoHidePanel::TAutoHidePanel(const QString& caption, bool showCaption, Qt::Edge edge, QWidget* parent)
    : QFrame(parent) {
  setWindowTitle(caption);
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  outer->addLayout(column, 1);

  if (showCaption) {
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("AutoHideCaption"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 2, 2, 2);
    auto* title = new QLabel(caption, header);
    title->setObjectName(QStringLiteral("AutoHideCaptionText"));
    auto* hide = new QToolButton(header);
    hide->setObjectName(QStringLiteral("AutoHideButton"));
    hide->setText(QStringLiteral("\u00AB"));
    hide->setToolTip(QStringLiteral("Esconder"));
    hide->setAccessibleName(QStringLiteral("Esconder"));
    hide->setAutoRaise(true);
    connect(hide, &QToolButton::clicked, this, &TAutoHidePanel::HideRequested);
    headerLayout->addWidget(title, 1);
    headerLayout->addWidget(hide);
    column->addWidget(header);
  }
  FClient = new QWidget(this);
  FClient->setObjectName(QStringLiteral("AutoHideClient"));
  auto* clientLayout = new QVBoxLayout(FClient);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(FClient, 1);

  // On other edges FGrip stays null and no filter is installed, so the panel cannot be dragged.
  if (edge == Qt::LeftEdge) {
    FGrip = new QWidget(this);
    FGrip->setObjectName(QStringLiteral("AutoHideGrip"));
    FGrip->setFixedWidth(5);
    FGrip->setCursor(Qt::SizeHorCursor);
    FGrip->installEventFilter(this);
    outer->addWidget(FGrip);
  }
}

bool TAutoHidePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FGrip)
    return QFrame::eventFilter(watched, event);
  switch (event->type()) {
  case QEvent::MouseButtonPress: {
    auto* mouse = static_cast<QMouseEvent*>(event);
    FResizing = mouse->button() == Qt::LeftButton;
    // Global coordinates are needed because the grip moves along with the edge being dragged; a
    // position local to the grip would shift under the pointer.
    FPressX = qRound(mouse->globalPosition().x());
    FPressWidth = width();
    return true;
  }
  case QEvent::MouseMove:
    if (FResizing) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The limit never falls below the minimum, as qBound requires. With a parent of 1000 and a
      // minimum of 200 it is 920; a press at x 300 on a panel 200 wide, moved to 350, gives 250.
      const int limit = parentWidget() ? qMax(FMinimumDragWidth, parentWidget()->width() - 80) : 2000;
      resize(qBound(FMinimumDragWidth, FPressWidth + qRound(mouse->globalPosition().x()) - FPressX, limit), height());
    }
    return true;
  case QEvent::MouseButtonRelease:
    if (FResizing) {
      FResizing = false;
      // Sent only at the end of a real drag, so the owner gets one final width and not each step.
      emit ResizeFinished(width());
    }
    return true;
  default:
    return QFrame::eventFilter(watched, event);
  }
}
