// The suggestions form: the message documents and the history it keeps, and mailing through the SMTP form to a
// real SMTP server on 127.0.0.1.

#include "mail/ufrmSugestoes.h"
#include "tests/mail/MailFormsFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Drives the suggestions form as a user would: a title, a kind and a text make a piece, each piece
// goes at once into a .Mess document named after the title, and Enviar mails that document through
// the SMTP form. Sent titles are kept in MensagensEnviadas.ArqMess, from which the history shows,
// resends and deletes messages. The checks compare the form's widgets, the files in the data
// folder, the recorded dialogs and the mails the test server received. kNotice is the first line
// expected in these documents.
const QString kNotice = QStringLiteral("Zenva Sistemas (c) 2024 - documento de dados");

class SugestoesTest : public TestSupport::MailFormsTest {
protected:
  void TearDown() override {
    // The form holds a bare pointer to the fixture's SMTP form, so it goes before the base class
    // tears down.
    form.reset();
    MailFormsTest::TearDown();
  }

  void NewForm() {
    // A second call stands for a restart: the assignment destroys the previous form before
    // inicializar runs, so the new one knows just what the files in the data folder tell it.
    form = std::make_unique<TfrmSugestoes>();
    form->p_SMTPConfig(smtp.get());
    form->inicializar(Util::DataFolder);
  }

  // Adds one piece of the kind at index aKind of "O que você quer enviar?".
  void AddPiece(const QString& title, int kind, const QString& text) {
    // setText also works on a disabled edit, so a further piece can go through here while the
    // title is locked by the message in progress.
    form->cxtextedtMessTitle->setText(title);
    form->jvComboBoxOQ->setCurrentIndex(kind);
    form->cxmemoOQ->setPlainText(text);
    form->cxbtnAddToMessClick();
  }

  void ClickHistory(const QString& name) {
    const auto items = form->cxListBoxMessList->findItems(name, Qt::MatchExactly);
    // The entry must be listed exactly once. A failed ASSERT leaves this helper but not the
    // calling test, which goes on with the old selection.
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    form->cxListBoxMessList->setCurrentItem(items.first());
    form->cxListBoxMessListClick();
  }

  std::unique_ptr<TfrmSugestoes> form;
};

