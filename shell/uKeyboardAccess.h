#pragma once
// Keyboard and screen-reader access shared by every form: Enter presses the focused button as Space does, a shown
// form takes the focus on its first control, and of the forms docked over each other in one site only the top one
// is shown, so a screen reader never meets a form hidden behind another.

class QToolBar;
class QWidget;

namespace Shell {

// Application-wide, once (safe to call again): Enter (and the keypad's Enter) presses the focused push or tool button
// the way Space does (a dialog's own default buttons keep Qt's rule), and a screen reader hears a combo box named
// after its label (its accessible name, else the label whose buddy it is), never after the item it shows; Qt's own
// combo boxes on Linux give their current item as their name.
void EnableKeyboardAccess();

// The control of aForm that Tab reaches first: the first enabled, visible control in the focus chain below the
// form's title frame, else any one of the form's (its title frame's close button); nullptr when there is none.
QWidget* FirstControl(QWidget* aForm);
// Puts the focus on aForm's first control, unless the focus already lies on the form's own controls (below its
// title frame).
void FocusFirstControl(QWidget* aForm);

// Watches the forms docked in aSite (overlapping, each filling the site): whenever one of them is shown or raised,
// the forms under it are hidden, and when the top one is hidden or closed, the one under it comes back.
void ShowTopFormOnly(QWidget* aSite);
// aForm was hidden on purpose (minimized by its window button): it does not come back when the form over it goes.
void ForgetCovered(QWidget* aForm);

// Lets Tab reach the buttons of aToolBar (a tool bar's buttons take no focus by default), those added later too.
void KeepToolButtonsFocusable(QToolBar* aToolBar);

} // namespace Shell
