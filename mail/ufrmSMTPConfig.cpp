#include "mail/ufrmSMTPConfig.h"

#include "platform/Folders.h"
#include "shell/uMyException.h"
#include "ui_ufrmSMTPConfig.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"
#include "util/InstallSettings.h"
#include "util/Util.h"

#include <QFileInfo>
#include <QPointer>
#include <QSettings>

QString TfrmSMTPConfig::SenderCompany;

namespace {

const QString kDefaultPort = QStringLiteral("26");
const QString kCharSet = QStringLiteral("ISO-8859-1");

QString GeralKey(const char* key) { return QStringLiteral("Geral/") + QLatin1String(key); }
QString SmtpKey(const char* key) { return QStringLiteral("SMTP/") + QLatin1String(key); }

// 0 high, 1 normal, 2 low; any other value leaves the message's priority as it is.
void SetPriority(Mail::TMailMessage& message, int priority) {
  switch (priority) {
  case 0:
    message.Priority = Mail::TMailPriority::mpHigh;
    break;
  case 1:
    message.Priority = Mail::TMailPriority::mpNormal;
    break;
  case 2:
    message.Priority = Mail::TMailPriority::mpLow;
    break;
  default:
    break;
  }
}

QString Subject(const QString& subject) {
  return subject + QStringLiteral("Feed From: ") + TfrmSMTPConfig::SenderCompany;
}

} // namespace

TfrmSMTPConfig::TfrmSMTPConfig(QWidget* parent) : TformBasic(parent), FUi(std::make_unique<Ui::TfrmSMTPConfigUi>()) {
  setObjectName(QStringLiteral("frmSMTPConfig"));
  setWindowTitle(QStringLiteral("Configuração SMTP do projeto"));
  FUi->setupUi(NewClientContent());

  edtNome = FUi->edtNome;
  edtEmpresa = FUi->edtEmpresa;
  edtEMail = FUi->edtEMail;
  edtCC = FUi->edtCC;
  edtCCO = FUi->edtCCO;
  cxgrpbxSMTP = FUi->cxgrpbxSMTP;
  cxtxtdtHost = FUi->cxtxtdtHost;
  cxtxtdtusername = FUi->cxtxtdtusername;
  cxtxtdtporta = FUi->cxtxtdtporta;
  cxtxtdtsenha = FUi->cxtxtdtsenha;
  cxbtnDefault = FUi->cxbtnDefault;
  lblSei = FUi->lblSei;
  btnAceitar = FUi->btnAceitar;
  cxbtnTestar = FUi->cxbtnTestar;
  lblInfo = FUi->lblInfo;

  connect(btnAceitar, &QPushButton::clicked, this, &TfrmSMTPConfig::btnAceitarClick);
  connect(cxbtnDefault, &QPushButton::clicked, this, &TfrmSMTPConfig::cxbtnDefaultClick);
  connect(cxbtnTestar, &QPushButton::clicked, this, &TfrmSMTPConfig::cxbtnTestarClick);
  connect(lblSei, &QLabel::linkActivated, this, &TfrmSMTPConfig::lblSeiClick);

  resize(880, 555);
  p_FrameTopTitle(QStringLiteral("Zenva - Configuração de feedback"));
  setStyles();
  // The boxes hold the installation's account until the settings file is read.
  cxtxtdtHost->setText(DefaultHost());
  cxtxtdtusername->setText(DefaultAccount());
  cxtxtdtsenha->setText(DefaultPassword());
  cxtxtdtporta->setText(kDefaultPort);
  FSmtp.Port = kDefaultPort.toInt();
}

TfrmSMTPConfig::~TfrmSMTPConfig() = default;

QString TfrmSMTPConfig::DefaultContact() { return Util::InstallSetting(QStringLiteral("ContactEmail")); }
QString TfrmSMTPConfig::DefaultHost() { return Util::InstallSetting(QStringLiteral("SmtpHost")); }
QString TfrmSMTPConfig::DefaultAccount() { return Util::InstallSetting(QStringLiteral("SmtpAccount")); }
QString TfrmSMTPConfig::DefaultPassword() { return Util::InstallSetting(QStringLiteral("SmtpPassword")); }
QString TfrmSMTPConfig::LogoFileName() { return QStringLiteral("Zenva Logo Bilboard.jpg"); }

QString TfrmSMTPConfig::LogoPath() { return Util::InstallDataFile(LogoFileName()); }

QString TfrmSMTPConfig::p_EMail() const { return edtEMail->text(); }

bool TfrmSMTPConfig::p_SenderIsDefault() const { return edtEMail->text() == DefaultContact(); }

void TfrmSMTPConfig::setStyles() {
  // The skin name travels as a property the style sheets of the skins select on.
  for (QWidget* widget : {static_cast<QWidget*>(FUi->grpFeedBack), static_cast<QWidget*>(FUi->cxgrpbxSMTP),
                          static_cast<QWidget*>(FUi->cxbtnDefault), static_cast<QWidget*>(FUi->cxbtnTestar)})
    widget->setProperty("skin", Util::SkinName);
}

