/*
 * Builds and runs a borderless splash window whose starting pictures are painted by code, so it
 * needs no image files to open. The constructor renders the background pixmap once, fixes the
 * window's size and mask, centres it and places the header, labels and pictures at fixed
 * coordinates. Painting afterwards only copies the stored background, and the child widgets appear
 * over it. The icon and the welcome picture can later be replaced from files. The mouse handlers
 * share a drag flag and an offset, because the window has no title bar to move it by.
 */
#include "shell/uSplashBase.h"

#include "util/Exceptions.h"
#include "util/Util.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

namespace {

// Background, window size, mask and centring follow these values. The label rectangles and the
// 18px corners in the header's style sheet are written out separately, so a new size or radius
// must be carried over there by hand.
constexpr int kWidth = 712;
constexpr int kHeight = 460;
constexpr int kRadius = 18;

QPainterPath RoundedShape(const QRectF& r, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// A morning sky over two teal waves, with a soft sun and a few clouds.
QPixmap Background() {
  QPixmap pixmap(kWidth, kHeight);
  // A new pixmap holds undefined pixels. Clearing it and then clipping to the rounded shape leaves
  // the four corners see-through.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipPath(RoundedShape(QRectF(0, 0, kWidth, kHeight), kRadius));
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0.0, QColor(0x0a, 0x4f, 0x78));
  sky.setColorAt(0.45, QColor(0x3d, 0xa7, 0xd4));
  sky.setColorAt(1.0, QColor(0xd9, 0xf2, 0xfb));
  p.fillRect(pixmap.rect(), sky);

  QRadialGradient sun(QPointF(560, 150), 170);
  sun.setColorAt(0, QColor(255, 250, 225, 220));
  sun.setColorAt(0.25, QColor(255, 240, 190, 120));
  sun.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(pixmap.rect(), sun);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 70));
  for (const QRectF& cloud :
       {QRectF(60, 300, 160, 34), QRectF(120, 285, 110, 40), QRectF(420, 250, 180, 30), QRectF(470, 236, 90, 36)})
    p.drawEllipse(cloud);

  // A band of sea from a wavy top edge down to the bottom of the picture.
  const auto wave = [&p](qreal left, QPointF c1, QPointF c2, qreal right, QColor top, QColor bottom) {
    QPainterPath band;
    band.moveTo(0, left);
    band.cubicTo(c1, c2, QPointF(kWidth, right));
    band.lineTo(kWidth, kHeight);
    band.lineTo(0, kHeight);
    band.closeSubpath();
    // The shading starts 30 pixels above the higher end of the edge: for the first wave min(360,
    // 340) - 30 = 310, running down to 460. Anything above the start keeps the top colour.
    QLinearGradient fill(0, std::min(left, right) - 30, 0, kHeight);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setBrush(fill);
    p.drawPath(band);
  };
  // Order matters: the translucent wave is painted first, then the denser one, whose edge starts
  // and ends lower, covers its foot.
  wave(360, {180, 310}, {380, 420}, 340, QColor(0x3f, 0xc1, 0xc9, 170), QColor(0x0b, 0x7d, 0x8c, 200));
  wave(410, {220, 370}, {420, 460}, 395, QColor(0x0e, 0x8f, 0x9e, 230), QColor(0x05, 0x55, 0x63, 255));

  // The outline is drawn unclipped and inset by 0.75, half the pen's width of 1.5, so the whole
  // stroke fits inside the pixmap.
  p.setClipping(false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
  p.drawPath(RoundedShape(QRectF(0.75, 0.75, kWidth - 1.5, kHeight - 1.5), kRadius));
  return pixmap;
}

// The maker's mark: a glassy teal disc with a white swoosh.
QPixmap IconPicture(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset leaves room for the 2 pixel outline, which reaches one pixel past the disc. At size
  // 88 the disc spans 2 to 86, and the bright centre moves from 44 to about 29.3 in both
  // directions, towards the upper left.
  const QRectF disc(2, 2, size - 4, size - 4);
  QRadialGradient fill(disc.center() - QPointF(size / 6.0, size / 6.0), size * 0.7);
  fill.setColorAt(0, QColor(0x8e, 0xe6, 0xf0));
  fill.setColorAt(0.6, QColor(0x14, 0x9c, 0xb0));
  fill.setColorAt(1, QColor(0x05, 0x5c, 0x6b));
  p.setPen(QPen(QColor(255, 255, 255, 200), 2));
  p.setBrush(fill);
  p.drawEllipse(disc);
  QPainterPath swoosh;
  swoosh.moveTo(size * 0.22, size * 0.68);
  swoosh.cubicTo(size * 0.38, size * 0.28, size * 0.62, size * 0.26, size * 0.80, size * 0.40);
  p.setPen(QPen(Qt::white, size / 12.0, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(swoosh);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawEllipse(QRectF(size * 0.2, size * 0.1, size * 0.5, size * 0.25));
  return pixmap;
}

// A framed little landscape: the welcome picture.
QPixmap WelcomePicture(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // One pixel is half the width of the frame line drawn at the end, so that line is not cut at the
  // pixmap's border.
  const QRectF frame(1, 1, width - 2, height - 2);
  p.setClipPath(RoundedShape(frame, 10));
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(0xff, 0xf4, 0xd6));
  sky.setColorAt(1, QColor(0x9d, 0xdc, 0xee));
  p.fillRect(frame, sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0xc8, 0x57));
  p.drawEllipse(QPointF(width * 0.7, height * 0.45), height * 0.16, height * 0.16);
  QPainterPath hill;
  hill.moveTo(0, height * 0.75);
  hill.quadTo(width * 0.35, height * 0.5, width, height * 0.72);
  hill.lineTo(width, height);
  hill.lineTo(0, height);
  hill.closeSubpath();
  p.setBrush(QColor(0x1b, 0x9a, 0x8c));
  p.drawPath(hill);
  p.setClipping(false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 220), 2));
  p.drawPath(RoundedShape(frame, 10));
  return pixmap;
}

