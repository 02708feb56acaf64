/*
 * Fills and checks a login registration form and writes the result to the logins file, as a new
 * user or over the entry of the user logged in. FTipo chooses between the two, and Inicializa
 * applies a mode to the boxes at construction, at the first showing and when iTipo sets one. The
 * register button runs Registrar, which refuses a taken name, has CheckFields test the rest, and
 * stores the six values in a single Logins::Change. Refusals appear in the results box, except a
 * name found taken at the start, which gets a dialog. After a successful save the login page is
 * shown and reloads its names.
 */
#include "users/ufrmRegLogin.h"

#include "ui_ufrmLogin.h"
#include "ui_ufrmRegLogin.h"
#include "users/uLoginsStore.h"
#include "users/uUsersForms.h"
#include "users/ufrmLogin.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <exception>

namespace {

const QString kRegistro = QStringLiteral("Registro");
const QString kEditar = QStringLiteral("Editar");

// An empty source leaves the target alone, so a blank box on the login page does not wipe what
// this form already holds.
void CopyIfNotEmpty(QLineEdit* aTo, const QLineEdit* aFrom) {
  if (!aFrom->text().isEmpty())
    aTo->setText(aFrom->text());
}

} // namespace

TfrmRegLogin::TfrmRegLogin(TfrmLeftBar* aLeftBar, QWidget* parent)
    : TformBasic(parent), FSection(Logins::kSection), FLeftBar(aLeftBar),
      ui(std::make_unique<Ui::TfrmRegLoginContent>()) {
  setObjectName(QStringLiteral("frmRegLogin"));
  setWindowTitle(QStringLiteral("Registro de Login"));
  p_FrameTopTitle(QStringLiteral("Zenva - Registro de Login"));
  ui->setupUi(NewClientContent());
  UsersForms::SetupQuestions(ui->lst1);

  connect(ui->btnRegistrar, &QPushButton::clicked, this, &TfrmRegLogin::btnRegistrarClick);
  connect(ui->lblNaoConsigo, &QLabel::linkActivated, this, &TfrmRegLogin::lblNaoConsigoClick);

  FLoginsFileName = Logins::FileName();
  // FTipo is still empty here, so this takes the registration branch; it needs the boxes that
  // setupUi made above.
  Inicializa(FTipo);
}

TfrmRegLogin::~TfrmRegLogin() = default;

void TfrmRegLogin::showEvent(QShowEvent* aEvent) {
  TformBasic::showEvent(aEvent);
  // Only the first showing takes what the login page holds (it may have been made after this form); later
  // showings keep what the user typed here.
  if (!FShownOnce) {
    FShownOnce = true;
    Inicializa(FTipo);
  }
}

void TfrmRegLogin::iTipo(const QString& aTipo) {
  FTipo = aTipo;
  Inicializa(aTipo);
}

// Splits the modes as Inicializa does. The comparison respects letter case, so any non-empty text
// other than exactly "Registro", "registro" included, means editing.
bool TfrmRegLogin::IsEditMode() const { return !FTipo.isEmpty() && FTipo != kRegistro; }

