#pragma once
// Albums: a named collection of pictures with a description, categories and a cover, stored as the keyed document
// "_" + name + ".Album" in the album folder. A named album has a folder of its own into which Save copies or
// moves its pictures ("Copy"/"Move"); an album of a folder ("Nada") only describes the pictures where they lie.
// Also the image manager's registry files in the personal folder (known albums and the two category lists).

#include "util/SharedTypes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TIniManager;

// One picture of an album: where it came from (origin) and where the album keeps it (destination).
class TAlbumItem {
public:
  // The origin is split from aFullFileName (folder with its trailing separator, then the file name).
  TAlbumItem(const QString& aFullFileName, const QString& aOperacao);

  // True when a category equals aCateg once both are trimmed, the letters a to z compared without regard to case
  // (accented letters must match exactly).
  bool HasCateg(const QString& aCateg) const;
  void CategAdd(const QString& aCateg);
  // Removes the first category that HasCateg's comparison matches (a loaded category keeps its indentation).
  void CategDel(const QString& aCateg);
  void DescAdd(const QStringList& aDesc);
  // Marks the item removed (display name "Apagado") or takes the mark back (display name = file name).
  void Delete(bool aDel);

  int p_ID() const { return FID; }
  void p_ID(int aID) { FID = aID; }
  const QString& p_Album() const { return FAlbum; }
  void p_Album(const QString& a) { FAlbum = a; }
  const QString& p_Path() const { return FPath; }
  void p_Path(const QString& a) { FPath = a; }
  const QString& p_DisplayName() const { return FDisplayName; }
  void p_DisplayName(const QString& a) { FDisplayName = a; }
  const QString& p_FolderOrigem() const { return FFolderOrigem; }
  void p_FolderOrigem(const QString& a) { FFolderOrigem = a; }
  const QString& p_FileNameOrigem() const { return FFileNameOrigem; }
  void p_FileNameOrigem(const QString& a) { FFileNameOrigem = a; }
  const QString& p_Folder() const { return FFolder; }
  void p_Folder(const QString& a) { FFolder = a; }
  const QString& p_FileName() const { return FFileName; }
  void p_FileName(const QString& a) { FFileName = a; }
  QStringList& p_Desc() { return FDesc; }
  QStringList& p_Categ() { return FCateg; }
  const QStringList& p_Desc() const { return FDesc; }
  const QStringList& p_Categ() const { return FCateg; }
  bool p_Deleted() const { return FDeleted; }
  QString p_Operacao() const { return FOperacao; }
  bool p_Exist() const { return p_ExistOrigem() || p_ExistDest(); }
  bool p_ExistOrigem() const;
  bool p_ExistDest() const;
  // The destination path when a file lies there, else the origin path.
  QString p_FullPath() const;
  QString OrigemPath() const;
  QString DestPath() const;

private:
  int FID = 0;
  QString FDisplayName;
  QString FFolderOrigem;
  QString FFileNameOrigem;
  QString FFolder;
  QString FFileName;
  QStringList FDesc;
  QString FOperacao;
  QStringList FCateg;
  bool FDeleted = false;
  QString FAlbum;
  QString FPath;
};

class TAlbum {
public:
  TAlbum();
  ~TAlbum();
  TAlbum(const TAlbum&) = delete;
  TAlbum& operator=(const TAlbum&) = delete;

  bool HasCateg(const QString& aCateg) const;
  void CategAdd(const QString& aCateg);
  void CategDel(const QString& aCateg);
  void DescAdd(const QStringList& aDesc);
  // Appends an item; it becomes the current one and takes its position as ID, the album's name and folder.
  TAlbumItem* ItemAdd(const QString& aFullFileName, const QString& aOperacao);
  TAlbumItem* ItemAdd(std::unique_ptr<TAlbumItem> aItem);
  // Marks aItem removed (or takes the mark back); items are never taken out of an album.
  void ItemDel(TAlbumItem* aItem, bool aDel);
  void ItemUpd();
  // The item at aID becomes current when 0 <= aID < p_Count(); otherwise nothing changes.
  TAlbumItem* GetItemByID(int aID);
  void Clear();
  // Opens the document "_" + aName + ".Album" in aPath (an existing file is read; EConvertError when it does not
  // convert, EInOutError when it cannot be read).
  void CriarManager(const QString& aPath, const QString& aName);
  // The same document with the content of aLines, the decoded lines of an album file, instead of its file.
  void CriarManager(const QString& aPath, const QString& aName, const QStringList& aLines);
  // The album's own values; nothing when the folder does not exist or the name is empty. Missing keys read as
  // empty, 0 or false.
  void LoadCabecalho();
  // The album's own values and its items, appended to those present.
  void Load();
  // Writes the document and, for an album with a folder of its own, places the cover and the pictures in it
  // without ever replacing a file. EInOutError when the document cannot be written: the file on disk stays as it
  // was and the album stays modified.
  void Save();

