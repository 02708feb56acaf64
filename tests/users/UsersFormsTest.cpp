// The users' pages driven as a user drives them: registration with its messages, login attempts and logout, the
// recent list, password recovery, and the password-system switch of the basic configuration.

#include "shell/uKeyboardAccess.h"
#include "tests/users/UsersTestSupport.h"
#include "users/uLoginsStore.h"
#include "users/ufrmBasicConfigA.h"
#include "users/ufrmLoginA.h"
#include "users/ufrmRSenha.h"
#include "users/ufrmRegLogin.h"
#include "util/Util.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

using namespace UsersTest;

// Must equal the password a TEntry carries by default: tests register with only a name and then
// log in with this.
const QString kSenha = QStringLiteral("s3nh@ Forte");

class UsersFormsTest : public TUsersTest {
protected:
  void SetUp() override {
    TUsersTest::SetUp();
    StartLeftBar();
  }
  // Finds a label of the login page by object name. The result is null if there is none, and
  // callers use it without a check.
  QLabel* Link(const char* aName) const { return Login()->findChild<QLabel*>(aName); }
};

TEST_F(UsersFormsTest, RegistrationReportsEachCheckInOrderAndWritesNothingOnFailure) {
  Register({QStringLiteral("ana")});
  // After a success the box holds only this line; the "Iniciando registro!" line seen after
  // failures is gone.
  ASSERT_EQ(Results(Registro()), QStringList{"Processo de registro concluido com exito."});
  const QByteArray before = LoginsBytes();

  const QString invalid = QStringLiteral("Nome de login inválido. Processo abortado!");
  // Starts from the defaults, so an entry is valid except for the one field a case spoils.
  const auto entry = [](const QString& name) { return TEntry{name}; };
  TEntry noEmpresa = entry("b"), noEmail = entry("b"), noSenha = entry("b"), differ = entry("b"),
         noQuestion = entry("b"), noAnswer = entry("b");
  noEmpresa.Empresa.clear();
  // Line breaks alone count as an empty e-mail.
  noEmail.Email = "\r\n";
  noSenha.Senha.clear();
  differ.SenhaAgain = "outra";
  // A negative question makes Register untick all rows.
  noQuestion.Question = -1;
  noAnswer.Resposta.clear();
  // Every entry breaks one rule only, so the message can be traced to that field. The names
  // refused as invalid include path parts, tag characters, a tab, the word "None" and a name of
  // 101 letters.
  const struct {
    TEntry Entry;
    QString Message;
  } cases[] = {
      {entry(""), "Nome não pode ser vazio. Processo abortado!"},
      {entry("../x"), invalid},
      {entry("a/b"), invalid},
      {entry("a\\b"), invalid},
      {entry(".."), invalid},
      {entry("None"), invalid},
      {entry("x<Key=y>"), invalid},
      {entry("a\tb"), invalid},
      {entry(QString(101, QLatin1Char('n'))), invalid},
      {noEmpresa, "Empresa não pode ser vazia. Processo abortado!"},
      {noEmail, "Email não pode ser vazio. Processo abortado!"},
      {noSenha, "Senha não pode ser vazia. Processo abortado!"},
      {differ, "Senha de conferência não é igual a senha digitada. Processo abortado!"},
      {noQuestion, "Não foi selecionada nenhuma pergunta. Processo abortado!"},
      {noAnswer, "Resposta não pode ser vazia! Processo abortado!"},
  };
  for (const auto& c : cases) {
    // The messages pile up in the box, so it is emptied before each attempt.
    Registro()->findChild<QTextEdit*>("cxrchdtResultados")->clear();
    Register(c.Entry);
    // New messages go on top: the reason for stopping comes before the opening line.
    EXPECT_EQ(Results(Registro()), QStringList({c.Message, "Iniciando registro!"})) << c.Entry.Nome.toStdString();
  }
  // Comparing the whole file shows that no failed attempt left a partial entry.
  EXPECT_EQ(LoginsBytes(), before);
  EXPECT_TRUE(dialogs.Shown.isEmpty());

  // A taken name, in any letter case, stops before anything else.
  for (const char* taken : {"ana", "ANA"}) {
    Registro()->findChild<QTextEdit*>("cxrchdtResultados")->clear();
    Register(entry(taken));
    // Not even the opening line is logged, so the name was refused before the process began.
    EXPECT_TRUE(Results(Registro()).isEmpty());
  }
  // One box for each spelling tried.
  EXPECT_EQ(dialogs.Texts("Information"), QStringList(2, QStringLiteral("Este nome de usuário já está registrado.")));
  EXPECT_EQ(LoginsBytes(), before);

  Registro()->lblNaoConsigoClick();
  EXPECT_EQ(Results(Registro()).last(), "Erros ainda não especificados");
}

