/*
 * Small status widgets: a globe with a running arc, a lamp with a busy ring, and two clocks. The
 * three painted ones keep their state in fields, and a change only asks for a repaint, in which
 * paintEvent works the whole picture out again. The globe and the digital clock run on their own
 * timers; the analog clock moves only when Time is called, and the digital clock's TimeChanged
 * signal carries a value that fits it.
 */
#include "network/uMonitorWidgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QtMath>

namespace {
constexpr int kFrameMs = 90;
// Twelve frames of 90 ms make one turn of the arc last 1080 ms. The count should divide 360, as
// the step between frames is a whole number of degrees.
constexpr int kFrames = 12;
} // namespace

// ---- TAnimatedPicture ----

TAnimatedPicture::TAnimatedPicture(QWidget* parent) : QWidget(parent), FTimer(new QTimer(this)) {
  FTimer->setInterval(kFrameMs);
  connect(FTimer, &QTimer::timeout, this, [this] {
    FFrame = (FFrame + 1) % kFrames;
    update();
  });
  setMinimumSize(48, 48);
}

// Stopping keeps FFrame, so the arc later goes on from where it was. The update is needed because
// a stopped timer no longer repaints, and the globe must turn grey.
void TAnimatedPicture::Animate(bool aAnimate) {
  if (FAnimate == aAnimate)
    return;
  FAnimate = aAnimate;
  if (FAnimate)
    FTimer->start();
  else
    FTimer->stop();
  update();
}

void TAnimatedPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int side = qMin(width(), height()) - 6;
  const QRectF globe((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  const QColor ink = FAnimate ? QColor(0x0b, 0x6e, 0x7a) : QColor(0x9a, 0x9a, 0x9a);
  p.setPen(QPen(ink, 2));
  p.setBrush(FAnimate ? QColor(0xd8, 0xf3, 0xf7) : QColor(0xee, 0xee, 0xee));
  p.drawEllipse(globe);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(globe.adjusted(side * 0.3, 0, -side * 0.3, 0));
  p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
  if (!FAnimate)
    return;
  // A bright arc running round the globe.
  p.setPen(QPen(QColor(0x2e, 0xc4, 0x4f), 4, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so the
  // minus sign makes the arc run clockwise. Frame 3 gives -3 * 30 * 16 = -1440, or 90 degrees down
  // to six o'clock.
  const int start = -FFrame * (360 / kFrames) * 16;
  p.drawArc(globe.adjusted(-2, -2, 2, 2), start, 70 * 16);
}

// ---- TLed ----

TLed::TLed(QWidget* parent) : QWidget(parent) { setMinimumSize(14, 14); }

void TLed::Status(bool aOn) {
  if (FStatus == aOn)
    return;
  FStatus = aOn;
  update();
}

void TLed::Busy(bool aBusy) {
  if (FBusy == aBusy)
    return;
  FBusy = aBusy;
  update();
}

void TLed::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int side = qMin(width(), height()) - 2;
  const QRectF outer((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  if (FBusy) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0xa0, 0x10));
    p.drawEllipse(outer);
  }
  // When busy, the lamp shrinks by 3 pixels on each side so that the amber disc shows as a ring
  // and the on or off colour stays visible.
  const QRectF lamp = FBusy ? outer.adjusted(3, 3, -3, -3) : outer;
  QRadialGradient light(lamp.center() - QPointF(side / 5.0, side / 5.0), side);
  light.setColorAt(0, FStatus ? QColor(0xb8, 0xff, 0xb0) : QColor(0x70, 0x70, 0x70));
  light.setColorAt(1, FStatus ? QColor(0x14, 0x9a, 0x24) : QColor(0x25, 0x25, 0x25));
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  p.setBrush(light);
  p.drawEllipse(lamp);
}

// ---- TAnalogClock ----

TAnalogClock::TAnalogClock(QWidget* parent) : QWidget(parent), FTime(QTime::currentTime()) { setMinimumSize(80, 80); }

void TAnalogClock::Time(const QTime& aTime) {
  FTime = aTime;
  update();
}

void TAnalogClock::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int side = qMin(width(), height());
  p.translate(width() / 2.0, height() / 2.0);
  // From here on the face is drawn in units of 200 across with the centre at 0,0, whatever the
  // widget's size.
  p.scale(side / 200.0, side / 200.0);
  p.setPen(QPen(QColor(0x0b, 0x6e, 0x7a), 4));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(0, 0), 94, 94);
  // Twelve turns of 30 degrees add up to a full circle, so the painter is upright again for the
  // hands.
  for (int i = 0; i < 12; ++i) {
    p.drawLine(QPointF(0, -84), QPointF(0, -92));
    p.rotate(30);
  }
  const auto hand = [&p](qreal angle, qreal length, qreal width, const QColor& color) {
    p.save();
    p.rotate(angle);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 8), QPointF(0, -length));
    p.restore();
  };
  // An invalid time is drawn as midnight.
  const QTime t = FTime.isValid() ? FTime : QTime(0, 0);
  // The hour hand creeps with the minutes: 15:30 gives 30 * (3 + 0.5) = 105 degrees clockwise from
  // the top.
  hand(30.0 * (t.hour() % 12 + t.minute() / 60.0), 50, 7, QColor(0x20, 0x20, 0x20));
  hand(6.0 * (t.minute() + t.second() / 60.0), 74, 5, QColor(0x20, 0x20, 0x20));
  hand(6.0 * t.second(), 80, 2, QColor(0xc0, 0x20, 0x20));
}

// ---- TDigitalClock ----

TDigitalClock::TDigitalClock(QWidget* parent) : QLabel(parent), FTimer(new QTimer(this)) {
  setAlignment(Qt::AlignCenter);
  QFont big = font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  setFont(big);
  FTimer->setInterval(1000);
  connect(FTimer, &QTimer::timeout, this, &TDigitalClock::Tick);
  // Fills the label at once instead of after the first second. Nothing outside can be connected
  // yet, so listeners get their first TimeChanged from the timer.
  Tick();
  FTimer->start();
}

bool TDigitalClock::Active() const { return FTimer->isActive(); }

// Starting does not refresh the text itself; the next tick does so a second later.
void TDigitalClock::Active(bool aActive) {
  if (aActive)
    FTimer->start();
  else
    FTimer->stop();
}

// The time is read anew on each tick, so late ticks never add up to an error.
void TDigitalClock::Tick() {
  const QTime now = QTime::currentTime();
  setText(now.toString(QStringLiteral("HH:mm:ss")));
  emit TimeChanged(now);
}
