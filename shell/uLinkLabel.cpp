/*
 * Implements a rich-text label that works as a single link for keyboard and assistive technology.
 * A key press or an accessible press action ends in Activate, which reads the address from the
 * label's HTML and emits linkActivated, while mouse clicks stay with QLabel. The constructor
 * registers an accessibility factory, so that Qt wraps such labels in TLinkLabelAccessible when a
 * client asks for them.
 */
#include "shell/uLinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextDocument>

namespace {

class TLinkLabelAccessible final : public QAccessibleWidget {
public:
  explicit TLinkLabelAccessible(TLinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    // An accessible name set explicitly wins. Otherwise the markup is stripped, so `<a
    // href="x">Esqueci  a senha</a>` is read as "Esqueci a senha".
    if (t == QAccessible::Name && Label()->accessibleName().isEmpty()) {
      QTextDocument document;
      document.setHtml(Label()->text());
      return document.toPlainText().simplified();
    }
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Label()->isEnabled())
      names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (name == pressAction() && Label()->isEnabled())
      Label()->Activate();
    else
      QAccessibleWidget::doAction(name);
  }

private:
  TLinkLabel* Label() const { return static_cast<TLinkLabel*>(widget()); }
};

QAccessibleInterface* LinkLabelFactory(const QString& className, QObject* object) {
  // Returning nullptr for other classes leaves them to Qt's remaining factories.
  if (className == QLatin1String("TLinkLabel") && object && object->isWidgetType())
    if (auto* label = qobject_cast<TLinkLabel*>(object))
      return new TLinkLabelAccessible(label);
  return nullptr;
}

} // namespace

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
  // The static initializer runs once, so many labels still install one factory.
  static const bool installed = [] {
    QAccessible::installFactory(LinkLabelFactory);
    return true;
  }();
  Q_UNUSED(installed);
  setTextFormat(Qt::RichText);
  // The mouse alone goes through the label's text; the keyboard treats the whole label as the link.
  setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // Must follow setTextInteractionFlags, which resets the focus policy and would leave the label
  // out of the Tab order.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

QString TLinkLabel::LinkAddress() const {
  QTextDocument document;
  document.setHtml(text());
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isAnchor())
        return it.fragment().charFormat().anchorHref();
  return {};
}

void TLinkLabel::Activate() {
  if (isEnabled())
    emit linkActivated(LinkAddress());
}

bool TLinkLabel::focusNextPrevChild(bool next) {
  // Straight to the next control: the label's text holds no Tab stops of its own.
  return QWidget::focusNextPrevChild(next);
}

void TLinkLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // A held key follows the link once; its repeats are still accepted, so they do not reach the
    // parent widget.
    if (!event->isAutoRepeat())
      Activate();
    event->accept();
    return;
  }
  QLabel::keyPressEvent(event);
}

void TLinkLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus())
    return;
  // Opened only after QLabel has finished painting, so the frame lies over the text.
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = contentsRect();
  option.backgroundColor = palette().color(backgroundRole());
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