TEST_F(UsersFormsTest, SuccessfulRegistrationShowsTheLoginPageWithTheNewName) {
  // The registration page takes the name typed on the login page.
  Press("Novo Nome", "x");
  EXPECT_EQ(CurrentPage(), "Registro de usuário");
  TfrmRegLogin* form = Registro();
  EXPECT_EQ(Edit(form, "cxtxtdtNome")->text(), "Novo Nome");
  // The name can still be changed here; only when editing a profile is the box locked.
  EXPECT_TRUE(Edit(form, "cxtxtdtNome")->isEnabled());

  // Ticking a question unticks the other; the box lists the five questions.
  QListWidget* questions = List(form, "lst1");
  EXPECT_EQ(Texts(questions),
            QStringList({"Filme predileto", "Música favorita", "Marca de carro favorita", "Frase favorita", "Outro"}));
  // Only one row is ticked by the test; the page itself has to clear the others.
  Tick(questions, qFrase);
  for (int i = 0; i < questions->count(); ++i)
    EXPECT_EQ(questions->item(i)->checkState(), i == qFrase ? Qt::Checked : Qt::Unchecked);

  // The line break inside the company name is dropped when saved, giving "EmpresaNova". Kept, it
  // would split a value that the file holds on one line.
  Register({QStringLiteral("Novo Nome"), QStringLiteral("Empresa\r\nNova")});
  EXPECT_EQ(Results(form), QStringList{"Processo de registro concluido com exito."});
  EXPECT_EQ(CurrentPage(), "Login");
  EXPECT_EQ(Texts(List(Login(), "cxLstBoxListaUsuario")), QStringList{"Novo Nome"});
  // The secrets must not stay in the boxes once the registration is done.
  for (const char* emptied : {"cxtxtdtSenha", "cxtxtdtSenhaAgain", "cxtxtdtResposta"})
    EXPECT_TRUE(Edit(form, emptied)->text().isEmpty()) << emptied;
  EXPECT_EQ(Logins::Read()->ReadStr("Logins", "Empresa", "", "Novo Nome"), "EmpresaNova");
}

// Uses real keys and tab clicks. The Registro helper would dock the page again with a parameter,
// which is not what a user does when switching tabs.
TEST_F(UsersFormsTest, TypedRegistrationDataSurvivesSwitchingTabs) {
  // The tabs are clicked by position, so the bar has to be on screen and laid out.
  bar->show();
  Press("Novo Nome", "x");
  ASSERT_EQ(CurrentPage(), "Registro de usuário");
  TfrmRegLogin* form = Registro();
  ASSERT_EQ(Edit(form, "cxtxtdtNome")->text(), "Novo Nome");
  for (const char* box : {"cxtxtdtNome", "cxtxtdtEmpresa", "cxtxtdtemail"}) {
    // The name box already holds the name from the login page, so it is emptied before typing.
    Edit(form, box)->clear();
    // Each text ends in the name of its box, so values swapped between boxes would be noticed.
    QTest::keyClicks(Edit(form, box), QStringLiteral("digitado ") + box);
  }
  QTabBar* tabs = bar->pgcUtilities()->tabBar();
  // Clicks the middle of the tab with this text. If no tab matches, nothing is clicked and the
  // page check after the call fails.
  const auto clickTab = [&](const QString& text) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == text)
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
  };
  clickTab("Login");
  ASSERT_EQ(CurrentPage(), "Login");
  clickTab("Registro de usuário");
  ASSERT_EQ(CurrentPage(), "Registro de usuário");
  for (const char* box : {"cxtxtdtNome", "cxtxtdtEmpresa", "cxtxtdtemail"})
    EXPECT_EQ(Edit(form, box)->text(), QStringLiteral("digitado ") + box);
}

