// The SMTP form and its sending against a real SMTP server on 127.0.0.1.

#include "mail/ufrmSMTPConfig.h"
#include "mail/uCrashMailer.h"
#include "mail/uSmtpClient.h"
#include "mail/uTlsTrust.h"
#include "tests/mail/LocalSmtpServer.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

namespace {

using TestSupport::TReceivedMail;

// These three reach the form through InstallText, so the tests expect them wherever it falls back
// on the installation's values. The password is also searched for in error texts, where it must
// not appear.
const QString kContact = QStringLiteral("contato@zenva.test");
const QString kAccount = QStringLiteral("feedback@zenva.test");
const QString kPassword = QStringLiteral("s3gredo-da-conta");

// One local server serves the whole suite, while settings and form are set up anew for each test.
// Tests fill in the form, send, and then examine what the server received: the envelope, the
// headers and the decoded parts.
class SMTPConfigTest : public TestSupport::QuorvelTest {
protected:
  // The result is only stored here. SetUp asserts it, so that when the server does not start each
  // test fails with the reason and its body is not run.
  static void SetUpTestSuite() {
    FServerFolder = std::make_unique<QTemporaryDir>();
    FServer = std::make_unique<TestSupport::TLocalSmtpServer>();
    FServerUp = FServer->Start(FServerFolder->path() + "/mails");
  }
  // The server goes first, since its mails lie in the folder that is removed after it.
  static void TearDownTestSuite() {
    FServer.reset();
    FServerFolder.reset();
  }

  void SetUp() override {
    QuorvelTest::SetUp();
    ASSERT_TRUE(FServerUp) << "the local SMTP server (aiosmtpd) did not start";
    // The server is shared, so mails of earlier tests are dropped; otherwise the counts of
    // received mails would depend on the order of the tests.
    FServer->Clear();
    InitSharedState();
    UseInstallSettings(InstallText());
    // This flag and SenderCompany are statics that tests change, so both get a known value before
    // each one.
    Util::InternetOnline = true;
    TfrmSMTPConfig::SenderCompany.clear();
  }

  void TearDown() override {
    form.reset();
    QuorvelTest::TearDown();
  }

  // Ends with a line break, so a test can append a further key such as TlsCaFile and have it fall
  // into the same section.
  static QByteArray InstallText() {
    return "[Install]\nContactEmail=" + kContact.toUtf8() + "\nSmtpHost=127.0.0.1\nSmtpAccount=" + kAccount.toUtf8() +
           "\nSmtpPassword=" + kPassword.toUtf8() + "\nCipherKey=ChaveDeTeste\n";
  }

  // An initialised form pointed at the local server, the user's data filled in and applied.
  void CreateForm() {
    // The order matters: Inicializar fills the boxes from the file or the defaults and would
    // overwrite texts set earlier. The port must be replaced because the default is 26 and not the
    // server's. ApplySettings comes last, to take over the boxes as they then stand.
    form = std::make_unique<TfrmSMTPConfig>();
    form->Inicializar(Util::DataFolder);
    form->cxtxtdtporta->setText(QString::number(FServer->Port()));
    form->edtEmpresa->setText(QStringLiteral("Padaria São João"));
    form->edtEMail->setText(QStringLiteral("cliente@exemplo.test"));
    form->edtCC->setText(QStringLiteral("copia1@exemplo.test, Copia Dois <copia2@exemplo.test>"));
    form->edtCCO->setText(QStringLiteral("oculta@exemplo.test"));
    form->ApplySettings();
  }

  static QList<TReceivedMail> Received() { return FServer->Received(); }

  // Looks for a piece of the name, so an encoded name can be found by its encoded form. Without a
  // match the part returned is empty, and so is its body.
  static TestSupport::TMimePart PartNamed(const TReceivedMail& mail, const QString& fileName) {
    for (const TestSupport::TMimePart& part : mail.Parts())
      if (part.Header("Content-Disposition").contains(fileName))
        return part;
    return {};
  }

