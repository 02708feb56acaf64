/*
 * Maps page names to forms and keeps one guarded pointer per form, so that a page asked for twice
 * is shown again and not built twice. Docar looks up the slot, fills it through CreateForm when it
 * is empty, and docks the form in the tabs. Opening the basic configuration, or accepting it,
 * leads on to OfferLogin, which calls Docar again for the login page.
 */
#include "app/ufrmLeftBarA.h"

#include "app/uMainPanels.h"
#include "app/ufrmPrincipal.h"
#include "app/ufrmVendasA.h"
#include "users/uUsersForms.h"
#include "users/ufrmBasicConfigA.h"
#include "users/ufrmLoginA.h"
#include "users/ufrmRSenha.h"
#include "users/ufrmRegLogin.h"

namespace {
const QString kVendas = QStringLiteral("Vendas");
const QString kBasicConfig = QStringLiteral("Configuração básica");
const QString kLogin = QStringLiteral("Login");
const QString kRegistro = QStringLiteral("Registro de usuário");
const QString kRecuperacao = QStringLiteral("Recuperação de senha");
} // namespace

TfrmLeftBarA::TfrmLeftBarA(TfrmPrincipal* aMain, QWidget* parent) : TfrmLeftBar(parent), FMain(aMain) {}

// Returns the slot itself, so that Docar can both test and fill it. A QPointer turns null when its
// form is destroyed, and the next request then creates a new one.
QPointer<QWidget>* TfrmLeftBarA::SingleOf(const QString& aForm) {
  if (aForm == kVendas)
    return &FVendas;
  if (aForm == kBasicConfig)
    return &FBasicConfig;
  if (aForm == kLogin)
    return &FLogin;
  if (aForm == kRegistro)
    return &FRegLogin;
  if (aForm == kRecuperacao)
    return &FRSenha;
  return nullptr;
}

QWidget* TfrmLeftBarA::FormOf(const QString& aForm) const {
  // The cast only lets the lookup be shared; nothing is changed through it.
  const QPointer<QWidget>* single = const_cast<TfrmLeftBarA*>(this)->SingleOf(aForm);
  return single ? single->data() : nullptr;
}

QWidget* TfrmLeftBarA::CreateForm(const QString& aForm) {
  if (aForm == kVendas)
    return new TfrmVendasA(FMain, this);
  if (aForm == kLogin)
    return new TfrmLoginA(this, this);
  if (aForm == kRegistro)
    return new TfrmRegLogin(this, this);
  if (aForm == kRecuperacao)
    return new TfrmRSenha(this, this);
  // What is left here is the basic configuration, because Docar has already turned away names
  // without a slot.
  auto* config = new TfrmBasicConfigA(this, FMain);
  // The configuration owns the choice of the work area's picture; the picture read at its creation arrives
  // through a queued call, so connecting here still receives it.
  if (FMain && FMain->DockPanelWorks)
    connect(config, &TfrmBasicConfig::BackgroundPicture, FMain->DockPanelWorks, &TWorkArea::SetPicture);
  connect(config, &TfrmBasicConfigA::Aceito, this, [this] { OfferLogin(true); });
  return config;
}

void TfrmLeftBarA::Docar(const QString& aForm, const QString& aParam) {
  QPointer<QWidget>* single = SingleOf(aForm);
  if (!single)
    return;
  if (*single) {
    ShowTab(aForm, true);
  } else {
    *single = CreateForm(aForm);
    FTabs->Docar(aForm, *single);
  }
  // The mode of the registration page comes with every request, so "Editar meu perfil" reaches edit mode.
  if (single == &FRegLogin)
    static_cast<TfrmRegLogin*>(single->data())->iTipo(aParam);
  // The nested Docar call is for the login page, whose slot is a different one, so the recursion
  // ends there.
  if (single == &FBasicConfig)
    OfferLogin(false);
}

void TfrmLeftBarA::OfferLogin(bool aShow) {
  if (UsersForms::PasswordSystem(this) != ssBasic)
    return;
  Docar(kLogin, QString());
  if (aShow)
    ShowTab(kLogin, true);
}
