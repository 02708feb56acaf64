/*
 * Runs an update as a walk through a stack of pages, with one row of buttons whose visibility
 * depends on the page. The check's result is kept in FLast and its package data in FInfo; the
 * download then replaces FLast, while FInfo stays as the reference for comparing the package
 * before it is handed over. FBusy is set while a check or download has not returned, which blocks
 * a second start and turns closing into a cancel request. Failures of either step end on the
 * message page.
 */
#include "mail/ufrmUpdateWizard.h"

#include "platform/Shell.h"
#include "util/Dialogs.h"
#include "util/Util.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace WebUpdate;

namespace {

// Adding a widget to the installed layout makes the page its parent, so widgets created without a
// parent are owned from here on, and the page itself by the stack that takes it.
QWidget* Page(std::initializer_list<QWidget*> widgets) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  for (QWidget* w : widgets)
    layout->addWidget(w);
  return page;
}

QLabel* Label(const QString& text, const char* name = nullptr) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  if (name)
    label->setObjectName(QLatin1String(name));
  return label;
}

} // namespace

// Pages must be added in the order of TPage, because ShowPage and CurrentPage use the enum value
// directly as the stack index; a page inserted here needs its enum value at the same place.
TfrmUpdateWizard::TfrmUpdateWizard(const TUpdateSettings& aSettings, QWidget* parent)
    : QDialog(parent), FUpdate(std::make_unique<TWebUpdate>(aSettings)), FSettings(aSettings) {
  setObjectName(QStringLiteral("frmUpdateWizard"));
  setWindowTitle(QStringLiteral("Atualização"));
  setModal(true);
  resize(560, 420);
  auto* root = new QVBoxLayout(this);
  pages = new QStackedWidget(this);
  root->addWidget(pages, 1);

  lblWelcome = Label(QStringLiteral("Clique iniciar para verificar se há novas atualizações..."), "lblWelcome");
  pages->addWidget(Page({lblWelcome}));

  lblNewVersionTitle = Label(QStringLiteral("Nova versão encontrada"), "lblNewVersionTitle");
  lblCurrentVersion = Label(QString(), "lblCurrentVersion");
  lblNewVersion = Label(QString(), "lblNewVersion");
  mmoWhatsNew = TextView("mmoWhatsNew");
  pages->addWidget(Page(
      {lblNewVersionTitle, lblCurrentVersion, lblNewVersion, Label(QStringLiteral("O que há de novo")), mmoWhatsNew}));

  mmoLicense = TextView("mmoLicense");
  rbAceito = new QRadioButton(QStringLiteral("Aceito"));
  rbAceito->setObjectName(QStringLiteral("rbAceito"));
  rbNaoAceito = new QRadioButton(QStringLiteral("Não aceito"));
  rbNaoAceito->setObjectName(QStringLiteral("rbNaoAceito"));
  // Refusal is the starting choice. Both radio buttons share the page as parent, so Qt makes them
  // exclusive and checking one unchecks the other.
  rbNaoAceito->setChecked(true);
  pages->addWidget(Page({Label(QStringLiteral("Contrato de licença")), mmoLicense, rbAceito, rbNaoAceito}));

  lstComponents = new QListWidget;
  lstComponents->setObjectName(QStringLiteral("lstComponents"));
  pages->addWidget(Page({Label(QStringLiteral("Componentes da aplicação disponíveis")), lstComponents}));

  pbFile = new QProgressBar;
  pbFile->setObjectName(QStringLiteral("pbFile"));
  pbTotal = new QProgressBar;
  pbTotal->setObjectName(QStringLiteral("pbTotal"));
  pages->addWidget(Page({Label(QStringLiteral("Fazendo o download dos arquivos")),
                         Label(QStringLiteral("Progresso do arquivo atual")), pbFile,
                         Label(QStringLiteral("Progresso total")), pbTotal}));

  lblDone = Label(QStringLiteral("Atualização concluída...\nClique reiniciar para iniciar a aplicação atualizada."),
                  "lblDone");
  pages->addWidget(Page({lblDone}));

  lblMessage = Label(QString(), "lblMessage");
  pages->addWidget(Page({lblMessage}));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto button = [&](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    buttons->addWidget(b);
    return b;
  };
  btnIniciar = button(QStringLiteral("Iniciar"), "btnIniciar");
  btnProximo = button(QStringLiteral("Próximo"), "btnProximo");
  btnObter = button(QStringLiteral("Obter atualização"), "btnObter");
  btnCancelar = button(QStringLiteral("Cancelar"), "btnCancelar");
  btnReiniciar = button(QStringLiteral("Reiniciar"), "btnReiniciar");
  btnSair = button(QStringLiteral("Sair"), "btnSair");
  root->addLayout(buttons);

  connect(btnIniciar, &QPushButton::clicked, this, &TfrmUpdateWizard::btnIniciarClick);
  connect(btnProximo, &QPushButton::clicked, this, &TfrmUpdateWizard::btnProximoClick);
  connect(btnObter, &QPushButton::clicked, this, &TfrmUpdateWizard::btnObterClick);
  connect(btnCancelar, &QPushButton::clicked, this, &TfrmUpdateWizard::btnCancelarClick);
  connect(btnReiniciar, &QPushButton::clicked, this, &TfrmUpdateWizard::btnReiniciarClick);
  // reject is virtual, so this click reaches the override below and its FBusy test, not the plain
  // dialog behaviour.
  connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
  connect(rbAceito, &QRadioButton::toggled, this, [this] { btnProximo->setEnabled(rbAceito->isChecked()); });
  // When the transfer reports no total, the size from the check stands in: 50 bytes done, total 0
  // and Size 200 give 25. More bytes than expected stop at 100, and with neither size known the
  // bars stay at 0. There is one package, so both bars show the same value.
  connect(FUpdate.get(), &TWebUpdate::Progress, this, [this](qint64 done, qint64 total) {
    const qint64 whole = total > 0 ? total : FInfo.Size;
    const int percent = whole > 0 ? int(std::clamp<qint64>(done * 100 / whole, 0, 100)) : 0;
    pbFile->setValue(percent);
    pbTotal->setValue(percent);
  });
  ShowPage(pgWelcome);
}

