/*
 * Fills the main window in one pass from the constructor and adds the control-panel forms later,
 * in dockControlPanel. Those forms are kept in QPointers, so a living one is reused and a
 * destroyed one reads as null and is made anew at the next call. Exceptions from the start-up
 * docking and from initialising the SMTP form are caught here, so the window itself survives them.
 */
#include "app/ufrmPrincipalA.h"

#include "app/uMainPanels.h"
#include "app/ufrmLeftBarA.h"
#include "filemanager/ufrmFileManager.h"
#include "mail/ufrmNotes.h"
#include "mail/ufrmSMTPConfig.h"
#include "mail/ufrmSobre.h"
#include "mail/ufrmSugestoes.h"
#include "rename/ufrmFileRenameA.h"
#include "shell/uMyException.h"
#include "shell/uWinSession.h"
#include "users/uUsersState.h"
#include "util/Util.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QToolBar>
#include <memory>

namespace {
const QString kPrincipal = QStringLiteral("Principal");
}

TfrmPrincipalA::TfrmPrincipalA(const TSetup& setup, QWidget* parent) : TfrmPrincipal(setup, parent) { FormCreateA(); }

TfrmPrincipalA::~TfrmPrincipalA() = default;

// The cast is unchecked and relies on FormCreateA storing a TfrmLeftBarA in FLeftBar.
TfrmLeftBarA* TfrmPrincipalA::LeftBarA() const { return static_cast<TfrmLeftBarA*>(FLeftBar); }

TfrmSMTPConfig* TfrmPrincipalA::SMTPConfig() const { return FSMTPConfig; }

void TfrmPrincipalA::FormCreateA() {
  setWindowTitle(QStringLiteral("Zenva - ") + QApplication::applicationName());
  AllowClose();
  // A throw skips the docking steps still to come but keeps those already done; the menu entry
  // after the block is added either way.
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
        TWelcomeTarget::wtFileManager, [](QWidget* aOwner) -> QWidget* { return new TfrmFileManager(aOwner); },
        QStringLiteral("File Manager"), QStringLiteral("Gerenciador de arquivos"));
    FApresenta->SetFormFactory(
        TWelcomeTarget::wtFileRename,
        [](QWidget* owner) -> QWidget* {
          auto* form = new TfrmFileRenameA(owner);
          // An empty personal folder is replaced by the home folder, so the form starts with a
          // real path.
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
  // On an empty menu bar value(0) gives null and insertAction appends; otherwise the entry goes in
  // front of the first menu.
  MenuBar->insertAction(MenuBar->actions().value(0), welcome);
}

void TfrmPrincipalA::ShowWelcomeScreen() {
  TWinSessionManager* manager = SessionManager();
  // The session is missing if start-up threw before AddSession. Session() below is called without
  // a name, so it depends on this search having run just before it.
  if (!manager || manager->FindSessionByName(kPrincipal) < 0)
    return;
  // The welcome screen's session becomes the selected one, as its window button would make it, so the bottom
  // bar shows that session's buttons only.
  TWinSession* session = manager->Session();
  if (session->States().Has(ssHided))
    session->HiddenItemClick();
  session->Select();
  // The button is addressed by session and caption, so this text must equal the one FormCreateA
  // gives to AddSessionButton.
  manager->ButtonShow(kPrincipal, QStringLiteral("Apresentação"), true);
}

void TfrmPrincipalA::dockControlPanel() {
  TfrmPrincipal::dockControlPanel();
  if (!FSMTPConfig) {
    // The panel keeps the form only once it is initialised: one that failed halfway would show empty fields.
    auto form = std::make_unique<TfrmSMTPConfig>(DockPanelWorks);
    try {
      // If this throws, unique_ptr deletes the form and FSMTPConfig stays null, so the next call
      // tries again and this one goes on with the other forms.
      form->Inicializar(Util::DataFolder);
      FSMTPConfig = form.release();
    } catch (const std::exception& e) {
      if (TMyException* logger = TMyException::Installed())
        logger->AppException(this, e);
    }
  }
  if (FSMTPConfig)
    OpenWorkForm(FSMTPConfig, FCPanel, QStringLiteral("SMTP Config"), QStringLiteral("Configuração de emails"), false,
                 true);
  if (!FSobre)
    FSobre = new TfrmSobreA(DockPanelWorks);
  OpenWorkForm(FSobre, FCPanel, QStringLiteral("Sobre"), QStringLiteral("Sobre o aplicativo"), false, true);
  if (!FNotes) {
    FNotes = new TfrmNotesA(DockPanelWorks);
    FNotes->p_SMTPConfig(FSMTPConfig);
  }
  // Runs on every call, not just after creation, so a reused form is given the folder and user
  // that are current now.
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
