#pragma once
// The fixture of the users' pages: an installation that lets the user choose the password system, "Básico"
// stored in basic configuration, and the program's left bar (without a main window) holding the pages.

#include "app/ufrmLeftBarA.h"
#include "tests/support/QuorvelTest.h"
#include "users/uUsersState.h"

#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTextEdit>
#include <memory>

class TfrmLoginA;
class TfrmRegLogin;
class TfrmRSenha;

namespace UsersTest {

// The five secret questions in the order of the list.
enum TQuestion { qFilme, qMusica, qCarro, qFrase, qOutro };

struct TEntry {
  QString Nome;
  QString Empresa = QStringLiteral("Empresa X");
  QString Email = QStringLiteral("x@exemplo.com.br");
  QString Senha = QStringLiteral("s3nh@ Forte");
  QString SenhaAgain = QStringLiteral("s3nh@ Forte");
  int Question = qMusica; // -1: none ticked
  QString Resposta = QStringLiteral("Aquarela");
};

class TUsersTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the installation settings and the stored password system, then makes a left bar that docks the
  // basic configuration (which docks "Login" while the system is "Básico").
  void StartLeftBar(int aStoredSSenha = 0, const QByteArray& aLocked = "0");

  TfrmLoginA* Login() const;
  // Docks the page (with aParam as its mode) and returns its form.
  TfrmRegLogin* Registro(const QString& aParam = QString()) const;
  TfrmRSenha* Recuperacao() const;
  QString CurrentPage() const;

  // Fills the registration page, in the given mode, with the entry and presses "Registrar".
  void Register(const TEntry& aEntry, const QString& aMode = QString());
  // Types name and password on the login page and presses "Logar".
  void Press(const QString& aName, const QString& aSenha);
  // Fills the recovery page (results emptied first), presses "Recuperar" and returns the results.
  QStringList Recover(const QString& aName, int aQuestion, const QString& aAnswer, const QString& aSenha,
                      const QString& aAgain);
  // Writes an entry straight into the logins file, with the given stored values.
  void StoreEntry(const QString& aNome, const QString& aSenha, const QString& aPergunta, const QString& aResposta);

  static QLineEdit* Edit(const QWidget* aForm, const char* aName);
  static QListWidget* List(const QWidget* aForm, const char* aName);
  static void Tick(QListWidget* aQuestions, int aRow);
  // The lines of a result area, newest first.
  static QStringList Results(const QWidget* aForm);
  static QStringList Texts(const QListWidget* aList);
  QByteArray LoginsBytes() const;

  std::unique_ptr<TfrmLeftBarA> bar;
};

} // namespace UsersTest