TfrmUpdateWizard::~TfrmUpdateWizard() = default;

// The object name matters beyond lookup: ExibirNoNotepad builds the file name from it, so each
// view needs its own. The default menu is replaced by one with a single action.
QPlainTextEdit* TfrmUpdateWizard::TextView(const char* aName) {
  auto* view = new QPlainTextEdit;
  view->setObjectName(QLatin1String(aName));
  view->setReadOnly(true);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
    QMenu menu;
    menu.addAction(QStringLiteral("Exibir no Notepad"), this, [this, view] { ExibirNoNotepad(view); });
    menu.exec(view->viewport()->mapToGlobal(at));
  });
  return view;
}

TfrmUpdateWizard::TPage TfrmUpdateWizard::CurrentPage() const { return TPage(pages->currentIndex()); }

// Sets every button from the page alone, so pages should be changed only through here. "Próximo"
// is free on the new version page but needs "Aceito" on the licence page, and "Sair" is disabled
// while downloading.
void TfrmUpdateWizard::ShowPage(TPage aPage) {
  pages->setCurrentIndex(aPage);
  btnIniciar->setVisible(aPage == pgWelcome);
  btnProximo->setVisible(aPage == pgNewVersion || aPage == pgLicense);
  btnProximo->setEnabled(aPage == pgNewVersion || rbAceito->isChecked());
  btnObter->setVisible(aPage == pgComponents);
  btnCancelar->setVisible(aPage == pgDownload);
  btnReiniciar->setVisible(aPage == pgDone);
  btnSair->setEnabled(aPage != pgDownload);
}

// A final page: it hides every button but "Sair", so the user can only leave and open the wizard
// again.
void TfrmUpdateWizard::ShowMessage(const QString& aText) {
  lblMessage->setText(aText);
  ShowPage(pgMessage);
}

