#include "users/ufrmBasicConfigA.h"

#include "ui_ufrmBasicConfig.h"

TfrmBasicConfigA::TfrmBasicConfigA(QWidget* parent, QWidget* aFrmPrincipal) : TfrmBasicConfig(parent, aFrmPrincipal) {
  iSSenha(ssNone);
  UiContent()->cxGrpSSenha->setEnabled(false);
}
