#include "network/ufrmiNetConnection.h"

#include "network/uMonitorWidgets.h"
#include "platform/NetworkState.h"
#include "ui_ufrmiNetConnection.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"
#include "util/InstallSettings.h"
#include "util/Util.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSettings>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kMinuteMs = 60000;
// The probe timer counts half minutes: N gives a probe every N x 30 s after a success, 2N after a failure.
constexpr int kHalfMinuteMs = 30000;
const char* const kSection = "CheckCom/";

QString Key(const char* name) { return QLatin1String(kSection) + QLatin1String(name); }

} // namespace

// ---- TThreadInternet ----

namespace {

TThreadInternet::TCheck& InstalledCheck() {
  static TThreadInternet::TCheck check;
  return check;
}

} // namespace

void TThreadInternet::SetCheck(TCheck aCheck) { InstalledCheck() = std::move(aCheck); }

TThreadInternet::TThreadInternet(TfrmiNetConnection* aForm, std::shared_ptr<TProbeGate> aGate, int aTimeoutMs)
    : FForm(aForm), FGate(std::move(aGate)), FTimeoutMs(aTimeoutMs) {
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TThreadInternet::Iniciar() {
  if (FForm)
    FURL = FForm->ProbeStarting();
  start();
}

void TThreadInternet::run() {
  const TCheck installed = InstalledCheck();
  const std::function<bool()> stop = [this] { return isInterruptionRequested(); };
  try {
    FResult = installed ? installed(FURL, FTimeoutMs, stop) : Platform::CanConnect(FURL, FTimeoutMs, stop);
  } catch (...) {
    return; // a probe that fails inside ends quietly; the next tick probes again
  }
  // The gate stays locked while the report is posted, so the monitor cannot close it halfway.
  std::lock_guard<std::mutex> guard(FGate->Lock);
  QCoreApplication* app = QCoreApplication::instance();
  if (!FGate->Open || isInterruptionRequested() || !app)
    return;
  // The report runs on the user-interface thread and does nothing once the monitor is gone.
  QMetaObject::invokeMethod(
      app,
      [form = FForm, result = FResult, manual = FManual] {
        if (!form)
          return;
        try {
          form->ProbeFinished(result, manual);
        } catch (...) {
        }
      },
      Qt::QueuedConnection);
}

// ---- TfrmiNetConnection ----

TfrmiNetConnection::TfrmiNetConnection(QWidget* parent)
    : TformBasic(parent), FUi(std::make_unique<Ui::TfrmiNetConnectionUi>()) {
  setObjectName(QStringLiteral("frmiNetConnection"));
  FUi->setupUi(NewClientContent());

  gifNetwork = FUi->gifNetwork;
  gifInternet = FUi->gifInternet;
  jvld1 = FUi->jvld1;
  MemoConection = FUi->MemoConection;
  cxspinInternet = FUi->cxspinInternet;
  cxspinLan = FUi->cxspinLan;
  cxtxtdtURL = FUi->cxtxtdtURL;
  cxchckbxInternetAuto = FUi->cxchckbxInternetAuto;
  btnInternetManual = FUi->btnInternetManual;
  btnBtnAceitar = FUi->btnBtnAceitar;
  lblInfo = FUi->lblInfo;
  cxclck1 = FUi->cxclck1;
  jvclck1 = FUi->jvclck1;
  cxtxtdtURL->setText(DefaultURL());
  FAcceptedURL = cxtxtdtURL->text();
  // The lamp follows the globe: both show that no probe has reached the internet yet.
  jvld1->Status(false);

  tmrNetwork = new QTimer(this);
  tmrNetwork->setObjectName(QStringLiteral("tmrNetwork"));
  tmrNetwork->setInterval(15000);
  tmrInternet = new QTimer(this);
  tmrInternet->setObjectName(QStringLiteral("tmrInternet"));
  tmrInternet->setInterval(kMinuteMs);

  connect(tmrNetwork, &QTimer::timeout, this, &TfrmiNetConnection::tmrNetworkTimer);
  connect(tmrInternet, &QTimer::timeout, this, &TfrmiNetConnection::tmrInternetTimer);
  connect(btnBtnAceitar, &QPushButton::clicked, this, &TfrmiNetConnection::btnBtnAceitarClick);
  connect(btnInternetManual, &QPushButton::clicked, this, &TfrmiNetConnection::btnInternetManualClick);
  connect(cxchckbxInternetAuto, &QCheckBox::toggled, this, &TfrmiNetConnection::cxchckbxInternetAutoChange);
  // The digital clock drives the analog one, whose time stamps the log.
  connect(jvclck1, &TDigitalClock::TimeChanged, cxclck1, qOverload<const QTime&>(&TAnalogClock::Time));

  resize(717, 535);
  p_FrameTopTitle(QStringLiteral("Zenva - Configuração de checagem de comunicação"));
  tmrNetwork->setInterval(cxspinLan->value() * kMinuteMs);
  tmrNetwork->start();
  tmrInternet->start();
  CheckNetwork(false);
  StartProbe();
}

TfrmiNetConnection::~TfrmiNetConnection() {
  tmrNetwork->stop();
  tmrInternet->stop();
  StopProbes();
}

int TfrmiNetConnection::p_RunningProbes() const {
  int running = 0;
  for (const QPointer<TThreadInternet>& probe : FProbes)
    if (probe && !probe->isFinished())
      ++running;
  return running;
}

void TfrmiNetConnection::StopProbes(int aWaitMs) {
  {
    std::lock_guard<std::mutex> guard(FGate->Lock);
    FGate->Open = false;
  }
  for (const QPointer<TThreadInternet>& probe : std::as_const(FProbes))
    if (probe)
      probe->requestInterruption();
  QDeadlineTimer deadline(aWaitMs);
  for (const QPointer<TThreadInternet>& probe : std::as_const(FProbes))
    if (probe)
      probe->wait(deadline);
  // A probe still running past the bound finishes on its own and deletes itself; it reports nothing.
  FProbes.clear();
}

QString TfrmiNetConnection::DefaultURL() {
  return Util::InstallSetting(QStringLiteral("InternetProbeURL"), QStringLiteral("http://www.zenva.com.br"));
}

bool TfrmiNetConnection::IsProbeURL(const QString& aURL) {
  const QUrl url(aURL, QUrl::StrictMode);
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
         !url.host().isEmpty();
}

void TfrmiNetConnection::inicializar(const QString& aPath) {
  FInitiated = true;
  FIniName = aPath;
  if (!FIniName.endsWith(QLatin1Char('/')))
    FIniName += QLatin1Char('/');
  FIniName += QStringLiteral("CheckLan.ini");
  FIni = std::make_unique<QSettings>(FIniName, QSettings::IniFormat);
  IniRead();
}

void TfrmiNetConnection::IniRead() {
  cxspinInternet->setValue(FIni->value(Key("Internet"), 1).toInt());
  cxspinLan->setValue(FIni->value(Key("Lan"), 1).toInt());
  cxchckbxInternetAuto->setChecked(FIni->value(Key("Auto"), 1).toInt() != 0);
  cxtxtdtURL->setText(FIni->value(Key("URL"), DefaultURL()).toString());
  FAcceptedURL = cxtxtdtURL->text();
}

void TfrmiNetConnection::IniWrite() {
  FIni->setValue(Key("Internet"), QString::number(cxspinInternet->value()));
  FIni->setValue(Key("Lan"), QString::number(cxspinLan->value()));
  FIni->setValue(Key("Auto"), cxchckbxInternetAuto->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  FIni->setValue(Key("URL"), cxtxtdtURL->text());
  FIni->sync();
  if (FIni->status() != QSettings::NoError)
    throw Util::EInOutError(QStringLiteral("Não foi possível gravar ") + FIniName);
}

void TfrmiNetConnection::insLog(const QString& aLog) {
  const QString line = cxclck1->Time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + aLog;
  if (MemoConection->document()->isEmpty()) {
    MemoConection->setPlainText(line);
    return;
  }
  QTextCursor cursor(MemoConection->document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(line + QLatin1Char('\n'));
}

int TfrmiNetConnection::setTimerInternet(int aMinutos) {
  tmrInternet->setInterval(aMinutos * kHalfMinuteMs);
  return tmrInternet->interval();
}

void TfrmiNetConnection::CheckNetwork(bool aUpdateShared) {
  const bool connected = Platform::NetworkState().IsConnected();
  gifNetwork->Animate(connected);
  if (aUpdateShared)
    Util::NetworkOnline = connected;
}

void TfrmiNetConnection::tmrNetworkTimer() {
  if (FCanThread)
    CheckNetwork(true);
}

void TfrmiNetConnection::tmrInternetTimer() {
  if (FCanThread)
    StartProbe();
}

void TfrmiNetConnection::StartProbe() {
  if (cxchckbxInternetAuto->isChecked())
    LaunchProbe();
}

void TfrmiNetConnection::LaunchProbe(bool aManual) {
  if (!FGate->Open)
    return;
  FProbes.removeIf([](const QPointer<TThreadInternet>& probe) { return probe.isNull(); });
  FThreadInternet = new TThreadInternet(this, FGate);
  FThreadInternet->FManual = aManual;
  FProbes.append(FThreadInternet);
  // The thread's end arrives after its report (both are queued from the worker in that order).
  ++FBusyProbes;
  connect(FThreadInternet, &QThread::finished, this, [this] {
    FBusyProbes = qMax(0, FBusyProbes - 1);
    jvld1->Busy(FBusyProbes > 0);
  });
  FThreadInternet->Iniciar();
}

void TfrmiNetConnection::btnInternetManualClick() {
  // Enabled only while automatic checking is off, so it probes once whatever the check box says.
  if (FCanThread)
    LaunchProbe(true);
}

void TfrmiNetConnection::cxchckbxInternetAutoChange() {
  const bool automatic = cxchckbxInternetAuto->isChecked();
  btnInternetManual->setEnabled(!automatic);
  if (automatic)
    tmrInternet->start();
  else
    tmrInternet->stop();
}

void TfrmiNetConnection::btnBtnAceitarClick() {
  const QString typed = cxtxtdtURL->text();
  if (!IsProbeURL(typed.trimmed())) {
    // Probes take the address from the field, so the refused text does not stay there either.
    cxtxtdtURL->setText(FAcceptedURL);
    lblInfo->setText(QStringLiteral("Endereço de checagem inválido. Nada foi gravado."));
    Util::Dialogs().Warning(QStringLiteral("\"") + typed +
                            QStringLiteral("\" não é um endereço de checagem válido. Informe um endereço que comece "
                                           "com http:// ou https://, por exemplo http://www.exemplo.com.br.\n"
                                           "O endereço anterior foi mantido."));
    return;
  }
  cxtxtdtURL->setText(typed.trimmed());
  bool written = FInitiated;
  if (FInitiated) {
    try {
      IniWrite();
    } catch (const Util::EQuorvelError& e) {
      written = false;
      Util::Dialogs().Error(e.Message());
    }
  }
  // The intervals apply to this run even when they could not be stored.
  tmrNetwork->setInterval(cxspinLan->value() * kMinuteMs);
  tmrInternet->setInterval(cxspinInternet->value() * kMinuteMs);
  FAcceptedURL = cxtxtdtURL->text();
  if (written)
    lblInfo->setText(QStringLiteral("Gravado com sucesso."));
}

QString TfrmiNetConnection::ProbeStarting() {
  // The lamp keeps the last result; its ring says that a check runs.
  jvld1->Busy(true);
  return cxtxtdtURL->text();
}

void TfrmiNetConnection::ProbeFinished(bool aResult, bool aManual) {
  // The internet picture's animation is also the memory of the previous probe's outcome.
  const bool wasOnline = gifInternet->Animate();
  const QString manual = aManual ? QStringLiteral("Checar agora: ") : QString();
  if (!aResult && wasOnline)
    insLog(manual + QStringLiteral("Conexão com internet perdida."));
  else if (aResult && !wasOnline)
    insLog(manual + QStringLiteral("Conexão com internet OK."));
  else if (aManual)
    // A check the user asked for always answers, also when nothing changed.
    insLog(manual +
           (aResult ? QStringLiteral("Conexão com internet OK.") : QStringLiteral("Sem conexão com a internet.")));
  gifInternet->Animate(aResult);
  jvld1->Status(aResult);
  const int minutes = cxspinInternet->value();
  setTimerInternet(aResult ? minutes : 2 * minutes);
  Util::InternetOnline = aResult;
  emit ProbeReported(aResult);
}