  // Takes the first plain text part. An attached text file may have the same type, so this relies
  // on the message text coming before the attachments.
  static TestSupport::TMimePart TextPart(const TReceivedMail& mail) {
    for (const TestSupport::TMimePart& part : mail.Parts())
      if (part.Header("Content-Type").startsWith("text/plain"))
        return part;
    return {};
  }

  std::unique_ptr<TfrmSMTPConfig> form;
  static inline std::unique_ptr<QTemporaryDir> FServerFolder;
  static inline std::unique_ptr<TestSupport::TLocalSmtpServer> FServer;
  // Remains false if the suite's set-up never gets as far as starting the server.
  static inline bool FServerUp = false;

private:
};

TEST_F(SMTPConfigTest, FreshInstallationShowsTheDefaultsAndReadsTheFileOnce) {
  form = std::make_unique<TfrmSMTPConfig>();
  EXPECT_EQ(form->p_FrameTopTitle(), QStringLiteral("Zenva - Configuração de feedback"));
  EXPECT_EQ(form->cxtxtdtporta->text(), "26");
  EXPECT_FALSE(form->cxgrpbxSMTP->isEnabled());
  form->Inicializar(Util::DataFolder);
  EXPECT_EQ(form->p_IniFileName(), Util::DataFolder + "SMTPConfig.ini");
  // With no file yet, the sender and both copy boxes show the contact address, and the server data
  // come from the installation settings. The port is 26, which those settings do not mention.
  const std::pair<QLineEdit*, QString> expected[] = {{form->edtNome, QStringLiteral("Usuário")},
                                                     {form->edtEmpresa, "Empresa"},
                                                     {form->edtEMail, kContact},
                                                     {form->edtCC, kContact},
                                                     {form->edtCCO, kContact},
                                                     {form->cxtxtdtHost, "127.0.0.1"},
                                                     {form->cxtxtdtusername, kAccount},
                                                     {form->cxtxtdtporta, "26"},
                                                     {form->cxtxtdtsenha, kPassword}};
  for (const auto& [box, value] : expected)
    EXPECT_EQ(box->text(), value) << box->objectName().toStdString();
  // True here because the sender box still holds the installation's contact address.
  EXPECT_TRUE(form->p_SenderIsDefault());
  EXPECT_EQ(TfrmSMTPConfig::SenderCompany, "Empresa") << "reading ends by applying the settings";

  // The file now holds another name, so a second reading would show up in the name box.
  WriteFile(Util::DataFolder + "SMTPConfig.ini", "[Geral]\nUserName=Outro\n");
  form->Inicializar(Util::DataFolder);
  EXPECT_EQ(form->edtNome->text(), QStringLiteral("Usuário")) << "a second Inicializar reads nothing";

  form->lblSeiClick();
  EXPECT_TRUE(form->cxgrpbxSMTP->isEnabled());
}

TEST_F(SMTPConfigTest, AceitarStoresThePasswordEncipheredAndItReadsBackInClear) {
  form = std::make_unique<TfrmSMTPConfig>();
  form->Inicializar(Util::DataFolder);
  form->edtNome->setText(QStringLiteral("José"));
  form->cxtxtdtsenha->setText(QStringLiteral("minha senha"));
  form->cxtxtdtporta->setText(QStringLiteral("2525"));
  form->btnAceitarClick();
  EXPECT_EQ(form->lblInfo->text(), QStringLiteral("Gravado com sucesso."));

  const QByteArray file = ReadFile(Util::DataFolder + "SMTPConfig.ini");
  // The clear text must not appear anywhere in the file, under whatever key.
  EXPECT_FALSE(file.contains("minha senha"));
  EXPECT_EQ(FileMode(Util::DataFolder + "SMTPConfig.ini"), 0600) << "the enciphered password is private";
  // The file is read here without the form: "D" deciphers what was stored, which shows that the
  // value can be recovered and is not merely different from the clear text.
  QSettings ini(Util::DataFolder + "SMTPConfig.ini", QSettings::IniFormat);
  EXPECT_EQ(ini.value("SMTP/Porta").toString(), "2525");
  EXPECT_EQ(Util::CipherText("D", ini.value("SMTP/Senha").toString()), QStringLiteral("minha senha"));

  // A new form is needed, because the first one has read its file and would not read it again.
  form = std::make_unique<TfrmSMTPConfig>();
  form->Inicializar(Util::DataFolder);
  EXPECT_EQ(form->cxtxtdtsenha->text(), QStringLiteral("minha senha"));
  EXPECT_EQ(form->edtNome->text(), QStringLiteral("José"));

  // The button brings back the four server values in place of the stored ones, so the port goes
  // from 2525 to 26.
  form->cxbtnDefaultClick();
  EXPECT_EQ(form->cxtxtdtHost->text(), "127.0.0.1");
  EXPECT_EQ(form->cxtxtdtusername->text(), kAccount);
  EXPECT_EQ(form->cxtxtdtporta->text(), "26");
  EXPECT_EQ(form->cxtxtdtsenha->text(), kPassword);
}

TEST_F(SMTPConfigTest, APortThatIsNotANumberIsAConversionErrorAndNothingIsWritten) {
  form = std::make_unique<TfrmSMTPConfig>();
  form->Inicializar(Util::DataFolder);
  form->cxtxtdtporta->setText(QStringLiteral("vinte"));
  // ApplySettings lets the exception out, while the two click handlers called next turn it into a
  // dialog. That is why two error texts are expected below.
  EXPECT_THROW(form->ApplySettings(), Util::EConvertError);
  form->btnAceitarClick();
  // Applying fails before anything is written, so not even a file with the other values is left.
  EXPECT_FALSE(QFile::exists(Util::DataFolder + "SMTPConfig.ini"));
  form->cxbtnTestarClick();
  ASSERT_EQ(dialogs.Texts("Error").size(), 2);
  EXPECT_TRUE(dialogs.Texts("Error").last().startsWith(QStringLiteral("Erro! ")));
  // The test button applies the boxes first as well, so with this port no mail leaves.
  EXPECT_TRUE(Received().isEmpty());
}

TEST_F(SMTPConfigTest, AceitarThatCouldNotWriteShowsTheErrorNotSuccess) {
  // The data folder lies below a file, so nothing can be created there, whoever runs the test.
  const QString blocker = WriteFile(TempPath("bloqueio"), "x");
  form = std::make_unique<TfrmSMTPConfig>();
  form->Inicializar(blocker + "/dados");
  form->btnAceitarClick();
  // The label still shows its request to press the button; the failure is told by the dialog
  // alone.
  EXPECT_EQ(form->lblInfo->text(), QStringLiteral("Clique em aceitar para gravar as informações"));
  EXPECT_EQ(dialogs.Texts("Error"),
            QStringList{QStringLiteral("Não foi possível gravar ") + blocker + "/dados/SMTPConfig.ini"});
}

TEST_F(SMTPConfigTest, ADamagedFileReadsEachBadValueAsItsDefaultAndLogsIt) {
  // Enciphered under the key of InstallText, so this must be made before the last case replaces
  // those settings.
  const QByteArray readable = Util::CipherText("C", "senha guardada").toLatin1();
  const QByteArray withoutCipherKey =
      "[Install]\nContactEmail=" + kContact.toUtf8() + "\nSmtpHost=127.0.0.1\nSmtpPassword=" + kPassword.toUtf8();
  // The last case takes the cipher key away for good.
  const struct {
    // Each case has one value that cannot be read and one that can. In the second, the stored
    // password is deciphered while the port "vinte" gives way to 26. In the third, the password is
    // the same, but without its key it can no longer be read and the installation's one is used.
    QByteArray Smtp;
    bool DropCipherKey;
    const char* Password;
    const char* Port;
    const char* Logged;
  } cases[] = {
      {"Senha=ZZ-nao-cifrada\nPorta=2525", false, "s3gredo-da-conta", "2525", "Senha"},
      {"Senha=" + readable + "\nPorta=vinte", false, "senha guardada", "26", "Porta"},
      {"Senha=" + readable + "\nPorta=2525", true, "s3gredo-da-conta", "2525", "Senha"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Smtp.constData());
    if (c.DropCipherKey)
      UseInstallSettings(withoutCipherKey);
    WriteFile(Util::DataFolder + "SMTPConfig.ini",
              "[Geral]\nCC=copia@exemplo.test\n[SMTP]\nHost=smtp.exemplo.test\n" + c.Smtp + "\n");
    // The log is removed for each case, so a name found in it was written in this round.
    QFile::remove(Util::LogFileName);
    form = std::make_unique<TfrmSMTPConfig>();
    ASSERT_NO_THROW(form->Inicializar(Util::DataFolder));
    EXPECT_EQ(form->cxtxtdtHost->text(), "smtp.exemplo.test");
    EXPECT_EQ(form->edtCC->text(), "copia@exemplo.test");
    EXPECT_EQ(form->cxtxtdtsenha->text(), QString::fromUtf8(c.Password));
    EXPECT_EQ(form->cxtxtdtporta->text(), QString::fromUtf8(c.Port));
    const QString log = QString::fromLatin1(ReadFile(Util::LogFileName));
    EXPECT_TRUE(log.contains("\"" + QString::fromUtf8(c.Logged) + "\"")) << log.toStdString();
    // The log may name the key that failed but not its value, neither the unreadable text nor the
    // enciphered password.
    EXPECT_FALSE(log.contains("ZZ-nao-cifrada") || log.contains(QString::fromLatin1(readable)));
    // The crash window's mailer is made over the same file.
    EXPECT_NO_THROW(SMTPCrashMailerFactory()(Util::DataFolder));
  }
}

TEST_F(SMTPConfigTest, SendMailCarriesEveryPartOfTheMessage) {
  CreateForm();
  // The file has a non-ASCII name and a control byte in its content, so both the encoding of the
  // name and the exact bytes are put to the test.
  const QString attachment = WriteFile(TempPath("relatório.txt"), QByteArray("linha 1\nlinha 2\n\x01\x02", 17));
  // Passed by pointer, because SendMail adds to the caller's list: one entry before the call, two
  // after it.
  QStringList attachments{attachment};
  ASSERT_TRUE(form->SendMail(QStringLiteral("Sugestão: "), {QStringLiteral("Olá, ação!"), QStringLiteral("fim")},
                             QStringLiteral("Maria Ávila <maria@exemplo.test>"),
                             QStringLiteral("a@exemplo.test, \"Silva, B\" <b@exemplo.test>"),
                             QStringLiteral("c@exemplo.test"), QStringLiteral("oculto@exemplo.test"), 0, true,
                             &attachments))
      << form->p_LastError().toStdString();
  EXPECT_EQ(attachments.size(), 2) << "the logo beside the program joins the caller's list";
  EXPECT_TRUE(attachments.last().endsWith(TfrmSMTPConfig::LogoFileName()));

  const QList<TReceivedMail> mails = Received();
  ASSERT_EQ(mails.size(), 1);
  const TReceivedMail& mail = mails.first();
  EXPECT_EQ(mail.MailFrom, "maria@exemplo.test");
  // The envelope lists To, Cc and blind copies in that order as bare addresses. The comma inside
  // the quoted name does not split the second one.
  EXPECT_EQ(mail.RcptTo, QStringList({"a@exemplo.test", "b@exemplo.test", "c@exemplo.test", "oculto@exemplo.test"}));
  // The caller's subject, "Feed From: " and the company from the form are joined and then encoded.
  // In this encoding a space becomes an underscore and "ã" becomes =E3.
  EXPECT_EQ(mail.Header("Subject"), "=?ISO-8859-1?Q?Sugest=E3o:_Feed_From:_Padaria_S=E3o_Jo=E3o?=");
  // Only the display name is encoded; the address stays outside the encoded word, where mail
  // programs can read it.
  EXPECT_EQ(mail.Header("From"), "=?ISO-8859-1?Q?Maria_=C1vila?= <maria@exemplo.test>");
  EXPECT_EQ(mail.Header("To"), "a@exemplo.test, \"Silva, B\" <b@exemplo.test>");
  EXPECT_EQ(mail.Header("Cc"), "c@exemplo.test");
  EXPECT_FALSE(mail.HasHeader("Bcc")) << "blind copies travel in the envelope only";
  EXPECT_FALSE(mail.Raw.contains("oculto@exemplo.test"));
  EXPECT_EQ(mail.Header("X-Priority"), "1 (Highest)");
  EXPECT_EQ(mail.Header("Disposition-Notification-To"), "=?ISO-8859-1?Q?Maria_=C1vila?= <maria@exemplo.test>");

  const TestSupport::TMimePart text = TextPart(mail);
  EXPECT_EQ(text.Header("Content-Type"), "text/plain; charset=ISO-8859-1");
  // Each line of the list ends with CRLF, the last one too, and is sent as ISO-8859-1.
  EXPECT_EQ(text.Body, QStringLiteral("Olá, ação!\r\nfim\r\n").toLatin1());
  // The part is looked up by the encoded name, in which "ó" is =F3. Its body must equal the file
  // byte for byte.
  const TestSupport::TMimePart report = PartNamed(mail, "relat=F3rio.txt");
  EXPECT_EQ(report.Body, ReadFile(attachment));
  EXPECT_FALSE(report.Header("Content-Type").isEmpty());
  EXPECT_EQ(PartNamed(mail, TfrmSMTPConfig::LogoFileName()).Body,
            ReadFile(Util::ExeFolder + TfrmSMTPConfig::LogoFileName()));
}

TEST_F(SMTPConfigTest, PriorityZeroOneTwoSetItAndOtherValuesLeaveItNormal) {
  CreateForm();
  // The value 7 stands for numbers outside the range 0 to 2: it is not refused but sent as normal.
  const std::pair<int, const char*> cases[] = {
      {0, "1 (Highest)"}, {1, "3 (Normal)"}, {2, "5 (Lowest)"}, {7, "3 (Normal)"}};
  for (const auto& [priority, header] : cases) {
    FServer->Clear();
    ASSERT_TRUE(form->SendMail("P", {"x"}, "a@exemplo.test", "b@exemplo.test", "", "", priority, false, nullptr));
    const QList<TReceivedMail> mails = Received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.first().Header("X-Priority"), header) << priority;
    // The receipt header depends on the flag alone; it is absent at the highest priority too.
    EXPECT_FALSE(mails.first().HasHeader("Disposition-Notification-To"));
  }
}

