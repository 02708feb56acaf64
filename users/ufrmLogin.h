#pragma once
// The "Login" page of the left bar: a user picks or types a login name, gives the password and is logged in
// against the logins file; the page keeps the five most recent names and leads to registration, profile editing
// and password recovery. Everything acts only while basic configuration's password system is "Básico".

#include "shell/ufrmBasic.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAbstractItemView;
class TfrmBasicConfig;
class TfrmLeftBar;
class TfrmRegLogin;
class TfrmRSenha;

namespace Ui {
class TfrmLoginContent;
}

// Told after a login and after a logout; the argument is the sender (the login form).
using TDoOnLogon = std::function<void(QObject* aSender)>;
using TDoOnExit = std::function<void(QObject* aSender)>;

class TfrmLogin : public TformBasic {
  Q_OBJECT
public:
  // aLeftBar (not owned, may be null) holds the pages this form docks, shows and reads the configuration from.
  explicit TfrmLogin(TfrmLeftBar* aLeftBar, QWidget* parent = nullptr);
  ~TfrmLogin() override;

  // Whether aLogin is a registered name (exact letters) whose stored password matches the password box.
  virtual bool LoginOK(const QString& aLogin);
  // One press of the login/logout button.
  virtual void Logar();
  // Reads the registered names and the recent names from the logins file into the two lists.
  void ReloadLogins();

  int p_CountTentativas() const { return FCountTentativas; }
  TDoOnLogon iDoOnLogon() const { return FOnLogon; }
  void iDoOnLogon(TDoOnLogon aEvent) { FOnLogon = std::move(aEvent); }
  TDoOnExit iDoOnLogout() const { return FOnExit; }
  void iDoOnLogout(TDoOnExit aEvent) { FOnExit = std::move(aEvent); }

  void btnLogarClick();
  // A name picked in either list fills the name, company and e-mail boxes.
  void cxLstBoxListaUsuarioClick(QAbstractItemView* aSender);
  void lblEsqueciSenhaClick();
  void lblNaoRegistradoClick();
  void lblEditarPerfilClick();

  Ui::TfrmLoginContent* UiContent() const { return ui.get(); }

private:
  bool IsBasic() const;
  void LoggedIn(const QString& aLogin);
  void PutInRecent(const QString& aLogin);
  void ReloadRecent();

  int FCountTentativas = 0;
  QString FSection;
  bool FUsrExist = false;
  QStringList FHeaders;
  QStringList FUltimos;
  QString FAddKey;
  TDoOnExit FOnExit;
  TDoOnLogon FOnLogon;
  TfrmLeftBar* FLeftBar = nullptr;
  QString FLoginsFileName;
  bool FLoggedIn = false;

  std::unique_ptr<Ui::TfrmLoginContent> ui;
};
