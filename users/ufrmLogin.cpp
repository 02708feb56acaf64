#include "users/ufrmLogin.h"

#include "ui_ufrmLogin.h"
#include "users/uLoginsStore.h"
#include "users/uUsersForms.h"
#include "users/uUsersState.h"
#include "util/Util.h"

#include <QDir>
#include <QMouseEvent>
#include <exception>

namespace {

const QString kLogar = QStringLiteral("Logar");
const QString kSair = QStringLiteral("Sair");
constexpr int kRecentCount = 5;
// Wrong passwords in a row that open the recovery page while "Errar 3x recuperar a senha" is ticked.
constexpr int kTriesBeforeRecovery = 3;

QStringList ListTexts(const QListWidget* aList) {
  QStringList texts;
  for (int i = 0; i < aList->count(); ++i)
    texts.append(aList->item(i)->text());
  return texts;
}

// The line under "Logar" that tells why a login failed; an empty text hides it. A screen reader tells it with the
// password field, where the user goes back to.
void ShowLoginStatus(Ui::TfrmLoginContent& aUi, const QString& aText) {
  aUi.lblLoginStatus->setText(aText);
  aUi.lblLoginStatus->setVisible(!aText.isEmpty());
  aUi.edtLoginSenha->setAccessibleDescription(aText);
}

// A click on a check box's label ticks the box, as a click on the box's own text would.
class TTickOnClick final : public QObject {
public:
  TTickOnClick(QLabel* aLabel, QAbstractButton* aBox) : QObject(aLabel), FBox(aBox) {
    aLabel->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton &&
        FBox->isEnabled()) {
      FBox->click();
      return true;
    }
    return QObject::eventFilter(aWatched, aEvent);
  }

private:
  QAbstractButton* FBox;
};

} // namespace

TfrmLogin::TfrmLogin(TfrmLeftBar* aLeftBar, QWidget* parent)
    : TformBasic(parent), FSection(Logins::kSection), FLeftBar(aLeftBar), ui(std::make_unique<Ui::TfrmLoginContent>()) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("Login"));
  p_FrameTopTitle(QStringLiteral("Zenva - Login"));
  ui->setupUi(NewClientContent());
  ui->lblLoginStatus->hide();
  new TTickOnClick(ui->lblErrar3, ui->chkErrar3);

  connect(ui->btnLogar, &QPushButton::clicked, this, &TfrmLogin::btnLogarClick);
  connect(ui->cxLstBoxListaUsuario, &QListWidget::clicked, this,
          [this] { cxLstBoxListaUsuarioClick(ui->cxLstBoxListaUsuario); });
  connect(ui->cxLstBoxListaUltimosUsrs, &QListWidget::clicked, this,
          [this] { cxLstBoxListaUsuarioClick(ui->cxLstBoxListaUltimosUsrs); });
  connect(ui->lblEsqueciSenha, &QLabel::linkActivated, this, &TfrmLogin::lblEsqueciSenhaClick);
  connect(ui->lblNaoRegistrado, &QLabel::linkActivated, this, &TfrmLogin::lblNaoRegistradoClick);
  connect(ui->lblEditarPerfil, &QLabel::linkActivated, this, &TfrmLogin::lblEditarPerfilClick);

  // Creation: logged out, no attempts yet, the lists read from the file.
  FCountTentativas = 0;
  Util::Logged = false;
  FLoginsFileName = Logins::FileName();
  ReloadLogins();
}

TfrmLogin::~TfrmLogin() = default;

bool TfrmLogin::IsBasic() const { return UsersForms::IsBasic(FLeftBar); }

void TfrmLogin::ReloadLogins() {
  if (!IsBasic())
    return;
  auto doc = Logins::Read();
  FHeaders = Logins::Users(*doc);
  ui->cxLstBoxListaUsuario->clear();
  ui->cxLstBoxListaUsuario->addItems(FHeaders);
  ReloadRecent();
}

void TfrmLogin::ReloadRecent() {
  FUltimos.clear();
  ui->cxLstBoxListaUltimosUsrs->clear();
  auto doc = Logins::Read();
  doc->ReadMult(FUltimos, Logins::kLastFive, Logins::kUltimos, Logins::kLista, UMyIniExInx::ipEnd);
  ui->cxLstBoxListaUltimosUsrs->addItems(FUltimos);
}

void TfrmLogin::cxLstBoxListaUsuarioClick(QAbstractItemView* aSender) {
  if (!IsBasic() || !aSender)
    return;
  auto doc = Logins::Read();
  for (const QModelIndex& index : aSender->selectionModel()->selectedIndexes()) {
    const QString name = index.data().toString();
    ui->edtLoginName->setText(doc->ReadStr(FSection, Logins::kNome, QString(), name));
    ui->edtLoginEmpresa->setText(doc->ReadStr(FSection, Logins::kEmpresa, QString(), name));
    ui->edtLoginEMail->setText(doc->ReadStr(FSection, Logins::kEmail, QString(), name));
  }
  ui->edtLoginSenha->clear();
  ui->edtLoginSenha->setFocus();
}

