#pragma once
// The basic configuration as docked in the left bar: in this edition the users subsystem stays switched off, so
// the password system is always "Nenhum" and its choice is disabled.

#include "users/ufrmBasicConfig.h"

class TfrmBasicConfigA : public TfrmBasicConfig {
  Q_OBJECT
public:
  explicit TfrmBasicConfigA(QWidget* parent = nullptr, QWidget* aFrmPrincipal = nullptr);
};
