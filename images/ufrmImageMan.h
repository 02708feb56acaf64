#pragma once
// The image manager: a folder tree and a file list with thumbnails, a layered zoomable picture view, albums
// (created from the tree's folder or named with a folder of their own, filled by dropping pictures, described and
// categorised, saved into their folders) and a search over the registered albums whose result can be saved and
// loaded again. The copy, move and delete operations on ticked rows go through the list variant of the queue.

#include "images/uAlbum.h"
#include "images/uImageEnView.h"
#include "shell/ufrmBasic.h"
#include "util/SharedTypes.h"

#include <QComboBox>
#include <functional>
#include <memory>

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTreeView;
class QListView;
class TThumbnailModel;
class TfrmAlbumItemEdit;
class TfrmAlbumList;

// A combo of checkable entries: its text is the ticked entries joined by ";". The first entry ("Todos"/"Todas")
// and the others exclude each other: ticking another entry unticks the first; unticking the first ticks the second.
class TCheckComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TCheckComboBox(QWidget* parent = nullptr);
  // Empties the combo, then aFirst followed by aLines; only the first is ticked.
  void SetEntries(const QString& aFirst, const QStringList& aLines);
  // Empties the combo, then aFirst followed by aLines, keeping the ticks of the entries that remain (the first
  // entry alone when none does).
  void Refill(const QString& aFirst, const QStringList& aLines);
  void AddEntry(const QString& aText, bool aChecked = false);
  int Count() const;
  QString Entry(int aRow) const;
  bool Checked(int aRow) const;
  void SetChecked(int aRow, bool aChecked);
  QStringList CheckedEntries() const;
  QString CheckedText() const { return CheckedEntries().join(QLatin1Char(';')); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ItemChanged(int aRow);
  bool FAdjusting = false;
};

class TfrmImageMan : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmImageMan(QWidget* parent = nullptr);
  ~TfrmImageMan() override;

  QString p_ShellFolder() const;
  void p_ShellFolder(const QString& aFolder);
  TAlbum* p_Album() const { return FAlbum.get(); }
  TAlbum* p_AlbumSearchS() const { return FAlbumSearchS.get(); }
  // Opens the album whose document is aDocPath as the album being edited.
  void OpenAlbum(const QString& aDocPath);
  // Shows a picture in the view (a layer is added only when there is none).
  void ShowPicture(const QString& aPath);
  void dropFileTargetAlbumFilesDrop(const QStringList& aPaths);
  void dropFileTargetAlbumCapaDrop(const QStringList& aPaths);
  // Applies the current skin (Util::SkinName) to the page controls, the buttons and the two album group boxes.
  void setSkin();

  // The queue run of an operation: by default the list variant, shown modally. Tests replace it.
  using TQueueRunner = std::function<void(const TSetCopyOperation&, const QStringList&, bool aAutoStart)>;
  void p_QueueRunner(TQueueRunner aRunner) { FQueueRunner = std::move(aRunner); }

