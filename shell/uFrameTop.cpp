/*
 * Builds a fixed-height title strip from a drawn mark, a stretching title and a close button, and
 * refits it whenever its width or its title changes. Both paths end in FitTitle, which gives up
 * the mark first and then wraps the title over a taller strip. It measures the stored title text,
 * so that string has to be set before the fit runs.
 */
#include "shell/uFrameTop.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int kFrameHeight = 23;
constexpr int kImageWidth = 105;

// The maker's small mark drawn once: a teal disc with a white swoosh and the word "Zenva".
QPixmap FrameMark() {
  QPixmap pixmap(kImageWidth, kFrameHeight);
  // A new pixmap holds undefined pixels, so it is cleared first; the label's white background then
  // shows through around the drawing.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient disc(0, 0, 0, kFrameHeight);
  disc.setColorAt(0, QColor(0x4f, 0xc3, 0xd8));
  disc.setColorAt(1, QColor(0x00, 0x6d, 0x7f));
  painter.setBrush(disc);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(3, 2, 19, 19));
  QPainterPath swoosh;
  swoosh.moveTo(6, 15);
  swoosh.cubicTo(10, 6, 15, 6, 19, 9);
  painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
  // Without this the open curve would be filled with the disc's gradient as well as stroked.
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(swoosh);
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(13);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0x00, 0x5a, 0x6b));
  painter.drawText(QRect(27, 0, kImageWidth - 27, kFrameHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Zenva"));
  return pixmap;
}

} // namespace

TFrameTop::TFrameTop(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("frameTopBasic"));
  setFixedHeight(kFrameHeight);
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FImage = new QLabel(this);
  FImage->setObjectName(QStringLiteral("jvImg1"));
  FImage->setFixedSize(kImageWidth, kFrameHeight);
  FImage->setPixmap(FrameMark());
  FImage->setStyleSheet(QStringLiteral("background: white;"));
  layout->addWidget(FImage);

  FTitle = new QLabel(this);
  FTitle->setObjectName(QStringLiteral("FrameTopTitle"));
  FTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FTitle->setIndent(8);
  FTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  FTitle->setFixedHeight(kFrameHeight);
  FTitle->setStyleSheet(QStringLiteral(
      "QLabel#FrameTopTitle { color: white; font-weight: bold;"
      " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #007b8a, stop:0.55 #46b3c2, stop:1 #ffffff); }"));
  layout->addWidget(FTitle, 1);

  FClose = new QPushButton(QStringLiteral("X"), this);
  FClose->setObjectName(QStringLiteral("btnCloseForm"));
  FClose->setFixedSize(36, kFrameHeight);
  FClose->setFocusPolicy(Qt::TabFocus); // Tab reaches it; a click leaves the focus where it was
  FClose->setAccessibleName(QStringLiteral("Fechar"));
  FClose->setCursor(Qt::PointingHandCursor);
  FClose->setStyleSheet(
      QStringLiteral("QPushButton#btnCloseForm { border: none; background: white; color: #006d7f; font-weight: bold; }"
                     "QPushButton#btnCloseForm:hover { background: #d9534f; color: white; }"
                     "QPushButton#btnCloseForm:pressed { background: #a94442; color: white; }"));
  layout->addWidget(FClose);

  // Comes last because the fit it triggers uses all three child widgets.
  p_FrameTopTitle(QStringLiteral("Zenva -"));
}

void TFrameTop::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FitTitle();
}

void TFrameTop::FitTitle() {
  if (width() <= 0)
    return;
  QFont bold = FTitle->font();
  // The bold weight is set in the style sheet, so it is repeated here to measure the text as wide
  // as it is drawn.
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int margins = FTitle->indent() + 6;
  const int needed = metrics.horizontalAdvance(FFrametopTitle) + margins;
  const int room = width() - FClose->width();
  // With a 286 pixel text, needed is 300: at width 441 room is 405 and the mark just fits, while
  // at 440 it is hidden and the title gets all 404 pixels.
  const bool showImage = room - kImageWidth >= needed;
  FImage->setVisible(showImage);
  const int titleWidth = showImage ? room - kImageWidth : room;
  const bool wrap = titleWidth < needed;
  FTitle->setWordWrap(wrap);
  int height = kFrameHeight;
  if (wrap) {
    // The qMax keeps the wrapping width positive when the strip is narrower than the button and
    // margins together.
    const QRect text = metrics.boundingRect(QRect(0, 0, qMax(1, titleWidth - margins), 1000),
                                            Qt::TextWordWrap | Qt::AlignLeft, FFrametopTitle);
    height = qMax(kFrameHeight, text.height() + 6);
  }
  // Changing the strip's own height can bring another resizeEvent and so re-enter this method. The
  // label is resized first, so the nested call at the same width finds the height already right
  // and stops.
  if (FTitle->height() != height) {
    FTitle->setFixedHeight(height);
    setFixedHeight(height);
  }
}

void TFrameTop::p_FrameTopTitle(const QString& aTitle) {
  FFrametopTitle = aTitle;
  FTitle->setText(aTitle);
  // A screen reader names the form after its title.
  if (parentWidget())
    parentWidget()->setAccessibleName(aTitle);
  FitTitle();
  QPalette palette = FTitle->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  FTitle->setPalette(palette);
}
