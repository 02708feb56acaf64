// The internet monitor against real sockets on 127.0.0.1: a listening QTcpServer stands for a reachable site and
// a closed port for an unreachable one. The connected state of the computer comes from a fake.

#include "network/ufrmiNetConnection.h"
#include "network/uMonitorWidgets.h"
#include "platform/NetworkState.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {

class TFakeNetworkState final : public Platform::INetworkState {
public:
  // Off unless a test says otherwise. The creation of a monitor already asks for it, so a test
  // that wants it on from the start sets it before CreateForm.
  bool Connected = false;
  int Calls = 0;
  bool IsConnected() override {
    ++Calls;
    return Connected;
  }
};

// Port 0 lets the system pick a free port. The number is read while the server still listens; the
// server closes on return, so a connection to that port is refused quickly instead of timing out.
quint16 ClosedPort() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  return server.serverPort();
}

// Records the outcomes of the monitor's probe reports; Wait runs events until one more arrives.
class TReports {
public:
  explicit TReports(TfrmiNetConnection* form) {
    // FContext ties the connection to this object: once the recorder is gone, a later report no
    // longer reaches the lambda and its captured pointer.
    QObject::connect(form, &TfrmiNetConnection::ProbeReported, &FContext, [this](bool result) {
      Results << result;
      FLoop.quit();
    });
  }
  bool Wait(int timeoutMs) {
    // Reports that came in earlier are part of this count, so Wait is about the next one and does
    // not return at once for an old one.
    const qsizetype before = Results.size();
    QTimer::singleShot(timeoutMs, &FLoop, &QEventLoop::quit);
    // The loop is left either by a report or by the timer; if the list has not grown, time ran out
    // and the answer is false.
    while (Results.size() == before) {
      FLoop.exec();
      if (Results.size() == before)
        return false;
    }
    return true;
  }
  QList<bool> Results;

private:
  QObject FContext;
  QEventLoop FLoop;
};

// The literal loopback address needs no name lookup, so the outcome depends on the port alone.
QString Url(quint16 port) { return QStringLiteral("http://127.0.0.1:%1/status").arg(port); }

class InternetMonitorTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    // The address the monitor probes before its settings are read must stay on this machine.
    UseInstallSettings("[Install]\nInternetProbeURL=" + Url(ClosedPort()).toUtf8() + "\n");
    // Installed before any form exists, since creating the form already reads the connected state.
    Platform::SetNetworkState(&network);
    ASSERT_TRUE(site.listen(QHostAddress::LocalHost, 0));
  }

  void TearDown() override {
    // The form goes first, while the check and the network state it uses are still in place. Then
    // the check a test may have set is dropped, and the pointer to the fake is cleared before the
    // fake itself is destroyed.
    form.reset();
    TThreadInternet::SetCheck({});
    Platform::SetNetworkState(nullptr);
    QuorvelTest::TearDown();
  }

  // A monitor whose creation probe (to the closed port) has reported.
  void CreateForm() {
    form = std::make_unique<TfrmiNetConnection>();
    EXPECT_FALSE(form->jvld1->Status()) << "lamp and globe both start off";
    EXPECT_FALSE(form->gifInternet->Animate());
    // The constructor has already started the probe, but its report is delivered through the event
    // loop, so connecting after construction does not miss it.
    TReports reported(form.get());
    ASSERT_TRUE(reported.Wait(10000));
    ASSERT_FALSE(reported.Results.first());
    // The report and the end of the busy state are waited for separately, so a test begins with no
    // probe under way.
    WaitIdle();
  }

  // One timer tick against the given address; the report's outcome. The lamp shows the same state as the globe
  // before, during and after the probe, and its busy ring only while the probe runs.
  bool Probe(const QString& url) {
    // The tick probes whatever the address box holds, so the text is set first; nothing has to be
    // saved for it.
    form->cxtxtdtURL->setText(url);
    TReports reported(form.get());
    EXPECT_EQ(form->jvld1->Status(), form->gifInternet->Animate());
    form->tmrInternetTimer();
    EXPECT_TRUE(form->jvld1->Busy()) << "the ring shows while a probe runs";
    EXPECT_EQ(form->jvld1->Status(), form->gifInternet->Animate());
    EXPECT_TRUE(reported.Wait(10000));
    EXPECT_EQ(form->jvld1->Status(), form->gifInternet->Animate());
    WaitIdle();
    // A missing report is a failed expectation above but does not stop the helper, so the empty
    // list is ruled out before last is called. A timeout therefore counts as offline.
    return !reported.Results.isEmpty() && reported.Results.last();
  }

  // Runs events until no probe is busy any more.
  void WaitIdle() {
    QElapsedTimer clock;
    clock.start();
    // Events must run here, because the ring is switched off by the form in this same thread. The
    // ten second bound turns a stuck probe into a failed expectation instead of a hanging test.
    while (form->jvld1->Busy() && clock.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(form->jvld1->Busy());
  }

  QStringList LogLines() const {
    // An empty log splits into one empty string; skipping empty parts makes it count as no lines.
    return form->MemoConection->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  TFakeNetworkState network;
  // Listens but sends no reply, so a probe against it succeeds on the TCP connection alone.
  QTcpServer site;
  // Held by pointer so that a test can destroy the monitor halfway and create another, as a
  // restart of the program would.
  std::unique_ptr<TfrmiNetConnection> form;

private:
};

TEST_F(InternetMonitorTest, FreshInstallationReadsDefaultsAndCreationStartsTheTimers) {
  network.Connected = true;
  CreateForm();
  EXPECT_TRUE(form->gifNetwork->Animate()) << "creation checks the network once";
  // The shared flag is set by the network timer's tick, not by the check made at creation.
  EXPECT_FALSE(Util::NetworkOnline) << "but leaves the shared flag alone";
  EXPECT_EQ(form->p_FrameTopTitle(), QStringLiteral("Zenva - Configuração de checagem de comunicação"));
  EXPECT_EQ(form->size(), QSize(717, 535));
  EXPECT_TRUE(form->p_CanThread());
  // One minute, the same as the default shown in the box below.
  EXPECT_EQ(form->tmrNetwork->interval(), 60000);
  EXPECT_TRUE(form->tmrNetwork->isActive());
  EXPECT_TRUE(form->tmrInternet->isActive());

  form->inicializar(Util::DataFolder);
  EXPECT_EQ(form->p_IniName(), Util::DataFolder + "CheckLan.ini");
  EXPECT_EQ(form->cxspinInternet->value(), 1);
  EXPECT_EQ(form->cxspinLan->value(), 1);
  EXPECT_TRUE(form->cxchckbxInternetAuto->isChecked());
  EXPECT_FALSE(form->btnInternetManual->isEnabled());
  // The default comes from the probe address SetUp wrote to the install settings, which the next
  // line confirms by its loopback prefix.
  EXPECT_EQ(form->cxtxtdtURL->text(), TfrmiNetConnection::DefaultURL());
  EXPECT_TRUE(form->cxtxtdtURL->text().startsWith("http://127.0.0.1:"));
  EXPECT_EQ(form->lblInfo->text(), QStringLiteral("Clique em aceitar para gravar as informações"));
}

TEST_F(InternetMonitorTest, AceitarWritesTheSettingsAndAppliesMinuteIntervals) {
  CreateForm();
  // The form learns the name of its settings file from inicializar, so accepting before that
  // leaves the prompt unchanged.
  form->btnBtnAceitarClick();
  EXPECT_EQ(form->lblInfo->text(), QStringLiteral("Clique em aceitar para gravar as informações"))
      << "before inicializar nothing is written";

  form->inicializar(Util::DataFolder);
  form->cxspinLan->setValue(3);
  form->cxspinInternet->setValue(4);
  form->cxtxtdtURL->setText(Url(site.serverPort()));
  form->cxchckbxInternetAuto->setChecked(false);
  form->btnBtnAceitarClick();
  // The boxes hold minutes and the timers milliseconds: 3 gives 180000 and 4 gives 240000.
  EXPECT_EQ(form->tmrNetwork->interval(), 180000);
  EXPECT_EQ(form->tmrInternet->interval(), 240000);
  EXPECT_EQ(form->lblInfo->text(), QStringLiteral("Gravado com sucesso."));

  // Reads the values through a settings object of its own, not through the form. The check box is
  // stored as 0, not as false.
  QSettings ini(Util::DataFolder + "CheckLan.ini", QSettings::IniFormat);
  EXPECT_EQ(ini.value("CheckCom/Lan").toString(), "3");
  EXPECT_EQ(ini.value("CheckCom/Internet").toString(), "4");
  EXPECT_EQ(ini.value("CheckCom/Auto").toString(), "0");
  EXPECT_EQ(ini.value("CheckCom/URL").toString(), Url(site.serverPort()));

  // A new monitor reads them back; automatic checking off stops the internet timer.
  form.reset();
  // The creation probe still goes to the closed port, as CreateForm requires: the saved address is
  // read by inicializar, which comes later.
  CreateForm();
  form->inicializar(Util::DataFolder);
  EXPECT_EQ(form->cxspinLan->value(), 3);
  EXPECT_EQ(form->cxspinInternet->value(), 4);
  EXPECT_FALSE(form->cxchckbxInternetAuto->isChecked());
  EXPECT_TRUE(form->btnInternetManual->isEnabled());
  EXPECT_FALSE(form->tmrInternet->isActive());
}

TEST_F(InternetMonitorTest, AceitarThatCouldNotWriteShowsTheErrorNotSuccess) {
  CreateForm();
  // The data folder lies below a file, so nothing can be created there, whoever runs the test.
  const QString blocker = WriteFile(TempPath("bloqueio"), "x");
  // Passed without a trailing slash; the path in the error message shows that one is put before
  // the file name.
  form->inicializar(blocker + "/dados");
  form->cxspinLan->setValue(3);
  form->btnBtnAceitarClick();
  EXPECT_EQ(form->lblInfo->text(), QStringLiteral("Clique em aceitar para gravar as informações"));
  EXPECT_EQ(dialogs.Texts("Error"),
            QStringList{QStringLiteral("Não foi possível gravar ") + blocker + "/dados/CheckLan.ini"});
  // Three minutes are in force although the file could not be written.
  EXPECT_EQ(form->tmrNetwork->interval(), 180000) << "the intervals still apply to this run";
}

TEST_F(InternetMonitorTest, ProbeReportsLogOnlyTheTransitionsAndSetTheNextInterval) {
  CreateForm();
  // Five minutes is 300000 ms. A failed probe waits that long, a successful one waits half,
  // 150000.
  form->cxspinInternet->setValue(5);
  const QString up = Url(site.serverPort());
  const QString down = Url(ClosedPort());
  struct TStep {
    QString Url;
    bool Online;
    // The running total of lines: it grows when the state changes and stays the same when an
    // outcome repeats.
    int LogLines;
  };
  // The creation probe failed already; the first success after start-up is logged.
  const TStep steps[] = {{up, true, 1}, {up, true, 1}, {down, false, 2}, {down, false, 2}, {up, true, 3}};
  for (const TStep& step : steps) {
    EXPECT_EQ(Probe(step.Url), step.Online) << step.Url.toStdString();
    EXPECT_EQ(Util::InternetOnline, step.Online);
    EXPECT_EQ(form->gifInternet->Animate(), step.Online);
    EXPECT_EQ(form->tmrInternet->interval(), step.Online ? 150000 : 300000);
    EXPECT_EQ(LogLines().size(), step.LogLines);
  }
  const QStringList lines = LogLines();
  const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d - "));
  // The log puts its newest line on top; this sequence reads the same from either end.
  const QStringList expected = {QStringLiteral("Conexão com internet OK."),
                                QStringLiteral("Conexão com internet perdida."),
                                QStringLiteral("Conexão com internet OK.")};
  ASSERT_EQ(lines.size(), expected.size());
  for (int i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(stamp.match(lines[i]).hasMatch()) << lines[i].toStdString();
    EXPECT_TRUE(lines[i].endsWith(expected[i])) << lines[i].toStdString();
  }
  // The last probe succeeded, so seven minutes, 420000 ms, are halved.
  EXPECT_EQ(form->setTimerInternet(7), 210000);
}

TEST_F(InternetMonitorTest, AReportForAMonitorThatIsGoneDoesNothing) {
  CreateForm();
  form->cxtxtdtURL->setText(Url(site.serverPort()));
  form->tmrInternetTimer();
  // A QPointer becomes null when the thread object is deleted, which is how the test sees the
  // deletion without touching freed memory.
  QPointer<TThreadInternet> probe = form->p_ThreadInternet();
  ASSERT_FALSE(probe.isNull());
  form.reset();
  // Waits for the thread itself; its queued events stay pending until the loop below runs them.
  probe->wait(10000);
  // The report and the probe's own deletion are queued; running them must touch nothing.
  for (int i = 0; i < 50 && !probe.isNull(); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Processing events by hand can leave deferred deletions waiting, so they are sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(probe.isNull()) << "the probe deletes itself";
  // The address was reachable, so a report that still took effect would have set the flag.
  EXPECT_FALSE(Util::InternetOnline);
}

TEST_F(InternetMonitorTest, StoppingAsksEveryProbeToStopWaitsBrieflyAndNoneReportsAfterwards) {
  // One probe gives up as soon as it is asked to; the other ignores the request for longer than the wait.
  std::atomic<int> gaveUp{0};
  // Replaces the real connection attempt. Both branches return true, so a report that slipped
  // through after the stop would show up as online in the final check.
  TThreadInternet::SetCheck([&gaveUp](const QString& url, int, const std::function<bool()>& stop) {
    if (url.contains("teimosa")) {
      QThread::msleep(800);
      return true;
    }
    while (!stop())
      QThread::msleep(5);
    ++gaveUp;
    return true;
  });
  // Not CreateForm, which waits for a report: the creation probe's address lacks the word tested
  // for, so that probe runs until it is asked to stop.
  form = std::make_unique<TfrmiNetConnection>(); // creation starts the first probe
  form->cxtxtdtURL->setText("http://teimosa.test/");
  form->tmrInternetTimer();
  QPointer<TThreadInternet> stubborn = form->p_ThreadInternet();
  ASSERT_FALSE(stubborn.isNull());
  // A tick starts a probe even while an earlier one is still running, so there are now two.
  EXPECT_EQ(form->p_RunningProbes(), 2);
  TReports reported(form.get());

  QElapsedTimer clock;
  clock.start();
  form->StopProbes(300);
  // The stubborn probe sleeps for 800 ms, so staying below 700 shows that the stop did not wait
  // for it to end.
  EXPECT_LT(clock.elapsed(), 700) << "the wait is bounded";
  EXPECT_EQ(gaveUp.load(), 1);
  form->tmrInternetTimer();
  // The stubborn thread may still be asleep here, yet it is no longer counted as running.
  EXPECT_EQ(form->p_RunningProbes(), 0) << "no probe starts once stopped";

  ASSERT_FALSE(stubborn.isNull());
  // The check refers to a local counter, so the thread has to end before this test returns.
  EXPECT_TRUE(stubborn->wait(5000));
  // Running events for 300 ms gives a queued report its chance to arrive; false means none came.
  EXPECT_FALSE(reported.Wait(300)) << "a probe that outlived the stop reports nothing";
  EXPECT_FALSE(Util::InternetOnline);
}

TEST_F(InternetMonitorTest, AutomaticCheckingControlsTheTimerAndCheckarAgoraProbesOnce) {
  CreateForm();
  form->cxtxtdtURL->setText(Url(site.serverPort()));
  form->cxchckbxInternetAuto->setChecked(false);
  EXPECT_FALSE(form->tmrInternet->isActive());
  EXPECT_TRUE(form->btnInternetManual->isEnabled());

  TReports reported(form.get());
  // Called directly, as if a tick came after the timer was stopped: the handler looks at the check
  // box itself.
  form->tmrInternetTimer();
  EXPECT_FALSE(form->jvld1->Busy()) << "no probe starts while automatic checking is off";
  EXPECT_EQ(form->p_RunningProbes(), 0);
  // The button probes although automatic checking is off; it is enabled just in that state.
  form->btnInternetManual->click();
  ASSERT_TRUE(reported.Wait(10000));
  EXPECT_TRUE(reported.Results.first());
  EXPECT_TRUE(Util::InternetOnline);
  WaitIdle();

  form->cxchckbxInternetAuto->setChecked(true);
  EXPECT_TRUE(form->tmrInternet->isActive());
  EXPECT_FALSE(form->btnInternetManual->isEnabled());
}

TEST_F(InternetMonitorTest, CheckarAgoraAlwaysWritesItsOutcomeAndTheLampAgreesWithTheGlobe) {
  CreateForm();
  form->show();
  // The button is disabled while automatic checking is on, and a disabled button ignores the click
  // simulated below.
  form->cxchckbxInternetAuto->setChecked(false);
  const QString up = Url(site.serverPort());
  const QString down = Url(ClosedPort());
  struct TStep {
    QString Url;
    bool Online;
    QString Line;
  };
  // The creation probe already failed: the first check changes nothing and still answers; the others are
  // transitions or repeats, each answered with one line.
  const TStep steps[] = {{down, false, "Checar agora: Sem conexão com a internet."},
                         {up, true, "Checar agora: Conexão com internet OK."},
                         {up, true, "Checar agora: Conexão com internet OK."},
                         {down, false, "Checar agora: Conexão com internet perdida."}};
  int lines = 0;
  for (const TStep& step : steps) {
    form->cxtxtdtURL->setText(step.Url);
    TReports reported(form.get());
    QTest::mouseClick(form->btnInternetManual, Qt::LeftButton);
    EXPECT_TRUE(form->jvld1->Busy());
    ASSERT_TRUE(reported.Wait(10000));
    WaitIdle();
    EXPECT_EQ(reported.Results.last(), step.Online);
    EXPECT_EQ(form->gifInternet->Animate(), step.Online);
    EXPECT_EQ(form->jvld1->Status(), step.Online);
    // One more line per click, also for the repeated outcomes that a timer tick would leave out of
    // the log.
    ASSERT_EQ(LogLines().size(), ++lines);
    EXPECT_TRUE(LogLines().first().endsWith(step.Line)) << LogLines().first().toStdString();
  }
}

TEST_F(InternetMonitorTest, AceitarRefusesAnAddressThatIsNotHttpAndKeepsTheOldOne) {
  CreateForm();
  form->inicializar(Util::DataFolder);
  const QString good = Url(site.serverPort());
  // A good address is saved first, so that each refusal has a known value to fall back to in the
  // box and in the file.
  form->cxtxtdtURL->setText(good);
  form->btnBtnAceitar->click();
  ASSERT_EQ(form->lblInfo->text(), QStringLiteral("Gravado com sucesso."));

  // No scheme, a scheme other than http or https, no host, nothing at all, and a blank inside the
  // host.
  const char* const refused[] = {
      "nao e url", "www.exemplo.com.br", "ftp://files.exemplo.com.br/", "http://", "javascript:alert(1)",
      "",          "http://exem plo.com"};
  for (const char* typed : refused) {
    dialogs.Shown.clear();
    // Changed along with the bad address: the file must still say 1 afterwards, which shows that
    // the address is checked before any value is written.
    form->cxspinLan->setValue(7);
    form->cxtxtdtURL->setText(QString::fromUtf8(typed));
    form->btnBtnAceitar->click();
    EXPECT_EQ(dialogs.Texts("Warning").size(), 1) << typed;
    EXPECT_EQ(form->cxtxtdtURL->text(), good) << typed;
    EXPECT_NE(form->lblInfo->text(), QStringLiteral("Gravado com sucesso.")) << typed;
    QSettings ini(Util::DataFolder + "CheckLan.ini", QSettings::IniFormat);
    EXPECT_EQ(ini.value("CheckCom/URL").toString(), good) << typed;
    EXPECT_EQ(ini.value("CheckCom/Lan").toString(), "1") << "nothing of a refused form is written";
  }

  // An https address typed with blanks around it is taken without them.
  form->cxtxtdtURL->setText("  https://exemplo.com.br/estado  ");
  form->btnBtnAceitar->click();
  EXPECT_EQ(form->lblInfo->text(), QStringLiteral("Gravado com sucesso."));
  QSettings ini(Util::DataFolder + "CheckLan.ini", QSettings::IniFormat);
  EXPECT_EQ(ini.value("CheckCom/URL").toString(), "https://exemplo.com.br/estado");
}

TEST_F(InternetMonitorTest, NetworkTimerFollowsTheConnectedStateUnlessThreadsAreBarred) {
  CreateForm();
  struct TCase {
    bool CanThread;
    bool Connected;
    bool Animating;
    bool Online;
  };
  // The last case follows one that left everything off, so it shows that a tick with threads
  // barred does not switch the lamp or the flag on, even though the computer is connected.
  const TCase cases[] = {{true, true, true, true}, {true, false, false, false}, {false, true, false, false}};
  for (const TCase& c : cases) {
    form->p_CanThread(c.CanThread);
    network.Connected = c.Connected;
    form->tmrNetworkTimer();
    EXPECT_EQ(form->gifNetwork->Animate(), c.Animating);
    EXPECT_EQ(Util::NetworkOnline, c.Online);
  }
  // With threads barred the internet timer starts no probe either.
  TReports reported(form.get());
  form->tmrInternetTimer();
  EXPECT_FALSE(reported.Wait(300));
}

TEST_F(InternetMonitorTest, InsLogPutsTheAnalogClockTimeFirst) {
  CreateForm();
  // The stamp is taken from the clock control, not from the system, so setting it makes the line
  // exact. Each part is padded to two digits: 9, 5, 7 becomes 09:05:07.
  form->cxclck1->Time(QTime(9, 5, 7));
  form->insLog("primeira");
  form->cxclck1->Time(QTime(23, 59, 1));
  form->insLog("segunda");
  // The second entry stands first, since new lines go in at the top.
  EXPECT_EQ(LogLines(), QStringList({"23:59:01 - segunda", "09:05:07 - primeira"}));
}

TEST(ProbeTargetTest, HostAndPortOfAnAddress) {
  struct TCase {
    const char* Address;
    const char* Host;
    quint16 Port;
  };
  // Without a port the scheme decides: 443 for https, 21 for ftp, 80 when no scheme is given. In
  // localhost:2121 the part before the colon is a host, not a scheme. Without a host the port is
  // 0, even after http, and an IPv6 host loses its brackets.
  const TCase cases[] = {{"http://127.0.0.1:8080/page", "127.0.0.1", 8080},
                         {"https://example.org", "example.org", 443},
                         {"ftp://files.example.org/x", "files.example.org", 21},
                         {"example.org", "example.org", 80},
                         {"localhost:2121", "localhost", 2121},
                         {"", "", 0},
                         {"http://", "", 0},
                         {"http://[::1]:99/", "::1", 99}};
  for (const TCase& c : cases) {
    const Platform::TProbeTarget target = Platform::ProbeTarget(QString::fromUtf8(c.Address));
    EXPECT_EQ(target.Host, QString::fromUtf8(c.Host)) << c.Address;
    EXPECT_EQ(target.Port, c.Port) << c.Address;
  }
  // An address without a host cannot be connected to, so the answer is false.
  EXPECT_FALSE(Platform::CanConnect(QString(), 100));
}

TEST(CanConnectTest, ASilentHostIsGivenUpSoonOnceTheCallerAsksToStop) {
  // A listener whose queue is full: the system drops further connection requests, as a silent host does.
  QTcpServer full;
  // The backlog size takes effect when listening starts, so it is set before listen.
  full.setListenBacklogSize(0);
  ASSERT_TRUE(full.listen(QHostAddress::LocalHost, 0));
  QTcpSocket first;
  // This connection fills the queue and must stay open, and no code accepts it, until the
  // measurement is over.
  first.connectToHost(QHostAddress::LocalHost, full.serverPort());
  ASSERT_TRUE(first.waitForConnected(2000));
  QElapsedTimer clock;
  clock.start();
  // The limit of ten seconds is far above the 1500 ms allowed below, so a quick return can come
  // from the stop callback, which begins to answer true after 200 ms.
  EXPECT_FALSE(Platform::CanConnect(Url(full.serverPort()), 10000, [&clock] { return clock.elapsed() > 200; }));
  EXPECT_LT(clock.elapsed(), 1500);
}

} // namespace
