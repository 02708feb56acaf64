#include "shell/uKeyboardAccess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// A form hidden because another lies over it carries this property until it is on top again.
const char* const kCoveredProperty = "quorvelCoveredForm";

class TPressOnEnter final : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // Check boxes and radio buttons keep Enter for the dialog or form they are in.
    if (!button || qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) || !button->isEnabled())
      return false;
    if (auto* push = qobject_cast<QPushButton*>(button);
        push && push->autoDefault() && qobject_cast<QDialog*>(push->window()))
      return false; // the dialog presses its focused default button itself
    if (key->isAutoRepeat())
      return true;
    // The same key events as Space, so that menus of tool buttons open and toggles toggle as with Space.
    QPointer<QAbstractButton> target(button);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(target, &press);
    if (target) {
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
      QCoreApplication::sendEvent(target, &release);
    }
    return true;
  }
};

// A combo box as a screen reader sees it: named after its label, its shown item as its value, the list and (when
// editable) the edit field as its children, and the press / show-menu action opening or closing the list.
class TComboBoxAccessible final : public QAccessibleWidget {
public:
  explicit TComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    QComboBox* box = Box();
    if (t == QAccessible::Value)
      return box->isEditable() && box->lineEdit() ? box->lineEdit()->text() : box->currentText();
    if (t == QAccessible::Accelerator)
      return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return Box()->isEditable() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0)
      return QAccessible::queryAccessibleInterface(Box()->view());
    if (index == 1 && Box()->isEditable())
      return QAccessible::queryAccessibleInterface(Box()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child && child->object() == Box()->view())
      return 0;
    if (child && Box()->isEditable() && child->object() == Box()->lineEdit())
      return 1;
    return -1;
  }
  QAccessibleInterface* focusChild() const override { return Box()->isEditable() ? child(1) : nullptr; }
  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& name) override {
    if (name != showMenuAction() && name != pressAction())
      return;
    if (Box()->view()->isVisible())
      Box()->hidePopup();
    else
      Box()->showPopup();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ComboBoxFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
    if (auto* box = qobject_cast<QComboBox*>(object))
      return new TComboBoxAccessible(box);
  return nullptr;
}

bool IsCovered(const QWidget* aForm) { return aForm->property(kCoveredProperty).toBool(); }

class TTopFormWatcher final : public QObject {
public:
  explicit TTopFormWatcher(QWidget* site) : QObject(site), FSite(site) {
    site->installEventFilter(this);
    for (QWidget* form : Forms())
      form->installEventFilter(this);
    Update();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == FSite) {
      if (event->type() == QEvent::ChildAdded) {
        auto* form = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (form && !form->isWindow())
          form->installEventFilter(this);
      }
      return false;
    }
    auto* form = qobject_cast<QWidget*>(watched);
    if (!form || form->parentWidget() != FSite || FUpdating || event->spontaneous())
      return false;
    switch (event->type()) {
    case QEvent::Close:
      form->setProperty(kCoveredProperty, false);
      break;
    case QEvent::Hide:
    case QEvent::ZOrderChange:
      Update();
      break;
    case QEvent::Show:
      // A form shown under the top one is raised right after (or stays under): look once events have run, so
      // that a form is never hidden inside its own show.
      if (Forms().value(Forms().size() - 1) == form)
        Update();
      else
        QTimer::singleShot(0, this, [this] { Update(); });
      break;
    default:
      break;
    }
    return false;
  }

private:
  // The docked forms from bottom to top (a raised widget moves to the end of its parent's children).
  QList<QWidget*> Forms() const {
    QList<QWidget*> forms;
    for (QObject* child : FSite->children())
      if (auto* form = qobject_cast<QWidget*>(child); form && !form->isWindow())
        forms << form;
    return forms;
  }

  void Update() {
    if (FUpdating)
      return;
    FUpdating = true;
    const QList<QWidget*> forms = Forms();
    QWidget* top = nullptr;
    for (auto it = forms.rbegin(); it != forms.rend() && !top; ++it)
      if (!(*it)->isHidden() || IsCovered(*it))
        top = *it;
    for (QWidget* form : forms) {
      if (form == top) {
        if (IsCovered(form)) {
          form->setProperty(kCoveredProperty, false);
          form->show();
        }
      } else if (!form->isHidden()) {
        form->setProperty(kCoveredProperty, true);
        form->hide();
      }
    }
    FUpdating = false;
  }

  QWidget* FSite;
  bool FUpdating = false;
};

class TFocusableToolButtons final : public QObject {
public:
  explicit TFocusableToolButtons(QToolBar* bar) : QObject(bar), FBar(bar) {
    bar->installEventFilter(this);
    Apply();
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ActionAdded)
      QTimer::singleShot(0, this, [this] { Apply(); });
    return false;
  }

private:
  // Every button of an action becomes a Tab stop.
  void Apply() {
    for (QAction* action : FBar->actions())
      if (auto* button = qobject_cast<QToolButton*>(FBar->widgetForAction(action));
          button && button->focusPolicy() == Qt::NoFocus)
        button->setFocusPolicy(Qt::TabFocus);
  }
  QToolBar* FBar;
};

} // namespace

namespace Shell {

void EnableKeyboardAccess() {
  static QPointer<TPressOnEnter> filter;
  if (filter || !qApp)
    return;
  filter = new TPressOnEnter(qApp);
  qApp->installEventFilter(filter);
  QAccessible::installFactory(ComboBoxFactory);
}

// The title frame across the top of a work form; nullptr for any other widget.
static const QWidget* TitleFrameOf(const QWidget* aForm) {
  return aForm->findChild<QWidget*>(QStringLiteral("frameTopBasic"), Qt::FindDirectChildrenOnly);
}

QWidget* FirstControl(QWidget* aForm) {
  if (!aForm)
    return nullptr;
  const QWidget* frame = TitleFrameOf(aForm);
  QWidget* fallback = nullptr;
  int guard = 0;
  for (QWidget* w = aForm->nextInFocusChain(); w && w != aForm && guard < 100000; w = w->nextInFocusChain(), ++guard) {
    if (!aForm->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(aForm) ||
        w->focusProxy())
      continue;
    if (frame && frame->isAncestorOf(w)) {
      if (!fallback)
        fallback = w;
      continue;
    }
    return w;
  }
  return fallback;
}

void FocusFirstControl(QWidget* aForm) {
  if (!aForm || !aForm->isVisible())
    return;
  // Focus already on the form's own controls stays; on its title frame (where Qt puts it when the page before
  // was hidden under it) it goes on to the first control.
  const QWidget* focus = QApplication::focusWidget();
  const QWidget* frame = TitleFrameOf(aForm);
  if (focus && aForm->isAncestorOf(focus) && !(frame && frame->isAncestorOf(focus)))
    return;
  if (QWidget* first = FirstControl(aForm))
    first->setFocus(Qt::TabFocusReason);
}

void ShowTopFormOnly(QWidget* aSite) {
  if (!aSite || aSite->property("quorvelTopFormOnly").toBool())
    return;
  aSite->setProperty("quorvelTopFormOnly", true);
  new TTopFormWatcher(aSite);
}

void ForgetCovered(QWidget* aForm) {
  if (aForm)
    aForm->setProperty(kCoveredProperty, false);
}

void KeepToolButtonsFocusable(QToolBar* aToolBar) {
  if (aToolBar)
    new TFocusableToolButtons(aToolBar);
}

} // namespace Shell
