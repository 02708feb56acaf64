#include "app/ufrmLeftBarA.h"

#include "app/ufrmPrincipal.h"
#include "app/ufrmVendasA.h"
#include "users/ufrmBasicConfigA.h"

namespace {
const QString kVendas = QStringLiteral("Vendas");
const QString kBasicConfig = QStringLiteral("Configuração básica");
} // namespace

TfrmLeftBarA::TfrmLeftBarA(TfrmPrincipal* aMain, QWidget* parent) : TfrmLeftBar(parent), FMain(aMain) {}

QWidget* TfrmLeftBarA::FormOf(const QString& aForm) const {
  if (aForm == kVendas)
    return FVendas;
  if (aForm == kBasicConfig)
    return FBasicConfig;
  return nullptr;
}

void TfrmLeftBarA::Docar(const QString& aForm, const QString&) {
  QPointer<QWidget>* single = nullptr;
  if (aForm == kVendas)
    single = &FVendas;
  else if (aForm == kBasicConfig)
    single = &FBasicConfig;
  else
    return;
  if (*single) {
    ShowTab(aForm, true);
    return;
  }
  if (single == &FVendas)
    *single = new TfrmVendasA(FMain, this);
  else
    *single = new TfrmBasicConfigA(this, FMain);
  FTabs->Docar(aForm, *single);
}
