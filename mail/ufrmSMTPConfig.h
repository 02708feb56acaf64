#pragma once
// The mail settings of the installation and the program's way of sending mail: the user's own data (name,
// company, address, copy addresses) and the outgoing SMTP server, kept in "SMTPConfig.ini". The suggestions form
// sends with SendMail, the crash window sends its report with FeedBack.

#include "mail/uSmtpClient.h"
#include "shell/ufrmBasic.h"

#include <QStringList>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;

namespace Ui {
class TfrmSMTPConfigUi;
}

class TfrmSMTPConfig : public TformBasic {
  Q_OBJECT
public:
  // The "Empresa" setting as last applied; every subject ends with "Feed From: " and it.
  static QString SenderCompany;

  explicit TfrmSMTPConfig(QWidget* parent = nullptr);
  ~TfrmSMTPConfig() override;

  // Runs once per instance: opens "SMTPConfig.ini" in aPath and reads it.
  void Inicializar(const QString& aPath);
  // Read and write the settings file; both do nothing before Inicializar. IniRead ends by applying the settings;
  // it never raises: a value that cannot be used (a password that does not decipher, a port that is not a
  // number) reads as its default and is logged. IniWrite raises Util::EInOutError when the file was not written.
  void IniRead();
  void IniWrite();

  // Sends one message; false when offline or when the sending failed (p_LastError then says why). aTo, aCC and
  // aCCO are comma-separated addresses; aPrioridade 0 high, 1 normal, 2 low, other values keep the priority.
  // The logo beside the program, when present, is added to aAnexoUsr (or to a list of its own when null).
  bool SendMail(const QString& aAssunto, const QStringList& aMessage, const QString& aFrom, const QString& aTo,
                const QString& aCC, const QString& aCCO, int aPrioridade, bool aConfirm,
                QStringList* aAnexoUsr = nullptr);
  // Sends a report to the feedback mailbox with the copies of the settings; refuses (false) while offline or
  // while aFrom is the built-in contact address.
  bool FeedBack(const QString& aAssunto, const QStringList& aMessage, const QString& aFrom, int aPrioridade,
                bool aConfirm);
  void setStyles();

  // Why the last SendMail or FeedBack returned false.
  QString p_LastError() const { return FLastError; }
  QString p_IniFileName() const { return FIniFileName; }
  // The sender address the user has set ("e-Mail").
  QString p_EMail() const;
  // True while the user's address is still the built-in contact address.
  bool p_SenderIsDefault() const;

  // Values of this installation.
  static QString DefaultContact();
  static QString DefaultHost();
  static QString DefaultAccount();
  static QString DefaultPassword();
  static QString LogoFileName();

  // Controls, named as on the form.
  QLineEdit* edtNome;
  QLineEdit* edtEmpresa;
  QLineEdit* edtEMail;
  QLineEdit* edtCC;
  QLineEdit* edtCCO;
  QGroupBox* cxgrpbxSMTP;
  QLineEdit* cxtxtdtHost;
  QLineEdit* cxtxtdtusername;
  QLineEdit* cxtxtdtporta;
  QLineEdit* cxtxtdtsenha;
  QPushButton* cxbtnDefault;
  QLabel* lblSei;
  QPushButton* btnAceitar;
  QPushButton* cxbtnTestar;
  QLabel* lblInfo;

  // Handlers.
  void btnAceitarClick();
  void cxbtnDefaultClick();
  void cxbtnTestarClick();
  void lblSeiClick();
  // Applies the settings to the client and the feedback message; a port that is not a number raises
  // Util::EConvertError.
  void ApplySettings();

private:
  // The logo among the installation files; empty when no installation folder holds it.
  static QString LogoPath();
  void LogBadValue(const QString& aKey, const QString& aReason) const;
  bool Transmit(const Mail::TMailMessage& aMessage);

  std::unique_ptr<QSettings> FIni;
  QString FIniFileName;
  QString FPath;
  bool FInitiated = false;
  Mail::TSmtpSettings FSmtp;
  Mail::TMailMessage FMessage;
  Mail::TMailMessage FFeedMessage;
  QString FLastError;
  std::unique_ptr<Ui::TfrmSMTPConfigUi> FUi;
};