void TfrmUpdateWizard::btnIniciarClick() {
  if (FBusy)
    return;
  FBusy = true;
  btnIniciar->setEnabled(false);
  // The handler waits here for the result; FBusy and the disabled button keep a further click from
  // starting a second check meanwhile.
  FLast = FUpdate->Check(Util::AppFileVersion);
  btnIniciar->setEnabled(true);
  FBusy = false;
  if (FLast.Status != TUpdateStatus::usNewVersion) {
    ShowMessage(FLast.Message);
    return;
  }
  FInfo = FLast.Info;
  // The page opens with what the check found: "Nova versão disponível."
  lblNewVersionTitle->setText(FLast.Message);
  lblCurrentVersion->setText(QStringLiteral("Versão atual: ") + Util::AppFileVersion);
  lblNewVersion->setText(QStringLiteral("Nova versão: ") + FInfo.Version + QStringLiteral(" (") + FInfo.Date +
                         QLatin1Char(')'));
  mmoWhatsNew->setPlainText(FInfo.WhatsNew.join(QLatin1Char('\n')));
  mmoLicense->setPlainText(FInfo.License.join(QLatin1Char('\n')));
  lstComponents->clear();
  lstComponents->addItem(QStringLiteral("%1 (%2)").arg(FInfo.File, Util::FormatFileSize(FInfo.Size)));
  // Must come before ShowPage: if "Aceito" was checked, this fires its toggled handler, which
  // disables "Próximo", and ShowPage then enables it again for the new version page.
  rbNaoAceito->setChecked(true);
  ShowPage(pgNewVersion);
}

// Page and acceptance are tested here as well as through the button state, so a direct call cannot
// skip the licence either.
void TfrmUpdateWizard::btnProximoClick() {
  if (CurrentPage() == pgNewVersion)
    ShowPage(pgLicense);
  else if (CurrentPage() == pgLicense && rbAceito->isChecked())
    ShowPage(pgComponents);
}

void TfrmUpdateWizard::btnObterClick() {
  if (FBusy || CurrentPage() != pgComponents || !rbAceito->isChecked())
    return;
  FBusy = true;
  pbFile->setValue(0);
  pbTotal->setValue(0);
  // The page is shown before the download starts because "Cancelar" is visible only there. FBusy
  // is already set, so a close from now on cancels the transfer.
  ShowPage(pgDownload);
  FLast = FUpdate->Download(FInfo);
  FBusy = false;
  if (FLast.Status == TUpdateStatus::usDownloaded)
    ShowPage(pgDone);
  else
    ShowMessage(FLast.Message);
}

// Only asks for the stop; the page changes in btnObterClick, once Download has returned its
// result.
void TfrmUpdateWizard::btnCancelarClick() { FUpdate->Cancel(); }

// Escape and the window's close button arrive here too. While busy the wizard stays open, since
// Check or Download is still using it, and the user has to close it again afterwards.
void TfrmUpdateWizard::reject() {
  if (FBusy) {
    FUpdate->Cancel();
    return;
  }
  QDialog::reject();
}

void TfrmUpdateWizard::btnReiniciarClick() {
  // FLast holds the download's result by now, and an empty path means there is no package to hand
  // over.
  const QString package = FLast.SavedFile;
  if (package.isEmpty())
    return;
  // The package is checked again: it may have changed on disk since it was downloaded.
  if (!TWebUpdate::Matches(package, FInfo)) {
    QFile::remove(package);
    ShowMessage(StatusMessage(TUpdateStatus::usTampered));
    return;
  }
  const bool install = Util::Dialogs().Question(
      QStringLiteral("Instalar a atualização agora? O Quorvel será fechado e o instalador de pacotes do sistema "
                     "receberá o pacote verificado."));
  // Open is tried only after a yes. A no and a failed Open both fall through to the message saying
  // where the package was kept.
  if (install && Platform::Shell().Open(package, QString())) {
    // The modal wizard ends before the top-level window of its parent is asked to close; without a
    // parent only the wizard closes.
    accept();
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
      main->close();
    return;
  }
  Util::Dialogs().Information(QStringLiteral("O pacote verificado foi guardado em: ") + package);
  accept();
}

// Writes the text to the download folder under the view's name, so mmoLicense becomes
// mmoLicense.txt and replaces the copy of an earlier call. If the folder or file cannot be made,
// nothing opens.
void TfrmUpdateWizard::ExibirNoNotepad(QPlainTextEdit* aView) {
  QString folder = FSettings.DownloadFolder;
  if (!QDir().mkpath(folder))
    return;
  const QString file = QDir(folder).filePath(aView->objectName() + QStringLiteral(".txt"));
  QFile out(file);
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    out.write(aView->toPlainText().toUtf8());
    // Closing flushes the text to disk before the other program reads it.
    out.close();
    Platform::Shell().Open(file, QString());
  }
}
