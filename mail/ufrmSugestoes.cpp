#include "mail/ufrmSugestoes.h"

#include "mail/uFoldingView.h"
#include "mail/uMailForms.h"
#include "mail/ufrmSMTPConfig.h"
#include "storage/uManager.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"
#include "util/InstallSettings.h"
#include "util/Util.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Mensagem");
const QString kHistorySection = QStringLiteral("Mensagens enviadas");
const QString kNotYet = QStringLiteral("Ainda não inserido");

// Where each kind of piece goes, in the order of the choice "O que você quer enviar?".
struct TPieceKind {
  const char* Choice;
  const char* Header;
  const char* Key;
  const char* Label;
};
const TPieceKind kKinds[] = {{"Sugestão", "Sugestões", "Sugestão", "Sugestão:"},
                             {"Pergunta", "Perguntas", "Pergunta", "Pergunta:"},
                             {"Crítica", "Críticas", "Critica", "Critica:"},
                             {"Reclamação", "Reclamações", "Reclamação", "Reclamação:"},
                             {"Suporte", "Sugestões", "Suporte", "Suporte:"}};

QStringList Trimmed(const QStringList& lines) {
  QStringList result;
  result.reserve(lines.size());
  for (const QString& line : lines)
    result.append(line.trimmed());
  return result;
}

// The complete text of a document as it would be written, with aDesc when it has no description of its own.
QStringList DocumentText(TIniManager& aDoc, const QString& aDesc) {
  aDoc.GetBody(aDesc);
  return aDoc.p_Body();
}

// A message as its reader sees it: its title, who sent it from which program, then each piece under its label.
QStringList MessageText(TIniManager& aDoc) {
  QStringList lines{aDoc.p_Desc().trimmed(), QString()};
  for (const char* key : {"App", "Versão", "Usuário"}) {
    const TIniKey* found = aDoc.ReadKey(kSection, QString::fromUtf8(key), QStringLiteral("None"));
    lines.append(QString::fromUtf8(key) + QStringLiteral(": ") +
                 (found ? found->p_Value().toString().trimmed() : QString()));
  }
  QSet<QString> shown;
  for (const TPieceKind& kind : kKinds) {
    const QString header = QString::fromUtf8(kind.Header), key = QString::fromUtf8(kind.Key);
    if (shown.contains(header + QLatin1Char('/') + key))
      continue;
    shown.insert(header + QLatin1Char('/') + key);
    if (const QStringList* pieces = aDoc.ReadMult(kSection, key, header)) {
      lines.append(QString());
      lines.append(Trimmed(*pieces));
    }
  }
  return lines;
}

} // namespace

