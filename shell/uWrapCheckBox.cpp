/*
 * Paints a check box in two parts, the indicator drawn by the style and the caption drawn
 * separately so that it can wrap. A layout first asks the size hints and heightForWidth for room,
 * then paintEvent draws into what was given. Measuring and painting share IndicatorRoom and
 * kWrapFlags; changing only one side would make the lines drawn differ from the height reserved.
 */
#include "shell/uWrapCheckBox.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int kWrapFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

TWrapCheckBox::TWrapCheckBox(QWidget* parent) : QCheckBox(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Makes layouts ask heightForWidth, so a narrower column gives a taller box instead of a caption
  // cut off.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int TWrapCheckBox::IndicatorRoom() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this) + 2;
}

// The room is kept to at least 1 pixel, even when aWidth is less than the indicator takes. The
// 10000 is only a generous height limit; the result has the height the text needs.
QRect TWrapCheckBox::TextRect(int aWidth) const {
  const int room = qMax(1, aWidth - IndicatorRoom());
  return fontMetrics().boundingRect(QRect(0, 0, room, 10000), kWrapFlags, text());
}

QSize TWrapCheckBox::sizeHint() const {
  const QSize single = QCheckBox::sizeHint();
  return {single.width() + 2, single.height()};
}

QSize TWrapCheckBox::minimumSizeHint() const {
  // As narrow as the longest word allows.
  int widest = 0;
  for (const QString& word : text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    widest = qMax(widest, fontMetrics().horizontalAdvance(word));
  return {IndicatorRoom() + widest + 2, QCheckBox::minimumSizeHint().height()};
}

int TWrapCheckBox::heightForWidth(int aWidth) const {
  return qMax(QCheckBox::sizeHint().height(), TextRect(aWidth).height() + 4);
}

void TWrapCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The box as the style draws it, without a caption; the caption follows, wrapped.
  const QString caption = option.text;
  option.text.clear();
  const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  QStyleOptionButton box = option;
  // Centres the indicator on the full height: in a widget 40 high, an indicator of 16 starts at
  // 12.
  box.rect = QRect(indicator.left(), (height() - indicator.height()) / 2, indicator.width(), indicator.height());
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
  const QRect area(IndicatorRoom(), 0, width() - IndicatorRoom(), height());
  painter.drawItemText(area, kWrapFlags, palette(), isEnabled(), caption, QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = area.intersected(fontMetrics().boundingRect(area, kWrapFlags, caption).adjusted(-1, -1, 1, 1));
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool TWrapCheckBox::hitButton(const QPoint& aPos) const { return rect().contains(aPos); }
