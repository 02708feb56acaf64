// The file manager's catalogues: the "Catálogo" page saves, loads, documents and updates the container.

#include "filemanager/ufrmFileManager.h"

#include <QWidget>

QWidget* TfrmFileManager::BuildCatalogPage() { return new QWidget(); }