TEST_F(SugestoesTest, PiecesAreKeptAtOnceUnderTheirKindsAndAMessageContinuesAfterARestart) {
  NewForm();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Zenva - Criticas, sugestões, etc."));
  EXPECT_EQ(form->jvComboBoxOQ->currentText(), "Pergunta");
  EXPECT_EQ(form->cxtextedtUsrNameReg->text(), "Ana");
  EXPECT_EQ(form->p_To(), kSuggestions);
  EXPECT_EQ(form->p_CC(), "copia@exemplo.test");
  EXPECT_EQ(form->p_CCO(), "oculta@exemplo.test");

  // The first piece fixes the title: it is copied to cxtextedtTitulo and both edits are locked
  // until the message is sent. Kind 0 is Sugestão, 1 Pergunta and 4 Suporte.
  AddPiece("Ideia", 0, "Mais cores");
  EXPECT_FALSE(form->cxtextedtMessTitle->isEnabled());
  EXPECT_FALSE(form->cxtextedtTitulo->isEnabled());
  EXPECT_EQ(form->cxtextedtTitulo->text(), "Ideia");
  EXPECT_TRUE(form->cxmemoOQ->toPlainText().isEmpty());
  EXPECT_EQ(form->lblAdded->text(), QStringLiteral("Ainda não inserido"));
  AddPiece("Ideia", 4, "Não abre");
  // Begun in this run, the document has no description of its own yet.
  const QStringList body = form->p_MessBodyLines();
  // Guards body[2] below; body[1] is the notice line.
  ASSERT_GE(body.size(), 3);
  EXPECT_EQ(body.first(), "<pre>");
  EXPECT_EQ(body[2], QStringLiteral("<Manager Quorvel Desc=\"Mensagem enviada\">"));
  EXPECT_EQ(body.last(), "</pre>");

  // A restart continues the message of the same title; it is listed once.
  NewForm();
  AddPiece("Ideia", 1, "Quando?");
  // The App, Versão and Usuário keys appear once although two forms wrote to the file, and Desc
  // now holds the title. Sugestão and Suporte are separate keys under the one header Sugestões,
  // while the question added after the restart opens a header of its own behind it. Each text
  // follows its kind's label.
  EXPECT_EQ(FileLines(Util::DataFolder + "Ideia.Mess"),
            QStringList({kNotice,
                         QStringLiteral("<Manager Quorvel Desc=\"Ideia\">"),
                         QStringLiteral("<Section Nome=\"Mensagem\">"),
                         QStringLiteral("    <Key Nome=\"App\" Tipo=\"String\">"),
                         QStringLiteral("      Quorvel"),
                         QStringLiteral("    </key>"),
                         QStringLiteral("    <Key Nome=\"Versão\" Tipo=\"String\">"),
                         QStringLiteral("      1.2.3.4"),
                         QStringLiteral("    </key>"),
                         QStringLiteral("    <Key Nome=\"Usuário\" Tipo=\"String\">"),
                         QStringLiteral("      Ana"),
                         QStringLiteral("    </key>"),
                         QStringLiteral("  <Header Nome=\"Sugestões\">"),
                         QStringLiteral("    <Key Nome=\"Sugestão\" Tipo=\"Mult\">"),
                         QStringLiteral("      Sugestão:"),
                         QStringLiteral("      Mais cores"),
                         QStringLiteral("    </key>"),
                         QStringLiteral("    <Key Nome=\"Suporte\" Tipo=\"Mult\">"),
                         QStringLiteral("      Suporte:"),
                         QStringLiteral("      Não abre"),
                         QStringLiteral("    </key>"),
                         QStringLiteral("  </Header>"),
                         QStringLiteral("  <Header Nome=\"Perguntas\">"),
                         QStringLiteral("    <Key Nome=\"Pergunta\" Tipo=\"Mult\">"),
                         QStringLiteral("      Pergunta:"),
                         QStringLiteral("      Quando?"),
                         QStringLiteral("    </key>"),
                         QStringLiteral("  </Header>"),
                         QStringLiteral("</Section>"),
                         QStringLiteral("</Manager>")}));
  EXPECT_EQ(form->cxListBoxMessList->count(), 0) << "a message is listed once it is sent";
  EXPECT_FALSE(QFile::exists(Util::DataFolder + "MensagensEnviadas.ArqMess"));

  // Two pieces of one kind follow each other under the same key, each with its label.
  AddPiece("Ideia", 1, "Onde?");
  EXPECT_TRUE(
      form->p_MessBodyLines().join("\n").contains("      Pergunta:\n      Quando?\n      Pergunta:\n      Onde?"));
  EXPECT_TRUE(dialogs.Shown.isEmpty()) << dialogs.Texts().join("; ").toStdString();
}