TEST_F(UsersFormsTest, WrongPasswordsAreToldAndLeadToRecoveryOnlyWhenAsked) {
  Register({QStringLiteral("ana")});
  auto* status = Login()->findChild<QLabel*>("lblLoginStatus");
  ASSERT_NE(status, nullptr);
  // isHidden tells whether the label itself was hidden. isVisible would be false in any case here,
  // as the bar is not shown in this test.
  EXPECT_TRUE(status->isHidden()) << "nothing to tell before a try";
  const QString wrong = QStringLiteral("Senha incorreta.");
  // Ticked: each wrong password says how many tries are left; the third opens the recovery page.
  const struct {
    QString Told;
    int Count;
    // The count goes 1, 2 and then back to 0: the third wrong password opens the recovery page and
    // starts the count again.
    const char* Page;
  } ticked[] = {
      {wrong + " Restam 2 tentativas antes de abrir a recuperação de senha.", 1, "Login"},
      {wrong + " Resta 1 tentativa antes de abrir a recuperação de senha.", 2, "Login"},
      {wrong + " Recupere a sua senha na página \"Recuperação de senha\".", 0, "Recuperação de senha"},
  };
  for (const auto& step : ticked) {
    Press("ana", "errada");
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->text(), step.Told);
    // The same text is set as the description of the password box, so a screen reader can tell it
    // too.
    EXPECT_EQ(Edit(Login(), "edtLoginSenha")->accessibleDescription(), step.Told);
    EXPECT_EQ(Login()->p_CountTentativas(), step.Count);
    EXPECT_EQ(CurrentPage(), step.Page);
  }
  // While the option is ticked the link to recovery is disabled, and the page opens through the
  // third wrong try.
  EXPECT_FALSE(Link("lblEsqueciSenha")->isEnabled());
  EXPECT_TRUE(dialogs.Shown.isEmpty()) << "told on the page, not in a box";

  // Unticked: only the wrong password is told, and recovery never opens by itself.
  bar->ShowTab("Login", true);
  // The option's text is a label of its own beside the box: a click on it unticks the box.
  auto* errar3 = Login()->findChild<QCheckBox*>("chkErrar3");
  QTest::mouseClick(Login()->findChild<QLabel*>("lblErrar3"), Qt::LeftButton);
  EXPECT_FALSE(errar3->isChecked());
  EXPECT_EQ(errar3->accessibleName(), "Errar 3x recuperar a senha");
  for (int i = 0; i < 3; ++i) {
    Press("ana", "errada");
    EXPECT_EQ(status->text(), wrong);
  }
  // Unticked, the count is not set back at the third try: from 0 it reaches 3 and stays there.
  EXPECT_EQ(Login()->p_CountTentativas(), 3);
  EXPECT_EQ(CurrentPage(), "Login");
  EXPECT_TRUE(Link("lblEsqueciSenha")->isEnabled());
  EXPECT_FALSE(Util::Logged);

  // The right one logs in and the line goes away.
  Press("ana", kSenha);
  EXPECT_TRUE(Util::Logged);
  EXPECT_TRUE(status->isHidden());
  // The same button logs out while a user is logged in. Without this the next Press would log out
  // instead of trying the name.
  Login()->findChild<QPushButton*>("btnLogar")->click();

  // A registered name in other letters is not that user: registration is offered.
  Press("ANA", kSenha);
  EXPECT_FALSE(Util::Logged);
  EXPECT_EQ(CurrentPage(), "Registro de usuário");
}

