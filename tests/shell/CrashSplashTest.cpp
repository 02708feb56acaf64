// The crash window (texts, comment rule, the feedback mail) and the splash (progress, play states, pause).

#include "shell/ufrmCrash.h"
#include "shell/ufrmSplash.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// Drives the crash window and the splash through their own widgets and reads back texts, results
// and recorded calls. A crash window gets its mailer from a factory that returns a fake, which
// writes what it is asked into a log kept by the fixture. Pressing OK with the feedback box
// checked runs the mail path: sender check, configuring if wanted, sending, and an error dialog on
// failure. The splash tests follow the play state, which both the buttons and DoPlay change,
// including the wait that a pause causes.
const QString kInfo1 = QStringLiteral("Crash no projeto: Quorvel");
const QString kInfo2 = QStringLiteral("Por favor! envie um feed back. Obrigado!");

QStringList Lines(const QPlainTextEdit* edit) { return edit->toPlainText().split('\n'); }

// Stands for the SMTP form; records what the crash window asks of it.
struct TMailerLog {
  int created = 0;
  int destroyed = 0;
  int configured = 0;
  QString path, subject, from;
  QStringList message;
  // Starts at a value that the window is not expected to pass, as confirm does, so a sending that
  // did not happen cannot look right.
  int priority = -1;
  bool confirm = false;
};

class TFakeMailer : public ICrashMailer {
public:
  TFakeMailer(TMailerLog& log, bool isDefault, std::function<bool()> send)
      : FLog(log), FDefault(isDefault), FSend(std::move(send)) {
    ++FLog.created;
  }
  ~TFakeMailer() override { ++FLog.destroyed; }
  bool SenderIsDefault() override { return FDefault; }
  void Configure() override { ++FLog.configured; }
  QString SenderAddress() override { return QStringLiteral("eu@exemplo.com.br"); }
  bool FeedBack(const QString& aAssunto, const QStringList& aMessage, const QString& aFrom, int aPrioridade,
                bool aConfirm) override {
    FLog.subject = aAssunto;
    FLog.message = aMessage;
    FLog.from = aFrom;
    FLog.priority = aPrioridade;
    FLog.confirm = aConfirm;
    // Gives the answer chosen by the test, which may be true, false or an exception, after the
    // request has been recorded.
    return FSend();
  }
  QString LastError() const override { return QStringLiteral("servidor recusou"); }

private:
  // A reference, because the window frees the mailer after sending while the tests still read the
  // log.
  TMailerLog& FLog;
  bool FDefault;
  std::function<bool()> FSend;
};

class CrashTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
  }
  std::unique_ptr<TformCrash> NewCrash(
      bool isDefault = false, std::function<bool()> send = [] { return true; }) {
    auto crash = std::make_unique<TformCrash>();
    crash->p_Path(Util::DataFolder);
    crash->p_MailerFactory([this, isDefault, send](const QString& aPath) {
      mail.path = aPath;
      return std::make_unique<TFakeMailer>(mail, isDefault, send);
    });
    return crash;
  }
  TMailerLog mail;
};

TEST_F(CrashTest, WithoutALogTheReportSaysSo) {
  auto crash = NewCrash();
  EXPECT_EQ(crash->windowTitle(), "Crash!");
  EXPECT_EQ(Lines(crash->splashMemo()), (QStringList{kInfo1, kInfo2, "Log inexistente."}));
  EXPECT_EQ(Lines(crash->Comment()),
            (QStringList{"Você pode adicionar um comentário aqui. Por exemplo: O que você estava fazendo quando o "
                         "aplicativo falhou.",
                         "[Comentario]", " "}));
  EXPECT_EQ(crash->lblComment()->text(), "Comentário");
  EXPECT_EQ(crash->cxcheckboxFeedback()->text(), "Enviar feedback");
  EXPECT_EQ(crash->cxbtnOK()->text(), "OK");
  EXPECT_EQ(crash->SplashlblProject()->text(), "Quorvel");
  EXPECT_EQ(crash->size(), QSize(712, 460));
}