TfrmSugestoes::TfrmSugestoes(QWidget* parent) : TformBasic(parent) {
  setObjectName(QStringLiteral("frmSugestoes"));
  setWindowTitle(QStringLiteral("Zenva - Criticas, sugestões, etc."));
  QWidget* content = NewClientContent();
  auto* root = new QVBoxLayout(content);

  cxpgcntrlSugestoes = new QTabWidget(content);
  cxpgcntrlSugestoes->setObjectName(QStringLiteral("cxpgcntrlSugestoes"));
  root->addWidget(cxpgcntrlSugestoes, 1);

  // Page one: composing.
  auto* compose = new QWidget;
  auto* form = new QFormLayout(compose);
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  cxtextedtUsrNameReg = static_cast<QLineEdit*>(named(new QLineEdit, "cxtextedtUsrNameReg"));
  jvComboBoxOQ = static_cast<QComboBox*>(named(new QComboBox, "jvComboBoxOQ"));
  for (const TPieceKind& kind : kKinds)
    jvComboBoxOQ->addItem(QString::fromUtf8(kind.Choice));
  jvComboBoxOQ->setCurrentIndex(1);
  cxtextedtTitulo = static_cast<QLineEdit*>(named(new QLineEdit, "cxtextedtTitulo"));
  cxtextedtMessTitle = static_cast<QLineEdit*>(named(new QLineEdit, "cxtextedtMessTitle"));
  cxmemoOQ = static_cast<QPlainTextEdit*>(named(new QPlainTextEdit, "cxmemoOQ"));
  cxmemoOQ->setAccessibleName(QStringLiteral("Texto"));
  cxmemoOQ->setTabChangesFocus(true); // Tab moves on, as in every field of the form
  lblAdded = static_cast<QLabel*>(named(new QLabel(kNotYet), "lblAdded"));
  form->addRow(QStringLiteral("Nome do usuário"), cxtextedtUsrNameReg);
  form->addRow(QStringLiteral("O que você quer enviar?"), jvComboBoxOQ);
  form->addRow(QStringLiteral("Titulo para registro"), cxtextedtTitulo);
  form->addRow(QStringLiteral("Titulo da mensagem"), cxtextedtMessTitle);
  form->addRow(cxmemoOQ);
  form->addRow(lblAdded);
  auto* buttons = new QHBoxLayout;
  cxbtnAddToMess =
      static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("Adicionar a mensagem")), "cxbtnAddToMess"));
  cxbtnEnviar = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("Enviar")), "cxbtnEnviar"));
  cxbtnLimparTudo =
      static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("Atualizar usuário")), "cxbtnLimparTudo"));
  buttons->addWidget(cxbtnAddToMess);
  buttons->addWidget(cxbtnEnviar);
  buttons->addWidget(cxbtnLimparTudo);
  buttons->addStretch();
  form->addRow(buttons);
  cxpgcntrlSugestoes->addTab(compose, QStringLiteral("Sugestões, Perguntas, etc."));

  // Page two: the body of the message being composed.
  advMemoMessBody = new TFoldingView;
  advMemoMessBody->setObjectName(QStringLiteral("advMemoMessBody"));
  advMemoMessBody->setAccessibleName(QStringLiteral("Ver corpo da mensagem a ser enviada"));
  cxpgcntrlSugestoes->addTab(advMemoMessBody, QStringLiteral("Ver corpo da mensagem a ser enviada"));

  // Page three: the history.
  auto* history = new QWidget;
  auto* historyLayout = new QHBoxLayout(history);
  cxListBoxMessList = new QListWidget;
  cxListBoxMessList->setObjectName(QStringLiteral("cxListBoxMessList"));
  cxListBoxMessList->setAccessibleName(QStringLiteral("Histórico de mensagens enviadas"));
  cxListBoxMessList->setContextMenuPolicy(Qt::CustomContextMenu);
  advMemoMessHistory = new TFoldingView;
  advMemoMessHistory->setObjectName(QStringLiteral("advMemoMessHistory"));
  advMemoMessHistory->setAccessibleName(QStringLiteral("Mensagem selecionada"));
  historyLayout->addWidget(cxListBoxMessList, 1);
  historyLayout->addWidget(advMemoMessHistory, 3);
  cxpgcntrlSugestoes->addTab(history, QStringLiteral("Histórico de mensagens enviadas"));
  auto* popup = new QMenu(cxListBoxMessList);
  popup->addAction(QStringLiteral("Excluir selecionado"), this, &TfrmSugestoes::ExcluirSelecionadoClick);
  popup->addAction(QStringLiteral("Reenviar selecionado"), this, &TfrmSugestoes::ReenviarSelecionadoClick);
  connect(cxListBoxMessList, &QWidget::customContextMenuRequested, popup,
          [this, popup](const QPoint& at) { popup->popup(cxListBoxMessList->viewport()->mapToGlobal(at)); });

  pnl1 = MailForms::AddOkPanel(content, root, cxbtnOK);

  connect(cxbtnAddToMess, &QPushButton::clicked, this, &TfrmSugestoes::cxbtnAddToMessClick);
  connect(cxbtnEnviar, &QPushButton::clicked, this, &TfrmSugestoes::cxbtnEnviarClick);
  connect(cxbtnLimparTudo, &QPushButton::clicked, this, &TfrmSugestoes::cxbtnLimparTudoClick);
  connect(cxListBoxMessList, &QListWidget::itemClicked, this, &TfrmSugestoes::cxListBoxMessListClick);
  connect(cxbtnOK, &QPushButton::clicked, this, &TfrmSugestoes::cxbtnOKClick);
  connect(cxpgcntrlSugestoes, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 1)
      RefreshBody();
  });

  resize(793, 535);
  cxpgcntrlSugestoes->setCurrentIndex(0);
  setStyles();
  p_FrameTopTitle(QStringLiteral("Zenva - Sugestões e afins..."));
}