TEST_F(SMTPConfigTest, SendMailWithoutListOrLogoSendsNoAttachment) {
  CreateForm();
  QTemporaryDir bareProgramFolder;
  // The program folder now points to an empty directory, so there is no logo to add. SendMail goes
  // on without it, whereas FeedBack refuses.
  Util::ExeFolder = bareProgramFolder.path() + "/";
  ASSERT_TRUE(form->SendMail("S", {"corpo"}, "a@exemplo.test", "b@exemplo.test", "", "", 1, false, nullptr));
  const QList<TReceivedMail> mails = Received();
  ASSERT_EQ(mails.size(), 1);
  for (const TestSupport::TMimePart& part : mails.first().Parts())
    EXPECT_FALSE(part.Header("Content-Disposition").contains("filename")) << part.Headers.toStdString();
}

TEST_F(SMTPConfigTest, FeedBackGoesToTheFeedbackMailboxWithTheCopiesAndAPreBody) {
  CreateForm();
  ASSERT_TRUE(form->FeedBack(QStringLiteral("Crash no projetoQuorvel"), {"Log", "[Comentario]"},
                             QStringLiteral("cliente@exemplo.test"), 0, true))
      << form->p_LastError().toStdString();
  const QList<TReceivedMail> mails = Received();
  ASSERT_EQ(mails.size(), 1);
  const TReceivedMail& mail = mails.first();
  EXPECT_EQ(mail.Header("To"), kAccount);
  EXPECT_EQ(mail.Header("Cc"), "copia1@exemplo.test, Copia Dois <copia2@exemplo.test>");
  // FeedBack takes no recipients from its caller: the mail goes to the account, and the copies
  // come from the form's two copy boxes. The blind one appears here but not among the headers.
  EXPECT_EQ(mail.RcptTo, QStringList({kAccount, "copia1@exemplo.test", "copia2@exemplo.test", "oculta@exemplo.test"}));
  // The caller's subject is joined to "Feed From: " as it is, so any separator has to be part of
  // the text passed in.
  EXPECT_EQ(mail.Header("Subject"), "=?ISO-8859-1?Q?Crash_no_projetoQuorvelFeed_From:_Padaria_S=E3o_Jo=E3o?=");
  EXPECT_EQ(mail.Header("X-Priority"), "1 (Highest)");
  EXPECT_EQ(mail.Header("Disposition-Notification-To"), "cliente@exemplo.test");
  // The opening and closing tags are lines of their own around the caller's lines, which keeps the
  // line breaks of a log where the body is displayed as HTML.
  EXPECT_EQ(TextPart(mail).Body, "<pre>\r\nLog\r\n[Comentario]\r\n</pre>\r\n");
  EXPECT_FALSE(PartNamed(mail, TfrmSMTPConfig::LogoFileName()).Body.isEmpty());
}

