#pragma once
// The "Registro de usuário" page of the left bar: registers a user in the logins file (name, company, e-mail,
// password, a secret question and its answer) or, in the mode "Editar", rewrites the logged-in user's entry.
// It acts only while basic configuration's password system is "Básico".

#include "shell/ufrmBasic.h"

#include <QString>
#include <memory>

class TfrmLeftBar;

namespace Ui {
class TfrmRegLoginContent;
}

class TfrmRegLogin : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmRegLogin(TfrmLeftBar* aLeftBar, QWidget* parent = nullptr);
  ~TfrmRegLogin() override;

  // The mode: "Registro" or empty registers a new user, "Editar" edits the logged-in user. Setting it applies it.
  QString iTipo() const { return FTipo; }
  void iTipo(const QString& aTipo);
  // Applies a mode to the boxes (see iTipo).
  void Inicializa(const QString& aTipo);
  // Empties the six text boxes.
  void Clear();
  virtual void Registrar();

  void btnRegistrarClick();
  void lblNaoConsigoClick();

  Ui::TfrmRegLoginContent* UiContent() const { return ui.get(); }

protected:
  void showEvent(QShowEvent* aEvent) override;

private:
  bool IsEditMode() const;
  void Result(const QString& aText);
  // Checks the boxes in order and reports the first failure; true when every check passed.
  bool CheckFields(const QString& aName, const QString& aEmpresa, const QString& aEmail);

  QString FLoginsFileName;
  QString FSection;
  QString FAddKey;
  TfrmLeftBar* FLeftBar = nullptr;
  QString FTipo;
  bool FShownOnce = false;

  std::unique_ptr<Ui::TfrmRegLoginContent> ui;
};
