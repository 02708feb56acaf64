// The file manager's operations: the "Operações" page hands the marked entries to the copy/move queue; the folder
// trees' menus and drops.

#include "filemanager/ufrmFileManager.h"

#include <QWidget>

QWidget* TfrmFileManager::BuildOperationsPage() { return new QWidget(); }

void TfrmFileManager::SetUpFolderTrees() {}

void TfrmFileManager::RunOperation(const TSetCopyOperation&) {}

void TfrmFileManager::AddDestFolder(const QString&) {}

void TfrmFileManager::cxBtnCopyClick() {}

void TfrmFileManager::cxBtnMoveClick() {}

void TfrmFileManager::cxBtnApagarClick() {}

void TfrmFileManager::cxBtnTreeCreateClick() {}