TEST_F(SMTPConfigTest, NothingIsSentOfflineToTheContactAddressOrWithoutTheLogo) {
  // A listener that must never see a connection while offline.
  QTcpServer listener;
  // Port 0 lets the system choose a free port, which is then put into the form.
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
  CreateForm();
  form->cxtxtdtporta->setText(QString::number(listener.serverPort()));
  form->ApplySettings();
  Util::InternetOnline = false;
  EXPECT_FALSE(form->SendMail("S", {"x"}, "a@exemplo.test", "b@exemplo.test", "", "", 1, false, nullptr));
  EXPECT_FALSE(form->FeedBack("S", {"x"}, "a@exemplo.test", 1, false));
  // Waits up to 200 ms; false means that neither call opened a connection.
  EXPECT_FALSE(listener.waitForNewConnection(200));

  Util::InternetOnline = true;
  // Points a new form at the working server, so the refusals that follow cannot come from an
  // unreachable port.
  CreateForm();
  // A report whose sender is still the contact address is refused, even though the connection is
  // there.
  EXPECT_FALSE(form->FeedBack("S", {"x"}, kContact, 1, false));
  QTemporaryDir bareProgramFolder;
  Util::ExeFolder = bareProgramFolder.path() + "/";
  EXPECT_FALSE(form->FeedBack("S", {"x"}, "cliente@exemplo.test", 1, false)) << "the report needs the logo";
  // The error names the file and the folder searched, so the user can see where the logo is
  // expected.
  EXPECT_TRUE(
      form->p_LastError().startsWith("Anexo não encontrado: Zenva Logo Bilboard.jpg (procurado em " + Util::ExeFolder))
      << form->p_LastError().toStdString();
  EXPECT_TRUE(Received().isEmpty());
}

