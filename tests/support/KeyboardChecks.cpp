/*
 * Checks a live form for keyboard and screen-reader use and reports each problem as a line of
 * text. The Tab check first works out from the focus chain which controls should be reached, then
 * sends real key presses and compares where the focus went, forwards and then backwards. The name
 * check is separate: it asks the accessibility interface of each shown child for its role and
 * name. Both look at visible widgets, so the form has to be shown first, and the Tab check moves
 * the focus as it runs.
 */
#include "tests/support/KeyboardChecks.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

namespace TestSupport {

namespace {

// Accepts null because the focus widget may be missing when a problem is put into words.
QString Describe(const QWidget* w) {
  if (!w)
    return QStringLiteral("(nothing)");
  QString text = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
  // A part of a composite control (a spin box's own field) is described by its owner.
  if (w->objectName().isEmpty() && w->parentWidget())
    text += QStringLiteral(" in ") + QString::fromLatin1(w->parentWidget()->metaObject()->className()) +
            QLatin1Char(' ') + w->parentWidget()->objectName();
  return text;
}

// A widget with a focus proxy is left out because the proxy takes the focus in its place and is
// judged on its own. When no button of an exclusive radio group is checked, none of them is ruled
// out by the group test.
bool TakesTab(const QWidget* w, const QWidget* form) {
  if (!form->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible() ||
      w->focusProxy())
    return false;
  // Of a group of radio buttons Tab reaches the checked one; arrows move between them.
  if (auto* radio = qobject_cast<const QRadioButton*>(w); radio && radio->autoExclusive() && !radio->isChecked())
    for (const QRadioButton* other : w->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (other->isChecked() && other->autoExclusive())
        return false;
  return true;
}

} // namespace

QList<QWidget*> TabControls(QWidget* aForm) {
  QList<QWidget*> controls;
  int guard = 0;
  // The focus chain is a ring through the whole window, so the walk ends on coming back to the
  // form, and TakesTab drops widgets outside it. The guard bounds the walk should the ring never
  // lead back.
  for (QWidget* w = aForm->nextInFocusChain(); w && w != aForm && guard < 100000; w = w->nextInFocusChain(), ++guard)
    if (TakesTab(w, aForm) && !controls.contains(w))
      controls << w;
  return controls;
}

QStringList TabChainProblems(QWidget* aForm, int aMaxPresses) {
  QStringList problems;
  const QList<QWidget*> controls = TabControls(aForm);
  if (controls.isEmpty())
    return {QStringLiteral("no control of the form takes the focus")};
  QWidget* start = controls.first();
  start->setFocus(Qt::TabFocusReason);
  // Without an active window there is no focus widget, and the key presses below would have no
  // target.
  if (QApplication::focusWidget() != start)
    return {QStringLiteral("the first control does not take the focus: ") + Describe(start)};
  QList<QWidget*> visited{start};
  for (int i = 0; i < aMaxPresses; ++i) {
    QWidget* before = QApplication::focusWidget();
    if (!before) {
      problems << QStringLiteral("the focus went nowhere");
      break;
    }
    QTest::keyClick(before, Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    // Tested before the normal ends of the loop, since a press that moved nothing would otherwise
    // look like a control reached twice.
    if (now == before) {
      // Names the widgets that should have come next, to tell what took or refused the focus.
      QStringList next;
      QWidget* w = now->nextInFocusChain();
      for (int n = 0; n < 6 && w && w != now; ++n, w = w->nextInFocusChain())
        next << Describe(w) + (w->isVisible() ? QStringLiteral(" shown") : QStringLiteral(" hidden")) +
                    QStringLiteral(" policy %1").arg(int(w->focusPolicy()));
      problems << QStringLiteral("Tab keeps the focus on ") + Describe(now) + QStringLiteral(" (then: ") +
                      next.join(QStringLiteral(", ")) + QLatin1Char(')');
      break;
    }
    // Leaving the form or arriving back at the first control completes the round and is no
    // problem.
    if (!now || !aForm->isAncestorOf(now) || now == start)
      break;
    if (visited.contains(now)) {
      problems << QStringLiteral("reached twice: ") + Describe(now);
      break;
    }
    visited << now;
  }
  // Also runs after an early stop, so one fault can give several lines: with controls A, B and C
  // and the focus stuck on B, C is reported as never reached too.
  for (QWidget* control : controls)
    if (!visited.contains(control))
      problems << QStringLiteral("never reached: ") + Describe(control);
  // Shift+Tab walks the same way back.
  if (problems.isEmpty() && visited.size() > 1) {
    visited.last()->setFocus(Qt::TabFocusReason);
    // Compares with the order really walked, not with the computed list. For A, B, C the focus
    // starts on C and must go to B, then A; the walk stops there, so nothing is pressed on the
    // first control.
    for (qsizetype i = visited.size() - 1; i > 0; --i) {
      if (!QApplication::focusWidget())
        break;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      if (QApplication::focusWidget() != visited.at(i - 1)) {
        problems << QStringLiteral("Shift+Tab from ") + Describe(visited.at(i)) + QStringLiteral(" goes to ") +
                        Describe(QApplication::focusWidget());
        break;
      }
    }
  }
  return problems;
}

// Asks the accessibility interface rather than the widget's own accessibleName property, so a name
// derived from a buddy label counts as well. Empty when the widget has no interface.
QString AccessibleName(QWidget* aWidget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(aWidget);
  return face ? face->text(QAccessible::Name).trimmed() : QString();
}

QStringList UnnamedControls(QWidget* aForm) {
  static const QList<QAccessible::Role> kInteractive = {
      QAccessible::Button,  QAccessible::CheckBox, QAccessible::RadioButton,  QAccessible::ComboBox,
      QAccessible::SpinBox, QAccessible::Slider,   QAccessible::EditableText, QAccessible::List,
      QAccessible::Table,   QAccessible::Tree,     QAccessible::ButtonMenu,   QAccessible::ButtonDropDown,
      QAccessible::Dial};
  QStringList unnamed;
  for (QWidget* w : aForm->findChildren<QWidget*>()) {
    if (!w->isVisible())
      continue;
    // The field inside a spin box or an editable combo box is part of that control.
    if (w->parentWidget() &&
        (w->parentWidget()->inherits("QAbstractSpinBox") || w->parentWidget()->inherits("QComboBox")))
      continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    if (!face || !kInteractive.contains(face->role()))
      continue;
    // Read-only text that Tab cannot reach is treated as display, not as a control.
    if (face->role() == QAccessible::EditableText && face->state().readOnly && !(w->focusPolicy() & Qt::TabFocus))
      continue;
    const QString name = face->text(QAccessible::Name).trimmed();
    const QString what = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    auto* box = qobject_cast<QComboBox*>(w);
    auto* group = qobject_cast<QGroupBox*>(w->parentWidget());
    // A borrowed name is accepted when it was also set explicitly: a combo box showing "Red" and
    // named "Red" is reported unless its accessibleName property is "Red" too.
    if (name.isEmpty())
      unnamed << what + QStringLiteral(": no name");
    else if (box && name == box->currentText().trimmed() && w->accessibleName().trimmed() != name)
      unnamed << what + QStringLiteral(": named by its item ") + name;
    else if (group && name == group->title().trimmed() && w->accessibleName().trimmed() != name)
      unnamed << what + QStringLiteral(": named by its group ") + name;
  }
  return unnamed;
}

} // namespace TestSupport
