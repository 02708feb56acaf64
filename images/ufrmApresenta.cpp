/*
 * Builds the welcome screen and opens work forms from its buttons. The constructor fills the form,
 * paints the pictures in code, gives the buttons their glow and fills the placeholder and
 * image-manager slots of FTargets; the other slots wait for SetFormFactory. A click that asks for
 * a work form ends in OpenForm, which takes the slot from TargetOf, creates and docks the form if
 * the slot holds none, and announces it to the host. The slots are the state these steps share.
 * They hold a form through a QPointer, so one destroyed elsewhere is made anew at the next click.
 */
#include "images/ufrmApresenta.h"

#include "images/ufrmImageMan.h"
#include "images/ufrmVideoMan.h"
#include "shell/uWinSession.h"
#include "ui_ufrmApresenta.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>

namespace {

const QString kSession = QStringLiteral("Principal");

// Rounded sky-blue glass buttons: radius 15, a shine over the upper half, black inner border; the white glow
// around them comes from a drop-shadow effect in white.
const char* const kWelcomeStyleSheet = R"(
QWidget#ClientArea {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f3faff, stop:0.6 #d6ecfa, stop:1 #b5dbf4);
}
QPushButton[glass="true"] {
  border: 1px solid #0b1a26;
  border-radius: 15px;
  color: #ffffff;
  font-size: 15px;
  font-weight: bold;
  padding: 6px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
    stop:0 #c9ecff, stop:0.46 #7cc8f4, stop:0.5 #43a7e6, stop:1 #2f8fd6);
}
QPushButton[glass="true"]:hover {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
    stop:0 #e0f5ff, stop:0.46 #98d7fa, stop:0.5 #59b8f0, stop:1 #3a9de2);
}
QPushButton[glass="true"]:pressed {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
    stop:0 #2f8fd6, stop:0.5 #3a9de2, stop:1 #7cc8f4);
}
QPushButton[glass="true"]:focus { border: 2px solid #0b1a26; }
)";

// The program's emblem: a glossy sky-blue disc with the maker's initial, the program's name under it.
QPixmap PaintLogo(const QSize& size, const QString& title) {
  // Twice the pixels at a device pixel ratio of 2: the coordinates below stay in the label's own
  // units while the picture is sharp on dense screens. The ratio must be set before the painter
  // opens on the pixmap.
  QPixmap picture(size * 2);
  picture.setDevicePixelRatio(2);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width();
  const qreal disc = w * 0.78;
  // With a width of 200 the disc measures 156, starts at x 22 and ends at y 162, so the title gets
  // the space from y 170 down. The 6 units above it are what the halo drawn next needs to stay
  // inside the picture.
  const QRectF circle((w - disc) / 2, 6, disc, disc);

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 170));
  painter.drawEllipse(circle.adjusted(-6, -6, 6, 6));
  QRadialGradient body(circle.center() - QPointF(disc * 0.18, disc * 0.22), disc * 0.75);
  body.setColorAt(0.0, QColor(0xB9, 0xE6, 0xFF));
  body.setColorAt(0.6, QColor(0x3C, 0xA3, 0xE8));
  body.setColorAt(1.0, QColor(0x16, 0x62, 0xA8));
  painter.setBrush(body);
  painter.setPen(QPen(QColor(0x0E, 0x3C, 0x63), 1.5));
  painter.drawEllipse(circle);

  QFont font(QStringLiteral("Sans Serif"));
  font.setBold(true);
  font.setPixelSize(qRound(disc * 0.58));
  painter.setFont(font);
  painter.setPen(QColor(255, 255, 255, 235));
  painter.drawText(circle, Qt::AlignCenter, QStringLiteral("Z"));

  QPainterPath shine;
  shine.addEllipse(QRectF(circle.left() + disc * 0.14, circle.top() + disc * 0.05, disc * 0.72, disc * 0.42));
  // The gradient ends at 0.47 of the disc, where the shine ellipse ends too (0.05 + 0.42), so the
  // gloss fades out at its lower edge without a visible border.
  QLinearGradient gloss(0, circle.top(), 0, circle.top() + disc * 0.47);
  gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
  gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(gloss);
  painter.drawPath(shine);

  font.setPixelSize(qRound(w * 0.13));
  painter.setFont(font);
  painter.setPen(QColor(0x1D, 0x4E, 0x74));
  painter.drawText(QRectF(0, circle.bottom() + 8, w, size.height() - circle.bottom() - 8),
                   Qt::AlignHCenter | Qt::AlignTop, title);
  return picture;
}