// Fills the boxes for aTipo without storing it; FTipo, which Registrar goes by, is set in iTipo.
// Nothing changes while the password system is not the basic one.
void TfrmRegLogin::Inicializa(const QString& aTipo) {
  if (!UsersForms::IsBasic(FLeftBar))
    return;
  if (aTipo.isEmpty() || aTipo == kRegistro) {
    // Editing locks this box, so a return to registration has to unlock it.
    ui->cxtxtdtNome->setEnabled(true);
    if (const TfrmLogin* login = UsersForms::FindOnPage<TfrmLogin>(FLeftBar, UsersForms::kPageLogin)) {
      CopyIfNotEmpty(ui->cxtxtdtNome, login->UiContent()->edtLoginName);
      CopyIfNotEmpty(ui->cxtxtdtEmpresa, login->UiContent()->edtLoginEmpresa);
      CopyIfNotEmpty(ui->cxtxtdtemail, login->UiContent()->edtLoginEMail);
    }
    return;
  }
  // Editing keeps the name of the profile being edited.
  ui->cxtxtdtNome->setText(Util::CurrentUser);
  // Registrar takes the name from Util::CurrentUser when editing and does not read this box, so it
  // is locked to keep the two the same.
  ui->cxtxtdtNome->setEnabled(false);
  if (Util::CurrentUser.isEmpty())
    return;
  auto doc = Logins::Read();
  // An exact match is required, letter case included; without one, company and e-mail keep their
  // present text.
  if (!Logins::Users(*doc).contains(Util::CurrentUser, Qt::CaseSensitive))
    return;
  ui->cxtxtdtEmpresa->setText(doc->ReadStr(FSection, Logins::kEmpresa, QString(), Util::CurrentUser));
  ui->cxtxtdtemail->setText(doc->ReadStr(FSection, Logins::kEmail, QString(), Util::CurrentUser));
}

// The ticked question, the results and the mode are left as they are.
void TfrmRegLogin::Clear() {
  for (QLineEdit* box : {ui->cxtxtdtNome, ui->cxtxtdtEmpresa, ui->cxtxtdtemail, ui->cxtxtdtSenha, ui->cxtxtdtSenhaAgain,
                         ui->cxtxtdtResposta})
    box->clear();
}

void TfrmRegLogin::Result(const QString& aText) { UsersForms::AddResult(ui->cxrchdtResultados, aText); }

// Name, company and e-mail arrive prepared by Registrar, the last two already on one line;
// password, confirmation, question and answer are read from the boxes here.
bool TfrmRegLogin::CheckFields(const QString& aName, const QString& aEmpresa, const QString& aEmail) {
  const auto fail = [this](const char* aMessage) {
    Result(QString::fromUtf8(aMessage));
    return false;
  };
  if (aName.isEmpty())
    return fail("Nome não pode ser vazio. Processo abortado!");
  if (!Logins::IsValidLoginName(aName))
    return fail("Nome de login inválido. Processo abortado!");
  if (aEmpresa.isEmpty())
    return fail("Empresa não pode ser vazia. Processo abortado!");
  if (aEmail.isEmpty())
    return fail("Email não pode ser vazio. Processo abortado!");
  if (ui->cxtxtdtSenha->text().isEmpty())
    return fail("Senha não pode ser vazia. Processo abortado!");
  if (ui->cxtxtdtSenha->text() != ui->cxtxtdtSenhaAgain->text())
    return fail("Senha de conferência não é igual a senha digitada. Processo abortado!");
  if (UsersForms::TickedQuestion(ui->lst1).isEmpty())
    return fail("Não foi selecionada nenhuma pergunta. Processo abortado!");
  if (ui->cxtxtdtResposta->text().isEmpty())
    return fail("Resposta não pode ser vazia! Processo abortado!");
  return true;
}