  int p_Count() const { return static_cast<int>(FItens.size()); }
  int p_Index() const { return FIndex; }
  TAlbumItem* p_Item(int aIndex) const;
  TAlbumItem* p_ItemAtu() const { return FItem; }
  const QString& p_Name() const { return FName; }
  void p_Name(const QString& a) { FName = a; }
  const QString& p_Path() const { return FPath; }
  void p_Path(const QString& a) { FPath = a; }
  const QString& p_FolderOrigem() const { return FFolderOriginal; }
  void p_FolderOrigem(const QString& a) { FFolderOriginal = a; }
  const QString& p_Image() const { return FImage; }
  void p_Image(const QString& a) { FImage = a; }
  const QString& p_Oper() const { return FOper; }
  void p_Oper(const QString& a) { FOper = a; }
  bool p_CreateFolder() const { return FCreateFolder; }
  void p_CreateFolder(bool a) { FCreateFolder = a; }
  TEditModified p_Modified() const { return FModified; }
  void p_Modified(TEditModified a) { FModified = a; }
  TEditMode p_EditMode() const { return FEditMode; }
  void p_EditMode(TEditMode a) { FEditMode = a; }
  QStringList& p_Desc() { return FDesc; }
  QStringList& p_Categ() { return FCateg; }
  const QStringList& p_Desc() const { return FDesc; }
  const QStringList& p_Categ() const { return FCateg; }
  // Called by Save after each item with the number done and the total (progress; may let events run).
  void p_OnProgress(std::function<void(int, int)> aProgress) { FOnProgress = std::move(aProgress); }
  // Origin paths of the pictures (and the cover) the last Save meant to place but could not.
  const QStringList& p_NotPlaced() const { return FNotPlaced; }
  // The document's full path: folder + "/_" + name + ".Album".
  QString DocumentPath() const;

private:
  void ReadHeader();
  // Places aSource into the album folder under aName unless the same file already lies there; a name taken by
  // another file gives the free numbered name. Returns the name used, empty when nothing was placed.
  QString Place(const QString& aSource, const QString& aName, bool aMove);

  QString FName;
  QString FPath;
  QString FFolderOriginal;
  QString FImage;
  QStringList FDesc;
  QStringList FCateg;
  std::vector<std::unique_ptr<TAlbumItem>> FItens;
  TAlbumItem* FItem = nullptr;
  int FIndex = -1;
  TEditModified FModified = emNotModified;
  TEditMode FEditMode = modeNone;
  bool FCreateFolder = false;
  QString FOper;
  std::unique_ptr<TIniManager> FManager;
  QStringList FNotPlaced;
  QString FMovedFrom; // the "Path" the document gave when it differs from the folder it was read from
  std::function<void(int, int)> FOnProgress;
};

namespace Album {

// The comparison of HasCateg: trimmed, the letters a to z without regard to case, everything else exactly.
bool SameCateg(const QString& a, const QString& b);
// True when some entry of aList matches aCateg by SameCateg.
bool ListHasCateg(const QStringList& aList, const QString& aCateg);
// Each line trimmed: a loaded multi-line value without its indentation.
QStringList Trimmed(const QStringList& aLines);
// An album name or a picture's new name that stays inside its folder: not empty, not "." or "..", no slash or
// backslash.
bool ValidName(const QString& aName);
// The refusal shown for a name ValidName rejects.
QString InvalidNameMessage();
// Name and folder of an album document path: "/f/x/_Ferias.Album" gives "Ferias" and "/f/x/" (with separator).
QString NameOfDocument(const QString& aDocPath);
QString FolderOfDocument(const QString& aDocPath);
// The folder of the registry files: PersonalFolder, or DefaultPersonalFolder when that is empty.
QString RegistryFolder();
// A registry file of RegistryFolder(): its lines (empty when missing) and writing them (UTF-8, CR LF).
QStringList ReadRegistry(const QString& aFileName);
void WriteRegistry(const QString& aFileName, const QStringList& aLines);
// A file name free in aFolder: aName itself when free, otherwise the first free "name (n).ext"; aTaken names
// (compared without regard to case) count as taken too.
QString FreeName(const QString& aFolder, const QString& aName, const QStringList& aTaken = {});

} // namespace Album
