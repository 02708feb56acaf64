#pragma once
// The internet monitor: a cheap check of the computer's connected state on one timer and, on a second timer whose
// interval follows the last result, a probe that opens a connection to the host of a configured address on a
// worker thread. Results go to the shared NetworkOnline / InternetOnline flags, to two animated pictures and to
// the monitor's own log. Settings live in "CheckLan.ini".

#include "shell/ufrmBasic.h"

#include <QList>
#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSettings;
class QSpinBox;
class QTimer;
class TAnalogClock;
class TAnimatedPicture;
class TDigitalClock;
class TLed;
class TfrmiNetConnection;

namespace Ui {
class TfrmiNetConnectionUi;
}

// What the probes of a monitor share with it: while open, a probe that has finished may hand its report to the
// user-interface thread; the monitor closes it before it goes away, so no probe posts anything afterwards.
struct TProbeGate {
  std::mutex Lock;
  bool Open = true;
};

// One probe: a short-lived worker thread that tells whether the host of an address can be reached now. It touches
// the monitor only on the user-interface thread, before and after the check, and deletes itself when done. A
// probe asked to stop (requestInterruption) gives up its check within a fraction of a second and reports nothing.
class TThreadInternet : public QThread {
  Q_OBJECT
public:
  // Longest wait for the connection itself (the name lookup comes on top).
  static constexpr int kTimeoutMs = 5000;

  // The reachability check a probe runs on its worker thread: address, time-out, and a test that turns true when
  // the probe is asked to stop. The default opens a TCP connection to the address's host and port.
  using TCheck = std::function<bool(const QString& aURL, int aTimeoutMs, const std::function<bool()>& aStop)>;
  // Replaces the check (tests); an empty function restores the default.
  static void SetCheck(TCheck aCheck);

  TThreadInternet(TfrmiNetConnection* aForm, std::shared_ptr<TProbeGate> aGate, int aTimeoutMs = kTimeoutMs);
  // On the user-interface thread: switches the monitor's LED off, copies the address and starts the thread.
  void Iniciar();

  bool FResult = false;
  QString FURL;
  // Started by "Checar agora": its report always writes its outcome in the log.
  bool FManual = false;

protected:
  void run() override;

private:
  QPointer<TfrmiNetConnection> FForm;
  std::shared_ptr<TProbeGate> FGate;
  int FTimeoutMs;
};

class TfrmiNetConnection : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmiNetConnection(QWidget* parent = nullptr);
  ~TfrmiNetConnection() override;

  // Opens "CheckLan.ini" in aPath and reads it into the controls (the timers keep their intervals).
  void inicializar(const QString& aPath);
  // Puts "<analog clock time> - aLog" first in the log memo.
  void insLog(const QString& aLog);
  // The internet timer's interval becomes aMinutos x 30000 ms; returns it.
  int setTimerInternet(int aMinutos);
  void setStyles() {}

  bool p_CanThread() const { return FCanThread; }
  void p_CanThread(bool aCanThread) { FCanThread = aCanThread; }
  // The probe last started while it exists (probes delete themselves).
  TThreadInternet* p_ThreadInternet() const { return FThreadInternet; }
  // Probes started and not yet finished.
  int p_RunningProbes() const;
  // Asks every running probe to stop and waits for them at most aWaitMs in all; from then on no probe of this
  // monitor reports anything. The monitor does this when it is destroyed.
  void StopProbes(int aWaitMs = kStopWaitMs);
  static constexpr int kStopWaitMs = 1000;
  QString p_IniName() const { return FIniName; }

  // Controls, named as on the form.
  TAnimatedPicture* gifNetwork;
  TAnimatedPicture* gifInternet;
  TLed* jvld1;
  QPlainTextEdit* MemoConection;
  QSpinBox* cxspinInternet;
  QSpinBox* cxspinLan;
  QLineEdit* cxtxtdtURL;
  QCheckBox* cxchckbxInternetAuto;
  QPushButton* btnInternetManual;
  QPushButton* btnBtnAceitar;
  QLabel* lblInfo;
  TAnalogClock* cxclck1;
  TDigitalClock* jvclck1;
  QTimer* tmrNetwork;
  QTimer* tmrInternet;

  // Handlers.
  void tmrNetworkTimer();
  void tmrInternetTimer();
  void btnBtnAceitarClick();
  void btnInternetManualClick();
  void cxchckbxInternetAutoChange();

  // The probe's hand-overs, on the user-interface thread.
  QString ProbeStarting();
  void ProbeFinished(bool aResult, bool aManual = false);

  // The default probe address of this installation.
  static QString DefaultURL();
  // Whether aURL is an address a probe can check: an http or https URL with a host.
  static bool IsProbeURL(const QString& aURL);

signals:
  // A probe report has been applied (after the log, pictures, flag and timer were updated).
  void ProbeReported(bool aResult);

private:
  void StartProbe();
  void LaunchProbe(bool aManual = false);
  void CheckNetwork(bool aUpdateShared);
  void IniRead();
  void IniWrite();

  QPointer<TThreadInternet> FThreadInternet;
  QList<QPointer<TThreadInternet>> FProbes; // every probe started that still exists
  int FBusyProbes = 0;                      // probes started whose thread has not yet ended
  QString FAcceptedURL;                     // the address last read or accepted
  std::shared_ptr<TProbeGate> FGate = std::make_shared<TProbeGate>();
  std::unique_ptr<QSettings> FIni;
  QString FIniName;
  bool FInitiated = false;
  bool FCanThread = true;
  std::unique_ptr<Ui::TfrmiNetConnectionUi> FUi;
};
