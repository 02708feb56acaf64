/*
 * Draws the status icons in code and hands them out, with their legend name and text, by status
 * index. The same index picks the case in Draw and the entries of both text tables, so all three
 * must keep the same order. An icon is drawn on its first request and kept for later ones. Since
 * QPixmap is used, QueueStatusIcon needs a running QGuiApplication and belongs on the GUI thread.
 */
#include "transfer/uQueueIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>

namespace {

const char* const kNames[kQueueIconCount] = {"OK Icone",    "X Icone",    "Ignore Icone", "Abort Icone",
                                             "Coopy Icone", "Move Icone", "Delete Icone", "Tree Icone"};

// The legend keeps the texts as users have always read them, slips included.
const char* const kTexts[kQueueIconCount] = {
    "Este ícone é apresentado quando uma operação é realizada com sucesso.",
    "Este ícone é apresentado quando uma operação não será executada ou deu errado.",
    "Este ícone é apresentado quando um item será ignorado pelo processo.",
    "Este ícone é apresentado quando ovorreu um erro na operação .",
    "Este ícone é apresentado quando uma operação de cópia será realizada.",
    "Este ícone é apresentado quando uma operação de movimento será realizada.",
    "Este ícone é apresentado quando uma operação apagar será realizada.",
    "Este ícone é apresentado quando uma operação de criação de estrutura de pasta será realizada."};

// The ruled lines lie 3 units apart and stop short of the lower edge: a page from y 2 to 16 gets
// them at 5, 8, 11 and 14.
void DrawPage(QPainter& aPainter, const QRectF& aRect) {
  aPainter.setPen(QPen(QColor(60, 60, 60), 1.2));
  aPainter.setBrush(Qt::white);
  aPainter.drawRect(aRect);
  aPainter.setPen(QPen(QColor(120, 120, 120), 1));
  for (qreal y = aRect.top() + 3; y < aRect.bottom() - 1; y += 3)
    aPainter.drawLine(QPointF(aRect.left() + 2, y), QPointF(aRect.right() - 2, y));
}

void DrawArrow(QPainter& aPainter, const QColor& aColor) {
  aPainter.setPen(Qt::NoPen);
  aPainter.setBrush(aColor);
  // The shaft runs from x 3 to 13 between y 9 and 15; the head widens to y 5 and 19 and ends in
  // the tip at (21, 12).
  aPainter.drawPolygon(QPolygonF{{3, 9}, {13, 9}, {13, 5}, {21, 12}, {13, 19}, {13, 15}, {3, 15}});
}

// Each icon drawn on a 24 x 24 canvas, so it scales to any row height.
QPixmap Draw(int aIndex) {
  QPixmap pixmap(24, 24);
  // A new pixmap holds undefined content, so it must be cleared before anything is drawn with gaps
  // around it.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (aIndex) {
  case 0: // done: a green tick
    p.setPen(QPen(QColor(20, 150, 40), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{{4, 13}, {10, 19}, {20, 5}});
    break;
  case 1: // will not run or went wrong: a red cross
    p.setPen(QPen(QColor(200, 30, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(19, 19));
    p.drawLine(QPointF(19, 5), QPointF(5, 19));
    break;
  case 2: // passed over: a grey circle crossed out
    p.setPen(QPen(QColor(130, 130, 130), 2.5));
    p.drawEllipse(QRectF(4, 4, 16, 16));
    p.drawLine(QPointF(7, 17), QPointF(17, 7));
    break;
  case 3: { // failed: a red stop sign with a bar
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 40, 30));
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
      // Starting at 22.5 degrees instead of 0 gives the octagon flat sides at top, bottom, left
      // and right. The first corner lies at about (21.2, 15.8), 10 units from the centre (12, 12).
      const double angle = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
      octagon << QPointF(12 + 10 * std::cos(angle), 12 + 10 * std::sin(angle));
    }
    p.drawPolygon(octagon);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 10.5, 12, 3));
    break;
  }
  case 4: // copy waiting: two pages
    DrawPage(p, QRectF(3, 2, 11, 14));
    // Drawn second, so its white fill covers the corner of the first page and it appears to lie on
    // top.
    DrawPage(p, QRectF(9, 8, 11, 14));
    break;
  case 5: // move waiting: a blue arrow
    DrawArrow(p, QColor(30, 100, 200));
    break;
  case 6: { // delete waiting: a bin
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(QRectF(6, 7, 12, 14));
    p.drawLine(QPointF(4, 5), QPointF(20, 5));
    p.drawLine(QPointF(10, 3), QPointF(14, 3));
    for (qreal x : {9.5, 12.0, 14.5})
      p.drawLine(QPointF(x, 10), QPointF(x, 18));
    break;
  }
  case 7: // tree waiting: three folders joined by lines
    // The lines come first so that the folders cover their ends. The branches at y 12 and 19 meet
    // the middle of the lower folders, which span 9 to 15 and 16 to 22.
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.drawLine(QPointF(6, 8), QPointF(6, 19));
    p.drawLine(QPointF(6, 12), QPointF(12, 12));
    p.drawLine(QPointF(6, 19), QPointF(12, 19));
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 195, 60));
    p.drawRect(QRectF(2, 2, 9, 6));
    p.drawRect(QRectF(12, 9, 9, 6));
    p.drawRect(QRectF(12, 16, 9, 6));
    break;
  default:
    break;
  }
  return pixmap;
}

} // namespace

QIcon QueueStatusIcon(int aIndex) {
  if (aIndex < 0 || aIndex >= kQueueIconCount)
    return QIcon();
  static QIcon icons[kQueueIconCount];
  // A null entry means not drawn yet; the range check above keeps the index inside the array.
  if (icons[aIndex].isNull())
    icons[aIndex] = QIcon(Draw(aIndex));
  return icons[aIndex];
}

QString QueueIconName(int aIndex) {
  return aIndex >= 0 && aIndex < kQueueIconCount ? QString::fromUtf8(kNames[aIndex]) : QString();
}

QString QueueIconText(int aIndex) {
  return aIndex >= 0 && aIndex < kQueueIconCount ? QString::fromUtf8(kTexts[aIndex]) : QString();
}
