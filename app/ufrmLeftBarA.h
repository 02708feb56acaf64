#pragma once
// The left bar of this program: knows which form goes on which page, by the page's name, and creates each
// form once ("Vendas", "Configuração básica").

#include "shell/ufrmLeftBar.h"

#include <QPointer>

class TfrmPrincipal;

class TfrmLeftBarA : public TfrmLeftBar {
  Q_OBJECT
public:
  explicit TfrmLeftBarA(TfrmPrincipal* aMain, QWidget* parent = nullptr);

  // Shows the page of a form created before; otherwise creates the form and docks it on a new page captioned
  // with the name. Names without a form here do nothing; aParam is not used.
  void Docar(const QString& aForm, const QString& aParam) override;

  QWidget* FormOf(const QString& aForm) const;

private:
  TfrmPrincipal* FMain;
  QPointer<QWidget> FVendas;
  QPointer<QWidget> FBasicConfig;
};