// The steps run from refusals to the write, so each return before Logins::Change leaves the file
// and the typed boxes untouched.
void TfrmRegLogin::Registrar() {
  if (!UsersForms::IsBasic(FLeftBar))
    return;
  const bool editing = IsEditMode();
  // When editing, the name is the logged-in user's, so an entry cannot be renamed from here.
  const QString name = editing ? Util::CurrentUser : ui->cxtxtdtNome->text();
  // 1, 2. Read afresh; in registration mode a name taken in any letter case is refused, since the file matches
  // names that way and the new entry would overwrite the old one.
  const QStringList users = Logins::Users(*Logins::Read());
  if (!editing && Logins::IsTakenName(users, name)) {
    Util::Dialogs().Information(QStringLiteral("Este nome de usuário já está registrado."));
    return;
  }
  Result(QStringLiteral("Iniciando registro!"));
  // Only the user logged in now may rewrite an entry, and only an entry that exists.
  if (editing && (!Util::Logged || name.isEmpty() || !users.contains(name, Qt::CaseSensitive))) {
    Result(QStringLiteral("Nenhum usuário logado. Processo abortado!"));
    return;
  }
  // 4. The checks; company and e-mail lose line breaks so each stays one value line.
  const QString empresa = Logins::OneLine(ui->cxtxtdtEmpresa->text());
  const QString email = Logins::OneLine(ui->cxtxtdtemail->text());
  if (!CheckFields(name, empresa, email))
    return;
  // 5. The entry: the secrets as hashes, the question enciphered with the add-key.
  bool saved = false;
  try {
    // FirstWord keeps the space after the word: "Ana Maria" gives the add-key "Ana ", while "Ana"
    // gives "Ana". Code that deciphers the question has to build the suffix in the same way.
    FAddKey = Util::FirstWord(name);
    const QString senha = Logins::HashSecret(ui->cxtxtdtSenha->text());
    // CipherText throws when the installation has no cipher key. Working the values out before
    // Logins::Change means such a failure is reported with the file unchanged.
    const QString pergunta = Util::CipherText(QStringLiteral("C"), UsersForms::TickedQuestion(ui->lst1), FAddKey);
    const QString resposta = Logins::HashSecret(ui->cxtxtdtResposta->text());
    saved = Logins::Change([&](UMyIniExInx::TManager& aDoc) {
      // A registration made elsewhere meanwhile is not overwritten.
      if (!editing && Logins::IsTakenName(Logins::Users(aDoc), name))
        throw Util::EInvalidOperation(QStringLiteral("Este nome de usuário já está registrado."));
      const std::pair<const QString&, const QString&> keys[] = {
          {Logins::kNome, name},   {Logins::kEmpresa, empresa},   {Logins::kEmail, email},
          {Logins::kSenha, senha}, {Logins::kPergunta, pergunta}, {Logins::kResposta, resposta}};
      for (const auto& [key, value] : keys)
        aDoc.WriteStr(FSection, key, value, UMyIniExInx::ipEnd, name);
    });
  } catch (const Util::EQuorvelError& error) {
    // Both the taken name thrown inside the change and a missing cipher key arrive here, since
    // their class derives from EQuorvelError; exceptions of other families pass on to the caller.
    Result(error.Message() + QStringLiteral(" Processo abortado!"));
    return;
  }
  if (!saved) {
    Result(QStringLiteral("Não foi possível gravar o arquivo de logins. Processo abortado!"));
    return;
  }
  // 6. Done: the login page shows the new name.
  ui->cxrchdtResultados->clear();
  Result(QStringLiteral("Processo de registro concluido com exito."));
  UsersForms::DockAndShow(FLeftBar, UsersForms::kPageLogin);
  // The page may hold no login form, and then there is nothing to reload.
  if (TfrmLogin* login = UsersForms::FindOnPage<TfrmLogin>(FLeftBar, UsersForms::kPageLogin))
    login->ReloadLogins();
  // Only the secrets are emptied; name, company and e-mail stay in the form.
  ui->cxtxtdtSenha->clear();
  ui->cxtxtdtSenhaAgain->clear();
  ui->cxtxtdtResposta->clear();
}

void TfrmRegLogin::btnRegistrarClick() { Registrar(); }

void TfrmRegLogin::lblNaoConsigoClick() {
  if (!UsersForms::IsBasic(FLeftBar))
    return;
  // Appended, unlike the results, which come first.
  QTextCursor cursor(ui->cxrchdtResultados->document());
  cursor.movePosition(QTextCursor::End);
  // The line break is left out in an empty document, so the text does not start with a blank line.
  cursor.insertText(ui->cxrchdtResultados->document()->isEmpty() ? QStringLiteral("Erros ainda não especificados")
                                                                 : QStringLiteral("\nErros ainda não especificados"));
}
