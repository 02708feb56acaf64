/*
 * Gives each mail-form test an empty mailbox and a fresh SMTP form, while the server process is
 * shared by the whole suite. SetUpTestSuite only records whether the server came up, and SetUp
 * fails the test when it did not. SetUp then writes the install settings, fills in the form and
 * applies it, so that a test can send at once and read the outcome through Received and TextBody.
 */
#pragma once
// A fixture for the forms that send through the SMTP form: a real SMTP server on 127.0.0.1 for the whole suite,
// an initialised SMTP form pointed at it with the user's data filled in, and no pause after an "Adicionar".

#include "mail/uMailForms.h"
#include "mail/ufrmSMTPConfig.h"
#include "tests/mail/LocalSmtpServer.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

namespace TestSupport {

class MailFormsTest : public QuorvelTest {
protected:
  static inline const QString kContact = QStringLiteral("contato@zenva.test");
  static inline const QString kSuggestions = QStringLiteral("sugestoes@zenva.test");

  static void SetUpTestSuite() {
    FServerFolder = std::make_unique<QTemporaryDir>();
    FServer = std::make_unique<TLocalSmtpServer>();
    FServerUp = FServer->Start(FServerFolder->path() + "/mails");
  }
  static void TearDownTestSuite() {
    // The server stops before the folder it writes into is deleted.
    FServer.reset();
    FServerFolder.reset();
  }

  void SetUp() override {
    QuorvelTest::SetUp();
    ASSERT_TRUE(FServerUp) << "the local SMTP server (aiosmtpd) did not start";
    // The server has run since the suite began, so mail from an earlier test would still be
    // listed.
    FServer->Clear();
    InitSharedState();
    UseInstallSettings("[Install]\nContactEmail=" + kContact.toUtf8() +
                       "\nSmtpHost=127.0.0.1\nSmtpAccount=conta@zenva.test\nSmtpPassword=x\nCipherKey=Chave\n"
                       "SuggestionsEmail=" +
                       kSuggestions.toUtf8() + "\n");
    Util::InternetOnline = true;
    Util::AppTitle = QStringLiteral("Quorvel");
    Util::AppFileVersion = QStringLiteral("1.2.3.4");
    MailForms::PauseMs = 0;
    smtp = std::make_unique<TfrmSMTPConfig>();
    smtp->Inicializar(Util::DataFolder);
    // The port is picked when the server starts, so it goes in through the form and not the
    // settings above.
    smtp->cxtxtdtporta->setText(QString::number(FServer->Port()));
    smtp->edtNome->setText(QStringLiteral("Ana"));
    smtp->edtEmpresa->setText(QStringLiteral("ACME"));
    smtp->edtEMail->setText(QStringLiteral("ana@exemplo.test"));
    smtp->edtCC->setText(QStringLiteral("copia@exemplo.test"));
    smtp->edtCCO->setText(QStringLiteral("oculta@exemplo.test"));
    smtp->ApplySettings();
  }

  void TearDown() override {
    smtp.reset();
    // PauseMs is global and outlives the test.
    MailForms::PauseMs = 1000;
    QuorvelTest::TearDown();
  }

  static QList<TReceivedMail> Received() { return FServer->Received(); }
  static QString TextBody(const TReceivedMail& mail) {
    // The first text/plain part, one character per byte; empty when there is none.
    for (const TMimePart& part : mail.Parts())
      if (part.Header("Content-Type").startsWith("text/plain"))
        return QString::fromLatin1(part.Body);
    return {};
  }
  // The lines of a file, its line ends CR LF.
  static QStringList FileLines(const QString& path) {
    QString text = QString::fromUtf8(ReadFile(path));
    // Without this, "a\r\nb\r\n" would give a third, empty line.
    if (text.endsWith("\r\n"))
      text.chop(2);
    return text.split("\r\n");
  }

  std::unique_ptr<TfrmSMTPConfig> smtp;
  static inline std::unique_ptr<QTemporaryDir> FServerFolder;
  static inline std::unique_ptr<TLocalSmtpServer> FServer;
  static inline bool FServerUp = false;
};

} // namespace TestSupport