// A folder drawn open or closed, for the pictures at the upper left.
QPixmap PaintFolder(bool aOpen) {
  // 256 pixels at ratio 2 give a drawing area of 128 by 128 units, and the coordinates below must
  // stay within it.
  QPixmap picture(256, 256);
  picture.setDevicePixelRatio(2);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x9A, 0x6A, 0x12), 1.2));
  QLinearGradient back(0, 20, 0, 110);
  back.setColorAt(0, QColor(0xF7, 0xC9, 0x5C));
  back.setColorAt(1, QColor(0xE0, 0x9A, 0x1E));
  painter.setBrush(back);
  QPainterPath tab;
  tab.addRoundedRect(QRectF(10, 22, 46, 18), 4, 4);
  painter.drawPath(tab);
  painter.drawRoundedRect(QRectF(10, 30, 108, 78), 6, 6);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(20, 36, 88, 50));
  QLinearGradient front(0, 45, 0, 112);
  front.setColorAt(0, QColor(0xFF, 0xDD, 0x83));
  front.setColorAt(1, QColor(0xEE, 0xAE, 0x2F));
  painter.setBrush(front);
  QPainterPath flap;
  if (aOpen) {
    flap.moveTo(22, 52);
    flap.lineTo(124, 52);
    flap.lineTo(112, 108);
    flap.lineTo(10, 108);
  } else {
    flap.addRoundedRect(QRectF(10, 46, 108, 62), 6, 6);
  }
  // Draws the open flap's missing left edge, from (10, 108) back to (22, 52); the rounded
  // rectangle of the closed folder is closed already.
  flap.closeSubpath();
  painter.drawPath(flap);
  return picture;
}

} // namespace

TfrmApresenta::TfrmApresenta(IWelcomeHost* aHost, QWidget* parent)
    : TformBasic(parent), FHost(aHost), FUi(std::make_unique<Ui::TfrmApresentaUi>()) {
  setObjectName(QStringLiteral("frmApresenta"));
  setWindowTitle(QStringLiteral("Apresentação"));
  FUi->setupUi(ClientArea());
  ClientArea()->setAttribute(Qt::WA_StyledBackground);
  ClientArea()->setStyleSheet(QString::fromUtf8(kWelcomeStyleSheet));
  p_FrameTopTitle(QStringLiteral("Zenva - Apresentação"));
  PaintPictures();

  // Has to follow setupUi, which makes the buttons. A widget owns its graphics effect, so one
  // effect cannot be shared and each button gets its own.
  for (QPushButton* button : ClientArea()->findChildren<QPushButton*>()) {
    auto* glow = new QGraphicsDropShadowEffect(button);
    glow->setColor(Qt::white);
    glow->setBlurRadius(18);
    glow->setOffset(0, 0);
    button->setGraphicsEffect(glow);
  }

  TargetOf(TWelcomeTarget::wtPlaceholder) = {[](QWidget* owner) -> QWidget* { return new TfrmVideoMan(owner); },
                                             QStringLiteral("Temp Manager"), QStringLiteral("Temporário"), nullptr};
  // Indexed directly, not through TargetOf: while this slot has no factory TargetOf returns the
  // placeholder's slot, and the assignment would overwrite that one.
  FTargets[static_cast<int>(TWelcomeTarget::wtImageManager)] = {
      [](QWidget* owner) -> QWidget* { return new TfrmImageMan(owner); }, QStringLiteral("Imagem Manager"),
      QStringLiteral("Gerenciador de imagens"), nullptr};

  connect(FUi->advGlassBtnFileRename, &QPushButton::clicked, this, &TfrmApresenta::advGlassBtnFileRenameClick);
  connect(FUi->advGlassBtnFileOrganize, &QPushButton::clicked, this, &TfrmApresenta::advGlassBtnFileOrganizeClick);
  connect(FUi->advGlassBtnImageOrganize, &QPushButton::clicked, this, &TfrmApresenta::advGlassBtnImageOrganizeClick);
  for (QPushButton* placeholder : {FUi->advGlassBtnVideoOrganize, FUi->advGlassBtnPlayer, FUi->advGlassBtnSlideShow,
                                   FUi->advGlassBtnAudioOrganize})
    connect(placeholder, &QPushButton::clicked, this, &TfrmApresenta::advGlassBtnPlaceholderClick);
  connect(FUi->advGlassBtnControlPanel, &QPushButton::clicked, this, &TfrmApresenta::advGlassBtnControlPanelClick);
}

