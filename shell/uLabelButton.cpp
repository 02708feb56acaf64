#include "shell/uLabelButton.h"

TLabelButton::TLabelButton(const QString& aText, QWidget* parent) : QPushButton(aText, parent) {
  setFlat(true);
  setAutoDefault(false);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // The label's look: no frame, no fill, text at the left; underlined while it holds the focus, so a keyboard user
  // sees where the focus is.
  setStyleSheet(QStringLiteral("TLabelButton { border: none; background: transparent; padding: 0px; text-align: left; }"
                               "TLabelButton:focus { text-decoration: underline; }"));
}
