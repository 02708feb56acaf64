/*
 * Turns a catalogue's entries into a keyed document and back, one section per entry plus a Base
 * section for the base folder. Both loading constructors prepare the document manager and end in
 * LoadItems, which fills the entry list that Save later writes out. Within a section, the entry's
 * own keys stand outside any named header, its item's fields under the first header, and its
 * documentation under ItemDoc. Loading and saving must therefore agree on key names, type words
 * and header order.
 */
#include "filemanager/uCatalogo.h"

#include "filemanager/uContainerTexts.h"
#include "storage/uManager.h"
#include "util/Util.h"

namespace {

const QString kNone = QStringLiteral("None");
const QString kBase = QStringLiteral("Base");
const QString kPastaBase = QStringLiteral("PastaBase");
const QString kItemDoc = QStringLiteral("ItemDoc");
const QString kDisplayName = QStringLiteral("DisplayName");
const QString kIcon = QStringLiteral("Icon");
const QString kExist = QStringLiteral("Exist");
const QString kHasDoc = QStringLiteral("HasDoc");
const QString kFileName = QStringLiteral("FileName");
const QString kText = QStringLiteral("Text");
const QString kFolder = QStringLiteral("Folder");
const QString kShortFolder = QStringLiteral("ShortFolder");
const QString kType = QStringLiteral("Type");
const QString kTitulo = QStringLiteral("Titulo");
const QString kLink = QStringLiteral("Link");
const QString kDescricao = QStringLiteral("Descricao");
const QString kExt = QStringLiteral(".catalogo");

// Values of a document that may have been edited by hand: a missing key, or one of another type, reads as the
// default instead of failing.
QString ReadString(const TIniKey* aKey) {
  return aKey != nullptr && aKey->p_Type() != ktMult ? aKey->AsString() : QString();
}

// A key not stored as a number is converted from its text: "12" gives 12, while "12a" gives the
// default.
int ReadInt(const TIniKey* aKey, int aDefault) {
  if (aKey == nullptr || aKey->p_Type() == ktMult)
    return aDefault;
  if (aKey->p_Type() == ktInt)
    return aKey->AsInt();
  bool ok = false;
  const int value = aKey->AsString().toInt(&ok);
  return ok ? value : aDefault;
}

bool ReadBool(const TIniKey* aKey, bool aDefault) {
  if (aKey == nullptr || aKey->p_Type() == ktMult)
    return aDefault;
  if (aKey->p_Type() == ktBool)
    return aKey->AsBool();
  const QString text = aKey->AsString();
  return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

// LoadItems compares these words exactly, case included, so a change here must be made there too.
QString TypeWord(TContainerItemType aType) {
  switch (aType) {
  case citFolder:
    return QStringLiteral("Folder");
  case citLink:
    return QStringLiteral("Link");
  default:
    return QStringLiteral("File");
  }
}

// The header of an entry's item is named after the entry; a name that would address the section itself or the
// documentation header becomes "Item" (the loader reads the first header, whatever its name).
QString HeaderName(const QString& aDisplayName) {
  if (aDisplayName == kNone || SameName(aDisplayName, kItemDoc))
    return QStringLiteral("Item");
  return aDisplayName;
}

} // namespace

TCatalogo::TCatalogo(const QString& aName, const QString& aPastaBase, bool aLoad)
    : FName(aName), FPastaBase(aPastaBase) {
  // The manager stays null on this path; Save can still run because it builds a document of its
  // own.
  if (!aLoad)
    return;
  FManager = std::make_unique<TIniManager>(Folder(), FName, kExt);
  LoadItems();
}

TCatalogo::TCatalogo(const QString& aName, const QString& aPastaBase, const QStringList& aLines)
    : FName(aName), FPastaBase(aPastaBase) {
  FManager = std::make_unique<TIniManager>(Folder(), aLines, FName, kExt);
  LoadItems();
}

// Defined here because the header only forward-declares TIniManager, and unique_ptr needs the
// complete type to delete it.
TCatalogo::~TCatalogo() = default;

// The result has to end in a slash, since FileName appends the catalogue's name directly to it.
QString TCatalogo::Folder() const {
  const QString folder = Util::PersonalFolder.isEmpty() ? Util::DefaultPersonalFolder : Util::PersonalFolder;
  return Util::SetTrailingChar(folder, QLatin1Char('/'), true);
}

QString TCatalogo::FileName() const { return Folder() + FName + kExt; }

void TCatalogo::ItemAdd(const QString& aName) {
  FItens.emplace_back(aName);
  // Growing the vector may move the entries, so pointers obtained from Item or p_ItemAtu must be
  // fetched again after this call.
  FIndex = int(FItens.size()) - 1;
}

// A rejected index leaves the current item as it was.
bool TCatalogo::GetItem(int aIndex) {
  if (aIndex < 0 || aIndex >= p_Count())
    return false;
  FIndex = aIndex;
  return true;
}

void TCatalogo::LoadItems() {
  const TIniSections& sections = FManager->p_Sections();
  if (sections.Count() == 0)
    return;
  // An upper bound: deleted sections and the Base section take no entry.
  FItens.reserve(size_t(sections.Count()));
  for (TIniSection* section : sections) {
    if (section->p_Deleted())
      continue;
    if (SameName(section->p_Nome(), kBase)) {
      // Without the key, the folder given to the constructor stays in force.
      if (const TIniKey* key = section->ReadKey(kPastaBase, kNone))
        FPastaBase = ReadString(key);
      continue;
    }
    // A missing or unreadable icon becomes 0, which the type choice below treats as a folder.
    const int icon = ReadInt(section->ReadKey(kIcon, kNone), 0);
    // A folder shows the text it had when saved: its mark's trailing space did not survive the document.
    QString name = ReadString(section->ReadKey(kDisplayName, kNone));
    if (icon == TContainerItem::kFolderIcon)
      name = ContainerTexts::WithWholeMark(name);
    ItemAdd(name);
    // This reference holds until the next ItemAdd, which comes in a later pass of the loop.
    TCatalogoItem& item = FItens.back();
    item.p_Icon(icon);
    item.p_Exist(ReadBool(section->ReadKey(kExist, kNone), true));
    const TIniHeaders& headers = section->p_Headers();
    // A section with no header has just its name and icon to go by, so the item is derived from
    // these as if the name were an entry text.
    if (headers.Count() == 0) {
      item.p_Doc(std::make_shared<TContainerItem>(name, icon));
      continue;
    }
    // Every field comes from the header, so the entry text is not taken apart first; the kind is the one the
    // icon gives unless the header names another.
    auto doc = std::make_shared<TContainerItem>(name, icon, QString(), name);
    // Icons 0 and 52 mean folder, 2 means link and the rest file. An unknown or missing type word
    // further down leaves this choice standing.
    TContainerItemType type = icon == 0 || icon == TContainerItem::kFolderIcon ? citFolder
                              : icon == TContainerItem::kLinkIcon              ? citLink
                                                                               : citFile;
    TIniHeader* header = headers[0];
    doc->p_DisplayName(ReadString(header->ReadKey(kDisplayName)));
    doc->p_HasDoc(ReadBool(header->ReadKey(kHasDoc), false));
    doc->p_FileName(ReadString(header->ReadKey(kFileName)));
    doc->p_Text(ReadString(header->ReadKey(kText)));
    doc->p_Folder(ReadString(header->ReadKey(kFolder)));
    doc->setShortFolder(ReadString(header->ReadKey(kShortFolder)));
    const QString word = ReadString(header->ReadKey(kType));
    if (word == QLatin1String("Folder"))
      type = citFolder;
    else if (word == QLatin1String("File"))
      type = citFile;
    else if (word == QLatin1String("Link"))
      type = citLink;
    doc->p_Type(type);
    if (doc->p_HasDoc()) {
      // Creates the documentation even if the ItemDoc header is absent, so p_ItemDoc() is not null
      // for an entry marked as documented.
      doc->SetDoc(QString());
      if (section->GetHeader(kItemDoc)) {
        TIniHeader* docHeader = section->p_Header();
        // SetDoc replaces the whole documentation object, so the title must come before the link
        // and description or they would be lost.
        doc->SetDoc(ReadString(docHeader->ReadKey(kTitulo)));
        doc->p_ItemDoc()->SetLink(ReadString(docHeader->ReadKey(kLink)));
        // The description is taken only from a multi-line value; otherwise it stays empty.
        if (const TIniKey* desc = docHeader->ReadKey(kDescricao); desc != nullptr && desc->p_Type() == ktMult)
          doc->p_ItemDoc()->SetDesc(desc->p_ValueMult());
      }
    }
    item.p_Doc(std::move(doc));
  }
}

void TCatalogo::Save() {
  // The new document is built from the entries alone and replaces the file at once, so a failed save leaves the
  // old catalogue in place.
  const QString folder = Folder();
  Util::ForceFolders(Util::SetTrailingChar(folder, QLatin1Char('/'), false));
  auto doc = std::make_unique<TIniManager>(folder, QStringList(), FName, kExt);
  doc->WriteKey(kBase, kPastaBase, FPastaBase, ktString, kNone);
  const QString prefix = QStringLiteral("Item00000");
  for (size_t i = 0; i < FItens.size(); ++i) {
    const TCatalogoItem& item = FItens[i];
    // The number is appended without padding to a fixed width: entry 0 becomes Item000000 and
    // entry 12 becomes Item0000012. The names are distinct because the indexes are, and loading
    // relies on the order of the sections rather than on their numbers.
    doc->CreateSection(prefix + QString::number(i));
    TIniSection* section = doc->p_Section();
    section->WriteKey(kDisplayName, item.p_Name(), ktString, kNone);
    section->WriteKey(kIcon, item.p_Icon(), ktInt, kNone);
    section->WriteKey(kExist, item.p_Exist(), ktBool, kNone);
    // p_Doc() returns a temporary shared pointer, but the raw pointer outlives it because the
    // catalogue item keeps its own reference.
    const TContainerItem* entry = item.p_Doc().get();
    // An entry without an item is saved with no header, and LoadItems then builds an item from its
    // name and icon.
    if (entry == nullptr)
      continue;
    const QString header = HeaderName(entry->p_DisplayName());
    // These keys must be written before the ItemDoc ones, because LoadItems takes the item's
    // fields from the section's first header.
    section->WriteKey(kDisplayName, entry->p_DisplayName(), ktString, header);
    section->WriteKey(kHasDoc, entry->p_HasDoc(), ktBool, header);
    section->WriteKey(kFileName, entry->p_FileName(), ktString, header);
    section->WriteKey(kText, entry->p_Text(), ktString, header);
    section->WriteKey(kFolder, entry->p_Folder(), ktString, header);
    section->WriteKey(kShortFolder, entry->p_ShortFolder(), ktString, header);
    section->WriteKey(kType, TypeWord(entry->p_Type()), ktString, header);
    // The flag can be set through p_HasDoc without a documentation object existing, so both are
    // checked.
    if (entry->p_HasDoc() && entry->p_ItemDoc() != nullptr) {
      const TContainerItemDoc* itemDoc = entry->p_ItemDoc();
      section->WriteKey(kTitulo, itemDoc->p_Tiitulo(), ktString, kItemDoc);
      section->WriteKey(kLink, itemDoc->p_Link(), ktString, kItemDoc);
      section->WriteMult(kDescricao, itemDoc->p_Desc(), ktMult, kItemDoc);
    }
  }
  doc->Save(QStringLiteral("Itens"));
  // Reached only once the save has succeeded; if it raises, the new document is discarded and the
  // previous manager stays.
  FManager = std::move(doc);
}

// Icon 3 gives 59, for example, while 1 and 5 are redirected and so do not give 57 and 61.
int GetDocIcon(const QString& aFileName) {
  const int icon = ContainerTexts::GetFileIcon(aFileName);
  if (icon == 1)
    return 120;
  if (icon == 5)
    return 92;
  return icon + 56;
}