TfrmSugestoes::~TfrmSugestoes() = default;

void TfrmSugestoes::setStyles() { cxpgcntrlSugestoes->setProperty("skin", Util::SkinName); }

void TfrmSugestoes::ShowPanel(bool aShow) { pnl1->setVisible(aShow); }

void TfrmSugestoes::p_SMTPConfig(TfrmSMTPConfig* aForm) { FSMTPConfig = aForm; }
TfrmSMTPConfig* TfrmSugestoes::p_SMTPConfig() const { return FSMTPConfig; }

QStringList TfrmSugestoes::p_MessBodyLines() const { return advMemoMessBody->Lines(); }
QStringList TfrmSugestoes::p_MessHistoryLines() const { return advMemoMessHistory->Lines(); }

QString TfrmSugestoes::MessageTitle() const { return cxtextedtMessTitle->text().trimmed(); }

void TfrmSugestoes::inicializar(const QString& aPath) {
  FPath = Util::SetTrailingChar(aPath, QLatin1Char('/'), true);
  // A message still being composed keeps its pieces: it can be sent after the panel is opened again.
  if (!FMensagem)
    FAdded = false;
  FArqs.reset();
  FArqs = MailForms::OpenDocument(FPath, QStringLiteral("MensagensEnviadas"), QStringLiteral(".ArqMess"));
  FInitiated = true;
  RefreshHistory();
  FTo = Util::InstallSetting(QStringLiteral("SuggestionsEmail"));
  if (FSMTPConfig) {
    cxtextedtUsrNameReg->setText(FSMTPConfig->edtNome->text());
    FCC = FSMTPConfig->edtCC->text();
    FCCO = FSMTPConfig->edtCCO->text();
    FEmail = FSMTPConfig->p_EMail();
  }
}

void TfrmSugestoes::RefreshHistory() {
  if (!FArqs || !FArqs->GetSection(kHistorySection))
    return;
  cxListBoxMessList->clear();
  if (const QStringList* names = FArqs->ReadMult(kHistorySection, QStringLiteral("Arqs"), QStringLiteral("None")))
    cxListBoxMessList->addItems(Trimmed(*names));
}

void TfrmSugestoes::SaveHistory() {
  QStringList names;
  for (int i = 0; i < cxListBoxMessList->count(); ++i)
    names.append(cxListBoxMessList->item(i)->text().trimmed());
  FArqs->WriteMult(kHistorySection, QStringLiteral("Arqs"), names, QStringLiteral("None"));
  FArqs->Save(kHistorySection);
}

void TfrmSugestoes::CriarMess(const QString& aProject) {
  if (!FInitiated)
    return;
  const QString name = aProject.trimmed();
  if (!MailForms::ValidMessageTitle(name)) {
    MailForms::RefuseTitle(aProject);
    return;
  }
  if (FMensagem && FMensagem->p_FileName() == name)
    return;
  FMensagem.reset();
  FMensagem = MailForms::OpenDocument(FPath, name, QStringLiteral(".Mess"));
  FProject = name;
}

void TfrmSugestoes::ListAsSent(const QString& aName) {
  for (int i = 0; i < cxListBoxMessList->count(); ++i)
    if (cxListBoxMessList->item(i)->text().trimmed() == aName)
      return;
  cxListBoxMessList->addItem(aName);
  SaveHistory();
}

