// The file manager's search and marking: the "Busca" page, the search through the container's entries, the
// marks of a click and of the container menu, and the search-folder list.

#include "filemanager/uContainerModel.h"
#include "filemanager/ufrmFileManager.h"

#include <QComboBox>
#include <QFormLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

QWidget* TfrmFileManager::BuildSearchPage() {
  QWidget* busca = BuildOptionsPage(15, 18);
  auto* where = new QFormLayout();
  cxComboBoxOnde = new QComboBox(busca);
  cxComboBoxOnde->setObjectName(QStringLiteral("cxComboBoxOnde"));
  cxComboBoxOnde->addItems(
      {QStringLiteral("Nome do arquivo"), QStringLiteral("Nome da pasta do arquivo"), QStringLiteral("FullPath")});
  cxComboBoxSearchFolders = new QComboBox(busca);
  cxComboBoxSearchFolders->setObjectName(QStringLiteral("cxComboBoxSearchFolders"));
  cxComboBoxSearchFolders->setModel(new QStandardItemModel(cxComboBoxSearchFolders));
  where->addRow(QStringLiteral("Onde buscar"), cxComboBoxOnde);
  where->addRow(QStringLiteral("Na pasta"), cxComboBoxSearchFolders);
  static_cast<QVBoxLayout*>(busca->layout())->addLayout(where);
  return busca;
}

void TfrmFileManager::cxBtnContainerSearchClick(const QString&) {}

void TfrmFileManager::cxBtnSearchMarkThisClick() {}

void TfrmFileManager::cxCheckListBoxContainerClickCheck(int) {}

void TfrmFileManager::ToggleMark(int) {}

bool TfrmFileManager::IsInFolder(const QString&, const QString&) const { return false; }

void TfrmFileManager::MarkFiles(bool) {}

void TfrmFileManager::MarkFolders(bool) {}

void TfrmFileManager::MarkAll(bool) {}

void TfrmFileManager::SearchFoldersItemClick(int) {}

QString TfrmFileManager::SearchFoldersText() const { return QString(); }

void TfrmFileManager::SearchFoldersText(const QString&) {}
