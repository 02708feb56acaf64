#pragma once
// The welcome screen: a work form with eight large rounded buttons that open the program's work forms in the
// main window's work area (one instance each, announced with a window button in the session "Principal"), and
// the control panel. Buttons whose work form is not part of the program yet open the placeholder form.

#include "shell/ufrmBasic.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QMenu;
class QPushButton;

namespace Ui {
class TfrmApresentaUi;
}

// What the welcome screen needs from the main window it sits in.
class IWelcomeHost {
public:
  virtual ~IWelcomeHost() = default;
  // The main window, to which the window-button message goes.
  virtual QWidget* HostWindow() = 0;
  // Docks a work form into the work area, filling it, in the normal state, and shows it.
  virtual void DockInWorkArea(QWidget* aForm) = 0;
  virtual void AddSessionButton(const QString& aSession, const QString& aCaption, const QString& aHint,
                                QWidget* aWinControl, QMenu* aMenu, bool aCanClose, bool aMinimized) = 0;
  // The menu of opened windows handed to every window button.
  virtual QMenu* OpenedWindowsMenu() = 0;
  virtual void dockControlPanel() = 0;
};

// The work forms the welcome screen opens.
enum class TWelcomeTarget { wtFileRename, wtFileManager, wtImageManager, wtPlaceholder };

class TfrmApresenta : public TformBasic {
  Q_OBJECT
public:
  // Creates a work form (its owner is given); the factory also runs the form's initialisation.
  using TFormFactory = std::function<QWidget*(QWidget* aOwner)>;

  explicit TfrmApresenta(IWelcomeHost* aHost, QWidget* parent = nullptr);
  ~TfrmApresenta() override;

  // Gives a target its real work form, window-button caption and hint; until then it opens the placeholder.
  void SetFormFactory(TWelcomeTarget aTarget, TFormFactory aFactory, const QString& aCaption, const QString& aHint);
  // The form a target opened, if any (a target without its own form reports the placeholder).
  QWidget* OpenedForm(TWelcomeTarget aTarget) const;

  // Opens a target's work form the way every welcome button does.
  void OpenForm(TWelcomeTarget aTarget);

  // Buttons, named as on the form.
  QPushButton* advGlassBtnFileRename() const;
  QPushButton* advGlassBtnFileOrganize() const;
  QPushButton* advGlassBtnImageOrganize() const;
  QPushButton* advGlassBtnVideoOrganize() const;
  QPushButton* advGlassBtnPlayer() const;
  QPushButton* advGlassBtnSlideShow() const;
  QPushButton* advGlassBtnAudioOrganize() const;
  QPushButton* advGlassBtnControlPanel() const;

  // Handlers.
  void advGlassBtnFileRenameClick() { OpenForm(TWelcomeTarget::wtFileRename); }
  void advGlassBtnFileOrganizeClick() { OpenForm(TWelcomeTarget::wtFileManager); }
  void advGlassBtnImageOrganizeClick() { OpenForm(TWelcomeTarget::wtImageManager); }
  void advGlassBtnPlaceholderClick() { OpenForm(TWelcomeTarget::wtPlaceholder); }
  void advGlassBtnControlPanelClick();

  // Value the welcome screen sends with the window-button message: no button has it, so every button resets.
  static constexpr int kResetAllTag = 99;

private:
  struct TTarget {
    TFormFactory Factory;
    QString Caption;
    QString Hint;
    QPointer<QWidget> Form;
  };
  TTarget& TargetOf(TWelcomeTarget aTarget);
  void PaintPictures();

  IWelcomeHost* FHost;
  TTarget FTargets[4];
  std::unique_ptr<Ui::TfrmApresentaUi> FUi;
};
