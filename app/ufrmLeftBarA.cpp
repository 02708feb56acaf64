#include "app/ufrmLeftBarA.h"

#include "app/uMainPanels.h"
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
  if (single == &FVendas) {
    *single = new TfrmVendasA(FMain, this);
  } else {
    auto* config = new TfrmBasicConfigA(this, FMain);
    // The configuration owns the choice of the work area's picture; the picture read at its creation arrives
    // through a queued call, so connecting here still receives it.
    if (FMain && FMain->DockPanelWorks)
      connect(config, &TfrmBasicConfig::BackgroundPicture, FMain->DockPanelWorks, &TWorkArea::SetPicture);
    *single = config;
  }
  FTabs->Docar(aForm, *single);
}
