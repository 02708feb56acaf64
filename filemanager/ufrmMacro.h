#pragma once
// The macro window: an always-on-top window beside the file manager that lists the actions of the macro being
// recorded or replayed, shows the macro's status, lets the user delete or edit actions, and drives a replay
// action by action with pause and abort.

#include "shell/ufrmBasic.h"
#include "util/SharedTypes.h"

#include <QPointer>
#include <memory>

class QEventLoop;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class TfrmFileManager;
class TMacroActionX;
class TMacroManager;
class TfrmDropEdit;
class TfrmSearchEdit;
class TfrmOperationEdit;

class TfrmMacro : public TformBasic {
  Q_OBJECT
public:
  // A window of its own, owned by the file manager whose status it keeps and whose controls a replay drives.
  explicit TfrmMacro(TfrmFileManager* aFileManager);
  ~TfrmMacro() override;

  // Opens the macro of that name (its file is read); while loading for a replay the rows are listed. False when
  // a macro is already open (a reload releases it first).
  bool MacroAdd(const QString& aMacroName);
  // Appends an action of that kind after the listed rows.
  void MacroAddAction(TMacroAction aAction);
  // A row for the last action; "Indices incompativeis" when rows and actions no longer agree.
  void putOnList();
  // A row appended, and row aIndex filled from action aIndex.
  void putOnList(int aIndex);
  // Saves a recording; true also when nothing needs saving, false without a macro or when the file failed.
  bool MacroSave();
  // Replays every action in order, each waiting for what it starts; ends as msFinalizada, or as msFalhou,
  // msParada or msAbortada when an action could not run, a load was stopped or the user aborted.
  void MacroExec();
  // Ends a running replay before its next action (a paused one at once).
  void Abort();
  // A message in the status line (lblStatus), until the next message or status.
  void ShowStatusLine(const QString& aText);

  TMacroStatus p_MacroStatus() const { return FMacroStatus; }
  void p_MacroStatus(TMacroStatus aStatus);
  TMacroManager* p_MacroMan() const { return FMacroManager.get(); }
  TEditModified p_Modified() const { return FModified; }
  void p_Modified(TEditModified aModified) { FModified = aModified; }
  bool p_Replaying() const { return FReplaying; }

  // Handlers.
  void cxBtnContinueClick();
  void cxBtnMacroPauseClick();
  void pmApagarItemClick();
  void pmModificarItemClick();
  void setSkin();

  // The status texts of lblStatus.
  static QString StatusText(TMacroStatus aStatus);

private:
  int FirstSelected() const;
  // The parent of the edit dialogs: the file manager, so that they are centred on the main window.
  QWidget* EditOwner();
  void PlaceWindow();
  void WakeReplay();

  TfrmFileManager* FFileManager;
  TMacroStatus FMacroStatus = msNone;
  std::unique_ptr<TMacroManager> FMacroManager;
  int FIndex = -1;
  TEditModified FModified = emNotModified;
  bool FReplaying = false;
  bool FAbort = false;
  QEventLoop* FWait = nullptr;

  QListWidget* cxCheckListBox1 = nullptr;
  QLabel* lblStatus = nullptr;
  QPushButton* cxBtnContinue = nullptr;
  QPushButton* cxBtnMacroPause = nullptr;
  QPushButton* cxBtnMacroAbort = nullptr;
  QMenu* pmMacro = nullptr;
  QPointer<TfrmDropEdit> FDropEdit;
  QPointer<TfrmSearchEdit> FSearchEdit;
  QPointer<TfrmOperationEdit> FOperationEdit;
};