public slots:
  void cxBtnAlbumCreateClick();
  void cxBtnAlbumLoadClick();
  void cxBtnAlbumSaveClick();
  void cxBtnAlbumCancelClick();
  void cxBtnAlbumNewClick();
  void cxBtnAlbumDestroyClick();
  void cxBtnAlbumCategApplyClick();
  void cxBtnCategApplyClick();
  void cxBtnCategApplyOneClick();
  void FLMDelItemClick();
  void FLMarkAllClick();
  void cxCheckListBoxAlbumFilesClick();
  void cxCheckListBoxAlbumFilesDblClick();
  void cxBtnSearchClick();
  void cxBtnSearchSaveClick();
  void cxBtnSearchLoadClick();
  void cxBtnMaskClick();
  void cxBtnImageResetClick();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildTop();
  void BuildImageTab();
  void BuildAlbumTab();
  void BuildSearchTab();
  // Shows aFolder's pictures in the file list, keeping the mask applied.
  void ListFolder(const QString& aFolder);
  QMenu* MakeListMenu(QListWidget* aList, bool aAlbum);
  void LoadRegistries();
  void RefreshSearchLists();
  // Refills the search's album list from the registry, keeping its ticks.
  void RefreshAlbumSearchList();
  void Register(const QString& aDocPath);
  void Unregister(const QString& aDocPath);
  void WriteRegistry();
  // Adds a picture category to the combo and, when new, to "FileCategs.list" and the search list.
  void RegisterFileCateg(const QString& aCateg);
  QString OperWord() const;
  void SetCreationEnabled(bool aCreation);
  void ClearAlbumView();
  void CloseAlbum();
  bool AskDiscard();
  // The document of a stored album named aName in aFolder or aBase (its own folder inside, or beside it),
  // registered or on disk; empty when there is none.
  QString ExistingAlbum(const QString& aFolder, const QString& aBase, const QString& aName) const;
  void MarkModified();
  void AddAlbumRow(TAlbumItem* aItem);
  // An unticked row showing the item's display name and referring to it.
  void AddRow(QListWidget* aList, TAlbumItem* aItem);
  // Adds the item's categories missing from the result category combo.
  void AddResultCategs(TAlbumItem* aItem);
  void AddFound(const QString& aPath, const QString& aWord);
  void ShowItemInfo(TAlbumItem* aItem, QLabel* aView, QPlainTextEdit* aInfo);
  void FillCategCombo(QComboBox* aCombo, const TAlbum& aAlbum, const QString& aFirst);
  bool ItemInCombo(TAlbumItem* aItem, const QStringList& aCategs) const;
  void ShowAlbumRows(const QStringList& aCategs);
  void ShowResultRows(const QStringList& aCategs);
  void RunOperation(QListWidget* aList, TCopyOperation aOperation);
  void SearchAlbum(const QString& aDocPath, const QStringList& aAlbumFields, const QStringList& aAlbumCategs,
                   const QStringList& aFileCategs);
  TAlbumItem* RowItem(QListWidgetItem* aRow) const;
  void ZoomInChanged(double aZoom);
  void ZoomOutChanged(double aZoom);

  // While a save, a drop, a search or an operation lets events run, every control that could free or change the
  // album (or the search result) it works on is disabled, and the handlers refuse to start.
  class TBusy;
  bool Busy() const { return FBusy > 0; }
  int FBusy = 0;

  bool FImageAlbum = false;
  std::unique_ptr<TAlbum> FAlbum;
  std::unique_ptr<TAlbum> FAlbumSearch;
  std::unique_ptr<TAlbum> FAlbumSearchS;
  QStringList FAlbumList;
  QStringList FAlbumCategs;
  QStringList FFileCategs;
  QString FDestino;
  std::unique_ptr<TAlbum> FAlbumCabecalho;
  TQueueRunner FQueueRunner;
  // Made on first use and kept.
  TfrmAlbumList* FfrmAlbumList = nullptr;
  TfrmAlbumItemEdit* FfrmAlbumItemEdit = nullptr;

  QTabWidget* cxpgcntrlTop = nullptr;
  QTabWidget* cxpgcntrlImage = nullptr;
  QTabWidget* cxpgcntrlSearch = nullptr;
  QTabWidget* cxpgcntrlAlbumView = nullptr;
  QTabWidget* cxpgcntrlSearchView = nullptr;
  QComboBox* cxComboBoxMask = nullptr;
  QTreeView* cxShellTreeView1 = nullptr;
  QListView* cxShellListView1 = nullptr;
  QFileSystemModel* FTreeModel = nullptr;
  QFileSystemModel* FListModel = nullptr;
  TThumbnailModel* FThumbs = nullptr;
  QCheckBox* cxCheckBoxContainerCriaPastas = nullptr;
  QCheckBox* cxCheckBoxContainerSemPastas = nullptr;
  QCheckBox* cxCheckBoxContainerRenameAuto = nullptr;
  QCheckBox* cxCheckBoxRepetidas = nullptr;
  QCheckBox* cxCheckBoxAutoStart = nullptr;
  TImageEnView* imageEnView1 = nullptr;
  QSlider* cxTrackBar1 = nullptr;
  // Album creation.
  QWidget* cxgrpbxAlbumLocale = nullptr;
  QWidget* cxgrpbxAlbumCreate = nullptr;
  QCheckBox* cxCheckBoxAlbumFolderThis = nullptr;
  QCheckBox* cxCheckBoxAlbumFolderCustom = nullptr;
  QLineEdit* cxTextEditAlbumFolder = nullptr;
  QPushButton* cxBtnAlbumFolder = nullptr;
  QLineEdit* cxTextEditAlbumName = nullptr;
  QCheckBox* cxCheckBoxOperCopia = nullptr;
  QCheckBox* cxCheckBoxOperMove = nullptr;
  QCheckBox* cxCheckBoxOperNada = nullptr;
  QCheckBox* cxCheckBoxRecursive = nullptr;
  QPushButton* cxBtnAlbumCreate = nullptr;
  QPushButton* cxBtnAlbumLoad = nullptr;
  // The open album.
  QLabel* lblAlbumAtu = nullptr;
  QLabel* jvImgAlbumCapa = nullptr;
  QPlainTextEdit* cxmemoAlbumDesc = nullptr;
  QComboBox* cxComboBoxAlbumCateg = nullptr;
  QComboBox* cxComboBoxFileCateg = nullptr;
  QCheckBox* cxCheckBoxCategApplyAllMark = nullptr;
  QListWidget* cxCheckListBoxAlbumFiles = nullptr;
  QLabel* jvImgDocView = nullptr;
  QPlainTextEdit* cxmemoAlbumFileInfo = nullptr;
  QPushButton* cxBtnAlbumSave = nullptr;
  QPushButton* cxBtnAlbumDestroy = nullptr;
  QPushButton* cxBtnAlbumCancel = nullptr;
  QPushButton* cxBtnAlbumNew = nullptr;
  // Search.
  TCheckComboBox* cxCheckComboBoxSearchAlbumCateg = nullptr;
  TCheckComboBox* cxCheckComboBoxSearchFileCateg = nullptr;
  TCheckComboBox* cxCheckComboBoxSearchAlbumList = nullptr;
  TCheckComboBox* cxCheckComboBoxSearchResultCategView = nullptr;
  QLineEdit* cxTextEditSearchAlbumDescContent = nullptr;
  QLineEdit* cxTextEditSearchFileCategContent = nullptr;
  QListWidget* cxCheckListBoxSearchResults = nullptr;
  QLabel* jvImgSearchView = nullptr;
  QPlainTextEdit* cxmemoSearchInfo = nullptr;
  QPushButton* cxBtnSearchSave = nullptr;
};