// Defined here, where Ui::TfrmApresentaUi is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TfrmApresenta::~TfrmApresenta() = default;

void TfrmApresenta::PaintPictures() {
  // The logo is painted at the label's minimum size, so that size must be set in the form before
  // this runs.
  FUi->imgLogo->setPixmap(PaintLogo(FUi->imgLogo->minimumSize(), QStringLiteral("Quorvel")));
  FUi->imgOpened->setPixmap(PaintFolder(true));
  FUi->imgClosed->setPixmap(PaintFolder(false));
  FUi->imgClosed->hide();
}

void TfrmApresenta::SetFormFactory(TWelcomeTarget aTarget, TFormFactory aFactory, const QString& aCaption,
                                   const QString& aHint) {
  // Replaces the whole slot, its form pointer included: a form opened before is no longer tracked
  // here, and the next OpenForm calls the new factory.
  FTargets[static_cast<int>(aTarget)] = {std::move(aFactory), aCaption, aHint, nullptr};
}

// Falls back to the placeholder's slot for a target without a factory. Such targets therefore
// share one placeholder form. The placeholder itself is exempt, so that the constructor can fill
// its slot through this call.
TfrmApresenta::TTarget& TfrmApresenta::TargetOf(TWelcomeTarget aTarget) {
  TTarget& target = FTargets[static_cast<int>(aTarget)];
  if (aTarget != TWelcomeTarget::wtPlaceholder && !target.Factory)
    return FTargets[static_cast<int>(TWelcomeTarget::wtPlaceholder)];
  return target;
}

QWidget* TfrmApresenta::OpenedForm(TWelcomeTarget aTarget) const {
  // The cast only gives access to the non-const TargetOf, which changes nothing; the slot is just
  // read here.
  return const_cast<TfrmApresenta*>(this)->TargetOf(aTarget).Form;
}

void TfrmApresenta::OpenForm(TWelcomeTarget aTarget) {
  TWinButtonMessage::Send(FHost->HostWindow(), kResetAllTag);
  TTarget& target = TargetOf(aTarget);
  // Empty on the first click and again after the form was destroyed. Docking happens at creation
  // only, while the window button below is requested on every call, for a form already open too.
  if (!target.Form) {
    target.Form = target.Factory(this);
    FHost->DockInWorkArea(target.Form);
  }
  FHost->AddSessionButton(kSession, target.Caption, target.Hint, target.Form, FHost->OpenedWindowsMenu(), false, false);
}

void TfrmApresenta::advGlassBtnControlPanelClick() {
  // The control panel has no slot in FTargets and no session button; the host docks it, and the
  // reset message follows.
  FHost->dockControlPanel();
  TWinButtonMessage::Send(FHost->HostWindow(), kResetAllTag);
}

QPushButton* TfrmApresenta::advGlassBtnFileRename() const { return FUi->advGlassBtnFileRename; }
QPushButton* TfrmApresenta::advGlassBtnFileOrganize() const { return FUi->advGlassBtnFileOrganize; }
QPushButton* TfrmApresenta::advGlassBtnImageOrganize() const { return FUi->advGlassBtnImageOrganize; }
QPushButton* TfrmApresenta::advGlassBtnVideoOrganize() const { return FUi->advGlassBtnVideoOrganize; }
QPushButton* TfrmApresenta::advGlassBtnPlayer() const { return FUi->advGlassBtnPlayer; }
QPushButton* TfrmApresenta::advGlassBtnSlideShow() const { return FUi->advGlassBtnSlideShow; }
QPushButton* TfrmApresenta::advGlassBtnAudioOrganize() const { return FUi->advGlassBtnAudioOrganize; }
QPushButton* TfrmApresenta::advGlassBtnControlPanel() const { return FUi->advGlassBtnControlPanel; }
