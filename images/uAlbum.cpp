/*
 * Keeps a picture album in memory and in its keyed document, which for an album called Trip is
 * "_Trip.Album" in the album's folder. Loading reads the album's own values first, then turns
 * every other live section into an item; saving builds the document anew and, when the album is
 * set to copy or move, places the pictures in its folder on the way. The name, the folder and the
 * document manager are shared by both paths: the first two must be set before a load, which
 * otherwise does nothing. One current item and its index are also kept, and adding or fetching an
 * item moves them.
 */
#include "images/uAlbum.h"

#include "storage/StorageText.h"
#include "storage/uManager.h"
#include "transfer/uFileTransfer.h"
#include "util/Util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kNone = QStringLiteral("None");
// Section with the album's own values. Load() skips it by this name, or the header would turn up
// as a picture.
const QString kInfo = QStringLiteral("AlbumInfo");

// An empty folder gives the bare name; adding the slash anyway would make "a.jpg" into "/a.jpg", a
// file at the root.
QString JoinPath(const QString& aFolder, const QString& aName) {
  if (aFolder.isEmpty())
    return aName;
  return Util::SetTrailingChar(aFolder, QLatin1Char('/'), true) + aName;
}

bool IsFile(const QString& aPath) {
  const QFileInfo info(aPath);
  return info.exists() && !info.isDir();
}

// Removes the first match only and stops there, which also avoids going on with an index that the
// removal has shifted. CategAdd() adds no second copy, so a list built through it has one match at
// most.
void CategListDel(QStringList& aList, const QString& aCateg) {
  for (qsizetype i = 0; i < aList.size(); ++i)
    if (Album::SameCateg(aList[i], aCateg)) {
      aList.removeAt(i);
      return;
    }
}

// Values of a document that may come from elsewhere: a missing key, or one of another type, reads as empty, 0 or
// false instead of failing.
QString ReadString(TIniManager& aDoc, const QString& aSection, const QString& aKey) {
  TIniKey* key = aDoc.ReadKey(aSection, aKey, kNone);
  if (key == nullptr || key->p_Type() == ktMult)
    return QString();
  return key->AsString().trimmed();
}

// A key of another type is converted from its text: " 12 " gives 12, while "12a" gives 0 because
// toInt() takes the whole text or nothing.
int ReadInt(TIniManager& aDoc, const QString& aSection, const QString& aKey) {
  TIniKey* key = aDoc.ReadKey(aSection, aKey, kNone);
  if (key == nullptr)
    return 0;
  if (key->p_Type() == ktInt)
    return key->AsInt();
  return key->p_Type() == ktMult ? 0 : key->AsString().trimmed().toInt();
}

// A key not typed as boolean still counts as true when its text is "True" in whatever case, or
// exactly "1"; other texts, such as "yes", are false.
bool ReadBool(TIniManager& aDoc, const QString& aSection, const QString& aKey) {
  TIniKey* key = aDoc.ReadKey(aSection, aKey, kNone);
  if (key == nullptr)
    return false;
  if (key->p_Type() == ktBool)
    return key->AsBool();
  const QString text = key->p_Type() == ktMult ? QString() : key->AsString().trimmed();
  return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

// Only a multi-line key gives lines; a single value under the same name reads as an empty list,
// not as a list of one.
QStringList ReadLines(TIniManager& aDoc, const QString& aSection, const QString& aKey) {
  TIniKey* key = aDoc.ReadKey(aSection, aKey, kNone);
  if (key == nullptr || key->p_Type() != ktMult)
    return {};
  const QStringList* lines = aDoc.ReadMult(aSection, aKey, kNone); // as in the file, indentation included
  return lines != nullptr ? *lines : QStringList();
}

// Compares sizes first, so files of different length are told apart without reading them, then
// contents in 64 KiB pieces. A file that cannot be opened counts as different; two empty files
// count as equal.
bool SameContent(const QString& a, const QString& b) {
  QFile fa(a);
  QFile fb(b);
  if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
    return false;
  while (!fa.atEnd()) {
    if (fa.read(1 << 16) != fb.read(1 << 16))
      return false;
  }
  return true;
}

} // namespace

