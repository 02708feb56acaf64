#pragma once
// Catalogues: a container saved with the documentation of its entries as a keyed document
// (PersonalFolder/<name>.catalogo), loaded back without touching the disk and kept up to date with its folder.

#include "filemanager/uContainerItem.h"
#include "util/SharedTypes.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TIniManager;

// One entry of a catalogue: its shown text, its icon, whether its file or folder was there when last looked at,
// and the entry's item, shared with the container row that shows it.
class TCatalogoItem {
public:
  explicit TCatalogoItem(const QString& aName) : FName(aName) {}

  QString p_Name() const { return FName; }
  void p_Name(const QString& aName) { FName = aName; }
  int p_Icon() const { return FIcon; }
  void p_Icon(int aIcon) { FIcon = aIcon; }
  bool p_Exist() const { return FExist; }
  void p_Exist(bool aExist) { FExist = aExist; }
  std::shared_ptr<TContainerItem> p_Doc() const { return FDoc; }
  void p_Doc(std::shared_ptr<TContainerItem> aDoc) { FDoc = std::move(aDoc); }

private:
  QString FName;
  int FIcon = 0;
  std::shared_ptr<TContainerItem> FDoc;
  bool FExist = true;
};

class TCatalogo {
public:
  // Opens the catalogue's document and loads its entries; the stored base folder replaces aPastaBase. Without
  // aLoad the catalogue starts empty and the file is not read (a save writes every entry afresh). A document that
  // cannot be read raises (Util::EConvertError, Util::EInOutError).
  TCatalogo(const QString& aName, const QString& aPastaBase, bool aLoad = true);
  // The catalogue aName with the entries of aLines, the decoded lines of a catalogue file, instead of its file.
  TCatalogo(const QString& aName, const QString& aPastaBase, const QStringList& aLines);
  ~TCatalogo();
  TCatalogo(const TCatalogo&) = delete;
  TCatalogo& operator=(const TCatalogo&) = delete;

  QString p_Name() const { return FName; }
  QString p_PastaBase() const { return FPastaBase; }
  int p_Count() const { return int(FItens.size()); }
  int p_Index() const { return FIndex; }
  TEditModified p_Modified() const { return FModified; }
  void p_Modified(TEditModified aModified) { FModified = aModified; }
  // The current item: the stored one itself, valid until the next ItemAdd.
  TCatalogoItem* p_ItemAtu() { return FIndex < 0 ? nullptr : &FItens[size_t(FIndex)]; }
  TCatalogoItem* Item(int aIndex) { return &FItens[size_t(aIndex)]; }

  // Appends an item of that name; it becomes the current one.
  void ItemAdd(const QString& aName);
  // Stores the current item back at its position (it is worked on in place, so nothing is left to copy).
  void ItemUpd() {}
  // Item aIndex becomes the current one; false when there is none.
  bool GetItem(int aIndex);
  // Writes the whole catalogue as a new document and replaces the file with it in one step; on failure
  // (Util::EInOutError) the file keeps its old content.
  void Save();
  // The catalogue's file.
  QString FileName() const;

private:
  void LoadItems();
  QString Folder() const;

  QString FName;
  QString FPastaBase;
  std::unique_ptr<TIniManager> FManager;
  std::vector<TCatalogoItem> FItens;
  int FIndex = -1;
  TEditModified FModified = emNotModified;
};

// The icon of a documented file: its file icon plus 56, the generic icon 1 becoming 120 and the generic video
// icon 5 becoming 92.
int GetDocIcon(const QString& aFileName);