TEST_F(SMTPConfigTest, AnUnreachableServerGivesFalseAndTestarEnvioSaysWhy) {
  CreateForm();
  form->cxtxtdtporta->setText(QString::number(TestSupport::ClosedLocalPort()));
  form->ApplySettings();
  // A failed connection comes back as false with the reason in p_LastError, and not as an
  // exception.
  EXPECT_FALSE(form->SendMail("S", {"x"}, "a@exemplo.test", "b@exemplo.test", "", "", 1, false, nullptr));
  EXPECT_FALSE(form->p_LastError().isEmpty());
  form->cxbtnTestarClick();
  ASSERT_EQ(dialogs.Texts("Error").size(), 1);
  EXPECT_TRUE(dialogs.Texts("Error").first().startsWith(QStringLiteral("Erro! ")));
  // The error text is shown to the user, so the account's password must not be in it.
  EXPECT_FALSE(dialogs.Texts("Error").first().contains(kPassword));
}

TEST_F(SMTPConfigTest, TestarEnvioMailsTheUserFromTheAccount) {
  CreateForm();
  form->cxbtnTestarClick();
  EXPECT_EQ(dialogs.Texts("Information"),
            QStringList{QStringLiteral("Uma mensagem foi enviada para: cliente@exemplo.test")});
  const QList<TReceivedMail> mails = Received();
  ASSERT_EQ(mails.size(), 1);
  EXPECT_EQ(mails.first().MailFrom, kAccount);
  // The copy boxes were filled by CreateForm, yet only the user gets the test mail.
  EXPECT_EQ(mails.first().RcptTo, QStringList{"cliente@exemplo.test"});
  EXPECT_TRUE(mails.first().Header("Subject").startsWith("=?ISO-8859-1?Q?Teste_de_envio_SMTP_Config_Zenva"));
  EXPECT_EQ(mails.first().Header("X-Priority"), "1 (Highest)");
  // The account is the sender here, so the receipt goes back to it and not to the user.
  EXPECT_EQ(mails.first().Header("Disposition-Notification-To"), kAccount);
  EXPECT_EQ(TextPart(mails.first()).Body,
            QStringLiteral("Teste de envio com configurações do usuário. Para SMTP Config Zenva.\r\n").toLatin1());
}

