/*
 * Shows short-lived desktop alerts and edits the settings they start from. The form's CreateAlerta
 * copies the name and duration now in its fields into a new alert; showing the alert pushes it
 * onto the shared stack, which places it, and starts its timer. Timeout and left click both end in
 * DurationElapsed, which takes the alert off the stack and deletes it. Inicializar must run before
 * settings can be read from or written to the ini file; until then the fields keep their initial
 * values and saving does nothing.
 */
#include "shell/ufrmAlert.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kAlertWidth = 320;
constexpr int kAlertHeight = 92;
// Milliseconds. Used as the field's first value and whenever the ini file holds no duration or one
// that is not a number.
constexpr int kDefaultDuration = 9400;

struct TAlertLook {
  const char* Suffix;
  QColor Top;
  QColor Bottom;
};

// The table is indexed by the enum value, so its rows must keep the order of TAlertTypes:
// talWarning is 1 and gets the second row. It is static, so the returned reference stays valid.
const TAlertLook& LookOf(TAlertTypes aTipo) {
  static const TAlertLook looks[] = {
      {" - Alerta Basico", QColor(0x1f, 0x9e, 0xb3), QColor(0x0a, 0x5f, 0x72)},
      {" - Alerta vermelho", QColor(0xd9, 0x53, 0x4f), QColor(0x8f, 0x1f, 0x1b)},
      {" - Alerta auxiliar", QColor(0x4c, 0xae, 0x6a), QColor(0x1f, 0x6b, 0x38)},
      {" - Alerta informativo", QColor(0x3d, 0x8b, 0xd9), QColor(0x1a, 0x4f, 0x8f)},
  };
  return looks[static_cast<int>(aTipo)];
}

// The available geometry leaves out space the desktop reserves, such as a task bar. The fixed
// rectangle stands in when there is no screen.
QRect FreeArea() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// ---- TAlert ----

TAlert::TAlert(TAlertTypes aTipo, TAlertStack* aStack, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FTipo(aTipo), FStack(aStack) {
  setObjectName(QStringLiteral("DesktopAlert"));
  // Leaves the corners outside the rounded shape of paintEvent see-through.
  setAttribute(Qt::WA_TranslucentBackground);
  // Keeps the keyboard focus in the window the user is working in when an alert appears.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(kAlertWidth, kAlertHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 8, 14, 10);
  layout->setSpacing(4);
  FHeader = new QLabel(this);
  FHeader->setObjectName(QStringLiteral("lblAlertHeader"));
  FHeader->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 13px;"));
  FMessage = new QLabel(this);
  FMessage->setObjectName(QStringLiteral("lblAlertMessage"));
  FMessage->setWordWrap(true);
  FMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FMessage->setStyleSheet(QStringLiteral("color: white; font-size: 13px;"));
  layout->addWidget(FHeader);
  layout->addWidget(FMessage, 1);
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, &TAlert::DurationElapsed);
}

// Covers an alert deleted before its time ran out. FStack is a QPointer, so it is null if the
// stack was destroyed first.
TAlert::~TAlert() {
  if (FStack)
    FStack->Remove(this);
}

QString TAlert::Header() const { return FHeader->text(); }

void TAlert::SetHeader(const QString& aHeader) { FHeader->setText(aHeader); }

QString TAlert::Message() const { return FMessage->text(); }

void TAlert::SetMessage(const QString& aMessage) { FMessage->setText(aMessage); }

// The alert is pushed before it is shown, so it appears at its final place instead of jumping
// there. Calling this again moves the alert to the top of the stack and restarts its time. A
// negative duration counts as 0, which closes the alert as soon as the event loop runs.
void TAlert::Show(QWidget* aOver) {
  Q_UNUSED(aOver);
  if (FStack)
    FStack->Push(this);
  show();
  raise();
  FTimer.start(std::max(FDuration, 0));
}

void TAlert::DurationElapsed() {
  FTimer.stop();
  hide();
  if (FStack)
    FStack->Remove(this);
  // Deferred because this runs inside the alert's own timer or mouse handler, which must return
  // first. A caller must not keep using a plain pointer to an alert once it has been shown.
  deleteLater();
}

void TAlert::mousePressEvent(QMouseEvent* event) {
  // A click dismisses the alert before its time.
  if (event->button() == Qt::LeftButton)
    DurationElapsed();
}

void TAlert::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TAlertLook& look = LookOf(FTipo);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, look.Top);
  fill.setColorAt(1, look.Bottom);
  p.fillPath(shape, fill);
  p.setPen(QPen(QColor(255, 255, 255, 160), 1));
  p.drawPath(shape);
  p.setPen(QPen(QColor(255, 255, 255, 70), 1));
  p.drawLine(QPointF(14, 30), QPointF(width() - 14, 30));
}

// ---- TAlertStack ----

TAlertStack::TAlertStack(QObject* parent) : QObject(parent) {}

// Removing before appending keeps an alert from being listed twice and makes a repeated push the
// newest entry.
void TAlertStack::Push(TAlert* aAlert) {
  if (!aAlert)
    return;
  FAlerts.removeAll(aAlert);
  FAlerts.append(aAlert);
  Restack();
}

// Harmless for an alert that is not listed, which matters because an expired alert is removed here
// twice: by DurationElapsed and again by its destructor.
void TAlertStack::Remove(TAlert* aAlert) {
  FAlerts.removeAll(aAlert);
  Restack();
}

// Returns a separate list without the entries whose alert is gone, so callers can delete alerts
// while going through it.
QList<TAlert*> TAlertStack::Alerts() const {
  QList<TAlert*> alerts;
  for (const QPointer<TAlert>& alert : FAlerts)
    if (alert)
      alerts.append(alert);
  return alerts;
}

