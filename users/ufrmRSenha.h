#pragma once
// The "Recuperação de senha" page of the left bar: a user who gives the right secret question and answer sets a
// new password. The stored password is never shown. It acts only while the password system is "Básico".

#include "shell/ufrmBasic.h"

#include <QString>
#include <memory>

class TfrmLeftBar;

namespace Ui {
class TfrmRSenhaContent;
}

class TfrmRSenha : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmRSenha(TfrmLeftBar* aLeftBar, QWidget* parent = nullptr);
  ~TfrmRSenha() override;

  virtual void Recuperar();

  void btnRecuperarClick();
  // "Mostrar Senha": both password boxes in clear while ticked.
  void chkMostrarSenhaPropertiesChange();

  Ui::TfrmRSenhaContent* UiContent() const { return ui.get(); }

private:
  void Result(const QString& aText);

  QString FAddKey;
  TfrmLeftBar* FLeftBar = nullptr;
  QString FLoginsFileName;
  QString FSection;

  std::unique_ptr<Ui::TfrmRSenhaContent> ui;
};
