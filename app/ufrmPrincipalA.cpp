#include "app/ufrmPrincipalA.h"

#include "app/uMainPanels.h"
#include "app/ufrmLeftBarA.h"
#include "mail/ufrmSMTPConfig.h"
#include "rename/ufrmFileRenameA.h"
#include "shell/uMyException.h"
#include "shell/uWinSession.h"
#include "util/Util.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QToolBar>

namespace {
const QString kPrincipal = QStringLiteral("Principal");
}

TfrmPrincipalA::TfrmPrincipalA(const TSetup& setup, QWidget* parent) : TfrmPrincipal(setup, parent) { FormCreateA(); }

TfrmPrincipalA::~TfrmPrincipalA() = default;

TfrmLeftBarA* TfrmPrincipalA::LeftBarA() const { return static_cast<TfrmLeftBarA*>(FLeftBar); }

TfrmSMTPConfig* TfrmPrincipalA::SMTPConfig() const { return FSMTPConfig; }

void TfrmPrincipalA::FormCreateA() {
  setWindowTitle(QStringLiteral("Zenva - ") + QApplication::applicationName());
  AllowClose();
  try {
    auto* leftBar = new TfrmLeftBarA(this, DockPanelUtils->Client());
    FLeftBar = leftBar;
    leftBar->MostraForm(DockPanelUtils->Client());
    connect(leftBar, &TfrmLeftBar::HideRequested, DockPanelUtils, &QWidget::hide);
    leftBar->Docar(QStringLiteral("Vendas"), QString());
    leftBar->Docar(QStringLiteral("Configuração básica"), QString());
    leftBar->ShowTab(QStringLiteral("Vendas"), true);

    FApresenta = new TfrmApresenta(this, DockPanelWorks);
    FApresenta->SetFormFactory(
        TWelcomeTarget::wtFileRename,
        [](QWidget* owner) -> QWidget* {
          auto* form = new TfrmFileRenameA(owner);
          form->SelectFolder(Util::PersonalFolder.isEmpty() ? QDir::homePath() : Util::PersonalFolder);
          return form;
        },
        QStringLiteral("File Rename"), QStringLiteral("Renomeando arquivos"));
    DockInWorkArea(FApresenta);
    AddSession(kPrincipal, QStringLiteral("Sessão Principal"));
    AddSessionButton(kPrincipal, QStringLiteral("Apresentação"), QStringLiteral("Tela de Boas Vindas"), FApresenta,
                     popupOpenedWindows, false, false);
  } catch (const std::exception& error) {
    if (ExceptionLogger())
      ExceptionLogger()->AppException(this, error);
  }
  auto* welcome = new QAction(QStringLiteral("Apresentação"), MenuBar);
  connect(welcome, &QAction::triggered, this, &TfrmPrincipalA::ShowWelcomeScreen);
  MenuBar->insertAction(MenuBar->actions().value(0), welcome);
}

void TfrmPrincipalA::ShowWelcomeScreen() {
  TWinSessionManager* manager = SessionManager();
  if (!manager || manager->FindSessionByName(kPrincipal) < 0)
    return;
  // The welcome screen's session becomes the selected one, as its window button would make it, so the bottom
  // bar shows that session's buttons only.
  TWinSession* session = manager->Session();
  if (session->States().Has(ssHided))
    session->HiddenItemClick();
  session->Select();
  manager->ButtonShow(kPrincipal, QStringLiteral("Apresentação"), true);
}

void TfrmPrincipalA::dockControlPanel() {
  TfrmPrincipal::dockControlPanel();
  if (!FSMTPConfig) {
    FSMTPConfig = new TfrmSMTPConfig(DockPanelWorks);
    FSMTPConfig->Inicializar(Util::DataFolder);
  }
  OpenWorkForm(FSMTPConfig, FCPanel, QStringLiteral("SMTP Config"), QStringLiteral("Configuração de emails"), false,
               true);
}
