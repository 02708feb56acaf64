#pragma once
// Base of every work form shown in the main window's work area: the title frame "frameTopBasic" across the top,
// a client area below it for the form's own controls, a remembered size, placement and border, and the save
// status the window button reads before it closes the form. A work form is a plain QWidget: the main window
// docks it into its work area (re-parenting it) and shows or hides it; undocked it is a top-level window.

#include <QWidget>

class TFrameTop;

// Save status of a work form. A form starts as aModified; closing a closable form then asks for confirmation.
enum TBasicFrmStatus { aModified, aOK };

// Placement of a form when it is shown as a window of its own.
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

// Border of a form when it is shown as a window of its own.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class TformBasic : public QWidget {
  Q_OBJECT
public:
  explicit TformBasic(QWidget* parent = nullptr);
  ~TformBasic() override;

  // The title frame ("frameTopBasic") and the area under it where a derived form puts its controls.
  TFrameTop* frameTopBasic() const { return FFrameTop; }
  QWidget* ClientArea() const { return FClient; }
  // A new widget filling the client area, for a form whose .ui file lays out its own root widget.
  QWidget* NewClientContent();

  // Shorthand for the title frame's title.
  QString p_FrameTopTitle() const;
  void p_FrameTopTitle(const QString& aTitle);

  int p_Width() const { return FWidth; }
  void p_Width(int aWidth);
  int p_Height() const { return FHeight; }
  void p_Height(int aHeight);
  TPosition p_Position() const { return FPosition; }
  void p_Position(TPosition aPosition);
  TFormBorderStyle p_Border() const { return FBorderStyle; }
  void p_Border(TFormBorderStyle aBorder);
  TBasicFrmStatus p_BasicFrmStatus() const { return FBasicFrmSatus; }
  void p_BasicFrmStatus(TBasicFrmStatus aStatus) { FBasicFrmSatus = aStatus; }

  // Asked by the form's window button before it closes the form; false keeps it open. A saved form (aOK) goes at
  // once; an unsaved one only when the user agrees. A form with work of its own to keep asks its own question.
  virtual bool CloseQuery();

  // Shows the form (and brings it forward among its siblings).
  void MostraForm();
  void MostraForm(int aWidth, int aHeight);
  // Docks the form into aControl, filling it, then shows it.
  void MostraDocked(QWidget* aControl);

private:
  void ApplyPosition();
  void ApplyBorder();

  int FWidth = 0;
  int FHeight = 0;
  TPosition FPosition = poDefaultPosOnly;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBasicFrmStatus FBasicFrmSatus = aModified;

  TFrameTop* FFrameTop = nullptr;
  QWidget* FClient = nullptr;
};

namespace Shell {

// Puts aChild into aSite so that it fills it: a page of a QStackedWidget, a widget of the site's layout, or, when
// the site has no layout yet, a widget of a new stacked layout in which every docked form fills the site.
void DockFilling(QWidget* aChild, QWidget* aSite);
// Shows a form and brings it forward: raised among its siblings, made current when it is a stacked page.
void ShowForm(QWidget* aForm);

} // namespace Shell