void TfrmSMTPConfig::Inicializar(const QString& aPath) {
  if (FInitiated)
    return;
  FInitiated = true;
  FPath = aPath;
  if (!FPath.endsWith(QLatin1Char('/')))
    FPath += QLatin1Char('/');
  FIniFileName = FPath + QStringLiteral("SMTPConfig.ini");
  FIni = std::make_unique<QSettings>(FIniFileName, QSettings::IniFormat);
  IniRead();
}

void TfrmSMTPConfig::IniRead() {
  if (!FInitiated)
    return;
  edtNome->setText(FIni->value(GeralKey("UserName"), QStringLiteral("Usuário")).toString());
  edtEmpresa->setText(FIni->value(GeralKey("Empresa"), QStringLiteral("Empresa")).toString());
  edtEMail->setText(FIni->value(GeralKey("email"), DefaultContact()).toString());
  edtCC->setText(FIni->value(GeralKey("CC"), DefaultContact()).toString());
  edtCCO->setText(FIni->value(GeralKey("CCO"), DefaultContact()).toString());
  cxtxtdtHost->setText(FIni->value(SmtpKey("Host"), DefaultHost()).toString());
  cxtxtdtusername->setText(FIni->value(SmtpKey("Username"), DefaultAccount()).toString());
  // A damaged file never stops the form: each value that cannot be used reads as its default and is logged.
  const QString port = FIni->value(SmtpKey("Porta"), kDefaultPort).toString();
  bool numeric = false;
  port.trimmed().toInt(&numeric);
  if (numeric) {
    cxtxtdtporta->setText(port);
  } else {
    cxtxtdtporta->setText(kDefaultPort);
    LogBadValue(QStringLiteral("Porta"), QStringLiteral("não é um número"));
  }
  const QString stored = FIni->value(SmtpKey("Senha")).toString();
  if (!stored.isEmpty()) {
    try {
      cxtxtdtsenha->setText(Util::CipherText(QStringLiteral("D"), stored));
    } catch (const Util::EConvertError&) {
      cxtxtdtsenha->setText(DefaultPassword());
      LogBadValue(QStringLiteral("Senha"), QStringLiteral("não pôde ser decifrado"));
    } catch (const Util::EQuorvelError& e) {
      cxtxtdtsenha->setText(DefaultPassword()); // the cipher itself cannot be used (no key)
      LogBadValue(QStringLiteral("Senha"), e.Message());
    }
  }
  ApplySettings();
}

void TfrmSMTPConfig::LogBadValue(const QString& aKey, const QString& aReason) const {
  // Never the stored value itself: it may be (part of) the password.
  const QString text = FIniFileName + QStringLiteral(": valor de \"") + aKey + QStringLiteral("\" ignorado (") +
                       aReason + QStringLiteral("); usado o padrão.");
  try {
    TMyException::LogText(text);
  } catch (const std::exception&) {
    // A log that cannot be written does not keep the settings from being read.
  }
}

void TfrmSMTPConfig::IniWrite() {
  if (!FInitiated)
    return;
  FIni->setValue(GeralKey("UserName"), edtNome->text());
  FIni->setValue(GeralKey("Empresa"), edtEmpresa->text());
  FIni->setValue(GeralKey("email"), edtEMail->text());
  FIni->setValue(GeralKey("CC"), edtCC->text());
  FIni->setValue(GeralKey("CCO"), edtCCO->text());
  FIni->setValue(SmtpKey("Host"), cxtxtdtHost->text());
  FIni->setValue(SmtpKey("Username"), cxtxtdtusername->text());
  FIni->setValue(SmtpKey("Porta"), cxtxtdtporta->text());
  FIni->setValue(SmtpKey("Senha"), Util::CipherText(QStringLiteral("C"), cxtxtdtsenha->text(), QString()));
  // The enciphered password is for the owner's eyes only.
  Util::MakePrivateFile(FIniFileName);
  FIni->sync();
  if (FIni->status() != QSettings::NoError)
    throw Util::EInOutError(QStringLiteral("Não foi possível gravar ") + FIniFileName);
}

void TfrmSMTPConfig::ApplySettings() {
  SenderCompany = edtEmpresa->text();
  // The account is kept with the server but not sent: the client connects without authentication.
  FSmtp.UseAuthentication = false;
  FSmtp.Host = cxtxtdtHost->text().trimmed();
  FSmtp.UserName = cxtxtdtusername->text();
  FSmtp.Password = cxtxtdtsenha->text();
  bool numeric = false;
  const int port = cxtxtdtporta->text().trimmed().toInt(&numeric);
  if (!numeric)
    throw Util::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(cxtxtdtporta->text()));
  FSmtp.Port = port;
  FFeedMessage.CCList = Mail::SplitAddresses(edtCC->text());
  FFeedMessage.BccList = Mail::SplitAddresses(edtCCO->text());
  FFeedMessage.Recipients = QStringList{DefaultAccount()};
}

