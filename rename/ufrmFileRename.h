#pragma once
// The renamer's first page, "Com o que vou trabalhar": the folder tree, the file list of the chosen folder with
// its mask, view ("Report" is a details view with name, size, type and date) and thumbnail size, and "Mostrar
// Pastas". Pictures show their thumbnails from the shared cache, made off the user-interface thread.

#include "shell/ufrmBasic.h"
#include "util/SharedTypes.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTreeView;
class TThumbnailModel;

class TfrmFileRename : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmFileRename(QWidget* parent = nullptr);
  ~TfrmFileRename() override;

  // Makes a folder the tree's current folder and fills the file list at once.
  void SelectFolder(const QString& aFolder);
  QString CurrentFolder() const;

  // The file list as it stands: the names of its rows in order, and which of them are folders.
  QStringList ListNames() const;
  QStringList ListFolderNames() const;

  // "Aplicar máscara".
  void cxBtnAplicarMascaraClick();

protected:
  QTabWidget* cxpgcntrlMain = nullptr;
  QWidget* tabWork = nullptr;
  QTreeView* cxShellTreeView1 = nullptr;
  QListView* cxShellListView1 = nullptr;
  QLineEdit* cxTextEditMask = nullptr;
  QComboBox* cxComboBox1 = nullptr;
  QComboBox* cxComboBox2 = nullptr;
  QLineEdit* cxTextEditIconHeight = nullptr;
  QLineEdit* cxTextEditIconWidth = nullptr;
  QCheckBox* cxCheckBoxFolder = nullptr;

private:
  void FillList();
  void ApplyView();
  void ApplyIconSize();

  QFileSystemModel* FFolderModel = nullptr;
  QStandardItemModel* FListModel = nullptr;
  TThumbnailModel* FThumbs = nullptr;   // over FListModel: what both views show
  QStackedWidget* FListViews = nullptr; // the icon views' list or the details view
  QTreeView* FReportView = nullptr;
  QString FFolder;
  QString FMask = QStringLiteral("*.*");
};