TEST_F(SMTPConfigTest, CrashMailerSendsThroughItsOwnForm) {
  // The mailer builds its own form, which the test cannot reach, so the port has to come from the
  // file. The empty copy entries keep the contact address from being used as the default, which
  // leaves the account as the sole recipient.
  WriteFile(Util::DataFolder + "SMTPConfig.ini", "[Geral]\nemail=cliente@exemplo.test\nCC=\nCCO=\n[SMTP]\nPorta=" +
                                                     QByteArray::number(FServer->Port()) + "\n");
  const std::unique_ptr<ICrashMailer> mailer = SMTPCrashMailerFactory()(Util::DataFolder);
  EXPECT_FALSE(mailer->SenderIsDefault());
  EXPECT_EQ(mailer->SenderAddress(), "cliente@exemplo.test");
  ASSERT_TRUE(mailer->FeedBack("Crash no projetoQuorvel", {"log"}, mailer->SenderAddress(), 0, true))
      << mailer->LastError().toStdString();
  ASSERT_EQ(Received().size(), 1);
  EXPECT_EQ(Received().first().RcptTo, QStringList{kAccount});
}

TEST_F(SMTPConfigTest, StartTlsSendsOnlyToACertificateTheInstallationTrusts) {
  const QString certificate = TempPath("tls/servidor.pem"), key = TempPath("tls/servidor.key");
  const QString stranger = TempPath("tls/outro.pem"), strangerKey = TempPath("tls/outro.key");
  ASSERT_TRUE(TestSupport::MakeSelfSignedCertificate(certificate, key));
  ASSERT_TRUE(TestSupport::MakeSelfSignedCertificate(stranger, strangerKey));
  // A server of its own, because the one shared by the suite is started without a certificate.
  TestSupport::TLocalSmtpServer server;
  ASSERT_TRUE(server.Start(TempPath("tls/mails"), certificate, key)) << "aiosmtpd with STARTTLS did not start";

  Mail::TSmtpSettings settings;
  settings.Host = "127.0.0.1";
  settings.Port = server.Port();
  settings.UseAuthentication = true;
  settings.UserName = kAccount;
  settings.Password = kPassword;
  Mail::TMailMessage message;
  message.From = "cliente@exemplo.test";
  message.Recipients = QStringList{"destino@exemplo.test"};
  message.Subject = "Por TLS";
  message.Body = QStringList{"corpo"};

  // The system's store alone and a file of another certificate do not make this one trusted.
  for (const QString& trusted : {QString(), stranger}) {
    SCOPED_TRACE(trusted.toStdString());
    UseInstallSettings(InstallText() + "TlsCaFile=" + trusted.toUtf8() + "\n");
    try {
      Mail::TSmtpClient().Send(settings, message);
      // Reached only if Send returns. An exception of another type is not caught here and fails
      // the test as well.
      ADD_FAILURE() << "sent to a server whose certificate is not trusted";
    } catch (const Util::EInOutError& e) {
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("O certificado do servidor não foi aceito")))
          << e.Message().toStdString();
      EXPECT_FALSE(e.Message().contains(kPassword));
    }
    // The certificate is judged before logging in, so the server has seen neither an attempt at
    // authentication nor a mail.
    EXPECT_TRUE(server.AuthAttempts().isEmpty()) << "the account never crossed the wire";
    EXPECT_TRUE(server.Received().isEmpty());
  }

  // The server's self-signed certificate is itself the trusted file now; message and settings are
  // the same as in the refused rounds.
  UseInstallSettings(InstallText() + "TlsCaFile=" + certificate.toUtf8() + "\n");
  ASSERT_NO_THROW(Mail::TSmtpClient().Send(settings, message));
  ASSERT_EQ(server.Received().size(), 1);
  EXPECT_EQ(server.Received().first().RcptTo, QStringList{"destino@exemplo.test"});
  EXPECT_FALSE(server.AuthAttempts().isEmpty()) << "the account is sent once the connection is secured";

  // A machine with no system store (a minimal installation) still trusts the installation's own file.
  struct TStoreBack {
    // The store is a setting of the whole process. The destructor resets it on every way out, also
    // when an ASSERT leaves the test early.
    ~TStoreBack() { Mail::SetSystemCertificateStore(QString()); }
  } storeBack;
  // Nothing creates this path, so the system store counts as absent.
  Mail::SetSystemCertificateStore(TempPath("sem-certificados/ca-certificates.crt"));
  ASSERT_NO_THROW(Mail::TSmtpClient().Send(settings, message));
  // The server is not cleared between the sends, so the count goes from one to two, and must still
  // be two after the refused one.
  EXPECT_EQ(server.Received().size(), 2);
  // With neither, nothing is trusted and nothing is sent.
  UseInstallSettings(InstallText() + "TlsCaFile=\n");
  EXPECT_THROW(Mail::TSmtpClient().Send(settings, message), Util::EInOutError);
  EXPECT_EQ(server.Received().size(), 2);
}