// ---- Album ----

namespace Album {

// Compares without outer spaces and folds case for the letters A to Z only: " Praia" equals
// "PRAIA", but "verão" differs from "VERÃO" because ã and Ã are not folded. Adding, finding and
// removing categories all rest on this rule, so a change here changes what counts as a duplicate.
bool SameCateg(const QString& a, const QString& b) {
  const QStringView x = QStringView(a).trimmed();
  const QStringView y = QStringView(b).trimmed();
  if (x.size() != y.size())
    return false;
  for (qsizetype i = 0; i < x.size(); ++i) {
    const char16_t p = x[i].unicode();
    const char16_t q = y[i].unicode();
    if (p == q)
      continue;
    const auto lower = [](char16_t c) -> char16_t { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (lower(p) != lower(q) || lower(p) < u'a' || lower(p) > u'z')
      return false;
  }
  return true;
}

bool ListHasCateg(const QStringList& aList, const QString& aCateg) {
  for (const QString& entry : aList)
    if (SameCateg(entry, aCateg))
      return true;
  return false;
}

// Blank lines stay as empty entries, so the result has as many lines as the input and the
// positions match.
QStringList Trimmed(const QStringList& aLines) {
  QStringList out;
  out.reserve(aLines.size());
  for (const QString& line : aLines)
    out.append(line.trimmed());
  return out;
}

// Accepts a single path component only. Save() relies on this: joined to the album's folder, a
// name such as "../a.jpg" would lead out of it.
bool ValidName(const QString& aName) {
  return !aName.isEmpty() && aName != QLatin1String(".") && aName != QLatin1String("..") &&
         !aName.contains(QLatin1Char('/')) && !aName.contains(QLatin1Char('\\'));
}

QString InvalidNameMessage() { return QStringLiteral("Nome inválido: não use barras nem os nomes \".\" e \"..\"."); }

// Undoes the naming used by DocumentPath(): "/fotos/_Trip.Album" gives "Trip". Only the last dot
// ends the name, so "_v1.2.Album" gives "v1.2". The first character is dropped without checking
// that it is an underscore.
QString NameOfDocument(const QString& aDocPath) {
  const QString file = QFileInfo(aDocPath).fileName();
  const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  return (dot < 0 ? file : file.left(dot)).mid(1);
}

// The slash is kept, so "/fotos/_Trip.Album" gives "/fotos/"; a path without a slash gives an
// empty folder.
QString FolderOfDocument(const QString& aDocPath) {
  const qsizetype slash = aDocPath.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : aDocPath.left(slash + 1);
}

// Worked out on each call, so a later change of Util::PersonalFolder takes effect at once.
QString RegistryFolder() { return Util::PersonalFolder.isEmpty() ? Util::DefaultPersonalFolder : Util::PersonalFolder; }

// A registry that does not exist yet reads as empty, and empty lines are dropped, so callers get
// entries only.
QStringList ReadRegistry(const QString& aFileName) {
  const QString path = JoinPath(RegistryFolder(), aFileName);
  if (!QFileInfo::exists(path))
    return {};
  QStringList lines = StorageText::ReadLines(path);
  lines.removeAll(QString());
  return lines;
}

void WriteRegistry(const QString& aFileName, const QStringList& aLines) {
  Util::ForceFolders(RegistryFolder());
  StorageText::WriteLines(JoinPath(RegistryFolder(), aFileName), aLines);
}

// Names in aTaken count as used even when no such file is in the folder, which lets a caller
// reserve names for files still to be written. The wanted name comes back unchanged when it is
// free.
QString FreeName(const QString& aFolder, const QString& aName, const QStringList& aTaken) {
  Transfer::TFolderNames names;
  const QString folder = Util::SetTrailingChar(aFolder, QLatin1Char('/'), false);
  names.Taken(folder, aName); // lists the folder first, so the names below add to its listing
  for (const QString& taken : aTaken)
    names.Add(folder, taken);
  if (!names.Taken(folder, aName))
    return aName;
  return Transfer::FreeFileName(aName, folder, names);
}

} // namespace Album

// ---- TAlbumItem ----

TAlbumItem::TAlbumItem(const QString& aFullFileName, const QString& aOperacao) : FOperacao(aOperacao) {
  // Without a slash the index is -1, so the folder becomes left(0), which is empty, and the name
  // is the whole text. "/fotos/a.jpg" splits into "/fotos/" and "a.jpg".
  const qsizetype slash = aFullFileName.lastIndexOf(QLatin1Char('/'));
  FFolderOrigem = aFullFileName.left(slash + 1);
  FFileNameOrigem = aFullFileName.mid(slash + 1);
}

bool TAlbumItem::HasCateg(const QString& aCateg) const { return Album::ListHasCateg(FCateg, aCateg); }

void TAlbumItem::CategAdd(const QString& aCateg) {
  if (!HasCateg(aCateg))
    FCateg.append(aCateg);
}

void TAlbumItem::CategDel(const QString& aCateg) { CategListDel(FCateg, aCateg); }

// Replaces the whole description instead of adding to it; TAlbum::DescAdd() does the same.
void TAlbumItem::DescAdd(const QStringList& aDesc) { FDesc = aDesc; }

// Only marks the item: no file is touched and it stays in the album's list, so the indexes of the
// others hold. Unmarking shows the file name again, not an earlier display name.
void TAlbumItem::Delete(bool aDel) {
  FDeleted = aDel;
  FDisplayName = aDel ? QStringLiteral("Apagado") : FFileName;
}

QString TAlbumItem::OrigemPath() const { return JoinPath(FFolderOrigem, FFileNameOrigem); }

QString TAlbumItem::DestPath() const { return JoinPath(FFolder, FFileName); }

bool TAlbumItem::p_ExistOrigem() const { return !FFileNameOrigem.isEmpty() && IsFile(OrigemPath()); }

bool TAlbumItem::p_ExistDest() const { return !FFileName.isEmpty() && IsFile(DestPath()); }

// Prefers the picture in the album's folder and falls back to the original path, which is returned
// without checking that it exists.
QString TAlbumItem::p_FullPath() const { return p_ExistDest() ? DestPath() : OrigemPath(); }

// ---- TAlbum ----

TAlbum::TAlbum() = default;

TAlbum::~TAlbum() = default;

bool TAlbum::HasCateg(const QString& aCateg) const { return Album::ListHasCateg(FCateg, aCateg); }

void TAlbum::CategAdd(const QString& aCateg) {
  if (!HasCateg(aCateg))
    FCateg.append(aCateg);
}

void TAlbum::CategDel(const QString& aCateg) { CategListDel(FCateg, aCateg); }

void TAlbum::DescAdd(const QStringList& aDesc) { FDesc = aDesc; }

TAlbumItem* TAlbum::ItemAdd(const QString& aFullFileName, const QString& aOperacao) {
  return ItemAdd(std::make_unique<TAlbumItem>(aFullFileName, aOperacao));
}

// Takes ownership and makes the new item the current one. Its ID is its index from 0, and its
// album and path are overwritten with this album's. The returned pointer stays valid as the list
// grows, because the list holds pointers, but not after Clear().
TAlbumItem* TAlbum::ItemAdd(std::unique_ptr<TAlbumItem> aItem) {
  FItens.push_back(std::move(aItem));
  FIndex = p_Count() - 1;
  FItem = FItens.back().get();
  FItem->p_ID(FIndex);
  FItem->p_Album(FName);
  FItem->p_Path(FPath);
  ItemUpd();
  return FItem;
}

void TAlbum::ItemDel(TAlbumItem* aItem, bool aDel) {
  // Acts on the item it is given (the current one when none is given), so a caller never marks another row.
  TAlbumItem* item = aItem != nullptr ? aItem : FItem;
  if (item != nullptr)
    item->Delete(aDel);
  ItemUpd();
}

void TAlbum::ItemUpd() {
  // Items are held by pointer, so the current item is always the stored one.
}

// Takes a position in the list, not the stored p_ID(), which after a load is whatever the document
// says. It also moves the current item; an index out of range leaves that as it was and returns
// it, possibly null.
TAlbumItem* TAlbum::GetItemByID(int aID) {
  if (aID >= 0 && aID < p_Count()) {
    FIndex = aID;
    FItem = FItens[static_cast<size_t>(aID)].get();
  }
  return FItem;
}

// Unlike GetItemByID(), leaves the current item alone and gives null for an index out of range.
TAlbumItem* TAlbum::p_Item(int aIndex) const {
  if (aIndex < 0 || aIndex >= p_Count())
    return nullptr;
  return FItens[static_cast<size_t>(aIndex)].get();
}

// The current item pointed into the list, so it is reset along with it. Dropping the manager makes
// the next load build a new one; the album's name, folder and other values stay.
void TAlbum::Clear() {
  FItens.clear();
  FItem = nullptr;
  FManager.reset();
  FIndex = -1;
}

QString TAlbum::DocumentPath() const { return JoinPath(FPath, QLatin1Char('_') + FName + QStringLiteral(".Album")); }

// Sets the folder but not FName, so a caller using another name must set that too, or
// DocumentPath() will not match the manager.
void TAlbum::CriarManager(const QString& aPath, const QString& aName) {
  FPath = aPath;
  FManager.reset();
  FManager = std::make_unique<TIniManager>(Util::SetTrailingChar(aPath, QLatin1Char('/'), true),
                                           QLatin1Char('_') + aName, QStringLiteral(".Album"));
}

void TAlbum::CriarManager(const QString& aPath, const QString& aName, const QStringList& aLines) {
  FPath = aPath;
  FManager.reset();
  FManager = std::make_unique<TIniManager>(Util::SetTrailingChar(aPath, QLatin1Char('/'), true), aLines,
                                           QLatin1Char('_') + aName, QStringLiteral(".Album"));
}

// Needs a manager. It overwrites the name and folder even with empty values, which is why
// LoadCabecalho() keeps copies and puts them back.
void TAlbum::ReadHeader() {
  TIniManager& doc = *FManager;
  FName = ReadString(doc, kInfo, QStringLiteral("Nome"));
  FFolderOriginal = ReadString(doc, kInfo, QStringLiteral("FolderOrigem"));
  FPath = ReadString(doc, kInfo, QStringLiteral("Path"));
  FOper = ReadString(doc, kInfo, QStringLiteral("Oper"));
  FImage = ReadString(doc, kInfo, QStringLiteral("Pic"));
  FDesc = ReadLines(doc, kInfo, QStringLiteral("Desc"));
  FCateg = ReadLines(doc, kInfo, QStringLiteral("Categ"));
  FCreateFolder = ReadBool(doc, kInfo, QStringLiteral("CreateFolder"));
}

void TAlbum::LoadCabecalho() {
  const QString folder = Util::SetTrailingChar(FPath, QLatin1Char('/'), false);
  if (FName.isEmpty() || folder.isEmpty() || !QFileInfo(folder).isDir())
    return;
  // A manager made beforehand is used as it is, which is how an album can be loaded from lines
  // instead of from its file.
  if (!FManager)
    CriarManager(FPath, FName);
  // A document without its own values (another file of that name) keeps the album's name and folder.
  const QString name = FName;
  const QString path = FPath;
  ReadHeader();
  if (FName.isEmpty())
    FName = name;
  // The document lies in the album's folder: one moved with its folder names the old place in "Path", and its
  // pictures kept there are now beside it.
  FMovedFrom.clear();
  // With the album opened in "/new/Trip" and "/old/Trip" in the document, FMovedFrom becomes
  // "/old/Trip" and FPath returns to "/new/Trip". Cleaning both paths keeps a mere trailing slash
  // from looking like a move.
  if (FPath.isEmpty()) {
    FPath = path;
  } else if (QDir::cleanPath(FPath) != QDir::cleanPath(path)) {
    FMovedFrom = FPath;
    FPath = path;
  }
}

// Adds to the items already held, so loading again needs Clear() first.
void TAlbum::Load() {
  const QString folder = Util::SetTrailingChar(FPath, QLatin1Char('/'), false);
  // The same test as in LoadCabecalho(), needed here as well: that method would return without
  // making a manager, and the next step dereferences it.
  if (FName.isEmpty() || folder.isEmpty() || !QFileInfo(folder).isDir())
    return;
  LoadCabecalho();
  TIniManager& doc = *FManager;
  for (TIniSection* section : doc.p_Sections()) {
    if (section->p_Deleted() || SameName(section->p_Nome(), kInfo))
      continue;
    const QString name = section->p_Nome();
    const QString itemFolder = ReadString(doc, name, QStringLiteral("Folder"));
    const QString fileName = ReadString(doc, name, QStringLiteral("FileName"));
    // ItemAdd() fills in origin, ID, album and path by its own rules; the setters below then
    // replace them with the document's values, empty ones included.
    TAlbumItem* item = ItemAdd(JoinPath(itemFolder, fileName), FOper);
    // A picture kept in the album's old folder is pointed to the new one. Only that exact folder
    // is mapped; items kept elsewhere, subfolders included, keep theirs.
    item->p_Folder(!FMovedFrom.isEmpty() && QDir::cleanPath(itemFolder) == QDir::cleanPath(FMovedFrom) ? FPath
                                                                                                       : itemFolder);
    item->p_FileName(fileName);
    item->p_ID(ReadInt(doc, name, QStringLiteral("ID")));
    item->p_Album(ReadString(doc, name, QStringLiteral("Album")));
    item->p_Path(ReadString(doc, name, QStringLiteral("Path")));
    item->p_DisplayName(ReadString(doc, name, QStringLiteral("DisplayName")));
    item->p_FolderOrigem(ReadString(doc, name, QStringLiteral("FolderOrigem")));
    item->p_FileNameOrigem(ReadString(doc, name, QStringLiteral("FileNameOrigem")));
    item->p_Desc() = ReadLines(doc, name, QStringLiteral("Desc"));
    item->p_Categ() = ReadLines(doc, name, QStringLiteral("Categ"));
    ItemUpd();
  }
}

// Puts a file into the album's folder and returns the name it got there, which differs from aName
// when another picture already has that name. An empty result means it was not placed, and the
// caller then lists it in FNotPlaced.
QString TAlbum::Place(const QString& aSource, const QString& aName, bool aMove) {
  const QString folder = Util::SetTrailingChar(FPath, QLatin1Char('/'), false);
  QString name = aName;
  const QString target = JoinPath(folder, name);
  if (QFileInfo::exists(target)) {
    // Without this test each save of a copying album would find its own earlier copy in the way
    // and add another under a new name.
    if (SameContent(aSource, target))
      return name; // already in place from an earlier save
    name = Album::FreeName(folder, name);
    if (name.isEmpty())
      return QString();
  }
  const QString path = JoinPath(folder, name);
  const bool ok = aMove ? Util::MoveFileNoOverwrite(aSource, path) : Util::CopyFileNoOverwrite(aSource, path);
  return ok ? name : QString();
}

void TAlbum::Save() {
  FNotPlaced.clear();
  if (FCreateFolder)
    Util::ForceFolders(Util::SetTrailingChar(FPath, QLatin1Char('/'), false));
  // A fresh document, not the file read again: sections the album no longer has (a document from elsewhere may
  // name its items otherwise) would come back as items on the next load.
  CriarManager(FPath, FName, QStringList());
  TIniManager& doc = *FManager;
  // Pictures are placed only when the album makes its folder and the operation is exactly "Copy"
  // or "Move"; otherwise only the document is written.
  const bool place = FCreateFolder && (FOper == QLatin1String("Copy") || FOper == QLatin1String("Move"));
  const bool move = FOper == QLatin1String("Move");
  // Cleaned and ended with a slash, so that the item folders, treated the same way below, can be
  // compared as plain text.
  const QString albumFolder = Util::SetTrailingChar(QDir::cleanPath(FPath), QLatin1Char('/'), true);

  doc.WriteKey(kInfo, QStringLiteral("Nome"), FName, ktString, kNone);
  doc.WriteKey(kInfo, QStringLiteral("FolderOrigem"), FFolderOriginal, ktString, kNone);
  doc.WriteKey(kInfo, QStringLiteral("Path"), FPath, ktString, kNone);
  doc.WriteKey(kInfo, QStringLiteral("Oper"), FOper, ktString, kNone);
  doc.WriteKey(kInfo, QStringLiteral("CreateFolder"), FCreateFolder, ktBool, kNone);
  QString image = FImage;
  if (place && !FImage.isEmpty() && IsFile(FImage)) {
    const QString name = QFileInfo(FImage).fileName();
    const QString placed = Place(FImage, name, move);
    if (placed.isEmpty())
      FNotPlaced.append(FImage);
    else
      image = albumFolder + placed;
  }
  doc.WriteKey(kInfo, QStringLiteral("Pic"), image, ktString, kNone);
  doc.WriteMult(kInfo, QStringLiteral("Desc"), FDesc, kNone);
  doc.WriteMult(kInfo, QStringLiteral("Categ"), FCateg, kNone);

  std::vector<std::pair<TAlbumItem*, QString>> renamed;
  for (int p = 0; p < p_Count(); ++p) {
    // Sections are numbered by position in the list, not by the item's ID, so equal IDs from a
    // document cannot write over each other.
    const QString section = QStringLiteral("Item") + Util::ZerosLeft(QString::number(p), 5);
    // This also moves the current item, so after a save the last one is current.
    TAlbumItem* item = GetItemByID(p);
    doc.WriteKey(section, QStringLiteral("ID"), item->p_ID(), ktInt, kNone);
    doc.WriteKey(section, QStringLiteral("Album"), item->p_Album(), ktString, kNone);
    doc.WriteKey(section, QStringLiteral("Path"), item->p_Path(), ktString, kNone);
    doc.WriteKey(section, QStringLiteral("DisplayName"), item->p_DisplayName(), ktString, kNone);
    doc.WriteKey(section, QStringLiteral("FolderOrigem"), item->p_FolderOrigem(), ktString, kNone);
    doc.WriteKey(section, QStringLiteral("FileNameOrigem"), item->p_FileNameOrigem(), ktString, kNone);
    QString fileName = item->p_FileName();
    if (place && item->p_ExistOrigem()) {
      // Pictures go only directly inside the album folder, whatever a document from elsewhere says.
      const bool inside =
          Util::SetTrailingChar(QDir::cleanPath(item->p_Folder()), QLatin1Char('/'), true) == albumFolder &&
          Album::ValidName(fileName);
      const QString placed = inside ? Place(item->OrigemPath(), fileName, move) : QString();
      // A picture that was not placed is still written with its old name, and the save goes on
      // with the others.
      if (placed.isEmpty())
        FNotPlaced.append(item->OrigemPath());
      else if (placed != fileName) {
        renamed.emplace_back(item, placed);
        fileName = placed;
      }
    }
    doc.WriteKey(section, QStringLiteral("Folder"), item->p_Folder(), ktString, kNone);
    doc.WriteKey(section, QStringLiteral("FileName"), fileName, ktString, kNone);
    doc.WriteMult(section, QStringLiteral("Desc"), item->p_Desc(), kNone);
    doc.WriteMult(section, QStringLiteral("Categ"), item->p_Categ(), kNone);
    if (FOnProgress)
      FOnProgress(p + 1, p_Count());
  }
  // Pictures already placed keep the names they have on disk, whether or not the document can be written.
  FImage = image;
  // The next save must start from the name on disk. With the old one it would meet the other
  // picture of that name again and place one more copy.
  for (auto& [item, name] : renamed)
    item->p_FileName(name);
  doc.Save(QStringLiteral("Album e itens")); // raises on failure: the album stays modified
  // Reached only when the document was written.
  FModified = emNotModified;
  FEditMode = modeEdit;
}