TEST_F(CrashTest, TheLogFollowsTheTwoLines) {
  // Written before the window is made, so the log is there whenever the window reads it. Its
  // closing line break adds no empty line to the memo.
  WriteFile(Util::LogFileName, "[LogZenva]\r\n[5/3/2024]\r\n10:00:00-OK=Inicialização de aplicativo\r\n");
  auto crash = NewCrash();
  EXPECT_EQ(Lines(crash->splashMemo()),
            (QStringList{kInfo1, kInfo2, "[LogZenva]", "[5/3/2024]", "10:00:00-OK=Inicialização de aplicativo"}));
}

TEST_F(CrashTest, TheReportOpensAtItsMessageEvenWithALongLog) {
  QByteArray log = "[LogZenva]\r\n[5/3/2024]\r\n";
  for (int i = 0; i < 300; ++i)
    log += "10:00:00-OK=Inicialização de aplicativo\r\n";
  WriteFile(Util::LogFileName, log);
  auto crash = NewCrash();
  crash->show();
  // The scroll range depends on the laid-out view, so the window must be shown and its events
  // handled before the bar is read.
  QCoreApplication::processEvents();
  QScrollBar* bar = crash->splashMemo()->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0) << "the log is longer than the view";
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(crash->splashMemo()->textCursor().position(), 0);
}

