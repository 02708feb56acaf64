#pragma once
// The update wizard behind "Atualizar" of the about form: checks the server, shows what is new and the licence
// ("Próximo" only after "Aceito"), downloads the package with progress and "Cancelar", and, at "Reiniciar",
// checks the package again and hands it to the desktop's package installer (or says where it was kept). The
// program never runs the package itself.

#include "mail/uWebUpdate.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QListWidget;

class TfrmUpdateWizard : public QDialog {
  Q_OBJECT
public:
  enum TPage { pgWelcome, pgNewVersion, pgLicense, pgComponents, pgDownload, pgDone, pgMessage };

  explicit TfrmUpdateWizard(const WebUpdate::TUpdateSettings& aSettings, QWidget* parent = nullptr);
  ~TfrmUpdateWizard() override;

  TPage CurrentPage() const;
  WebUpdate::TWebUpdate* Updater() const { return FUpdate.get(); }
  const WebUpdate::TUpdateResult& LastResult() const { return FLast; }

  // Handlers.
  void btnIniciarClick();
  void btnProximoClick();
  void btnObterClick();
  void btnCancelarClick();
  void btnReiniciarClick();
  // Opens the text of a view in the desktop's text editor.
  void ExibirNoNotepad(QPlainTextEdit* aView);
  // Closing the wizard during a transfer cancels the transfer first.
  void reject() override;

  QStackedWidget* pages;
  QLabel* lblWelcome;
  QLabel* lblNewVersionTitle;
  QLabel* lblCurrentVersion;
  QLabel* lblNewVersion;
  QPlainTextEdit* mmoWhatsNew;
  QPlainTextEdit* mmoLicense;
  QRadioButton* rbAceito;
  QRadioButton* rbNaoAceito;
  QListWidget* lstComponents;
  QProgressBar* pbFile;
  QProgressBar* pbTotal;
  QLabel* lblDone;
  QLabel* lblMessage;
  QPushButton* btnIniciar;
  QPushButton* btnProximo;
  QPushButton* btnObter;
  QPushButton* btnCancelar;
  QPushButton* btnReiniciar;
  QPushButton* btnSair;

private:
  void ShowPage(TPage aPage);
  void ShowMessage(const QString& aText);
  QPlainTextEdit* TextView(const char* aName);

  std::unique_ptr<WebUpdate::TWebUpdate> FUpdate;
  WebUpdate::TUpdateSettings FSettings;
  WebUpdate::TUpdateResult FLast;
  WebUpdate::TUpdateInfo FInfo;
  bool FBusy = false;
};
