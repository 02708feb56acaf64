#include "app/ufrmPrincipalA.h"

#include "app/uMainPanels.h"
#include "app/ufrmLeftBarA.h"
#include "mail/ufrmNotes.h"
#include "mail/ufrmSMTPConfig.h"
#include "mail/ufrmSobre.h"
#include "mail/ufrmSugestoes.h"
#include "shell/uMyException.h"
#include "shell/uWinSession.h"
#include "users/uUsersState.h"
#include "util/Util.h"

#include <QAction>
#include <QApplication>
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
    leftBar->Docar(QStringLiteral("Vendas"), QString());
    leftBar->Docar(QStringLiteral("Configuração básica"), QString());
    leftBar->ShowTab(QStringLiteral("Vendas"), true);

    FApresenta = new TfrmApresenta(this, DockPanelWorks);
    DockInWorkArea(FApresenta);
    AddSession(kPrincipal, QStringLiteral("Sessão Principal"));
    AddSessionButton(kPrincipal, QStringLiteral("Apresentação"), QStringLiteral("Tela de Boas Vindas"), FApresenta,
                     popupOpenedWindows, false, false);
  } catch (const std::exception& error) {
    if (ExceptionLogger())
      ExceptionLogger()->AppException(this, error);
  }
  auto* welcome = new QAction(QStringLiteral("Apresentação"), MenuBar);
  connect(welcome, &QAction::triggered, this, [this] {
    if (SessionManager())
      SessionManager()->ButtonShow(kPrincipal, QStringLiteral("Apresentação"), true);
  });
  MenuBar->insertAction(MenuBar->actions().value(0), welcome);
}

void TfrmPrincipalA::dockControlPanel() {
  TfrmPrincipal::dockControlPanel();
  if (!FSMTPConfig) {
    FSMTPConfig = new TfrmSMTPConfig(DockPanelWorks);
    FSMTPConfig->Inicializar(Util::DataFolder);
  }
  OpenWorkForm(FSMTPConfig, FCPanel, QStringLiteral("SMTP Config"), QStringLiteral("Configuração de emails"), false,
               true);
  if (!FSobre)
    FSobre = new TfrmSobreA(DockPanelWorks);
  OpenWorkForm(FSobre, FCPanel, QStringLiteral("Sobre"), QStringLiteral("Sobre o aplicativo"), false, true);
  if (!FNotes) {
    FNotes = new TfrmNotesA(DockPanelWorks);
    FNotes->p_SMTPConfig(FSMTPConfig);
  }
  FNotes->Inicializar(Util::SetTrailingChar(Util::PersonalFolder, QLatin1Char('/'), true), QString(),
                      Util::CurrentUser);
  OpenWorkForm(FNotes, FCPanel, QStringLiteral("Anotações"), QStringLiteral("Anotações e lista de afazeres"), false,
               true);
  if (!FSugestoes) {
    FSugestoes = new TfrmSugestoes(DockPanelWorks);
    FSugestoes->p_SMTPConfig(FSMTPConfig);
  }
  FSugestoes->inicializar(Util::SetTrailingChar(Util::DataFolder, QLatin1Char('/'), true));
  OpenWorkForm(FSugestoes, FCPanel, QStringLiteral("Sugestões"), QStringLiteral("Sugestões e criticas"), false, false);
}

TfrmSobreA* TfrmPrincipalA::SobreA() const { return FSobre; }
TfrmNotesA* TfrmPrincipalA::NotesA() const { return FNotes; }
TfrmSugestoes* TfrmPrincipalA::Sugestoes() const { return FSugestoes; }
