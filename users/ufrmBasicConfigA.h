#pragma once
// The basic configuration as docked in the left bar. While the installation setting "PasswordSystemLocked" is 1
// (shipped so, and so when missing) the users subsystem stays switched off: the password system is always
// "Nenhum" and its choice is disabled. With 0 the stored choice stands and the user may change it.

#include "users/ufrmBasicConfig.h"

class TfrmBasicConfigA : public TfrmBasicConfig {
  Q_OBJECT
public:
  explicit TfrmBasicConfigA(QWidget* parent = nullptr, QWidget* aFrmPrincipal = nullptr);

  // Whether this installation fixes the password system at "Nenhum".
  static bool PasswordSystemLocked();

signals:
  // "Aceitar" was pressed and handled; the left bar then offers the pages of the password system in effect.
  void Aceito();
};
