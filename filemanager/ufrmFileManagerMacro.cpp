// The file manager's macros: the "Macro" page, recording steps and replay.

#include "filemanager/ufrmFileManager.h"

QWidget* TfrmFileManager::BuildMacroPage() { return BuildOptionsPage(19, 19); }

void TfrmFileManager::MacroSearchStep(TMacroAction) {}

void TfrmFileManager::MacroOperationStep(TMacroAction) {}