TEST(SmtpMessageTextTest, AddressesAndHeaderTexts) {
  // The commas outside quotes give four pieces. The empty one is dropped and the others are
  // trimmed, while the comma inside the quoted name stays.
  EXPECT_EQ(Mail::SplitAddresses(" a@x.test ,, \"Silva, B\" <b@x.test>,<c@x.test> "),
            QStringList({"a@x.test", "\"Silva, B\" <b@x.test>", "<c@x.test>"}));
  // A name with a dot needs quotes in a header and gets them; one already quoted is not quoted
  // twice. A non-ASCII name becomes an encoded word. Whatever follows a line break is dropped, so
  // it cannot become a header of its own.
  const std::pair<const char*, const char*> mailboxes[] = {
      {"a@x.test", "a@x.test"},
      {"Ana <a@x.test>", "Ana <a@x.test>"},
      {"\"Silva, B\" <b@x.test>", "\"Silva, B\" <b@x.test>"},
      {"Dr. B <b@x.test>", "\"Dr. B\" <b@x.test>"},
      {"Jo\xc3\xa3o <j@x.test>", "=?ISO-8859-1?Q?Jo=E3o?= <j@x.test>"},
      {"Eve <e@x.test>\r\nBcc: victim@x.test", "Eve <e@x.test>"}};
  for (const auto& [input, header] : mailboxes)
    EXPECT_EQ(Mail::EncodeMailbox(QString::fromUtf8(input), "ISO-8859-1"), QByteArray(header)) << input;
  // A line break in a subject cannot start a header of its own.
  EXPECT_EQ(Mail::EncodeHeaderText("Oi\r\nBcc: x@y.test", "ISO-8859-1"), "Oi  Bcc: x@y.test");
  // Long non-ASCII texts are cut into encoded words of at most 75 characters.
  const QByteArray longSubject = Mail::EncodeHeaderText(QString(60, QChar(0xe9)), "ISO-8859-1");
  for (const QByteArray& word : longSubject.split(' ')) {
    EXPECT_LE(word.size(), 75);
    EXPECT_TRUE(word.startsWith("=?ISO-8859-1?Q?") && word.endsWith("?="));
  }
}

} // namespace