bool TfrmSugestoes::AddPiece() {
  if (cxtextedtMessTitle->isEnabled())
    advMemoMessBody->Clear();
  const QString title = MessageTitle();
  if (!FInitiated)
    return false;
  if (title.isEmpty()) {
    Util::Dialogs().Warning(QStringLiteral("Escreva o título da mensagem antes de adicionar ou enviar."));
    return false;
  }
  if (!MailForms::ValidMessageTitle(title)) {
    MailForms::RefuseTitle(cxtextedtMessTitle->text());
    return false;
  }
  const QStringList text = cxmemoOQ->toPlainText().split(QLatin1Char('\n'));
  if (cxmemoOQ->toPlainText().trimmed().isEmpty()) {
    Util::Dialogs().Warning(QStringLiteral("Escreva o texto antes de adicionar."));
    return false;
  }
  CriarMess(title);
  if (!FMensagem)
    return false;
  if (cxtextedtTitulo->text().isEmpty())
    cxtextedtTitulo->setText(cxtextedtMessTitle->text());
  cxtextedtTitulo->setEnabled(false);
  cxtextedtMessTitle->setEnabled(false);

  const int kind = jvComboBoxOQ->currentIndex();
  if (kind >= 0 && kind < int(std::size(kKinds))) {
    const QString header = QString::fromUtf8(kKinds[kind].Header);
    const QString key = QString::fromUtf8(kKinds[kind].Key);
    QStringList lines;
    if (const QStringList* current = FMensagem->ReadMult(kSection, key, header))
      lines = Trimmed(*current);
    lines.append(QString::fromUtf8(kKinds[kind].Label));
    lines.append(text);
    FMensagem->WriteMult(kSection, key, lines, header);
  }
  FMensagem->Save(QStringLiteral("Mensagem enviada"));
  FMensagem->WriteKey(kSection, QStringLiteral("App"), Util::AppTitle, ktString, QStringLiteral("None"));
  FMensagem->WriteKey(kSection, QStringLiteral("Versão"), Util::AppFileVersion, ktString, QStringLiteral("None"));
  FMensagem->WriteKey(kSection, QStringLiteral("Usuário"), cxtextedtUsrNameReg->text(), ktString,
                      QStringLiteral("None"));
  FMensagem->Save(title);
  RefreshBody();

  cxmemoOQ->clear();
  FAdded = true;
  cxbtnEnviar->setEnabled(true);
  lblAdded->setText(QStringLiteral("Adicionado"));
  MailForms::Pause();
  lblAdded->setText(kNotYet);
  return true;
}

void TfrmSugestoes::RefreshBody() {
  if (!FMensagem)
    return;
  QStringList lines{QStringLiteral("<pre>")};
  lines.append(DocumentText(*FMensagem, QStringLiteral("Mensagem enviada")));
  lines.append(QStringLiteral("</pre>"));
  advMemoMessBody->SetLines(lines);
}

void TfrmSugestoes::cxbtnAddToMessClick() {
  if (FBusy)
    return;
  FBusy = true;
  try {
    AddPiece();
  } catch (const Util::EQuorvelError& e) {
    Util::Dialogs().Error(e.Message());
  }
  FBusy = false;
}

void TfrmSugestoes::cxbtnEnviarClick() {
  if (FBusy)
    return;
  FBusy = true;
  // Greyed only while the message goes; afterwards a click always answers.
  cxbtnEnviar->setEnabled(false);
  bool sent = false;
  bool tried = false;
  try {
    if (FAdded || AddPiece()) {
      if (FSMTPConfig && FSMTPConfig->p_SenderIsDefault()) {
        Util::Dialogs().Warning(
            QStringLiteral("Por favor! Configure o feedback na página SMTPConfig. Mensagem não enviada."));
      } else if (FSMTPConfig) {
        FEmail = FSMTPConfig->p_EMail();
        tried = true;
        sent = FSMTPConfig->SendMail(MessageTitle(), advMemoMessBody->Lines(), FEmail, FTo, FCC, FCCO, 0, true);
      }
    }
  } catch (const Util::EQuorvelError&) {
    tried = true;
    sent = false;
  }
  if (sent) {
    try {
      ListAsSent(FProject);
    } catch (const Util::EQuorvelError& e) {
      Util::Dialogs().Error(e.Message());
    }
    cxtextedtTitulo->setEnabled(true);
    cxtextedtMessTitle->setEnabled(true);
    cxtextedtTitulo->clear();
    cxtextedtMessTitle->clear();
    FMensagem.reset();
    FAdded = false;
    Util::Dialogs().Information(QStringLiteral("Email enviado"));
  } else {
    // A message not sent stays as it was and can be sent again.
    if (tried)
      Util::Dialogs().Error(QStringLiteral("Erro ao enviar email."));
  }
  cxbtnEnviar->setEnabled(true);
  FBusy = false;
}

