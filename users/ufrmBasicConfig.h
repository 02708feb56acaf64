#pragma once
// The installation's basic settings ("Configuração Básica", a page of the left bar): the background picture of
// the main window's work area, the user's document folder with its photo and address-data sub-folders, the
// password system that switches the users subsystem on or off, and the parameters of a database connection.
// Settings live in "BasicConfig.ini" in the data folder; "Aceitar" also writes "bdParam.ini".

#include "shell/ufrmBasic.h"
#include "users/uUsersState.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSettings;
class TfrmMyIPs;

namespace Ui {
class TfrmBasicConfigContent;
}

// Told when the user presses "Avançado..."; the argument is the sender.
using TAvancado = std::function<void(QObject* aSender)>;

class TfrmBasicConfig : public TformBasic {
  Q_OBJECT
public:
  // aFrmPrincipal is the main window (not owned); the picker of server addresses is centred on it.
  explicit TfrmBasicConfig(QWidget* parent = nullptr, QWidget* aFrmPrincipal = nullptr);
  ~TfrmBasicConfig() override;

  QString iImagem() const { return FImagem; }
  void iImagem(const QString& aImagem);
  QString iFolder() const { return FFolder; }
  void iFolder(const QString& aFolder);
  TSSenha iSSenha() const { return FSSenha; }
  void iSSenha(TSSenha aSSenha);
  TAvancado iAvancado() const { return FAvancado; }
  void iAvancado(TAvancado aAvancado) { FAvancado = std::move(aAvancado); }

  // Writes the settings from the controls (the password enciphered) and takes PersonalFolder from the folder box.
  void IniWrite();
  // Announces the background picture (BackgroundPicture) when its path is set and the file exists.
  void SetBackground();
  // Puts a text as the first line of the information area.
  void IncLog(const QString& aLog);
  // Writes the lines to "bdParam.ini" in aPath and makes that file ParamIniFile.
  void WriteParamBD(const QString& aPath, const QStringList& aParams);
  // The lines of "bdParam.ini" for the current controls, in the order the database layer reads them.
  QStringList ParamBDLines() const;

  QString IniFileName() const { return FIniFileName; }
  Ui::TfrmBasicConfigContent* UiContent() const { return ui.get(); }
  // The server address picker, once "IP do Servidor" was used; nullptr before.
  TfrmMyIPs* frmMyIPs() const { return FfrmMyIPs; }

  void btn1Click();
  void cxButton6Click();
  void lblbackgroundClick();
  void lblPersonalFolderClick();
  void lblBDClick();
  void lblIPClick();

signals:
  // The work area's background should show this picture (an existing file). The main window connects to it;
  // the picture read at creation is announced once events run, so a connection made right after creation
  // still receives it.
  void BackgroundPicture(const QString& aPath);

private:
  QString FImagem;
  QString FFolder;
  TSSenha FSSenha = ssNone;
  TAvancado FAvancado;
  std::unique_ptr<QSettings> FIni;
  QString FIniFileName;
  QString FOlderFolder;
  // The document folder the user chose (stored as "DocPath"). Creation puts the title folder in the box for the
  // running program, so the box alone would overwrite the choice at the next write.
  QString FStoredDocPath;
  QWidget* FfrmPrincipal = nullptr;

  std::unique_ptr<Ui::TfrmBasicConfigContent> ui;
  TfrmMyIPs* FfrmMyIPs = nullptr; // created on first use and kept, owned by this form
  bool FPicking = false;

  void FormCreate();
  void FormDestroy();
  void ReadIni();
};