bool TfrmSMTPConfig::Transmit(const Mail::TMailMessage& aMessage) {
  // Events run during the transfer, so this window may be closed meanwhile: everything the client needs is a
  // copy, and nothing of the window is touched afterwards unless it still exists.
  const Mail::TSmtpSettings settings = FSmtp;
  const Mail::TMailMessage message = aMessage;
  QPointer<TfrmSMTPConfig> self(this);
  QString error;
  bool sent = false;
  try {
    Mail::TSmtpClient().Send(settings, message);
    sent = true;
  } catch (const Util::EQuorvelError& e) {
    error = e.Message();
  }
  if (self)
    FLastError = error;
  return sent;
}

bool TfrmSMTPConfig::SendMail(const QString& aAssunto, const QStringList& aMessage, const QString& aFrom,
                              const QString& aTo, const QString& aCC, const QString& aCCO, int aPrioridade,
                              bool aConfirm, QStringList* aAnexoUsr) {
  FLastError.clear();
  if (!Util::InternetOnline) {
    FLastError = QStringLiteral("Sem conexão com a internet.");
    return false;
  }
  QStringList ownList;
  QStringList& attachments = aAnexoUsr ? *aAnexoUsr : ownList;
  const QString logo = LogoPath();
  // The caller's list is extended; a list sent twice still carries the logo once.
  if (QFileInfo::exists(logo) && !attachments.contains(logo))
    attachments.append(logo);

  FMessage.Clear();
  FMessage.From = aFrom;
  FMessage.Recipients = Mail::SplitAddresses(aTo);
  FMessage.CCList = Mail::SplitAddresses(aCC);
  FMessage.BccList = Mail::SplitAddresses(aCCO);
  SetPriority(FMessage, aPrioridade);
  FMessage.CharSet = kCharSet;
  FMessage.Subject = Subject(aAssunto);
  FMessage.Body = aMessage;
  if (aConfirm)
    FMessage.ReceiptRecipientText = aFrom;
  FMessage.Attachments = attachments;
  return Transmit(FMessage);
}

bool TfrmSMTPConfig::FeedBack(const QString& aAssunto, const QStringList& aMessage, const QString& aFrom,
                              int aPrioridade, bool aConfirm) {
  FLastError.clear();
  if (!Util::InternetOnline) {
    FLastError = QStringLiteral("Sem conexão com a internet.");
    return false;
  }
  if (aFrom.trimmed() == DefaultContact()) {
    FLastError = QStringLiteral("Informe o seu e-mail antes de enviar.");
    return false;
  }
  Mail::TMailMessage message;
  message.Recipients = FFeedMessage.Recipients;
  message.CCList = FFeedMessage.CCList;
  message.BccList = FFeedMessage.BccList;
  FFeedMessage = message;
  FFeedMessage.From = aFrom;
  SetPriority(FFeedMessage, aPrioridade);
  FFeedMessage.CharSet = kCharSet;
  FFeedMessage.Subject = Subject(aAssunto);
  FFeedMessage.Body = QStringList{QStringLiteral("<pre>")} + aMessage + QStringList{QStringLiteral("</pre>")};
  if (aConfirm)
    FFeedMessage.ReceiptRecipientText = aFrom;
  // Always the logo: a report without it is not sent.
  const QString logo = LogoPath();
  if (logo.isEmpty()) {
    FLastError = QStringLiteral("Anexo não encontrado: ") + Util::InstallDataNotFoundText(LogoFileName());
    return false;
  }
  FFeedMessage.Attachments = QStringList{logo};
  return Transmit(FFeedMessage);
}

void TfrmSMTPConfig::btnAceitarClick() {
  try {
    ApplySettings();
    IniWrite();
  } catch (const Util::EQuorvelError& e) {
    Util::Dialogs().Error(e.Message());
    return;
  }
  lblInfo->setText(QStringLiteral("Gravado com sucesso."));
}

void TfrmSMTPConfig::cxbtnDefaultClick() {
  cxtxtdtHost->setText(DefaultHost());
  cxtxtdtusername->setText(DefaultAccount());
  cxtxtdtporta->setText(kDefaultPort);
  cxtxtdtsenha->setText(DefaultPassword());
}

void TfrmSMTPConfig::cxbtnTestarClick() {
  try {
    ApplySettings();
    const QString address = edtEMail->text();
    QPointer<TfrmSMTPConfig> self(this);
    const bool sent =
        SendMail(QStringLiteral("Teste de envio SMTP Config Zenva"),
                 QStringList{QStringLiteral("Teste de envio com configurações do usuário. Para SMTP Config Zenva.")},
                 cxtxtdtusername->text(), address, QString(), QString(), 0, true, nullptr);
    if (sent)
      Util::Dialogs().Information(QStringLiteral("Uma mensagem foi enviada para: ") + address);
    else if (self)
      Util::Dialogs().Error(QStringLiteral("Erro! ") + FLastError);
  } catch (const Util::EQuorvelError& e) {
    Util::Dialogs().Error(QStringLiteral("Erro! ") + e.Message());
  }
}

void TfrmSMTPConfig::lblSeiClick() { cxgrpbxSMTP->setEnabled(true); }
