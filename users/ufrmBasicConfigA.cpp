#include "users/ufrmBasicConfigA.h"

#include "ui_ufrmBasicConfig.h"
#include "util/InstallSettings.h"

TfrmBasicConfigA::TfrmBasicConfigA(QWidget* parent, QWidget* aFrmPrincipal) : TfrmBasicConfig(parent, aFrmPrincipal) {
  if (PasswordSystemLocked()) {
    iSSenha(ssNone);
    UiContent()->cxGrpSSenha->setEnabled(false);
  }
  // Connected after the base's own handler, so it runs once the settings were written.
  connect(UiContent()->btn1, &QPushButton::clicked, this, &TfrmBasicConfigA::Aceito);
}

bool TfrmBasicConfigA::PasswordSystemLocked() {
  // Anything but an explicit 0 keeps the users subsystem switched off.
  return Util::InstallSetting(QStringLiteral("PasswordSystemLocked"), QStringLiteral("1")).trimmed() !=
         QLatin1String("0");
}
