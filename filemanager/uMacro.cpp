/*
 * Keeps a macro as a list of actions in memory and moves it to and from a ".macro" file. Each
 * TMacroActionX owns at most one record, a drop, a search or an operation according to its kind,
 * and TMacroManager owns the actions. The manager loads the "Actions" section when it is
 * constructed, and Save writes a fresh document from the list. Deleting an action only flags it,
 * so the other actions keep their indexes.
 */
#include "filemanager/uMacro.h"

#include "filemanager/uListFile.h"
#include "storage/uManager.h"
#include "util/Dialogs.h"
#include "util/Util.h"

#include <QDir>

namespace {

const QString kActions = QStringLiteral("Actions");
const QString kNone = QStringLiteral("None");
const QString kExt = QStringLiteral(".macro");

// The type words of the file, by kind.
QString TypeWord(TMacroAction aType) {
  // These words are stored in the file and compared exactly, accents and case included. Changing
  // one would make LoadActions skip the saved actions of that kind.
  switch (aType) {
  case maDrop:
    return QStringLiteral("Drop");
  case maSearch:
    return QStringLiteral("Primeira");
  case maSearchNext:
    return QStringLiteral("Próxima");
  case maSearchPrior:
    return QStringLiteral("Anterior");
  case maOperationCopy:
    return QStringLiteral("copy");
  case maOperationMove:
    return QStringLiteral("move");
  case maOperationDel:
    return QStringLiteral("del");
  case maOperationTree:
    return QStringLiteral("tree");
  case mactNone:
    break;
  }
  return QString();
}

TMacroAction KindOfWord(const QString& aWord) {
  // Searches through TypeWord, so reading and writing share one set of words. A new kind must be
  // added to this list as well as to the switch above.
  for (TMacroAction kind : {maDrop, maSearch, maSearchNext, maSearchPrior, maOperationCopy, maOperationMove,
                            maOperationDel, maOperationTree})
    if (TypeWord(kind) == aWord)
      return kind;
  return mactNone;
}

// This test and the next rest on the order of the enum: the search kinds must stand together, and
// so must the operation kinds.
bool IsSearch(TMacroAction aType) { return aType >= maSearch && aType <= maSearchPrior; }
bool IsOperation(TMacroAction aType) { return aType >= maOperationCopy && aType <= maOperationTree; }

// Keys of a header that may be missing or of another type: a missing string reads empty, a missing boolean
// false (or aDefault).
QString ReadText(TIniHeader& aHeader, const QString& aKey) {
  TIniKey* key = aHeader.ReadKey(aKey);
  return key == nullptr || key->p_Type() == ktMult ? QString() : key->AsString().trimmed();
}

bool ReadFlag(TIniHeader& aHeader, const QString& aKey, bool aDefault = false) {
  TIniKey* key = aHeader.ReadKey(aKey);
  if (key == nullptr)
    return aDefault;
  if (key->p_Type() == ktBool)
    return key->AsBool();
  // aDefault serves only for a missing key. A key that is there but holds neither "True" in any
  // letter case nor "1" reads as false.
  const QString text = key->p_Type() == ktMult ? QString() : key->AsString().trimmed();
  return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

} // namespace

TMacroOperation::TMacroOperation(TMacroAction aType) : FType(aType) {
  switch (aType) {
  case maOperationCopy:
    FOperation = coCopy;
    break;
  case maOperationMove:
    FOperation = coMove;
    break;
  case maOperationDel:
    FOperation = coDelete;
    break;
  case maOperationTree:
    FOperation = coTree;
    break;
  default:
    FOperation = coNone;
  }
}

TMacroActionX::TMacroActionX(TMacroAction aType, int aIndex) : FMacroAction(aType), FIndex(aIndex) {
  // A kind that fits none of these gets no record, and its name is then "Indefinido".
  if (aType == maDrop)
    FMacroDrop = std::make_unique<TMacroDrop>();
  else if (IsSearch(aType))
    FMacroSearch = std::make_unique<TMacroSearch>(aType);
  else if (IsOperation(aType))
    FMacroOperation = std::make_unique<TMacroOperation>(aType);
  // Has to follow the creation of the record, since the name is asked from it.
  FDisplayName = RecordName();
}

TMacroActionX::~TMacroActionX() = default;

void TMacroActionX::p_DisplayName(const QString& aName) {
  // The record takes the name even while the action is deleted; only the visible name waits.
  // Delete(false) then shows the new name, because it reads the record again.
  if (FMacroDrop)
    FMacroDrop->p_DisplayName(aName);
  else if (FMacroSearch)
    FMacroSearch->p_Displayname(aName);
  else if (FMacroOperation)
    FMacroOperation->p_DisplayName(aName);
  if (!FDeleted)
    FDisplayName = FMacroAction == mactNone ? RecordName() : aName;
}

QString TMacroActionX::RecordName() const {
  if (FMacroDrop)
    return FMacroDrop->p_DisplayName();
  if (FMacroSearch)
    return FMacroSearch->p_Displayname();
  if (FMacroOperation)
    return FMacroOperation->p_DisplayName();
  return QStringLiteral("Indefinido");
}

void TMacroActionX::Delete(bool aDel) {
  FDeleted = aDel;
  FDisplayName = aDel ? QStringLiteral("Apagada") : RecordName();
}

QString TMacroManager::Folder() {
  // Worked out at each call, so a later change of Util::PersonalFolder also moves where Save
  // writes. The trailing "/" lets FileName append the name directly.
  const QString folder = Util::PersonalFolder.isEmpty() ? Util::DefaultPersonalFolder : Util::PersonalFolder;
  return Util::SetTrailingChar(QDir::fromNativeSeparators(folder), QLatin1Char('/'), true);
}

TMacroManager::TMacroManager(const QString& aName) : FName(aName) {
  // A name that could leave the folder reads nothing and saves nothing.
  if (ListFile::ValidName(aName))
    FManager = std::make_unique<TIniManager>(Folder(), aName, kExt);
  else
    FManager = std::make_unique<TIniManager>(Folder(), QStringList(), aName, kExt);
  LoadActions();
}

// Takes the macro from lines already in memory. The name is not checked here, but Save refuses an
// invalid one.
TMacroManager::TMacroManager(const QString& aName, const QStringList& aLines) : FName(aName) {
  FManager = std::make_unique<TIniManager>(Folder(), aLines, aName, kExt);
  LoadActions();
}

TMacroManager::~TMacroManager() = default;

QString TMacroManager::FileName() const { return Folder() + FName + kExt; }

TMacroActionX* TMacroManager::Action(int aIndex) const {
  // The action stays owned by the manager. Adding more actions leaves the pointer good, as the
  // list holds pointers and not the actions themselves; Clear ends it.
  return aIndex >= 0 && aIndex < p_Count() ? FActions[size_t(aIndex)].get() : nullptr;
}

TMacroActionX* TMacroManager::ActionAdd(TMacroAction aType, int aIndex) {
  // aIndex serves only for this test, where a negative value stands for no action before the new
  // one. The new action goes to the end of the list whatever its value.
  if (aIndex < 0 && aType != maDrop) {
    Util::Dialogs().Information(QStringLiteral("A primeira ação de uma macro deve ser a inclusão de itens"));
    return nullptr;
  }
  return Append(aType);
}

TMacroActionX* TMacroManager::Append(TMacroAction aType) {
  // p_Count() is read before the list grows, so the action's index equals its position: the first
  // one gets 0.
  FActions.push_back(std::make_unique<TMacroActionX>(aType, p_Count()));
  FAction = FActions.back().get();
  FIndex = p_Count() - 1;
  return FAction;
}

void TMacroManager::Clear() {
  FActions.clear();
  // FAction points into the list just emptied, so it must not be kept. With the manager gone
  // LoadActions would return at once, while Save still works because it builds its own document.
  FAction = nullptr;
  FIndex = -1;
  FManager.reset();
}

void TMacroManager::LoadActions() {
  if (!FManager || !FManager->GetSection(kActions))
    return;
  TIniSection* section = FManager->p_Section();
  for (TIniHeader* header : section->p_Headers()) {
    if (header->p_deleted())
      continue;
    // The kind is needed first, as it decides which record Append creates and so which keys are
    // read below.
    const TMacroAction kind = KindOfWord(ReadText(*header, QStringLiteral("Type")));
    if (kind == mactNone)
      continue; // an action of a kind this program does not know
    // Indexes are given anew in reading order, so skipped headers leave no gap: with the second of
    // three headers skipped, the other two load as 0 and 1.
    TMacroActionX* action = Append(kind);
    const QString name = ReadText(*header, QStringLiteral("DisplayName"));
    if (TMacroDrop* drop = action->p_Drop()) {
      drop->p_Folder(ReadText(*header, QStringLiteral("Folder")));
      // The one flag that reads as true when its key is missing; the others fall back to false.
      drop->p_Recursive(ReadFlag(*header, QStringLiteral("Recursive"), true));
    } else if (TMacroSearch* search = action->p_Search()) {
      search->p_What(ReadText(*header, QStringLiteral("What")));
      search->p_Manual(ReadFlag(*header, QStringLiteral("Manual")));
      search->p_Marcar(ReadFlag(*header, QStringLiteral("Marcar")));
      search->p_SemParar(ReadFlag(*header, QStringLiteral("SemParar")));
      search->p_SoArquivos(ReadFlag(*header, QStringLiteral("SoFiles")));
      search->p_CaseSensitive(ReadFlag(*header, QStringLiteral("CaseSensitive")));
      search->p_Onde(ReadText(*header, QStringLiteral("Onde")));
      search->p_Folder(ReadText(*header, QStringLiteral("Folder")));
    } else if (TMacroOperation* operation = action->p_Operation()) {
      operation->p_Destino(ReadText(*header, QStringLiteral("Destino")));
      operation->p_CriaPasta(ReadFlag(*header, QStringLiteral("CriaPasta")));
      operation->p_CriaRepetidas(ReadFlag(*header, QStringLiteral("CriaRepetidas")));
      operation->p_IniciaAuto(ReadFlag(*header, QStringLiteral("IniciaAuto")));
      operation->p_Renomear(ReadFlag(*header, QStringLiteral("Renomear")));
      operation->p_MesmaPasta(ReadFlag(*header, QStringLiteral("MesmaPasta")));
    }
    // Passes the name on to whichever record the action has and makes it the visible name too.
    action->p_DisplayName(name);
  }
}

bool TMacroManager::Save() {
  if (!ListFile::ValidName(FName))
    return false;
  // The new document is built on its own, so headers of deleted actions and of kinds this program skipped on
  // loading are left out, and the old file stays whole until the new one replaces it.
  auto doc = std::make_unique<TIniManager>(Folder(), QStringList(), FName, kExt);
  doc->CreateSection(kActions);
  for (const auto& action : FActions) {
    if (action->p_Deleted() || action->p_Action() == mactNone)
      continue;
    // The zeros are a fixed prefix and no padding: index 0 gives "Action0000" and index 12 gives
    // "Action00012". A deleted action leaves a gap in the numbers, which loading closes again.
    const QString header = QStringLiteral("Action000") + QString::number(action->p_Index());
    auto put = [&](const char* aKey, const QVariant& aValue, TKeyType aType) {
      doc->WriteKey(kActions, QString::fromLatin1(aKey), aValue, aType, header);
    };
    if (const TMacroDrop* drop = action->p_Drop()) {
      put("Folder", drop->p_Folder(), ktString);
      put("Recursive", drop->p_Recursive(), ktBool);
      put("DisplayName", drop->p_DisplayName(), ktString);
      put("Type", TypeWord(maDrop), ktString);
    } else if (const TMacroSearch* search = action->p_Search()) {
      // These keys must be the ones LoadActions reads, "SoFiles" for p_SoArquivos among them. A
      // key renamed on one side only would load as empty or false without any message.
      put("What", search->p_What(), ktString);
      put("Manual", search->p_Manual(), ktBool);
      put("Marcar", search->p_Marcar(), ktBool);
      put("SemParar", search->p_SemParar(), ktBool);
      put("SoFiles", search->p_SoArquivos(), ktBool);
      put("CaseSensitive", search->p_CaseSensitive(), ktBool);
      put("Onde", search->p_Onde(), ktString);
      put("Folder", search->p_Folder(), ktString);
      // Taken from the record's own kind, so first, next and prior searches each come back as what
      // they were.
      put("Type", TypeWord(search->p_Type()), ktString);
      put("DisplayName", search->p_Displayname(), ktString);
    } else if (const TMacroOperation* operation = action->p_Operation()) {
      put("Destino", operation->p_Destino(), ktString);
      put("CriaPasta", operation->p_CriaPasta(), ktBool);
      put("CriaRepetidas", operation->p_CriaRepetidas(), ktBool);
      put("IniciaAuto", operation->p_IniciaAuto(), ktBool);
      put("Renomear", operation->p_Renomear(), ktBool);
      put("MesmaPasta", operation->p_MesmaPasta(), ktBool);
      put("Type", TypeWord(operation->p_Type()), ktString);
      put("DisplayName", operation->p_DisplayName(), ktString);
    }
  }
  // A failure raised while making the folder or writing the file becomes a plain false. FManager
  // then still holds the former document, and the actions in memory are untouched.
  try {
    Util::ForceFolders(Folder());
    doc->Save(QStringLiteral("Macros"));
  } catch (const std::exception&) {
    return false;
  }
  // Taken over only after the file has been written, so the manager's document matches what was
  // last saved.
  FManager = std::move(doc);
  return true;
}