bool TfrmLogin::LoginOK(const QString& aLogin) {
  if (!IsBasic())
    return false;
  auto doc = Logins::Read();
  FHeaders = Logins::Users(*doc);
  FUsrExist = FHeaders.contains(aLogin, Qt::CaseSensitive);
  // A name that could not have been registered (a hand-edited file) never logs in: it would leave the folders.
  if (!FUsrExist || !Logins::IsValidLoginName(aLogin))
    return false;
  FAddKey = Util::FirstWord(ui->edtLoginName->text());
  const QString stored = doc->ReadStr(FSection, Logins::kSenha, QString(), aLogin);
  const QString typed = ui->edtLoginSenha->text();
  bool needsRehash = false;
  if (!Logins::VerifySecret(stored, typed, FAddKey, needsRehash))
    return false;
  if (needsRehash) {
    // The older enciphered form is replaced by a hash; a failure here keeps the old value and the login.
    try {
      const QString hash = Logins::HashSecret(typed);
      Logins::Change([&](UMyIniExInx::TManager& aDoc) {
        if (Logins::Users(aDoc).contains(aLogin, Qt::CaseSensitive))
          aDoc.WriteStr(FSection, Logins::kSenha, hash, UMyIniExInx::ipEnd, aLogin);
      });
    } catch (const std::exception&) {
    }
  }
  return true;
}

void TfrmLogin::Logar() {
  if (!IsBasic())
    return;
  // 1. Logged in: the press logs out.
  if (FLoggedIn) {
    FLoggedIn = false;
    Util::Logged = false;
    if (FOnExit)
      FOnExit(this);
    ui->btnLogar->setText(kLogar);
    // Left enabled, the link would let anyone at the machine change the last user's password.
    ui->lblEditarPerfil->setEnabled(false);
    return;
  }
  // 2. Every press while logged out counts.
  ++FCountTentativas;
  const QString login = ui->edtLoginName->text();
  if (LoginOK(login)) {
    LoggedIn(login);
    return;
  }
  if (!FUsrExist) {
    // 4. Not registered: the registration page.
    UsersForms::DockAndShow(FLeftBar, UsersForms::kPageRegistro);
  } else if (FCountTentativas >= kTriesBeforeRecovery && ui->chkErrar3->isChecked()) {
    // 5. The third wrong password leads to recovery.
    ShowLoginStatus(
        *ui,
        QStringLiteral("Senha incorreta. Recupere a sua senha na página \"%1\".").arg(UsersForms::kPageRecuperacao));
    UsersForms::DockAndShow(FLeftBar, UsersForms::kPageRecuperacao);
    FCountTentativas = 0;
    ui->lblEsqueciSenha->setEnabled(false);
  } else {
    // 6. A wrong password is told, with the tries left while they lead to recovery.
    QString text = QStringLiteral("Senha incorreta.");
    if (ui->chkErrar3->isChecked()) {
      const int left = kTriesBeforeRecovery - FCountTentativas;
      text += left == 1 ? QStringLiteral(" Resta 1 tentativa antes de abrir a recuperação de senha.")
                        : QStringLiteral(" Restam %1 tentativas antes de abrir a recuperação de senha.").arg(left);
    }
    ShowLoginStatus(*ui, text);
    ui->lblEsqueciSenha->setEnabled(true);
    ui->edtLoginSenha->selectAll();
    ui->edtLoginSenha->setFocus();
  }
}

void TfrmLogin::LoggedIn(const QString& aLogin) {
  ShowLoginStatus(*ui, QString());
  FLoggedIn = true;
  Util::Logged = true;
  Util::CurrentUser = aLogin;
  Util::CurrentUserEmail = ui->edtLoginEMail->text();
  ui->lblEditarPerfil->setEnabled(true);
  ui->edtLoginSenha->clear();
  ui->btnLogar->setText(kSair);
  // The name was checked as a plain folder name, so the folder stays inside the document folder.
  Util::UserFolder.clear();
  if (!Util::PersonalFolder.isEmpty() && QDir::isAbsolutePath(Util::PersonalFolder)) {
    Util::UserFolder =
        Util::SetTrailingChar(QDir::fromNativeSeparators(Util::PersonalFolder), QLatin1Char('/'), true) + aLogin;
    Util::ForceFolders(Util::UserFolder);
  }
  if (FOnLogon)
    FOnLogon(this);
  PutInRecent(aLogin);
}

void TfrmLogin::PutInRecent(const QString& aLogin) {
  QListWidget* recent = ui->cxLstBoxListaUltimosUsrs;
  try {
    // 1. A listed name moves to the top; nothing is saved.
    const QList<QListWidgetItem*> found = recent->findItems(aLogin, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) {
      recent->insertItem(0, recent->takeItem(recent->row(found.first())));
      recent->setCurrentRow(0);
      return;
    }
    // 2. A new name goes on top, the fifth dropped, and the list is saved newest first.
    while (recent->count() >= kRecentCount)
      delete recent->takeItem(recent->count() - 1);
    recent->insertItem(0, aLogin);
    FUltimos = ListTexts(recent);
    if (!Logins::Change([this](UMyIniExInx::TManager& aDoc) {
          aDoc.WriteMult(FUltimos, Logins::kLastFive, Logins::kUltimos, Logins::kLista, UMyIniExInx::ipEnd);
        }))
      ReloadRecent();
  } catch (const std::exception&) {
    // 3. An error on the way shows the list as the file holds it.
    ReloadRecent();
  }
}

void TfrmLogin::btnLogarClick() { Logar(); }

void TfrmLogin::lblEsqueciSenhaClick() {
  if (IsBasic())
    UsersForms::DockAndShow(FLeftBar, UsersForms::kPageRecuperacao);
}

void TfrmLogin::lblNaoRegistradoClick() {
  if (IsBasic())
    UsersForms::DockAndShow(FLeftBar, UsersForms::kPageRegistro);
}

void TfrmLogin::lblEditarPerfilClick() {
  if (IsBasic())
    UsersForms::DockAndShow(FLeftBar, UsersForms::kPageRegistro, QStringLiteral("Editar"));
}
