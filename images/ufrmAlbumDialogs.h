#pragma once
// The image manager's small modal dialogs: the list of registered albums showing the header of the entry clicked,
// the editor of one album picture ("Novo Nome", categories, description), and the choice of the rows that
// "Marcar todos" ticks. The window makes the first two once and fills them anew before each showing.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TAlbum;
class TAlbumItem;
class TCheckComboBox;

// Shows the picture at aPath fitted into aLabel; an empty path or an unreadable picture leaves the label empty.
void ShowScaled(QLabel* aLabel, const QString& aPath);

class TfrmAlbumList : public QDialog {
  Q_OBJECT
public:
  explicit TfrmAlbumList(QWidget* parent = nullptr);
  // Lists the album documents; nothing is chosen and no header is shown.
  void SetAlbums(const QStringList& aDocPaths);
  // Shows an album's name, description, categories and, when its file exists, its cover.
  void ShowHeader(const TAlbum& aAlbum);
  // The document path of the entry last clicked.
  QString p_Name() const { return FName; }
  bool p_Result() const { return FResult; }

signals:
  // An entry was clicked: the owner reads that album's header and hands it to ShowHeader.
  void AlbumClicked(const QString& aDocPath);

private:
  QListWidget* ListBoxAlbuns = nullptr;
  QLabel* lblAlbumName = nullptr;
  QPlainTextEdit* cxmemoDesc = nullptr;
  QPlainTextEdit* cxmemoCategs = nullptr;
  QLabel* jvImgCapa = nullptr;
  QString FName;
  bool FResult = false;
};

class TfrmAlbumItemEdit : public QDialog {
  Q_OBJECT
public:
  explicit TfrmAlbumItemEdit(QWidget* parent = nullptr);
  // Shows the item, replacing whatever the dialog showed before.
  void SetItem(const TAlbumItem& aItem);
  // Asked by "OK" with the typed name: a message that refuses it, or an empty text that lets the dialog close.
  void p_NameCheck(std::function<QString(const QString&)> aCheck) { FNameCheck = std::move(aCheck); }
  QString p_NewName() const;
  QStringList p_Categs() const;
  QStringList p_Desc() const;
  bool p_Result() const { return FResult; }

private:
  QLabel* lblFolderOrigem = nullptr;
  QLabel* lblFileNameOrigem = nullptr;
  QLabel* lblFolder = nullptr;
  QLabel* lblAlbum = nullptr;
  QLabel* lblOperacao = nullptr;
  QLineEdit* cxTextEditNovoNome = nullptr;
  QPlainTextEdit* cxmemoCategs = nullptr;
  QPlainTextEdit* cxmemoDesc = nullptr;
  std::function<QString(const QString&)> FNameCheck;
  bool FResult = false;
};

class TfrmAlbumFileListMark : public QDialog {
  Q_OBJECT
public:
  // aFirst ("Todas") and aCategs are offered in the "Categoria" check combo.
  TfrmAlbumFileListMark(const QString& aFirst, const QStringList& aCategs, QWidget* parent = nullptr);
  bool p_MarkAll() const;
  QStringList p_Categs() const;
  bool p_Result() const { return FResult; }

private:
  TCheckComboBox* cxCheckComboBoxCateg = nullptr;
  QCheckBox* cxCheckBoxMarkCateg = nullptr;
  QCheckBox* cxCheckBoxMarkAll = nullptr;
  bool FResult = false;
};
