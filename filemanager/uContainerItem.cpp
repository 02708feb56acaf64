/*
 * Derives a container entry's type, name, folder and full path from its text and icon index, or
 * from a name and folder already known. Documentation is a separate object, created by SetDoc and
 * filled afterwards.
 */
#include "filemanager/uContainerItem.h"

#include "util/Util.h"

namespace {

// Value of part aPart of an entry text: the part split at ";", then its second field split at TAB.
QString PartValue(const QString& aText, int aPart) {
  // In "a;N<TAB>b.txt;P<TAB>/tmp", part 2 gives "b.txt" and part 3 gives "/tmp", from which the
  // constructor makes "/tmp/b.txt".
  return Util::GetFieldTrim(Util::GetFieldTrim(aText, aPart, QStringLiteral(";")), 2, QStringLiteral("\t"));
}

QString JoinFolder(const QString& aFolder, const QString& aName) {
  return Util::SetTrailingChar(aFolder, QLatin1Char('/'), true) + aName;
}

} // namespace

TContainerItem::TContainerItem(const QString& aItem, int aImageIndex) {
  if (aImageIndex == 0 || aImageIndex == kFolderIcon) {
    FType = citFolder;
    FDisplayName = FText = FFolder = FFileName = aItem;
    return;
  }
  FType = aImageIndex == kLinkIcon ? citLink : citFile;
  FDisplayName = PartValue(aItem, 2);
  FText = aItem.trimmed();
  FFolder = PartValue(aItem, 3);
  FFileName = JoinFolder(FFolder, FDisplayName);
}

TContainerItem::TContainerItem(const QString& aItem, int aImageIndex, const QString& aFolder, const QString& aName)
    : FDisplayName(aName), FText(aItem.trimmed()), FFolder(aFolder),
      FType(aImageIndex == kLinkIcon ? citLink : citFile) {
  // The members are initialised by now, so the path can be built from them.
  FFileName = JoinFolder(FFolder, FDisplayName);
}

void TContainerItemDoc::SetDesc(const QStringList& aDesc) {
  FDescricao.clear();
  FDescricao.reserve(aDesc.size());
  for (const QString& line : aDesc)
    FDescricao.append(line.trimmed());
}

void TContainerItem::SetDoc(const QString& aTitulo) {
  // A fresh object drops any earlier link and description, so these must be set after this call.
  FItemDoc = std::make_shared<TContainerItemDoc>(aTitulo);
  FHasDoc = true;
}
