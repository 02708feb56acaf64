/*
 * Resets a user's password after checking the login name, secret question and answer against the
 * logins file. Recuperar runs these checks in order and returns at the first that fails, reporting
 * through Result. The file is read once for the checks and changed later in a single
 * Logins::Change call, so the name is looked up in both.
 */
#include "users/ufrmRSenha.h"

#include "ui_ufrmRSenha.h"
#include "users/uLoginsStore.h"
#include "users/uUsersForms.h"
#include "util/Exceptions.h"
#include "util/Util.h"

TfrmRSenha::TfrmRSenha(TfrmLeftBar* aLeftBar, QWidget* parent)
    : TformBasic(parent), FLeftBar(aLeftBar), FSection(Logins::kSection),
      ui(std::make_unique<Ui::TfrmRSenhaContent>()) {
  setObjectName(QStringLiteral("frmRSenha"));
  setWindowTitle(QStringLiteral("Recuperação de Senha"));
  p_FrameTopTitle(QStringLiteral("Zenva - Recuperação de Senha"));
  ui->setupUi(NewClientContent());
  UsersForms::SetupQuestions(ui->lst1);

  connect(ui->btnRecuperar, &QPushButton::clicked, this, &TfrmRSenha::btnRecuperarClick);
  connect(ui->chkMostrarSenha, &QCheckBox::toggled, this, &TfrmRSenha::chkMostrarSenhaPropertiesChange);
  FLoginsFileName = Logins::FileName();
}

TfrmRSenha::~TfrmRSenha() = default;

void TfrmRSenha::Result(const QString& aText) { UsersForms::AddResult(ui->cxrchdtResultados, aText); }

void TfrmRSenha::Recuperar() {
  if (!UsersForms::IsBasic(FLeftBar))
    return;
  const QString invalid = QStringLiteral("Informações inválidas.");
  const QString name = ui->cxtxtdtEmail->text();
  // The key comes from the name's first word, as in TfrmLogin::LoginOK: "Ana Maria" gives "Ana".
  // It deciphers the question and is passed on when the answer is verified.
  FAddKey = Util::FirstWord(name);
  Result(QStringLiteral("Iniciando leitura."));
  // 3. Only a registered name, with its exact letters, goes on; nothing is written on any failure.
  auto doc = Logins::Read();
  if (!Logins::Users(*doc).contains(name, Qt::CaseSensitive) || !Logins::IsValidLoginName(name)) {
    Result(invalid);
    return;
  }
  const QString pergunta = doc->ReadStr(FSection, Logins::kPergunta, QString(), name);
  const QString resposta = doc->ReadStr(FSection, Logins::kResposta, QString(), name);
  // The checks below need only the two strings, so this document is released before Change
  // supplies its own.
  doc.reset();
  Result(QStringLiteral("Conferência..."));
  // 4, 5. The question as stored must be the ticked one, and the answer must match with its exact letters.
  QString question;
  try {
    question = Util::CipherText(QStringLiteral("D"), pergunta, FAddKey);
  } catch (const Util::EQuorvelError&) {
    question.clear();
  }
  const QString ticked = UsersForms::TickedQuestion(ui->lst1);
  bool answerNeedsRehash = false;
  const bool answerOK = Logins::VerifySecret(resposta, ui->cxtxtdtResposta->text(), FAddKey, answerNeedsRehash);
  // Without the isEmpty test, a question that failed to decipher would equal an empty ticked text.
  // Question and answer failures share one message, so the user isn't told which was wrong.
  if (question.isEmpty() || question != ticked || !answerOK) {
    Result(invalid);
    return;
  }
  // The new password passes the checks of registration.
  const QString senha = ui->cxtxtdtSenha->text();
  // Two empty boxes are equal, so the comparison below would let them through.
  if (senha.isEmpty()) {
    Result(QStringLiteral("Senha não pode ser vazia. Processo abortado!"));
    return;
  }
  if (senha != ui->cxtxtdtSenhaAgain->text()) {
    Result(QStringLiteral("Senha de conferência não é igual a senha digitada. Processo abortado!"));
    return;
  }
  bool saved = false;
  try {
    // Hashing comes before Change, so a failure here leaves the file unwritten.
    const QString senhaHash = Logins::HashSecret(senha);
    // An answer still in the older enciphered form is stored as a hash too.
    const QString respostaHash = answerNeedsRehash ? Logins::HashSecret(ui->cxtxtdtResposta->text()) : QString();
    saved = Logins::Change([&](UMyIniExInx::TManager& aDoc) {
      // The name is checked again because the earlier check used a separate read.
      if (!Logins::Users(aDoc).contains(name, Qt::CaseSensitive))
        throw Util::EInvalidOperation(invalid);
      aDoc.WriteStr(FSection, Logins::kSenha, senhaHash, UMyIniExInx::ipEnd, name);
      if (!respostaHash.isEmpty())
        aDoc.WriteStr(FSection, Logins::kResposta, respostaHash, UMyIniExInx::ipEnd, name);
    });
  } catch (const Util::EQuorvelError& error) {
    Result(error.Message());
    return;
  }
  // Change can also report failure by returning false, without an exception.
  if (!saved) {
    Result(QStringLiteral("Não foi possível gravar o arquivo de logins. Processo abortado!"));
    return;
  }
  // Clearing first leaves the success message alone, without the progress lines.
  ui->cxrchdtResultados->clear();
  Result(QStringLiteral("Senha redefinida com sucesso."));
  ui->cxtxtdtSenha->clear();
  ui->cxtxtdtSenhaAgain->clear();
}

void TfrmRSenha::btnRecuperarClick() { Recuperar(); }

void TfrmRSenha::chkMostrarSenhaPropertiesChange() {
  if (!UsersForms::IsBasic(FLeftBar))
    return;
  const QLineEdit::EchoMode mode = ui->chkMostrarSenha->isChecked() ? QLineEdit::Normal : QLineEdit::Password;
  ui->cxtxtdtSenha->setEchoMode(mode);
  ui->cxtxtdtSenhaAgain->setEchoMode(mode);
}
