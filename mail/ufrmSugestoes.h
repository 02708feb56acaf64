#pragma once
// Suggestions, questions, criticisms, complaints and support requests for the maker: a titled message built from
// pieces, each kept at once in its own keyed document (".Mess"), mailed through the SMTP form to the suggestions
// mailbox of the installation, and listed in the history "MensagensEnviadas.ArqMess" to be viewed, resent or
// deleted.

#include "shell/ufrmBasic.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TFoldingView;
class TIniManager;
class TfrmSMTPConfig;

class TfrmSugestoes : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmSugestoes(QWidget* parent = nullptr);
  ~TfrmSugestoes() override;

  // Opens the history of the folder aPath and takes the recipient and the user's data.
  void inicializar(const QString& aPath);
  // Opens (or continues) the message document of that title; it is listed in the history once it is sent.
  void CriarMess(const QString& aProject);
  // Shows or hides the bottom panel with "OK".
  void ShowPanel(bool aShow);
  void setStyles();

  // The SMTP form that sends (not owned).
  void p_SMTPConfig(TfrmSMTPConfig* aForm);
  TfrmSMTPConfig* p_SMTPConfig() const;

  QString p_To() const { return FTo; }
  QString p_CC() const { return FCC; }
  QString p_CCO() const { return FCCO; }
  QString p_Email() const { return FEmail; }
  QString p_Project() const { return FProject; }
  QStringList p_MessBodyLines() const;
  QStringList p_MessHistoryLines() const;

  // Handlers.
  void cxbtnAddToMessClick();
  void cxbtnEnviarClick();
  void cxbtnLimparTudoClick();
  void cxListBoxMessListClick();
  void ExcluirSelecionadoClick();
  void ReenviarSelecionadoClick();
  void cxbtnOKClick();

  // Controls, named as on the form.
  QTabWidget* cxpgcntrlSugestoes;
  QLineEdit* cxtextedtUsrNameReg;
  QComboBox* jvComboBoxOQ;
  QLineEdit* cxtextedtTitulo;
  QLineEdit* cxtextedtMessTitle;
  QPlainTextEdit* cxmemoOQ;
  QLabel* lblAdded;
  QPushButton* cxbtnAddToMess;
  QPushButton* cxbtnEnviar;
  QPushButton* cxbtnLimparTudo;
  TFoldingView* advMemoMessBody;
  QListWidget* cxListBoxMessList;
  TFoldingView* advMemoMessHistory;
  QWidget* pnl1;
  QPushButton* cxbtnOK;

private:
  // Adds the current piece; false when nothing was added (empty or refused title, empty text).
  bool AddPiece();
  void RefreshHistory();
  void SaveHistory();
  // Lists a message that was sent in the history (once) and saves the history.
  void ListAsSent(const QString& aName);
  void RefreshBody();
  QString MessageTitle() const;

  QString FCCO;
  QString FTo;
  QString FEmail;
  QString FCC;
  std::unique_ptr<TIniManager> FArqs;
  std::unique_ptr<TIniManager> FMensagem;
  std::unique_ptr<TIniManager> FMessHistory;
  QString FPath;
  bool FInitiated = false;
  QString FProject;
  bool FAdded = false;
  bool FBusy = false; // during the pause after adding and while sending, clicks are ignored
  QPointer<TfrmSMTPConfig> FSMTPConfig;
};