// The recovery page that the third wrong password opens takes the focus on its first field, as any page shown.
TEST_F(UsersFormsTest, TheRecoveryPageOpenedByWrongPasswordsHasTheFocusOnItsFirstField) {
  Register({QStringLiteral("ana")});
  bar->ShowTab("Login", true);
  bar->resize(340, 700);
  bar->show();
  // Qt gives the focus to a widget only in the active window, so the test waits for activation
  // before relying on it.
  bar->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(bar.get()));
  // Press only sets texts and calls click(), which moves no focus. Here the mouse and keys are
  // used, so the focus is really on the login page before the third try opens the other one.
  for (int i = 0; i < 3; ++i) {
    Edit(Login(), "edtLoginName")->setText("ana");
    QLineEdit* senha = Edit(Login(), "edtLoginSenha");
    QTest::mouseClick(senha, Qt::LeftButton);
    senha->clear();
    QTest::keyClicks(senha, "errada");
    QTest::mouseClick(Login()->findChild<QPushButton*>("btnLogar"), Qt::LeftButton);
  }
  ASSERT_EQ(CurrentPage(), "Recuperação de senha");
  QWidget* page = bar->FormOf(QStringLiteral("Recuperação de senha"));
  ASSERT_NE(page, nullptr);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(page->isAncestorOf(focus));
  // The expected widget comes from the same rule used for keyboard access, so the test does not
  // fix a field name.
  EXPECT_EQ(focus, Shell::FirstControl(page)) << "focus on " << focus->objectName().toStdString();
  // The close button of the page must not count as its first field.
  EXPECT_NE(focus->objectName(), "btnCloseForm");
}