void TfrmSugestoes::cxbtnLimparTudoClick() {
  if (FSMTPConfig)
    cxtextedtUsrNameReg->setText(FSMTPConfig->edtNome->text());
}

void TfrmSugestoes::cxListBoxMessListClick() {
  if (!FInitiated)
    return;
  const QList<QListWidgetItem*> selected = cxListBoxMessList->selectedItems();
  QListWidgetItem* item = selected.isEmpty() ? cxListBoxMessList->currentItem() : selected.first();
  if (!item)
    return;
  FMessHistory.reset();
  advMemoMessHistory->Clear();
  const QString name = item->text().trimmed();
  // A hand-edited list can name anything; only plain names in the folder are opened.
  if (!MailForms::ValidMessageTitle(name)) {
    MailForms::RefuseTitle(name);
    return;
  }
  FMessHistory = MailForms::OpenDocument(FPath, name, QStringLiteral(".Mess"));
  advMemoMessHistory->SetLines(MessageText(*FMessHistory));
}

void TfrmSugestoes::ExcluirSelecionadoClick() {
  if (!FMessHistory || FBusy)
    return;
  const QString name =
      FMessHistory->p_Desc().trimmed().isEmpty() ? FMessHistory->p_FileName() : FMessHistory->p_Desc().trimmed();
  if (!MailForms::ValidMessageTitle(name)) {
    MailForms::RefuseTitle(name);
    return;
  }
  const QString file = FPath + name + QStringLiteral(".Mess");
  if (QFile::exists(file))
    QFile::remove(file);
  if (FMensagem && FMensagem->p_FileName() == name)
    FMensagem.reset();
  for (int i = cxListBoxMessList->count() - 1; i >= 0; --i)
    if (cxListBoxMessList->item(i)->text().trimmed() == name)
      delete cxListBoxMessList->takeItem(i);
  FMessHistory.reset();
  advMemoMessHistory->Clear();
  try {
    SaveHistory();
  } catch (const Util::EQuorvelError& e) {
    Util::Dialogs().Error(e.Message());
  }
}

void TfrmSugestoes::ReenviarSelecionadoClick() {
  if (!FMessHistory || !FSMTPConfig || FBusy)
    return;
  if (FSMTPConfig->p_SenderIsDefault()) {
    Util::Dialogs().Warning(
        QStringLiteral("Por favor! Configure o feedback na página SMTPConfig. Mensagem não enviada."));
    return;
  }
  FBusy = true;
  // Sent again as it was sent the first time: the message document's text.
  QStringList body{QStringLiteral("<pre>")};
  body.append(DocumentText(*FMessHistory, QStringLiteral("Mensagem Enviada")));
  body.append(QStringLiteral("</pre>"));
  FEmail = FSMTPConfig->p_EMail();
  bool sent = false;
  try {
    sent = FSMTPConfig->SendMail(FMessHistory->p_Desc().trimmed(), body, FEmail, FTo, FCC, FCCO, 0, true);
  } catch (const Util::EQuorvelError&) {
    sent = false;
  }
  if (!sent)
    Util::Dialogs().Error(QStringLiteral("Erro ao enviar email."));
  FBusy = false;
}

void TfrmSugestoes::cxbtnOKClick() { close(); }