TEST_F(SugestoesTest, EnviarMailsTheBodyToTheMailboxAndTheHistoryResendsIt) {
  NewForm();
  AddPiece("Ideia", 0, "Mais cores");
  // The control panel opened again initialises the form anew; the message being composed stays sendable.
  form->inicializar(Util::DataFolder);
  // AddPiece left the text box empty. With a piece already stored that is no error: Enviar mails
  // what the document holds.
  form->cxbtnEnviarClick();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Email enviado"});
  // Received returns the mails of the whole test so far, so the resent one is found later at index
  // 1.
  QList<TestSupport::TReceivedMail> mails = Received();
  ASSERT_EQ(mails.size(), 1);
  EXPECT_EQ(mails[0].Header("Subject"), "IdeiaFeed From: ACME");
  EXPECT_EQ(mails[0].MailFrom, "ana@exemplo.test");
  // The envelope names the main, copy and blind copy addresses in that order; SMTP delivers to
  // these, not to the addresses in the headers.
  EXPECT_EQ(mails[0].RcptTo, QStringList({kSuggestions, "copia@exemplo.test", "oculta@exemplo.test"}));
  const QString body = TextBody(mails[0]);
  EXPECT_TRUE(body.startsWith("<pre>\r\n" + kNotice + "\r\n<Manager Quorvel Desc=\"Mensagem enviada\">\r\n"));
  EXPECT_TRUE(body.endsWith("</Manager>\r\n</pre>\r\n"));
  EXPECT_TRUE(body.contains("      Mais cores\r\n"));
  // Sent: the next piece starts a new message; "Enviar" stays at hand.
  EXPECT_TRUE(form->cxtextedtMessTitle->isEnabled());
  EXPECT_TRUE(form->cxtextedtMessTitle->text().isEmpty());
  EXPECT_TRUE(form->cxbtnEnviar->isEnabled());
  // The history is a document of the same format, with one title to a line under the key Arqs and
  // no .Mess ending.
  EXPECT_EQ(FileLines(Util::DataFolder + "MensagensEnviadas.ArqMess"),
            QStringList({kNotice, QStringLiteral("<Manager Quorvel Desc=\"Mensagens enviadas\">"),
                         QStringLiteral("<Section Nome=\"Mensagens enviadas\">"),
                         QStringLiteral("    <Key Nome=\"Arqs\" Tipo=\"Mult\">"), QStringLiteral("      Ideia"),
                         QStringLiteral("    </key>"), QStringLiteral("</Section>"), QStringLiteral("</Manager>")}));

  // Chosen in the history, the message reads as a message, not as its data file.
  ClickHistory("Ideia");
  // Notice, tags and indentation are gone. A String key becomes one line, such as App: Quorvel,
  // while a Mult key keeps its label on a line above the text.
  EXPECT_EQ(form->p_MessHistoryLines(),
            QStringList({"Ideia", "", "App: Quorvel", QStringLiteral("Versão: 1.2.3.4"), QStringLiteral("Usuário: Ana"),
                         "", QStringLiteral("Sugestão:"), "Mais cores"}));
  form->ReenviarSelecionadoClick();
  mails = Received();
  ASSERT_EQ(mails.size(), 2);
  EXPECT_EQ(mails[1].Header("Subject"), "IdeiaFeed From: ACME");
  // Here Desc is the title Ideia, where the first mail had Mensagem enviada, as in the saved
  // document after a restart.
  EXPECT_TRUE(TextBody(mails[1]).startsWith("<pre>\r\n" + kNotice + "\r\n<Manager Quorvel Desc=\"Ideia\">\r\n"));
  EXPECT_TRUE(TextBody(mails[1]).contains("      Mais cores\r\n"));

  // "Excluir selecionado" deletes the file and the entry.
  form->ExcluirSelecionadoClick();
  EXPECT_FALSE(QFile::exists(Util::DataFolder + "Ideia.Mess"));
  EXPECT_EQ(form->cxListBoxMessList->count(), 0);
  EXPECT_FALSE(FileLines(Util::DataFolder + "MensagensEnviadas.ArqMess").join("\n").contains("Ideia"));
}

