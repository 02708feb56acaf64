#include "mail/ufrmSobre.h"

#include "mail/uMailForms.h"
#include "mail/ufrmUpdateWizard.h"
#include "util/Util.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const kSobre =
    "Bem-vindo ao Quorvel!\n\n"
    "O Quorvel é um gerenciador de arquivos de mídia que dá a você mais controle sobre as operações com "
    "arquivos: copiar, mover, apagar, catalogar, renomear e organizar fotos, músicas e vídeos.\n\n"
    "Ele está sendo mostrado antes de seu desenvolvimento terminar, para colher a opinião de quem o usa. "
    "Por favor, escreva para nós pelo formulário de Sugestões: críticas, dúvidas e ideias são muito bem-vindas.\n\n"
    "ATENÇÃO: A ATUALIZAÇÃO ENCERRA O PROGRAMA EM EXECUÇÃO. POR ISSO, DEPOIS DE UMA ATUALIZAÇÃO, A JANELA DE "
    "RECUPERAÇÃO DE FALHAS PODE APARECER NA PRÓXIMA INICIALIZAÇÃO.\n\n"
    "Um abraço e bom trabalho!";
const char* const kColaboradores =
    "Obrigado a todos que ajudaram a construir este projeto.\n\n"
    "À comunidade da biblioteca livre de componentes usada na construção do programa, pelo trabalho generoso.\n\n"
    "Aos amigos que testaram o projeto e deram suas opiniões.";
const char* const kNotas = "Estarei atualizando o software sempre que possível.\nAguardo feedback.\n\nObrigado!";

QPlainTextEdit* ReadOnlyText(const char* name, const char* text) {
  auto* memo = new QPlainTextEdit;
  memo->setObjectName(QLatin1String(name));
  memo->setReadOnly(true);
  memo->setPlainText(QString::fromUtf8(text));
  return memo;
}

} // namespace

TScrollingLabel::TScrollingLabel(QWidget* parent) : QLabel(parent), FTimer(new QTimer(this)) {
  FTimer->setInterval(40);
  connect(FTimer, &QTimer::timeout, this, &TScrollingLabel::Step);
}

void TScrollingLabel::Start() {
  FOffset = 0;
  FTimer->start();
}

void TScrollingLabel::Stop() { FTimer->stop(); }

bool TScrollingLabel::IsScrolling() const { return FTimer->isActive(); }

void TScrollingLabel::Step() {
  const int span = width() + fontMetrics().horizontalAdvance(text());
  FOffset = span > 0 ? (FOffset + 2) % span : 0;
  update();
}

void TScrollingLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const int x = width() - FOffset;
  painter.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(text()) + 4, height()), Qt::AlignVCenter, text());
}

TfrmSobre::TfrmSobre(QWidget* parent) : TformBasic(parent) {
  setObjectName(QStringLiteral("frmSobre"));
  setWindowTitle(QStringLiteral("Sobre"));
  p_FrameTopTitle(QStringLiteral("Zenva - Sobre"));
  QWidget* content = NewClientContent();
  auto* root = new QVBoxLayout(content);
  auto* row = new QHBoxLayout;
  root->addLayout(row, 1);

  cxpgcntrlSobre = new QTabWidget;
  cxpgcntrlSobre->setObjectName(QStringLiteral("cxpgcntrlSobre"));
  mmoSobre = ReadOnlyText("mmoSobre", kSobre);
  mmoSobre->setAccessibleName(QStringLiteral("Sobre"));
  mmoColaboradores = ReadOnlyText("mmoColaboradores", kColaboradores);
  mmoColaboradores->setAccessibleName(QStringLiteral("Colaboradores"));
  mmoNotasAtualizacao = ReadOnlyText("mmoNotasAtualizacao", kNotas);
  mmoNotasAtualizacao->setAccessibleName(QStringLiteral("Notas Atualização"));
  cxpgcntrlSobre->addTab(mmoSobre, QStringLiteral("Sobre"));
  cxpgcntrlSobre->addTab(mmoColaboradores, QStringLiteral("Colaboradores"));
  cxpgcntrlSobre->addTab(mmoNotasAtualizacao, QStringLiteral("Notas Atualização"));
  row->addWidget(cxpgcntrlSobre, 3);

  auto* right = new QWidget;
  right->setObjectName(QStringLiteral("pnlRight"));
  auto* panel = new QVBoxLayout(right);
  panel->addWidget(new QLabel(QStringLiteral("Projeto:")));
  jvbLabelProject = new TScrollingLabel;
  jvbLabelProject->setObjectName(QStringLiteral("jvbLabelProject"));
  jvbLabelProject->setMinimumHeight(24);
  panel->addWidget(jvbLabelProject);
  panel->addWidget(new QLabel(QStringLiteral("Versão")));
  jvLabelVersao = new QLabel;
  jvLabelVersao->setObjectName(QStringLiteral("jvLabelVersao"));
  panel->addWidget(jvLabelVersao);
  panel->addWidget(new QLabel(QStringLiteral("Atualização")));
  panel->addWidget(new QLabel(
      QStringLiteral("Recomendo salvar seu trabalho antes de atualizar...\nCaso isto seja aplicável à este software")));
  btnAtualizar = new QPushButton(QStringLiteral("Atualizar"));
  btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
  panel->addWidget(btnAtualizar);
  panel->addStretch();
  row->addWidget(right, 1);

  pnl1 = MailForms::AddOkPanel(content, root, cxbtnOK);

  connect(cxbtnOK, &QPushButton::clicked, this, &TfrmSobre::cxbtnOKClick);
  connect(btnAtualizar, &QPushButton::clicked, this, &TfrmSobre::btnAtualizarClick);
  resize(766, 547);
  cxpgcntrlSobre->setCurrentIndex(0);
}

TfrmSobre::~TfrmSobre() = default;

void TfrmSobre::p_Title(const QString& aTitle) {
  FTitle = aTitle;
  setWindowTitle(QStringLiteral("Sobre - ") + aTitle);
  p_FrameTopTitle(QStringLiteral("Zenva - Sobre - ") + aTitle);
}

void TfrmSobre::p_Version(const QString& aVersion) {
  FVersion = aVersion;
  jvLabelVersao->setText(aVersion);
}

void TfrmSobre::p_Project(const QString& aProject) {
  FProject = aProject;
  jvbLabelProject->Stop();
  jvbLabelProject->setText(aProject);
  jvbLabelProject->Start();
}

void TfrmSobre::ShowPanel(bool aShow) { pnl1->setVisible(aShow); }

void TfrmSobre::cxbtnOKClick() { close(); }

void TfrmSobre::btnAtualizarClick() {
  TfrmUpdateWizard wizard(WebUpdate::TUpdateSettings::FromInstallation(), window());
  wizard.exec();
}

TfrmSobreA::TfrmSobreA(QWidget* parent) : TfrmSobre(parent) {
  setObjectName(QStringLiteral("frmSobreA"));
  p_Project(Util::AppTitle);
  p_Version(Util::AppFileVersion);
}
