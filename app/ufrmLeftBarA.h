#pragma once
// The left bar of this program: knows which form goes on which page, by the page's name, and creates each
// form once ("Vendas", "Configuração básica", and the users' pages "Login", "Registro de usuário",
// "Recuperação de senha").

#include "shell/ufrmLeftBar.h"

#include <QPointer>

class TfrmPrincipal;

class TfrmLeftBarA : public TfrmLeftBar {
  Q_OBJECT
public:
  // aMain may be null: the left bar then works without a main window.
  explicit TfrmLeftBarA(TfrmPrincipal* aMain, QWidget* parent = nullptr);

  // Shows the page of a form created before; otherwise creates the form and docks it on a new page captioned
  // with the name. Names without a form here do nothing. "Registro de usuário" is handed aParam as its mode
  // every time; the other pages do not use it.
  void Docar(const QString& aForm, const QString& aParam) override;

  QWidget* FormOf(const QString& aForm) const;

private:
  QPointer<QWidget>* SingleOf(const QString& aForm);
  QWidget* CreateForm(const QString& aForm);
  // Docks "Login" while the password system in effect is "Básico"; aShow also shows its page.
  void OfferLogin(bool aShow);

  TfrmPrincipal* FMain;
  QPointer<QWidget> FVendas;
  QPointer<QWidget> FBasicConfig;
  QPointer<QWidget> FLogin;
  QPointer<QWidget> FRegLogin;
  QPointer<QWidget> FRSenha;
};