TEST_F(SugestoesTest, RefusalsSendNothingAndKeepTheMessage) {
  struct TCase {
    const char* Name;
    QString Title;
    QString Text;
    bool DefaultSender;
    bool ServerDown;
    QString Shown;
  };
  // The first two cases fail only at sending, when the piece is already stored, so document and
  // locked title must remain. The others are refused before anything is written. Two blanks count
  // as an empty text.
  const TCase cases[] = {
      {"built-in contact", "Ideia", "x", true, false,
       QStringLiteral("Por favor! Configure o feedback na página SMTPConfig. Mensagem não enviada.")},
      {"server down", "Ideia", "x", false, true, QStringLiteral("Erro ao enviar email.")},
      {"slash", "a/b", "x", false, false, QStringLiteral("Título inválido: a/b")},
      {"backslash", "a\\b", "x", false, false, QStringLiteral("Título inválido: a\\b")},
      {"dots", "..", "x", false, false, QStringLiteral("Título inválido: ..")},
      {"quote", "a\"b", "x", false, false, QStringLiteral("Título inválido: a\"b")},
      {"empty piece", "Ideia", "  ", false, false, QStringLiteral("Escreva o texto antes de adicionar.")},
      {"no title", "", "x", false, false, QStringLiteral("Escreva o título da mensagem antes de adicionar ou enviar.")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first two cases leave this file behind; it would spoil the check in later cases that
    // nothing was stored.
    QFile::remove(Util::DataFolder + "Ideia.Mess");
    dialogs.Shown.clear();
    // Sender and port are both set in each case, so nothing carries over from the case before.
    smtp->edtEMail->setText(c.DefaultSender ? kContact : QStringLiteral("ana@exemplo.test"));
    smtp->cxtxtdtporta->setText(QString::number(c.ServerDown ? TestSupport::ClosedLocalPort() : FServer->Port()));
    smtp->ApplySettings();
    NewForm();
    form->cxtextedtMessTitle->setText(c.Title);
    form->jvComboBoxOQ->setCurrentIndex(0);
    form->cxmemoOQ->setPlainText(c.Text);
    // The piece was typed but not added, so Enviar has to store it first; that is why Ideia.Mess
    // exists after a failed sending. A click on a disabled button would do nothing and show no
    // dialog.
    form->cxbtnEnviar->click();
    EXPECT_EQ(dialogs.Texts(), QStringList{c.Shown});
    EXPECT_TRUE(Received().isEmpty());
    const bool kept = c.DefaultSender || c.ServerDown;
    EXPECT_EQ(QFile::exists(Util::DataFolder + "Ideia.Mess"), kept);
    EXPECT_EQ(form->cxtextedtMessTitle->isEnabled(), !kept) << "a message not sent stays being composed";
    EXPECT_TRUE(form->cxbtnEnviar->isEnabled()) << "a second click tells again";
    EXPECT_EQ(form->cxListBoxMessList->count(), 0) << "nothing was sent";
  }
  // The filter looks for the text .Mess, which MensagensEnviadas.ArqMess does not contain.
  const QStringList files = QDir(Util::DataFolder).entryList(QDir::Files);
  EXPECT_TRUE(files.filter(".Mess").size() <= 1) << files.join(", ").toStdString();
}

TEST_F(SugestoesTest, ExcluirDeletesOnlyAPlainNameAndAnUnreadableHistoryIsKeptAside) {
  const QString outside = WriteFile(Home() + "/fora.Mess", "fora");
  // The file name is plain but Desc is a path. The refusal below quotes ../../fora, so deleting
  // goes by the title inside the document, not by the name in the list.
  WriteFile(Util::DataFolder + "Falsa.Mess", (kNotice + "\r\n<Manager Quorvel Desc=\"../../fora\">\r\n"
                                                        "<Section Nome=\"Mensagem\">\r\n</Section>\r\n</Manager>\r\n")
                                                 .toUtf8());
  WriteFile(Util::DataFolder + "MensagensEnviadas.ArqMess",
            (kNotice + "\r\n<Manager Quorvel Desc=\"Mensagens enviadas\">\r\n<Section Nome=\"Mensagens enviadas\">"
                       "\r\n    <Key Nome=\"Arqs\" Tipo=\"Mult\">\r\n      Falsa\r\n      ../fora\r\n    </key>\r\n"
                       "</Section>\r\n</Manager>\r\n")
                .toUtf8());
  NewForm();
  // A name that is no plain title is still listed; it is refused when used.
  ASSERT_EQ(form->cxListBoxMessList->count(), 2);
  ClickHistory("Falsa");
  form->ExcluirSelecionadoClick();
  ClickHistory("../fora");
  EXPECT_TRUE(form->p_MessHistoryLines().isEmpty());
  form->ExcluirSelecionadoClick();
  EXPECT_EQ(dialogs.Texts(),
            QStringList({QStringLiteral("Título inválido: ../../fora"), QStringLiteral("Título inválido: ../fora")}));
  EXPECT_TRUE(QFile::exists(outside));
  EXPECT_TRUE(QFile::exists(Util::DataFolder + "Falsa.Mess"));

  // A history that cannot be read is kept aside and the form starts with an empty one.
  const QString arq = Util::DataFolder + "MensagensEnviadas.ArqMess";
  // The tags all close properly; what cannot be read is abc as the value of an Integer key.
  const QByteArray damaged = (kNotice + "\r\n<Manager Quorvel Desc=\"x\">\r\n<Section Nome=\"Mensagens enviadas\">\r\n"
                                        "    <Key Nome=\"N\" Tipo=\"Integer\">\r\n      abc\r\n    </key>\r\n"
                                        "</Section>\r\n</Manager>\r\n")
                                 .toUtf8();
  WriteFile(arq, damaged);
  dialogs.Shown.clear();
  NewForm();
  // One arg call fills both %1 places with the same path.
  EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Não foi possível ler o arquivo %1. Uma cópia foi guardada "
                                                        "em %1.bak.")
                                             .arg(arq)});
  EXPECT_EQ(ReadFile(arq + ".bak"), damaged);
  EXPECT_EQ(form->cxListBoxMessList->count(), 0);
  AddPiece("Nova", 0, "texto");
  // The unreadable file must not block later work: sending writes a new history in its place.
  form->cxbtnEnviar->click();
  EXPECT_EQ(form->cxListBoxMessList->count(), 1);
  EXPECT_TRUE(FileLines(arq).contains("      Nova"));
}

} // namespace
