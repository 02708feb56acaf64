/*
 * Drives the users' pages for the tests by filling boxes and clicking buttons, and reads back the
 * messages, lists and stored file. StartLeftBar has to run before the page helpers, because they
 * all go through the shared bar and look up forms by page title. Registration and recovery dock
 * their page on demand, while the login page must already be there. StoreEntry goes round the
 * pages and writes the logins file directly, so a running login page must be reloaded to see its
 * entry.
 */
#include "tests/users/UsersTestSupport.h"

#include "users/uLoginsStore.h"
#include "users/ufrmLoginA.h"
#include "users/ufrmRSenha.h"
#include "users/ufrmRegLogin.h"
#include "util/Util.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextEdit>

namespace UsersTest {

// The base fixture goes first, and the users' state is reset before the shared state is set up, so
// nothing remains of a previous test's login.
void TUsersTest::SetUp() {
  QuorvelTest::SetUp();
  Util::ResetUsersState();
  InitSharedState();
}

void TUsersTest::TearDown() {
  // The pages write settings as they are destroyed, so the bar goes while the state and the base
  // fixture are still in place.
  bar.reset();
  Util::ResetUsersState();
  QuorvelTest::TearDown();
}

// Replaces the bar, so widgets and forms taken from an earlier one are invalid afterwards. A null
// aLocked leaves the lock line out altogether, which differs from writing a value.
void TUsersTest::StartLeftBar(int aStoredSSenha, const QByteArray& aLocked) {
  // The pages of a previous bar write their settings as they go.
  bar.reset();
  QByteArray install = "[Install]\nCipherKey=JanelaVerdeTorta\n";
  if (!aLocked.isNull())
    install += "PasswordSystemLocked=" + aLocked + "\n";
  UseInstallSettings(install);
  // Both settings have to be in place before the bar is built. The temporary QSettings writes its
  // value out when it is destroyed, at the end of this statement.
  QSettings(Util::DataFolder + "BasicConfig.ini", QSettings::IniFormat).setValue("BasicConfig/SSenha", aStoredSSenha);
  bar = std::make_unique<TfrmLeftBarA>(nullptr);
  // With the basic system chosen and unlocked, docking this page also brings in the login page.
  bar->Docar(QStringLiteral("Configuração básica"), QString());
}

TfrmLoginA* TUsersTest::Login() const { return qobject_cast<TfrmLoginA*>(bar->FormOf(QStringLiteral("Login"))); }

// Docks on every call, so aParam also sets the mode of a page that is already open.
TfrmRegLogin* TUsersTest::Registro(const QString& aParam) const {
  bar->Docar(QStringLiteral("Registro de usuário"), aParam);
  return qobject_cast<TfrmRegLogin*>(bar->FormOf(QStringLiteral("Registro de usuário")));
}

TfrmRSenha* TUsersTest::Recuperacao() const {
  bar->Docar(QStringLiteral("Recuperação de senha"), QString());
  return qobject_cast<TfrmRSenha*>(bar->FormOf(QStringLiteral("Recuperação de senha")));
}

// An empty string if no page is current.
QString TUsersTest::CurrentPage() const { return bar->pgcUtilities()->tabText(bar->pgcUtilities()->currentIndex()); }

void TUsersTest::Register(const TEntry& aEntry, const QString& aMode) {
  TfrmRegLogin* form = Registro(aMode);
  Edit(form, "cxtxtdtNome")->setText(aEntry.Nome);
  Edit(form, "cxtxtdtEmpresa")->setText(aEntry.Empresa);
  Edit(form, "cxtxtdtemail")->setText(aEntry.Email);
  Edit(form, "cxtxtdtSenha")->setText(aEntry.Senha);
  Edit(form, "cxtxtdtSenhaAgain")->setText(aEntry.SenhaAgain);
  QListWidget* questions = List(form, "lst1");
  // Ticking one row relies on the page to untick the others; a negative question unticks every row
  // here.
  if (aEntry.Question >= 0)
    Tick(questions, aEntry.Question);
  else
    for (int i = 0; i < questions->count(); ++i)
      questions->item(i)->setCheckState(Qt::Unchecked);
  Edit(form, "cxtxtdtResposta")->setText(aEntry.Resposta);
  form->findChild<QPushButton*>("btnRegistrar")->click();
}

// Logs in or, if a user is already logged in, logs out, because both use this button.
void TUsersTest::Press(const QString& aName, const QString& aSenha) {
  Edit(Login(), "edtLoginName")->setText(aName);
  Edit(Login(), "edtLoginSenha")->setText(aSenha);
  Login()->findChild<QPushButton*>("btnLogar")->click();
}

QStringList TUsersTest::Recover(const QString& aName, int aQuestion, const QString& aAnswer, const QString& aSenha,
                                const QString& aAgain) {
  TfrmRSenha* form = Recuperacao();
  // Emptied first, so the returned lines belong to this attempt only.
  form->findChild<QTextEdit*>("cxrchdtResultados")->clear();
  // Despite its name, this box takes the login name.
  Edit(form, "cxtxtdtEmail")->setText(aName);
  Tick(List(form, "lst1"), aQuestion);
  Edit(form, "cxtxtdtResposta")->setText(aAnswer);
  Edit(form, "cxtxtdtSenha")->setText(aSenha);
  Edit(form, "cxtxtdtSenhaAgain")->setText(aAgain);
  form->findChild<QPushButton*>("btnRecuperar")->click();
  return Results(form);
}

void TUsersTest::StoreEntry(const QString& aNome, const QString& aSenha, const QString& aPergunta,
                            const QString& aResposta) {
  // Skips the checks of the registration page, so tests can store names, older forms and damaged
  // values it would refuse. New entries go at the end, which keeps the order of the calls.
  ASSERT_TRUE(Logins::Change([&](UMyIniExInx::TManager& doc) {
    for (const auto& [key, value] : {std::pair{Logins::kNome, aNome},
                                     {Logins::kEmpresa, QStringLiteral("E")},
                                     {Logins::kEmail, QStringLiteral("e@e")},
                                     {Logins::kSenha, aSenha},
                                     {Logins::kPergunta, aPergunta},
                                     {Logins::kResposta, aResposta}})
      doc.WriteStr(Logins::kSection, key, value, UMyIniExInx::ipEnd, aNome);
  }));
}

QLineEdit* TUsersTest::Edit(const QWidget* aForm, const char* aName) {
  auto* edit = aForm->findChild<QLineEdit*>(QString::fromLatin1(aName));
  // A missing box is reported by name, but null is still returned and the caller would then use
  // it.
  EXPECT_NE(edit, nullptr) << aName;
  return edit;
}

QListWidget* TUsersTest::List(const QWidget* aForm, const char* aName) {
  auto* list = aForm->findChild<QListWidget*>(QString::fromLatin1(aName));
  EXPECT_NE(list, nullptr) << aName;
  return list;
}

void TUsersTest::Tick(QListWidget* aQuestions, int aRow) {
  // Sets only the check state, through the model; a row outside the list changes nothing.
  QAbstractItemModel* model = aQuestions->model();
  model->setData(model->index(aRow, 0), Qt::Checked, Qt::CheckStateRole);
}

QStringList TUsersTest::Results(const QWidget* aForm) {
  const QString text = aForm->findChild<QTextEdit*>("cxrchdtResultados")->toPlainText();
  // Splitting an empty text would give one empty string, so an empty box is returned as an empty
  // list.
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QStringList TUsersTest::Texts(const QListWidget* aList) {
  QStringList texts;
  for (int i = 0; i < aList->count(); ++i)
    texts.append(aList->item(i)->text());
  return texts;
}

QByteArray TUsersTest::LoginsBytes() const {
  QFile file(Logins::FileName());
  // A file that is missing or can't be opened reads as empty bytes.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace UsersTest
