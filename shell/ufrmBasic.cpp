/*
 * Builds the frame work forms share, a title above a client area, and handles a form both docked
 * in a site and standing as its own window. MostraDocked puts the form into the site with
 * Shell::DockFilling, then follows the same path as MostraForm into Shell::ShowForm, which brings
 * it forward and moves the focus. The setters for size, placement and border store their value and
 * then apply it; placement and border act only if the form is a window at that moment.
 */
#include "shell/ufrmBasic.h"

#include "shell/uFrameTop.h"
#include "shell/uKeyboardAccess.h"
#include "util/Dialogs.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

TformBasic::TformBasic(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Zenva -"));
  Shell::EnableKeyboardAccess();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FFrameTop = new TFrameTop(this);
  layout->addWidget(FFrameTop);
  FClient = new QWidget(this);
  FClient->setObjectName(QStringLiteral("ClientArea"));
  // The skin paints the background of every work form's client area.
  FClient->setAttribute(Qt::WA_StyledBackground);
  layout->addWidget(FClient, 1);
  // The title frame's height is added so that the client area itself gets 552.
  resize(796, 552 + FFrameTop->height());
  FWidth = width();
  FHeight = height();
}

TformBasic::~TformBasic() = default;

// The question is asked only when the status is not aOK, as the || stops at a true left side.
bool TformBasic::CloseQuery() {
  return p_BasicFrmStatus() == aOK ||
         Util::Dialogs().Question(QStringLiteral("Esta janela ainda não foi salva. Fechar assim mesmo?"));
}

QString TformBasic::p_FrameTopTitle() const { return FFrameTop->p_FrameTopTitle(); }

void TformBasic::p_FrameTopTitle(const QString& aTitle) { FFrameTop->p_FrameTopTitle(aTitle); }

void TformBasic::p_Width(int aWidth) {
  FWidth = aWidth;
  resize(aWidth, height());
}

void TformBasic::p_Height(int aHeight) {
  FHeight = aHeight;
  resize(width(), aHeight);
}

void TformBasic::p_Position(TPosition aPosition) {
  FPosition = aPosition;
  ApplyPosition();
}

void TformBasic::p_Border(TFormBorderStyle aBorder) {
  FBorderStyle = aBorder;
  ApplyBorder();
}

void TformBasic::ApplyPosition() {
  // A docked form takes the place of its site; placement only means something for a window of its own.
  if (!isWindow())
    return;
  QRect area;
  switch (FPosition) {
  case poScreenCenter:
  case poDesktopCenter:
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
      area = screen->availableGeometry();
    break;
  // Centres on the whole window holding the parent, not on the parent widget itself; without a
  // parent the primary screen is used.
  case poMainFormCenter:
  case poOwnerFormCenter:
    if (parentWidget())
      area = parentWidget()->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
      area = screen->availableGeometry();
    break;
  default:
    return;
  }
  // The area stays invalid when no screen was found, and the form is then left where it is. An 800
  // x 600 form in an area of 1920 x 1040 at 0,0 has the centre 959,519 and moves to 559,219. The
  // size at this moment counts, so set width and height before the position.
  if (area.isValid())
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TformBasic::ApplyBorder() {
  if (!isWindow())
    return;
  const bool wasVisible = isVisible();
  // Clears the flags an earlier border may have set, so that borders replace each other instead of
  // adding up.
  Qt::WindowFlags flags = windowFlags() & ~(Qt::FramelessWindowHint | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  switch (FBorderStyle) {
  case bsNone:
    flags |= Qt::FramelessWindowHint;
    break;
  case bsSingle:
  case bsDialog:
    flags |= Qt::MSWindowsFixedSizeDialogHint;
    break;
  case bsToolWindow:
  case bsSizeToolWin:
    flags |= Qt::Tool;
    break;
  case bsSizeable:
    break;
  }
  // Changing window flags hides the widget, hence the visibility noted beforehand and the show
  // after it.
  setWindowFlags(flags);
  if (wasVisible)
    show();
}

void TformBasic::MostraForm() { Shell::ShowForm(this); }

void TformBasic::MostraForm(int aWidth, int aHeight) {
  p_Width(aWidth);
  p_Height(aHeight);
  MostraForm();
}

void TformBasic::MostraDocked(QWidget* aControl) {
  Shell::DockFilling(this, aControl);
  MostraForm();
}

namespace Shell {

// Docking the same child into the same site again adds nothing, because indexOf is checked before
// each addWidget. Changing the parent hides the child, so a ShowForm has to follow, as in
// MostraDocked.
void DockFilling(QWidget* aChild, QWidget* aSite) {
  if (!aChild || !aSite)
    return;
  if (auto* stack = qobject_cast<QStackedWidget*>(aSite)) {
    if (stack->indexOf(aChild) < 0)
      stack->addWidget(aChild);
    return;
  }
  QLayout* layout = aSite->layout();
  if (!layout) {
    // Every docked form fills the whole site and they overlap; the one shown last lies on top.
    auto* stacked = new QStackedLayout(aSite);
    stacked->setStackingMode(QStackedLayout::StackAll);
    stacked->setContentsMargins(0, 0, 0, 0);
    layout = stacked;
  }
  if (aChild->parentWidget() != aSite)
    aChild->setParent(aSite);
  if (layout->indexOf(aChild) < 0)
    layout->addWidget(aChild);
}

// Inside a stacked site, raising is not enough: the form must also become the current page, or a
// QStackedWidget would go on showing another one.
void ShowForm(QWidget* aForm) {
  if (!aForm)
    return;
  QWidget* site = aForm->parentWidget();
  if (auto* stack = qobject_cast<QStackedWidget*>(site))
    stack->setCurrentWidget(aForm);
  else if (auto* stacked = site ? qobject_cast<QStackedLayout*>(site->layout()) : nullptr)
    stacked->setCurrentWidget(aForm);
  aForm->show();
  aForm->raise();
  FocusFirstControl(aForm);
}

} // namespace Shell

// Creates the client area's layout when it is first needed and reuses it afterwards, so a second
// content widget goes below the first and shares the height with it.
QWidget* TformBasic::NewClientContent() {
  auto* content = new QWidget(FClient);
  auto* layout = qobject_cast<QVBoxLayout*>(FClient->layout());
  if (!layout) {
    layout = new QVBoxLayout(FClient);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(content);
  return content;
}
