#pragma once
// The internet monitor: a cheap check of the computer's connected state on one timer and, on a second timer whose
// interval follows the last result, a probe that opens a connection to the host of a configured address on a
// worker thread. Results go to the shared NetworkOnline / InternetOnline flags, to two animated pictures and to
// the monitor's own log. Settings live in "CheckLan.ini".

#include "shell/ufrmBasic.h"

#include <QPointer>
#include <QThread>
#include <memory>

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

// One probe: a short-lived worker thread that tells whether the host of an address can be reached now. It touches
// the monitor only on the user-interface thread, before and after the check, and deletes itself when done.
class TThreadInternet : public QThread {
  Q_OBJECT
public:
  // Longest wait for the connection itself (the name lookup comes on top).
  static constexpr int kTimeoutMs = 5000;

  explicit TThreadInternet(TfrmiNetConnection* aForm, int aTimeoutMs = kTimeoutMs);
  // On the user-interface thread: switches the monitor's LED off, copies the address and starts the thread.
  void Iniciar();

  bool FResult = false;
  QString FURL;

protected:
  void run() override;

private:
  QPointer<TfrmiNetConnection> FForm;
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
  void ProbeFinished(bool aResult);

  // The default probe address of this installation.
  static QString DefaultURL();

signals:
  // A probe report has been applied (after the log, pictures, flag and timer were updated).
  void ProbeReported(bool aResult);

private:
  void StartProbe();
  void CheckNetwork(bool aUpdateShared);
  void IniRead();
  void IniWrite();

  QPointer<TThreadInternet> FThreadInternet;
  std::unique_ptr<QSettings> FIni;
  QString FIniName;
  bool FInitiated = false;
  bool FCanThread = true;
  std::unique_ptr<Ui::TfrmiNetConnectionUi> FUi;
};
