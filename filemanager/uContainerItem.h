#pragma once
// One entry of the container: the folder or file a row stands for, its kind and its folder relative to the base
// folder. Catalogue entries may refer to the same item, so rows hold it by shared pointer.

#include "util/SharedTypes.h"

#include <QString>
#include <QStringList>
#include <memory>

// The documentation of an entry: a title, description lines and an address.
class TContainerItemDoc {
public:
  explicit TContainerItemDoc(const QString& aTitulo) : FTitulo(aTitulo) {}

  QString p_Tiitulo() const { return FTitulo; }
  // The description lines, each trimmed.
  const QStringList& p_Desc() const { return FDescricao; }
  QString p_Link() const { return FLink; }
  // Replaces the description with a copy of the lines.
  void SetDesc(const QStringList& aDesc);
  void SetLink(const QString& aLink) { FLink = aLink; }

private:
  QString FTitulo;
  QStringList FDescricao;
  QString FLink;
};

class TContainerItem {
public:
  // Builds the item from an entry text: icons 0 and 52 make a folder whose every name is the text itself; icon 2
  // a link, any other a file, whose name and folder are read from the text's second and third parts.
  TContainerItem(const QString& aItem, int aImageIndex);
  // A file or link entry whose name and folder are known (a load): they are taken as given, never parsed back
  // from the text, so a name holding ";" or a TAB stays itself.
  TContainerItem(const QString& aItem, int aImageIndex, const QString& aFolder, const QString& aName);

  QString p_DisplayName() const { return FDisplayName; }
  QString p_Text() const { return FText; }
  QString p_FileName() const { return FFileName; }
  QString p_Folder() const { return FFolder; }
  QString p_ShortFolder() const { return FShortFolder; }
  void p_ShortFolder(const QString& aFolder) { FShortFolder = aFolder; }
  void setShortFolder(const QString& aFolder) { FShortFolder = aFolder; }
  TContainerItemType p_Type() const { return FType; }
  bool p_HasDoc() const { return FHasDoc; }

  // The fields a catalogue stores, set back when it is loaded.
  void p_DisplayName(const QString& aName) { FDisplayName = aName; }
  void p_Text(const QString& aText) { FText = aText; }
  void p_FileName(const QString& aFileName) { FFileName = aFileName; }
  void p_Folder(const QString& aFolder) { FFolder = aFolder; }
  void p_Type(TContainerItemType aType) { FType = aType; }
  void p_HasDoc(bool aHasDoc) { FHasDoc = aHasDoc; }
  // Gives the item a new documentation with that title (empty description and address).
  void SetDoc(const QString& aTitulo);
  // The documentation; nullptr while the item has none.
  TContainerItemDoc* p_ItemDoc() const { return FItemDoc.get(); }

  static constexpr int kFolderIcon = 52;
  static constexpr int kLinkIcon = 2;

private:
  QString FDisplayName;
  QString FFileName;
  QString FText;
  QString FFolder;
  QString FShortFolder;
  TContainerItemType FType = citFile;
  bool FHasDoc = false;
  std::shared_ptr<TContainerItemDoc> FItemDoc;
};