TEST_F(UsersFormsTest, LoginAndLogoutSetTheSharedStateAndTheUserFolder) {
  Register({QStringLiteral("Ana Maria"), QStringLiteral("Zenva"), QStringLiteral("ana@zenva.com.br")});
  QStringList events;
  // Each event records its sender, so a call made with another object would show up as "?".
  Login()->iDoOnLogon([&](QObject* sender) { events << (sender == Login() ? "logon" : "?"); });
  Login()->iDoOnLogout([&](QObject* sender) { events << (sender == Login() ? "logout" : "?"); });

  // Picking the name fills the boxes.
  QListWidget* users = List(Login(), "cxLstBoxListaUsuario");
  users->setCurrentRow(0);
  // A leftover password, to show that picking another user empties the box.
  Edit(Login(), "edtLoginSenha")->setText("resto");
  // Changing the row from code is not a click, so the handler is called directly.
  Login()->cxLstBoxListaUsuarioClick(users);
  EXPECT_EQ(Edit(Login(), "edtLoginEmpresa")->text(), "Zenva");
  EXPECT_EQ(Edit(Login(), "edtLoginEMail")->text(), "ana@zenva.com.br");
  EXPECT_TRUE(Edit(Login(), "edtLoginSenha")->text().isEmpty());

  Press("Ana Maria", kSenha);
  EXPECT_TRUE(Util::Logged);
  EXPECT_EQ(Util::CurrentUser, "Ana Maria");
  EXPECT_EQ(Util::CurrentUserEmail, "ana@zenva.com.br");
  EXPECT_EQ(Util::UserFolder, Util::PersonalFolder + "/Ana Maria");
  // The login creates the folder if needed; registering alone is not checked here.
  EXPECT_TRUE(QFileInfo(Util::UserFolder).isDir());
  EXPECT_EQ(Login()->findChild<QPushButton*>("btnLogar")->text(), "Sair");
  EXPECT_TRUE(Link("lblEditarPerfil")->isEnabled());
  EXPECT_TRUE(Edit(Login(), "edtLoginSenha")->text().isEmpty());

  // Editing the profile keeps the name and rewrites the entry.
  Login()->lblEditarPerfilClick();
  // Docks the page again with the same mode the link used, then returns its form.
  TfrmRegLogin* form = Registro("Editar");
  EXPECT_EQ(form->iTipo(), "Editar");
  EXPECT_EQ(Edit(form, "cxtxtdtNome")->text(), "Ana Maria");
  EXPECT_FALSE(Edit(form, "cxtxtdtNome")->isEnabled());
  EXPECT_EQ(Edit(form, "cxtxtdtEmpresa")->text(), "Zenva");
  TEntry edited{QStringLiteral("Ana Maria"), QStringLiteral("Outra"), QStringLiteral("ana@outra.com")};
  edited.Senha = edited.SenhaAgain = "trocada";
  // Register also sets the locked name box, but to the same name, so the entry is rewritten and
  // not renamed.
  Register(edited, "Editar");
  EXPECT_EQ(Results(form), QStringList{"Processo de registro concluido com exito."});
  EXPECT_EQ(Logins::Read()->ReadStr("Logins", "Empresa", "", "Ana Maria"), "Outra");

  // While logged in the button logs out, whatever is in the boxes.
  Press("", "");
  EXPECT_FALSE(Util::Logged);
  EXPECT_EQ(Login()->findChild<QPushButton*>("btnLogar")->text(), "Logar");
  EXPECT_FALSE(Link("lblEditarPerfil")->isEnabled());
  // One of each: editing the profile in between raised neither event.
  EXPECT_EQ(events, QStringList({"logon", "logout"}));

  // After logout nobody may rewrite the entry, whatever the mode.
  const QByteArray before = LoginsBytes();
  // The earlier success line is cleared, so that only the messages of the refused attempt remain.
  Registro("Editar")->findChild<QTextEdit*>("cxrchdtResultados")->clear();
  Register(edited, "Editar");
  EXPECT_EQ(Results(Registro()), QStringList({"Nenhum usuário logado. Processo abortado!", "Iniciando registro!"}));
  EXPECT_EQ(LoginsBytes(), before);

  // Takes the page out of editing mode before the logins that follow.
  Registro(QString());
  // The edit replaced the password, so the first one no longer works and the new one does.
  Press("Ana Maria", kSenha);
  EXPECT_FALSE(Util::Logged);
  Press("Ana Maria", "trocada");
  EXPECT_TRUE(Util::Logged);
}

TEST_F(UsersFormsTest, RecentListKeepsFiveNewestFirstAndMovesAListedNameUnsaved) {
  // One hash serves all six users, because computing an argon2 hash is slow on purpose.
  const QString hash = Logins::HashSecret(kSenha);
  const QStringList names{"u1", "u2", "u3", "u4", "u5", "u6"};
  for (const QString& name : names)
    StoreEntry(name, hash, QString(), QString());
  Login()->ReloadLogins();
  // Six logins for five places: u6 ends up first and u1, the oldest, drops out. Each round logs
  // out, as the next Press would otherwise do only that.
  for (const QString& name : names) {
    Press(name, kSenha);
    ASSERT_TRUE(Util::Logged) << name.toStdString();
    Press("", "");
  }
  const QStringList newest{"u6", "u5", "u4", "u3", "u2"};
  QListWidget* recent = List(Login(), "cxLstBoxListaUltimosUsrs");
  EXPECT_EQ(Texts(recent), newest);
  QStringList stored;
  Logins::Read()->ReadMult(stored, "LastFive", "Ultimos", "Lista");
  EXPECT_EQ(stored, newest);

  const QByteArray before = LoginsBytes();
  // u4 is already listed, so it moves to the top on screen: u6 u5 u4 u3 u2 becomes u4 u6 u5 u3 u2.
  // The file stays as it was.
  Press("u4", kSenha);
  EXPECT_EQ(Texts(recent), QStringList({"u4", "u6", "u5", "u3", "u2"}));
  EXPECT_EQ(LoginsBytes(), before);

  // A restart shows the list as saved.
  StartLeftBar();
  EXPECT_EQ(Texts(List(Login(), "cxLstBoxListaUltimosUsrs")), newest);
  // Users are listed in the order in which they were stored.
  EXPECT_EQ(Texts(List(Login(), "cxLstBoxListaUsuario")), names);
}

