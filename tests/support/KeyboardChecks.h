#pragma once
// What a keyboard or screen-reader user meets in a form, checked the way they meet it: Tab pressed from the form's
// first control, and the names the accessibility layer gives each control (the same names AT-SPI hands a reader).

#include <QList>
#include <QStringList>

class QWidget;

namespace TestSupport {

// Controls of aForm that Tab should reach, in focus-chain order: shown, enabled widgets taking Tab focus (a composite
// control counts once, as the part that takes its focus).
QList<QWidget*> TabControls(QWidget* aForm);

// Presses Tab from aForm's first control until the focus leaves the form or comes back to the first control
// (aForm must be shown in the active window). Returns what went wrong, in words: a press that left the focus where
// it was, a control reached twice, a control never reached, Shift+Tab not going back. Empty when the chain is sound.
QStringList TabChainProblems(QWidget* aForm, int aMaxPresses = 300);

// Shown controls of aForm a user acts on (buttons, fields, boxes, views, sliders) without a name of their own: no
// accessible name at all, a combo box named by the item it shows, or a field named by the title of the group it is
// in. Each as "class objectName: what is wrong".
QStringList UnnamedControls(QWidget* aForm);

// The accessible name of a widget, as a screen reader gets it.
QString AccessibleName(QWidget* aWidget);

} // namespace TestSupport