TEST_F(CrashTest, OkWithoutFeedbackOnlyCloses) {
  auto crash = NewCrash();
  crash->cxbtnOK()->click();
  EXPECT_EQ(crash->result(), QDialog::Accepted);
  EXPECT_EQ(mail.created, 0);
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

TEST_F(CrashTest, CommentGetsItsMarkerOnlyWhenMissing) {
  struct Case {
    QString comment;
    // The marker line is put in front only when the comment has none. The second comment has
    // "[Comentario do usuário]", not the exact "[Comentario]", and still counts as marked.
    QStringList appended;
  } cases[] = {
      {"Abri uma pasta grande", {"[Comentario]", "Abri uma pasta grande"}},
      {"linha\n[Comentario do usuário]\nfim", {"linha", "[Comentario do usuário]", "fim"}},
  };
  for (const Case& c : cases) {
    auto crash = NewCrash();
    crash->Comment()->setPlainText(c.comment);
    crash->cxcheckboxFeedback()->setChecked(true);
    crash->cxbtnOK()->click();
    EXPECT_EQ(mail.message, (QStringList{kInfo1, kInfo2, "Log inexistente."} + c.appended));
    EXPECT_EQ(mail.subject, "Crash no projetoQuorvel");
    EXPECT_EQ(mail.from, "eu@exemplo.com.br");
    EXPECT_EQ(mail.priority, 0);
    EXPECT_TRUE(mail.confirm);
    EXPECT_EQ(mail.path, Util::DataFolder);
    EXPECT_EQ(mail.destroyed, mail.created) << "the SMTP form is freed after sending";
    EXPECT_EQ(crash->result(), QDialog::Accepted);
  }
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

TEST_F(CrashTest, DefaultSenderAsksToConfigureFirst) {
  const QString question = QStringLiteral("Suas informações não foram configuradas.\nConfigurar agora?");
  {
    auto crash = NewCrash(true);
    crash->cxcheckboxFeedback()->setChecked(true);
    // false is the answer No: the window closes as accepted with neither configuring nor sending,
    // but the mailer made to look at the sender must still be freed.
    dialogs.Answers.enqueue(false);
    crash->cxbtnOK()->click();
    EXPECT_EQ(dialogs.Texts("Question"), QStringList{question});
    EXPECT_EQ(mail.configured, 0);
    EXPECT_TRUE(mail.subject.isEmpty()) << "nothing is sent on No";
    EXPECT_EQ(mail.destroyed, 1);
    EXPECT_EQ(crash->result(), QDialog::Accepted);
  }
  auto crash = NewCrash(true);
  crash->cxcheckboxFeedback()->setChecked(true);
  dialogs.Answers.enqueue(true);
  crash->cxbtnOK()->click();
  // The fake goes on reporting the default sender after Configure, and the mail is sent all the
  // same.
  EXPECT_EQ(mail.configured, 1);
  EXPECT_EQ(mail.subject, "Crash no projetoQuorvel");
}

TEST_F(CrashTest, AFailedSendingIsShown) {
  // The lambda that only throws needs its bool written out; otherwise its type would be void and
  // would not fit the std::function. A refused sending shows LastError, a thrown one the
  // exception's text.
  const std::pair<std::function<bool()>, QString> cases[] = {
      {[] { return false; }, "Erro ao enviar feedback. servidor recusou"},
      {[]() -> bool { throw Util::EInOutError("sem conexão"); }, "Erro ao enviar feedback. sem conexão"},
  };
  for (const auto& [send, text] : cases) {
    // Shown gathers dialogs over the rounds, so it is emptied to leave one error per case.
    dialogs.Shown.clear();
    auto crash = NewCrash(false, send);
    crash->cxcheckboxFeedback()->setChecked(true);
    crash->cxbtnOK()->click();
    EXPECT_EQ(dialogs.Texts("Error"), QStringList{text});
    EXPECT_EQ(mail.destroyed, mail.created);
    EXPECT_EQ(crash->result(), QDialog::Accepted);
  }
}

class SplashTest : public TestSupport::QuorvelTest {};

TEST_F(SplashTest, ProgressIgnoresValuesAboveOneHundred) {
  TformSplash splash;
  splash.IncProgress(40);
  // IncProgress sets the position instead of adding to it: 40 stays after the refused 150, and 100
  // then gives 100.
  splash.IncProgress(150);
  EXPECT_EQ(splash.SplashProgress()->value(), 40);
  splash.IncProgress(100);
  EXPECT_EQ(splash.SplashProgress()->value(), 100);
  EXPECT_EQ(splash.windowTitle(), "SPLASH");
  EXPECT_TRUE(splash.SplashProgress()->isHidden());
  EXPECT_TRUE(splash.SplashMemo()->isHidden());
  EXPECT_TRUE(splash.SplashPlayStatus()->isHidden());
}

TEST_F(SplashTest, PlayStatesAndButtons) {
  TformSplash splash;
  EXPECT_EQ(splash.p_PlayStatus(), btcPlaying);
  splash.DoPlay(btcStoped);
  EXPECT_EQ(splash.SplashPlayStatus()->text(), "Parado.");
  splash.cxbtnPause()->click();
  EXPECT_EQ(splash.p_PlayStatus(), btcStoped) << "Pause/Play does nothing once stopped";
  splash.DoPlay(btcPlaying);
  EXPECT_EQ(splash.SplashPlayStatus()->text(), "Trabalhando...");
  splash.cxbtnPause()->click();
  // The click returns with the state at paused; the waiting checked in the last test comes from
  // calling DoPlay with btcPaused.
  EXPECT_EQ(splash.p_PlayStatus(), btcPaused);
  EXPECT_EQ(splash.SplashPlayStatus()->text(), "Pausado...");
  splash.cxbtnPause()->click();
  EXPECT_EQ(splash.p_PlayStatus(), btcPlaying);

  splash.show();
  splash.cxbtnStop()->click();
  EXPECT_EQ(splash.p_PlayStatus(), btcStoped);
  EXPECT_FALSE(splash.isVisible());

  splash.AddInfo("primeira");
  splash.AddInfo("segunda");
  // New lines go in at the top, so the memo reads from the latest to the oldest.
  EXPECT_EQ(Lines(splash.SplashMemo()), (QStringList{"segunda", "primeira"}));
}

TEST_F(SplashTest, PauseWaitsUntilPlayOrStop) {
  for (QString button : {"cxbtnPause", "cxbtnStop"}) {
    TformSplash splash;
    splash.show();
    // Armed before DoPlay, which blocks: the press can only arrive if DoPlay keeps handling events
    // while it waits. An early return would leave the state at btcPaused and fail the check below.
    QTimer::singleShot(20, &splash, [&] { splash.findChild<QPushButton*>(button)->click(); });
    splash.DoPlay(btcPaused); // returns only once the button above was pressed
    EXPECT_EQ(splash.p_PlayStatus(), button == "cxbtnPause" ? btcPlaying : btcStoped);
  }
}

} // namespace
