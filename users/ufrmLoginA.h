#pragma once
// The login form as docked on the left bar's "Login" page.

#include "users/ufrmLogin.h"

class TfrmLoginA : public TfrmLogin {
  Q_OBJECT
public:
  explicit TfrmLoginA(TfrmLeftBar* aLeftBar, QWidget* parent = nullptr);
};