void TAlertStack::Restack() {
  const QRect area = FreeArea();
  int bottom = area.bottom() - kMargin;
  for (TAlert* alert : Alerts()) {
    const QSize size = alert->frameGeometry().size().expandedTo(alert->size());
    // The + 1 is there because QRect's right() and bottom() are the last pixels inside. With an
    // area of 1024 x 768 at 0,0 and alerts of 320 x 92, bottom starts at 755 and the first alert
    // goes to 692,664; the next bottom is 655, so the second goes to 692,564, leaving 8 free rows
    // between them.
    alert->move(area.right() - kMargin - size.width() + 1, bottom - size.height() + 1);
    bottom -= size.height() + kGap;
  }
}

// ---- TfrmAlert ----

TfrmAlert::TfrmAlert(QWidget* parent) : TformBasic(parent) {
  setObjectName(QStringLiteral("frmAlert"));
  setWindowTitle(QStringLiteral("Alertas do projeto"));
  p_FrameTopTitle(QStringLiteral("Zenva - Configuração do sistema de alertas"));
  p_Width(714);
  p_Height(440);

  FGroup = new QGroupBox(QStringLiteral("Configurações de alerta"), ClientArea());
  FGroup->setObjectName(QStringLiteral("GroupBox"));
  FGroup->setGeometry(105, 117, 480, 150);
  auto* grid = new QGridLayout(FGroup);
  grid->setContentsMargins(16, 20, 16, 12);
  grid->setHorizontalSpacing(10);

  auto* lblHeader = new QLabel(QStringLiteral("Titulo básico"), FGroup);
  FHeaderText = new QLineEdit(QStringLiteral("digite seu nome aqui"), FGroup);
  FHeaderText->setObjectName(QStringLiteral("edtHeaderText"));
  lblHeader->setBuddy(FHeaderText);
  grid->addWidget(lblHeader, 0, 0);
  grid->addWidget(FHeaderText, 0, 1, 1, 2);

  auto* lblDuration = new QLabel(QStringLiteral("Tempo visível"), FGroup);
  FDuration = new QSpinBox(FGroup);
  FDuration->setObjectName(QStringLiteral("spinDuration"));
  // From 0 to one day in milliseconds. The range has to be set before the value, since a new spin
  // box ends at 99 and would cut the default down to that.
  FDuration->setRange(0, 24 * 60 * 60 * 1000);
  FDuration->setSingleStep(100);
  FDuration->setValue(kDefaultDuration);
  lblDuration->setBuddy(FDuration);
  grid->addWidget(lblDuration, 1, 0);
  grid->addWidget(FDuration, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Milisegundos"), FGroup), 1, 2);

  FAceitar = new QPushButton(QStringLiteral("Aceitar"), FGroup);
  FAceitar->setObjectName(QStringLiteral("cxBtnAceitar"));
  grid->addWidget(FAceitar, 2, 2, Qt::AlignRight);
  connect(FAceitar, &QPushButton::clicked, this, &TfrmAlert::cxBtnAceitarClick);

  FAlertStack = new TAlertStack(this);
}

// Each deletion calls back into the stack through the alert's destructor, so the stack must still
// exist here. Alerts never shown are not on the stack; they go later as children of the form.
TfrmAlert::~TfrmAlert() {
  // The alerts are ours; they go before their stack.
  for (TAlert* alert : FAlertStack->Alerts())
    delete alert;
  FIni.reset();
}

void TfrmAlert::Inicializar(const QString& aPath) {
  FPath = aPath;
  FInitiated = true;
  QString folder = aPath;
  // Adds a separator only where one is lacking, so "dados" and "dados/" lead to the same file.
  if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
    folder += QDir::separator();
  FInifileName = folder + QStringLiteral("Alertas.ini");
  FIni = std::make_unique<QSettings>(FInifileName, QSettings::IniFormat);
  ReadIni();
}

void TfrmAlert::ReadIni() {
  if (!FInitiated || !FIni)
    return;
  bool ok = false;
  const int duration = FIni->value(QStringLiteral("Alerta/Duracao"), kDefaultDuration).toInt(&ok);
  // A stored number outside the spin box's range is brought to the nearest limit by setValue.
  FDuration->setValue(ok ? duration : kDefaultDuration);
  FHeaderText->setText(FIni->value(QStringLiteral("Alerta/Nome"), QStringLiteral("Digite seu nome aqui")).toString());
}

void TfrmAlert::writeIni() {
  if (!FInitiated || !FIni)
    return;
  FIni->setValue(QStringLiteral("Alerta/Duracao"), FDuration->value());
  FIni->setValue(QStringLiteral("Alerta/Nome"), FHeaderText->text());
  // Writes to disk now instead of leaving it to QSettings to do later.
  FIni->sync();
}

void TfrmAlert::cxBtnAceitarClick() { writeIni(); }

QString TfrmAlert::HeaderText() const { return FHeaderText->text(); }

// Takes the values from the fields, saved or not; later edits don't change an alert already
// created. With the name "Casa", talWarning gives the header "Casa - Alerta vermelho". The alert
// joins the stack only when shown.
TAlert* TfrmAlert::CreateAlerta(TAlertTypes aTipo) {
  auto* alert = new TAlert(aTipo, FAlertStack, this);
  alert->SetHeader(FHeaderText->text() + QString::fromLatin1(LookOf(aTipo).Suffix));
  alert->p_Duration(FDuration->value());
  return alert;
}