TEST_F(UsersFormsTest, RecoveryNeedsTheQuestionAndTheExactAnswerAndSetsANewPassword) {
  Register({QStringLiteral("ana")});
  TfrmRSenha* form = Recuperacao();
  const QByteArray before = LoginsBytes();
  // Newest line first. An unknown name stops before "Conferência...", so those attempts give only
  // two lines.
  const QStringList invalid{"Informações inválidas.", "Conferência...", "Iniciando leitura."};
  EXPECT_EQ(Recover("desconhecido", qMusica, "Aquarela", "n", "n"),
            QStringList({"Informações inválidas.", "Iniciando leitura."}));
  // As at login, other letter case means another name.
  EXPECT_EQ(Recover("ANA", qMusica, "Aquarela", "n", "n"),
            QStringList({"Informações inválidas.", "Iniciando leitura."}));
  // The answer is right but belongs to another question; the next attempt has the right question
  // and an answer that differs only in letter case.
  EXPECT_EQ(Recover("ana", qFilme, "Aquarela", "n", "n"), invalid);
  EXPECT_EQ(Recover("ana", qMusica, "aquarela", "n", "n"), invalid);
  // value(0) takes the newest line, and gives an empty string instead of failing if there is none.
  EXPECT_EQ(Recover("ana", qMusica, "Aquarela", "", "").value(0), "Senha não pode ser vazia. Processo abortado!");
  EXPECT_EQ(Recover("ana", qMusica, "Aquarela", "n1", "n2").value(0),
            "Senha de conferência não é igual a senha digitada. Processo abortado!");
  // No failed attempt, even with the right answer, has changed the file.
  EXPECT_EQ(LoginsBytes(), before);

  // "Mostrar Senha" shows both new-password boxes while ticked; nothing shows the stored one.
  auto* show = form->findChild<QCheckBox*>("chkMostrarSenha");
  show->setChecked(true);
  EXPECT_EQ(Edit(form, "cxtxtdtSenha")->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(Edit(form, "cxtxtdtSenhaAgain")->echoMode(), QLineEdit::Normal);
  show->setChecked(false);
  EXPECT_EQ(Edit(form, "cxtxtdtSenhaAgain")->echoMode(), QLineEdit::Password);

  EXPECT_EQ(Recover("ana", qMusica, "Aquarela", "nova senha", "nova senha"),
            QStringList{"Senha redefinida com sucesso."});
  EXPECT_TRUE(Edit(form, "cxtxtdtSenha")->text().isEmpty());
  EXPECT_TRUE(Edit(form, "cxtxtdtSenhaAgain")->text().isEmpty());
  // The old password must stop working, not just the new one start.
  Press("ana", kSenha);
  EXPECT_FALSE(Util::Logged);
  Press("ana", "nova senha");
  EXPECT_TRUE(Util::Logged);
}

// No bar is started in advance, since each test needs its own stored choice and lock.
class PasswordSwitchTest : public TUsersTest {};

TEST_F(PasswordSwitchTest, TheShippedLockKeepsEverythingOff) {
  // "1" locks by an explicit line; the null array leaves the line out of the settings, which must
  // lock as well.
  for (const QByteArray& locked : {QByteArray("1"), QByteArray()}) {
    StartLeftBar(0, locked);
    auto* config = qobject_cast<TfrmBasicConfigA*>(bar->FormOf("Configuração básica"));
    ASSERT_NE(config, nullptr);
    // The stored 0 would mean ssBasic when unlocked, so the lock overrides the saved choice.
    EXPECT_EQ(config->iSSenha(), ssNone);
    EXPECT_FALSE(config->findChild<QGroupBox*>("cxGrpSSenha")->isEnabled());
    EXPECT_FALSE(bar->IsDocked("Login"));
    // Accepting the page must not bring the login page in while the lock is on.
    config->findChild<QPushButton*>("btn1")->click();
    EXPECT_FALSE(bar->IsDocked("Login"));
  }
}

TEST_F(PasswordSwitchTest, UnlockedKeepsTheStoredChoiceAndAceitarOffersLogin) {
  StartLeftBar(0, "0");
  auto* config = qobject_cast<TfrmBasicConfigA*>(bar->FormOf("Configuração básica"));
  // The same stored 0 as in the locked test now takes effect.
  EXPECT_EQ(config->iSSenha(), ssBasic);
  EXPECT_TRUE(config->findChild<QGroupBox*>("cxGrpSSenha")->isEnabled());
  EXPECT_TRUE(bar->IsDocked("Login"));

  // With a stored 2 the login page is not docked at the start; it appears only after the basic
  // option is chosen and accepted.
  StartLeftBar(2, "0");
  config = qobject_cast<TfrmBasicConfigA*>(bar->FormOf("Configuração básica"));
  EXPECT_FALSE(bar->IsDocked("Login"));
  config->findChild<QRadioButton*>("cxGrpSSenhaBasico")->click();
  config->findChild<QPushButton*>("btn1")->click();
  EXPECT_TRUE(bar->IsDocked("Login"));
  EXPECT_EQ(CurrentPage(), "Login");
  EXPECT_EQ(QSettings(Util::DataFolder + "BasicConfig.ini", QSettings::IniFormat).value("BasicConfig/SSenha").toInt(),
            0);
}

TEST_F(PasswordSwitchTest, OtherSystemsMakeEveryHandlerDoNothing) {
  StartLeftBar(0, "0");
  // Registers while the basic system is active, which leaves a stored user and a docked
  // registration page for the loop below.
  TUsersTest::Register({QStringLiteral("ana")});
  const QByteArray before = LoginsBytes();
  auto* config = qobject_cast<TfrmBasicConfigA*>(bar->FormOf("Configuração básica"));
  for (const TSSenha other : {ssNone, ssBD}) {
    config->iSSenha(other);
    // An unchanged number of pages shows that neither the presses nor the links opened one.
    const int pages = bar->FTabs->Count();
    Press("ana", kSenha);
    Press("ninguem", "x");
    EXPECT_FALSE(Util::Logged);
    // Attempts are not even counted under another system.
    EXPECT_EQ(Login()->p_CountTentativas(), 0);
    Login()->lblNaoRegistradoClick();
    Login()->lblEsqueciSenhaClick();
    Login()->lblEditarPerfilClick();
    EXPECT_EQ(bar->FTabs->Count(), pages);
    QListWidget* users = List(Login(), "cxLstBoxListaUsuario");
    users->setCurrentRow(0);
    Login()->cxLstBoxListaUsuarioClick(users);
    EXPECT_TRUE(Edit(Login(), "edtLoginEmpresa")->text().isEmpty());

    // FormOf only looks up the page. The Registro helper would dock it again, which is not part of
    // what is tested.
    TfrmRegLogin* registro = qobject_cast<TfrmRegLogin*>(bar->FormOf("Registro de usuário"));
    registro->findChild<QTextEdit*>("cxrchdtResultados")->clear();
    Edit(registro, "cxtxtdtNome")->setText("bia");
    registro->Registrar();
    // Registrar returns before logging its opening line.
    EXPECT_TRUE(Results(registro).isEmpty());
    EXPECT_EQ(LoginsBytes(), before);
  }
}

} // namespace
