#pragma once
// The main window of this program: after the shared start-up it docks the left bar with its pages "Vendas" and
// "Configuração básica", opens the welcome screen in the session "Principal", and knows the forms of the control
// panel.

#include "app/ufrmPrincipal.h"
#include "images/ufrmApresenta.h"

#include <QPointer>

class TfrmLeftBarA;
class TfrmSMTPConfig;
class TfrmSobreA;
class TfrmNotesA;
class TfrmSugestoes;

class TfrmPrincipalA : public TfrmPrincipal, public IWelcomeHost {
  Q_OBJECT
public:
  explicit TfrmPrincipalA(const TPrincipalSetup& setup = TPrincipalSetup(), QWidget* parent = nullptr);
  ~TfrmPrincipalA() override;

  // Opens the control-panel session with every form of the panel this program has.
  void dockControlPanel() override;

  // The menu's "Apresentação": selects the session "Principal" and shows the welcome screen.
  void ShowWelcomeScreen();

  TfrmApresenta* Apresenta() const { return FApresenta; }
  TfrmLeftBarA* LeftBarA() const;
  TfrmSMTPConfig* SMTPConfig() const;
  TfrmSobreA* SobreA() const;
  TfrmNotesA* NotesA() const;
  TfrmSugestoes* Sugestoes() const;

  // What the welcome screen asks of the main window.
  QWidget* HostWindow() override { return this; }
  void DockInWorkArea(QWidget* aForm) override { TfrmPrincipal::DockInWorkArea(aForm); }
  void AddSessionButton(const QString& aSession, const QString& aCaption, const QString& aHint, QWidget* aWinControl,
                        QMenu* aMenu, bool aCanClose, bool aMinimized) override {
    TfrmPrincipal::AddSessionButton(aSession, aCaption, aHint, aWinControl, aMenu, aCanClose, aMinimized);
  }
  QMenu* OpenedWindowsMenu() override { return popupOpenedWindows; }

private:
  void FormCreateA();

  QPointer<TfrmApresenta> FApresenta;
  QPointer<TfrmSMTPConfig> FSMTPConfig;
  QPointer<TfrmSobreA> FSobre;
  QPointer<TfrmNotesA> FNotes;
  QPointer<TfrmSugestoes> FSugestoes;
};