// The parent owns the label and deletes it; callers just keep the pointer.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  return label;
}

} // namespace

// A QApplication must exist before this runs, since both pixmaps and widgets depend on it.
TformSplashBase::TformSplashBase(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), FBackground(Background()) {
  // Without this the transparent corners of the background would be drawn over a filled rectangle.
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(kWidth, kHeight);
  // The window's shape follows the picture: rounded corners.
  setMask(QRegion(RoundedShape(QRectF(0, 0, kWidth, kHeight), kRadius).toFillPolygon().toPolygon()));
  // The available geometry leaves out taskbars. For a free area of 1920 x 1040 at the origin the
  // centre is (959, 519), so the window goes to (603, 289).
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));

  FHeader = new QWidget(this);
  FHeader->setObjectName(QStringLiteral("HeaderBar"));
  FHeader->setGeometry(0, 0, kWidth, 34);
  FHeader->setStyleSheet(QStringLiteral(
      "QWidget#HeaderBar { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(0,90,110,230),"
      " stop:1 rgba(0,150,170,120)); border-top-left-radius: 18px; border-top-right-radius: 18px; }"));
  auto* headerLayout = new QHBoxLayout(FHeader);
  headerLayout->setContentsMargins(22, 0, 18, 0);
  auto* headerText = new QLabel(QStringLiteral("Zenva - Buscando o futuro"), FHeader);
  headerText->setObjectName(QStringLiteral("lblHeader"));
  headerText->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14px;"));
  headerLayout->addWidget(headerText);
  headerLayout->addStretch(1);

  FIcon = MakeLabel(this, "SplashIcone", QRect(40, 56, 88, 88));
  FIcon->setPixmap(IconPicture(88));
  // Whatever pixmap the label holds is stretched to 88 x 88, so a picture given to ChangeIcon may
  // have any size but loses its proportions when it is not square.
  FIcon->setScaledContents(true);

  FProject = MakeLabel(this, "SplashlblProject", QRect(146, 60, 330, 46));
  // Read once, while the window is built: a later change of AppTitle does not reach the label by
  // itself.
  FProject->setText(Util::AppTitle.isEmpty() ? QCoreApplication::applicationName() : Util::AppTitle);
  FProject->setStyleSheet(QStringLiteral("color: white; font-size: 34px; font-weight: bold;"));

  FVersion = MakeLabel(this, "SplashlblVersao", QRect(148, 106, 330, 24));
  FVersion->setText(FreshFileVersion());
  FVersion->setStyleSheet(QStringLiteral("color: #e3f6fb; font-size: 13px;"));

  FWelcome = MakeLabel(this, "SplashWelcome", QRect(500, 50, 180, 110));
  FWelcome->setPixmap(WelcomePicture(180, 110));
  FWelcome->setScaledContents(true);
}

// Any exception while reading the program file is swallowed and AppFileVersion is used, so an
// unreadable version does not keep the window from opening.
QString TformSplashBase::FreshFileVersion() {
  try {
    Util::TVersionRecord record;
    Util::ReadVersionInfo(QCoreApplication::applicationFilePath(), record);
    return Util::VersionValue(QStringLiteral("FileVersion"), record);
  } catch (...) {
    return Util::AppFileVersion;
  }
}

void TformSplashBase::ShowIcon(bool aShow) { FIcon->setVisible(aShow); }

void TformSplashBase::ShowWelcome(bool aShow) { FWelcome->setVisible(aShow); }

void TformSplashBase::ChangeIcon(const QString& aPath) {
  QPixmap picture;
  if (picture.load(aPath))
    FIcon->setPixmap(picture);
}

void TformSplashBase::ChangeWelcome(const QString& aPath) {
  QPixmap picture;
  // The check comes before the label is touched, so the former picture is still in place after the
  // exception.
  if (!picture.load(aPath))
    throw Util::EInOutError(QStringLiteral("Não foi possível abrir a imagem ") + aPath);
  FWelcome->setPixmap(picture);
}

void TformSplashBase::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  QPainter painter(this);
  painter.drawPixmap(0, 0, FBackground);
}

void TformSplashBase::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    FDragging = true;
    // Keeps the distance from the window's corner to the pointer. Pressed at (500, 300) with the
    // corner at (450, 250), the offset is (50, 50); a move to (520, 310) then puts the corner at
    // (470, 260).
    FDragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
    return;
  }
  QDialog::mousePressEvent(event);
}

void TformSplashBase::mouseMoveEvent(QMouseEvent* event) {
  // Move events carry the held buttons in buttons(), not in button(). Testing them as well as the
  // flag stops the drag when a release was not delivered here.
  if (FDragging && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - FDragOffset);
    event->accept();
    return;
  }
  QDialog::mouseMoveEvent(event);
}

void TformSplashBase::mouseReleaseEvent(QMouseEvent* event) {
  // The release of any button ends the drag, not just that of the left one.
  FDragging = false;
  QDialog::mouseReleaseEvent(event);
}
