// The login page tells a user why a login was refused: a wrong password says so, and, while "Errar 3x recuperar a
// senha" is ticked, how many tries are left before the recovery page opens.

#include "tests/users/UsersTestSupport.h"
#include "users/ufrmLoginA.h"
#include "util/Util.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

namespace {

using namespace UsersTest;

class LoginPageTest : public TUsersTest {
protected:
  void SetUp() override {
    TUsersTest::SetUp();
    StartLeftBar();
    Register({QStringLiteral("ana")});
    bar->ShowTab(QStringLiteral("Login"), true);
    bar->show();
  }
  QLabel* Info() const { return Login()->findChild<QLabel*>(QStringLiteral("lblLoginInfo")); }
  // The refusal line as the user sees it: empty while hidden.
  QString Shown() const { return Info()->isVisible() ? Info()->text() : QString(); }
};

TEST_F(LoginPageTest, AWrongPasswordSaysSoAndCountsTheTriesLeftBeforeRecovery) {
  ASSERT_NE(Info(), nullptr);
  EXPECT_EQ(Shown(), QString());
  struct TPress {
    const char* Name;
    const char* Senha;
    QString Expected;
    QString Page;
  };
  const QString wrong = QStringLiteral("Senha incorreta.");
  const TPress presses[] = {
      {"ana", "errada", wrong + " Restam 2 tentativas antes da recuperação de senha.", "Login"},
      {"ana", "errada", wrong + " Resta 1 tentativa antes da recuperação de senha.", "Login"},
      {"ana", "errada", wrong + " Use a recuperação de senha.", "Recuperação de senha"},
      // The count starts again after recovery opened.
      {"ana", "errada", wrong + " Restam 2 tentativas antes da recuperação de senha.", "Login"},
      // A right password logs in and the line goes away.
      {"ana", "s3nh@ Forte", QString(), "Login"},
  };
  for (const TPress& press : presses) {
    bar->ShowTab(QStringLiteral("Login"), true);
    Press(QString::fromUtf8(press.Name), QString::fromUtf8(press.Senha));
    EXPECT_EQ(Shown(), press.Expected) << press.Senha;
    EXPECT_EQ(CurrentPage(), press.Page);
  }
  EXPECT_TRUE(Util::Logged);
  EXPECT_TRUE(dialogs.Shown.isEmpty()) << "the page says it; no box interrupts the user";
}

TEST_F(LoginPageTest, WithoutTheRecoveryTickAWrongPasswordSaysSoWithoutCounting) {
  Login()->findChild<QCheckBox*>(QStringLiteral("chkErrar3"))->setChecked(false);
  for (int i = 0; i < 4; ++i) {
    Press(QStringLiteral("ana"), QStringLiteral("errada"));
    EXPECT_EQ(Shown(), QStringLiteral("Senha incorreta."));
  }
  EXPECT_EQ(CurrentPage(), QStringLiteral("Login"));
  // A name that is not registered leads to registration, not to a password message.
  Press(QStringLiteral("outro"), QStringLiteral("x"));
  EXPECT_EQ(Shown(), QString());
  EXPECT_EQ(CurrentPage(), QStringLiteral("Registro de usuário"));
}

} // namespace
