/*
 * Reads, edits and writes a document of sections, headers, keys, multi-line blocks and comments.
 * Load turns the text into views of its lines, Parse recognises element lines with Classify and
 * builds the elements in FMySections, and Save mounts the sections back into lines and writes them
 * to FFileName. Typed reads and writes go through KeyFor, blocks and comments through Place; both
 * create the section or header asked for when it is absent. Load and Save leave their outcome in
 * FStatus instead of throwing, and the destructor saves when FSaveOnFree is set.
 */
#include "storage/UMyIniExInx.h"

#include "storage/StorageText.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QFileInfo>

namespace UMyIniExInx {

// These lines are in the document's own format, so Parse reads them back as a section holding one
// block named "PT-BR".
QStringList AdvertiseLines() {
  return {QStringLiteral("<Section=Zenva.Advertise>"),
          QStringLiteral("<Mult=PT-BR>"),
          QStringLiteral("   Não edite este arquivo diretamente, salvo se você seguir o padrão de"),
          QStringLiteral("armazenamento. Entenda, este arquivo armazena informações sobre objetos."),
          QStringLiteral("   É um script criado pela Zenva para utilização interna."),
          QStringLiteral("   A edição direta neste documento é de inteira responsabilidade do usuário."),
          QStringLiteral("   Não nos responsabilizamos por perda de informação decorrente desta ação."),
          QStringLiteral("."),
          QStringLiteral("."),
          QStringLiteral("Obrigado!"),
          QStringLiteral("</Mult>"),
          QStringLiteral("</Section>")};
}

// The text has no "<", so Classify answers oNone and Parse passes over it; Save can therefore
// append it afresh each time without the lines piling up.
QString NoticeLine() { return QStringLiteral("Zenva Softwares (c) 2011 - Todos os direitos reservados."); }

namespace {

// Whether the text starts with the tag, letter case counting; tags are plain ASCII, compared character by character
// without the general comparison's set-up: every line of a file is classified.
bool StartsWithTag(QStringView aText, QLatin1String aTag) {
  if (aText.size() < aTag.size())
    return false;
  for (qsizetype i = 0; i < aTag.size(); ++i)
    if (aText[i].unicode() != static_cast<uchar>(aTag[i].toLatin1()))
      return false;
  return true;
}

// The kind of a line: the first tag text found anywhere in it, in this order. One pass over the line's "<"
// characters gives the same answer as searching each text in turn: the tag of lowest order starting at any "<".
TObjType Classify(QStringView aLine) {
  // The order of this table is the priority of the tags: best is an index into it, and a lower
  // index wins wherever its tag stands in the line. Moving an entry changes how lines with several
  // tags are read.
  static const struct {
    QLatin1String Text;
    TObjType Kind;
  } kTags[] = {{QLatin1String("<Point"), oPoint},     {QLatin1String("<--H "), oHeaderPoint},
               {QLatin1String("<--K "), oKeyPoint},   {QLatin1String("<Key"), oKey},
               {QLatin1String("<Comment"), oComment}, {QLatin1String("<Mult"), oMult},
               {QLatin1String("<Header"), oHeader},   {QLatin1String("<Section"), oSection}};
  constexpr int kTagCount = sizeof(kTags) / sizeof(kTags[0]);
  int best = kTagCount;
  const QStringView line = aLine;
  // Lines are short: a plain scan for '<' is cheaper than setting up a general search at each one.
  auto nextOpening = [&line](qsizetype aFrom) -> qsizetype {
    for (qsizetype i = aFrom; i < line.size(); ++i)
      if (line[i].unicode() == u'<')
        return i;
    return -1;
  };
  // Ends early once best is 0, since nothing can beat the first tag. In "<Key=<Point>" the "<" at
  // 0 sets best to 3, then the "<" at 5 sets it to 0, and the line counts as oPoint.
  for (qsizetype at = nextOpening(0); at >= 0 && best > 0; at = nextOpening(at + 1)) {
    const QStringView rest = line.mid(at);
    const QChar next = rest.size() > 1 ? rest[1] : QChar();
    // Only tags of a lower index than best are still tried. Comparing the second character first
    // spares most full comparisons, and it also turns away closing tags, whose second character is
    // "/".
    for (int t = 0; t < best; ++t)
      if (next == QLatin1Char(kTags[t].Text[1]) && StartsWithTag(rest, kTags[t].Text)) {
        best = t;
        break;
      }
  }
  return best < kTagCount ? kTags[best].Kind : oNone;
}

// The name of an element line: what follows the first "=", without the line's last character.
QStringView ElementName(QStringView aLine) {
  // "<Key=Nome>" has 10 characters and start is 5, so length is 4 and the name is "Nome". "<Key=>"
  // gives length 0 and an empty name. Without "=" start is 0, and the whole line but its last
  // character is the name.
  const qsizetype start = aLine.indexOf(u'=') + 1;
  const qsizetype length = aLine.size() - start - 1;
  return length > 0 ? aLine.sliced(start, length) : QStringView();
}

// A key's value line; false when the value does not convert (the key is then dropped).
bool ParseValueLine(QStringView aLine, TKeyType& aType, QVariant& aValue) {
  // Splits at the first bar only, so a text value may hold bars itself: "S|a|b" gives the letter
  // "S" and the text "a|b". A line without a bar is all letter and has an empty text.
  const qsizetype bar = aLine.indexOf(u'|');
  // Views into the line: only a text value and a real number's text are copied out of it.
  const QStringView letter = bar < 0 ? aLine : aLine.left(bar);
  const QStringView text = bar < 0 ? QStringView() : aLine.mid(bar + 1);
  auto is = [&letter](const char* l) { return letter.compare(QLatin1String(l), Qt::CaseInsensitive) == 0; };
  if (is("S")) {
    aType = kStr;
    aValue = text.toString();
  } else if (is("B")) {
    aType = kBool;
    // Exactly "1" is true; any other text is false and does not drop the key.
    aValue = text == QLatin1String("1");
  } else if (is("I")) {
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    // An empty, non-numeric or out-of-range number fails here, and Parse then skips the key
    // together with its value line.
    if (!ok)
      return false;
    aType = kInt;
    aValue = number;
  } else if (is("R")) {
    double number = 0;
    if (!ParseReal(text.toString(), number))
      return false;
    aType = kReal;
    aValue = number;
  } else {
    // An unknown letter still returns true: the key is kept, with type kNone and the text "None".
    aType = kNone;
    aValue = QStringLiteral("None");
  }
  return true;
}

// Index of the first line from aFrom that contains the closing text, or -1.
int FindClosing(const QList<QStringView>& aScript, int aFrom, QLatin1String aClosing) {
  for (int j = aFrom; j < aScript.size(); ++j)
    if (aScript[j].contains(aClosing))
      return j;
  return -1;
}

} // namespace

// No exception leaves the constructor. Load handles its own failures, so an unreadable file shows
// as stFileLoadFail and not as stCreationFail. stCreating stays set when aLoad is false.
TManager::TManager(const QString& aFileName, bool aLoad) {
  try {
    FSaveOnFree = true;
    for (const int member : {stNoComment, stNoMults, stNoKeys, stNoSections, stNoHeaders, stCreating})
      FStatus.Set(member);
    FFileName = aFileName;
    if (aLoad) {
      Load(FFileName);
      FStatus.Exclude(stCreating);
    }
  } catch (...) {
    FStatus.Set(stCreationFail);
  }
}

// Save catches everything it meets, so no exception can leave the destructor. Elements that were
// only created by a read are part of the document by now and are saved too.
TManager::~TManager() {
  if (FSaveOnFree)
    Save(FFileName);
}

void TManager::Report(int aProgress, int aMax, const std::function<QString()>& aID) const {
  ReportProgress(FOnProgress, aProgress, aMax, aID);
}

// ---- Files ----

void TManager::Load(const QString& aFileName, const QStringList* aLines) {
  try {
    // The document in memory is saved under its old name before FFileName changes; afterwards Save
    // would write it over the new file. The constructor sets FFileName before calling Load, so a
    // first load never takes this branch.
    if (aFileName != kSelfFile && aFileName != FFileName) {
      // Saving a document that has no section would only record a failure: nothing would be written.
      if (FMySections && FMySections->CountSections() > 0)
        Save(FFileName);
      FFileName = aFileName;
    }
    FScript.clear();
    FScripts.clear();
    FScriptText.clear();
    FScriptFromText = false;
    // The sections were built with a pointer to FLines, so they go before the lines are cleared.
    FMySections.reset();
    FLines.Clear();
    // A new document starts without elements of any kind, whatever the previous one held.
    for (const int member : {stNoComment, stNoMults, stNoKeys, stNoSections, stNoHeaders})
      FStatus.Set(member);
    // The reader works on views of the lines: a file's text is not cut into line strings unless Script() asks.
    QList<QStringView> lines;
    if (aLines) {
      FScripts = *aLines;
      // FScript was just emptied, so the swap gives it the lines and leaves FScripts empty.
      FScript.swap(FScripts);
      lines.reserve(FScript.size());
      // The views point into the strings held by FScript, so they are taken only after the swap,
      // and FScript must stay as it is until Parse returns.
      for (const QString& line : std::as_const(FScript))
        lines.append(line);
    } else if (QFileInfo(FFileName).isFile()) {
      // The text is kept in a member because the line views point into it while Parse runs, and
      // because Script() may cut it into lines later. A file that does not exist is no failure:
      // the document stays empty and stFileLoaded is not set by this call.
      FScriptText = StorageText::ReadText(FFileName);
      lines = StorageText::SplitLineViews(FScriptText);
      FScriptFromText = true;
      const int last = static_cast<int>(lines.size()) - 1;
      for (int i = 0; i <= last; ++i)
        Report(i, last, [] { return QStringLiteral("INI"); });
    }
    FMySections = std::make_unique<TMySections>(&FLines);
    if (!lines.isEmpty()) {
      Parse(lines, aLines ? &FScript : nullptr);
      FStatus.Set(stFileLoaded);
    }
  } catch (...) {
    FStatus.Set(stFileLoadFail);
    // When reading the file failed, an empty set of sections is put in place so that later calls
    // have something to work on. With no section in it, Save writes nothing and the file keeps its
    // content. When Parse failed, the elements read so far stay.
    if (!FMySections)
      FMySections = std::make_unique<TMySections>(&FLines);
  }
}

const QStringList& TManager::Script() const {
  // Cuts the kept text into lines on the first request only; later calls return the same list. The
  // text is freed here, so no view into it may still be in use.
  if (FScriptFromText) {
    FScript = StorageText::SplitLines(FScriptText);
    FScriptText.clear();
    FScriptFromText = false;
  }
  return FScript;
}

// Walks the lines with two cursors: section, the one being filled, and header, null while elements
// belong to the section itself. Each case moves i past all the lines it used, so value lines and
// block contents are never classified as elements. aStrings is given when the lines already exist
// as strings, and must match aScript index by index.
void TManager::Parse(const QList<QStringView>& aScript, const QStringList* aStrings) {
  TSectionIndex* section = nullptr;
  THeaderIndex* header = nullptr;
  const int count = static_cast<int>(aScript.size());
  const int last = count - 1;
  auto parsed = [&](int i) { Report(i, last, [i] { return QStringLiteral("-> ") + QString::number(i); }); };
  // Needs a section: without one it would go through a null pointer. The cases below therefore
  // test section before they call it.
  auto holder = [&]() { return header ? header->Elements() : section->Elements(); };
  auto found = [&](int noFlag, int hasFlag) {
    FStatus.Exclude(noFlag);
    FStatus.Set(hasFlag);
  };
  // Its keys are views into the script's text, so it lives only as long as this call.
  StorageText::TSharedNames shared;
  int i = 0;
  while (i < count) {
    Report(i, 100, [] { return QStringLiteral("Wait, Please!"); });
    const QStringView line = aScript[i];
    const TObjType kind = Classify(line);
    switch (kind) {
    case oPoint:
    case oHeaderPoint:
    case oKeyPoint:
      // Passes over the point line and the line after it, so that neither becomes an element.
      i += 2;
      continue;
    case oSection: {
      parsed(i);
      const QString name = shared(ElementName(line));
      const int existing = FMySections->SectionExists(name);
      if (existing >= 0) {
        // A repeated section name reopens the section read first; what follows is added to it.
        section = FMySections->Sections()[existing].get();
      } else {
        const int sections = FMySections->CountSections();
        // The first section starts at 0 and each later one right after the end of the last: with
        // an EndPos of 7 the new position is 8.
        const int position = sections == 0 ? 0 : FMySections->Sections()[sections - 1]->EndPos() + 1;
        section = FMySections->IncSection(name, position);
      }
      // Without this, keys of the new section would go to the last header of the previous one.
      header = nullptr;
      found(stNoSections, stHasSections);
      ++i;
      continue;
    }
    case oHeader: {
      parsed(i);
      // A header before any section has no owner and is passed over.
      if (section) {
        const QString name = shared(ElementName(line));
        const int existing = section->HeaderExists(name);
        header = existing >= 0 ? section->Headers()[existing].get() : section->IncHeader(name, section->EndPos());
        found(stNoHeaders, stHasHeaders);
      }
      ++i;
      continue;
    }
    case oKey: {
      parsed(i);
      if (i + 1 >= count)
        return; // a key line without a value line is dropped
      TKeyType type = kNone;
      QVariant value;
      // The value sits on the line after the key line. Keys before the first section and values
      // that do not convert are left out, and the reading goes on.
      if (section && ParseValueLine(aScript[i + 1], type, value)) {
        const int position = header ? header->KeyPos() : section->Position() + 1;
        holder()->IncKey(type, shared(ElementName(line)), value, position);
        found(stNoKeys, stHasKeys);
      }
      // Both lines are used up even when the key was left out, so a text value that looks like a
      // tag is not read as an element.
      i += 2;
      continue;
    }
    case oMult:
    case oComment: {
      parsed(i);
      const bool isMult = kind == oMult;
      const int closing = FindClosing(aScript, i + 1, isMult ? QLatin1String("</Mult") : QLatin1String("</Comment"));
      if (closing < 0)
        return; // a block without its closing line ends the reading; what was read before stays
      for (int j = i + 1; j < closing; ++j)
        parsed(j);
      if (section) {
        QStringList content;
        if (aStrings) {
          // Taking the lines from aStrings lets the block share those strings; from views each
          // line has to be copied.
          content = aStrings->mid(i + 1, closing - i - 1);
        } else {
          content.reserve(closing - i - 1);
          for (int j = i + 1; j < closing; ++j)
            content.append(aScript[j].toString());
        }
        const QString name = shared(ElementName(line));
        if (isMult) {
          holder()->IncMult(name, content, header ? header->EndPos() : section->HeaderPos());
          found(stNoMults, stHasMults);
        } else {
          // A comment is placed directly after its owner's opening line, hence the owner's
          // position plus 1.
          const int owner = header ? header->Position() : section->Position();
          holder()->SetComment(name, &FLines, content, owner + 1);
          found(stNoComment, stHasComment);
        }
      }
      i = closing + 1;
      // A doubled closing line is passed over, but an element line whose name holds the closing text is read:
      // the writer puts an owner's first key, mult or header right after its comment block.
      if (!isMult && i < count && aScript[i].contains(QLatin1String("</Comment")) && Classify(aScript[i]) == oNone)
        ++i;
      continue;
    }
    default:
      // Ends the header but keeps the section, so elements that follow before the next section
      // line are still added to it. Other lines of no kind change nothing: an open header stays
      // open until another header, a section line or this closing line.
      if (line.contains(QLatin1String("</Section")))
        header = nullptr;
      ++i;
      continue;
    }
  }
}

// Writes to FFileName whatever argument is given. A document without sections or without a name
// only records stFileSaveFail and leaves the file alone.
void TManager::Save(const QString& /*aFileName*/) {
  try {
    if (!FMySections || FMySections->CountSections() == 0 || FFileName.isEmpty()) {
      FStatus.Set(stFileSaveFail);
      return;
    }
    QStringList script;
    const auto& sections = FMySections->Sections();
    const int last = static_cast<int>(sections.size()) - 1;
    for (int i = 0; i <= last; ++i) {
      const TSectionIndex* section = sections[i].get();
      Report(i, last, [section] { return QStringLiteral("Seção --> ") + section->ID(); });
      section->MountScript(script, FFileName);
    }
    // The advertise block goes in front only while the document has no section of that name, so
    // repeated saves do not add it twice.
    if (FMySections->SectionExists(kAdvertiseSection) < 0)
      script = AdvertiseLines() + script;
    script.append(NoticeLine());
    StorageText::WriteLines(FFileName, script);
    // Reached only when the write succeeded, so Script() shows what is in the file. The kept text
    // is dropped with it, or Script() would rebuild the old lines from it.
    FScript = script;
    FScriptText.clear();
    FScriptFromText = false;
    FStatus.Set(stFileSaved);
  } catch (...) {
    FStatus.Set(stFileSaveFail);
  }
}

void TManager::Clear() {
  FStatus.Set(stCleaned);
  // Same order as in Load: the sections go before the lines they point to. FFileName stays, but
  // until a section is added Save has nothing to write, so clearing alone does not empty the file.
  FMySections.reset();
  FLines.Clear();
  FMySections = std::make_unique<TMySections>(&FLines);
}

// ---- Elements ----

TSectionIndex* TManager::EnsureSection(const QString& aSection) {
  // Finds the section or creates it, so a mere read of an unknown section adds it to the document.
  // Null is returned only when there is no set of sections at all.
  if (!FMySections)
    return nullptr;
  const int existing = FMySections->SectionExists(aSection);
  if (existing >= 0)
    return FMySections->Sections()[existing].get();
  int position = 0;
  const int sections = FMySections->CountSections();
  if (sections == 0) {
    // The first section goes before the last line of FLines: the notice line is added when the
    // list is empty and position stays 0, while a list of 5 lines gives position 4.
    if (FLines.Count() == 0)
      FLines.Append(NoticeLine());
    else
      position = FLines.Count() - 1;
  } else {
    position = FMySections->Sections()[sections - 1]->EndPos() + 1;
  }
  TSectionIndex* section = FMySections->IncSection(aSection, position);
  // The handler captures this manager. The section belongs to FMySections, which the manager owns,
  // so the handler does not outlive it.
  section->OnProgress([this](int p, int m, const QString& id) { Report(p, m, [&id] { return id; }); });
  FStatus.Exclude(stNoSections);
  return section;
}

THeaderIndex* TManager::EnsureHeader(TSectionIndex* aSection, const QString& aHeader, TInsPos aRPos) {
  const int existing = aSection->HeaderExists(aHeader);
  if (existing >= 0)
    return aSection->Headers()[existing].get();
  // ipBegin places a new header at the start of the section's headers, any other value at the
  // section's end. An existing header is returned where it stands, whatever aRPos says.
  const int position = aRPos == ipBegin ? aSection->HeaderPos() + 1 : aSection->EndPos();
  THeaderIndex* header = aSection->IncHeader(aHeader, position);
  header->OnProgress([this](int p, int m, const QString& id) { Report(p, m, [&id] { return id; }); });
  FStatus.Exclude(stNoHeaders);
  return header;
}

// The common path of typed reads and writes. It finds or creates the section, then the header
// unless aHeader is kNoHeader, then the key. For a read aValue is the default, and a key that is
// absent is created with it, so reading a setting also puts it into the document that is saved
// later.
TKeyIndex* TManager::KeyFor(const QString& aSection, const QString& aKey, const QString& aHeader, TInsPos aRPos,
                            TKeyType aType, const QVariant& aValue, bool aWrite) {
  TSectionIndex* section = EnsureSection(aSection);
  if (!section)
    return nullptr;
  TCommon* holder = section->Elements();
  int position = aRPos == ipBegin ? section->Position() + 1 : section->KeyPos();
  if (aHeader != kNoHeader) {
    THeaderIndex* header = EnsureHeader(section, aHeader, aRPos);
    holder = header->Elements();
    position = aRPos == ipBegin ? header->Position() + 1 : header->KeyPos();
  }
  TKeyIndex* key = nullptr;
  const int existing = holder->KeyExists(aKey);
  // A write hands its type and value to IncKey even when the key exists. A read returns the
  // existing key unchanged, whatever its type; ValueAs then converts the value to the type asked
  // for.
  if (aWrite || existing < 0)
    key = holder->IncKey(aType, aKey, aValue, position);
  else
    key = holder->Keys()[existing].get();
  FStatus.Exclude(stNoKeys);
  return key;
}

namespace {
[[noreturn]] void RaiseConversion(const QString& aKey) {
  throw Util::EConvertError(
      QStringLiteral("O valor da chave \"%1\" não pode ser convertido para o tipo pedido.").arg(aKey));
}

// A typed read's answer: the default when there is no key, else the key's value converted, or a conversion error.
template <typename T>
T ValueAs(const TKeyIndex* aKey, const QString& aName, const T& aDefault, bool (*aConvert)(const QVariant&, T&)) {
  // KeyFor gives no key when there are no sections to hold it. For an absent key the default comes
  // back through the newly created key instead.
  if (!aKey)
    return aDefault;
  T result{};
  // A value that cannot be converted is raised to the caller and not replaced by the default, so
  // the typed reads can throw where the writes answer false.
  if (!aConvert(aKey->Value(), result))
    RaiseConversion(aName);
  return result;
}
} // namespace

QString TManager::ReadStr(const QString& aSection, const QString& aKey, const QString& aDefault, const QString& aHeader,
                          TInsPos aRPos) {
  return ValueAs(KeyFor(aSection, aKey, aHeader, aRPos, kStr, aDefault, false), aKey, aDefault, ValueToText);
}

bool TManager::ReadBool(const QString& aSection, const QString& aKey, bool aDefault, const QString& aHeader,
                        TInsPos aRPos) {
  return ValueAs(KeyFor(aSection, aKey, aHeader, aRPos, kBool, aDefault, false), aKey, aDefault, ValueToBool);
}

int TManager::ReadInt(const QString& aSection, const QString& aKey, int aDefault, const QString& aHeader,
                      TInsPos aRPos) {
  return ValueAs(KeyFor(aSection, aKey, aHeader, aRPos, kInt, aDefault, false), aKey, aDefault, ValueToInt);
}

double TManager::ReadReal(const QString& aSection, const QString& aKey, double aDefault, const QString& aHeader,
                          TInsPos aRPos) {
  return ValueAs(KeyFor(aSection, aKey, aHeader, aRPos, kReal, aDefault, false), aKey, aDefault, ValueToReal);
}

const TKeyIndex* TManager::WriteKey(const QString& aSection, const QString& aKey, const QString& aHeader, TInsPos aRPos,
                                    TKeyType aType, const QVariant& aValue) {
  // Any failure becomes null here, which lets the write methods answer false instead of throwing.
  try {
    return KeyFor(aSection, aKey, aHeader, aRPos, aType, aValue, true);
  } catch (...) {
    return nullptr;
  }
}

bool TManager::WriteStr(const QString& aSection, const QString& aKey, const QString& aValue, TInsPos aRPos,
                        const QString& aHeader) {
  return WriteKey(aSection, aKey, aHeader, aRPos, kStr, aValue) != nullptr;
}

bool TManager::WriteBool(const QString& aSection, const QString& aKey, bool aValue, TInsPos aRPos,
                         const QString& aHeader) {
  const TKeyIndex* key = WriteKey(aSection, aKey, aHeader, aRPos, kBool, aValue);
  bool result = false;
  return key && ValueToBool(key->Value(), result) && result;
}

bool TManager::WriteInt(const QString& aSection, const QString& aKey, int aValue, TInsPos aRPos,
                        const QString& aHeader) {
  return WriteKey(aSection, aKey, aHeader, aRPos, kInt, aValue) != nullptr;
}

bool TManager::WriteReal(const QString& aSection, const QString& aKey, double aValue, TInsPos aRPos,
                         const QString& aHeader) {
  return WriteKey(aSection, aKey, aHeader, aRPos, kReal, aValue) != nullptr;
}

// ---- Multi-line values and comments ----

TManager::TPlace TManager::Place(const QString& aSection, const QString& aHeader, TInsPos aRPos) {
  // Finds or creates the owner of a block or comment and works out where a new one would go.
  // Holder stays null when there is no section to use, so callers test it before anything else.
  // NewPos matters only to a block that is still to be created; OwnerPos is the owner's opening
  // line, which a comment follows.
  TPlace place;
  TSectionIndex* section = EnsureSection(aSection);
  if (!section)
    return place;
  if (aHeader != kNoHeader) {
    THeaderIndex* header = EnsureHeader(section, aHeader, aRPos);
    place.Holder = header->Elements();
    place.InHeader = true;
    place.NewPos = aRPos == ipBegin ? header->KeyPos() + 1 : header->EndPos();
    place.OwnerPos = header->Position();
  } else {
    place.Holder = section->Elements();
    place.NewPos = aRPos == ipBegin ? section->KeyPos() + 1 : section->HeaderPos();
    place.OwnerPos = section->Position();
  }
  return place;
}

bool TManager::ReadMult(QStringList& aContent, const QString& aMult, const QString& aSection, const QString& aHeader,
                        TInsPos aRPos, bool Encripted, const QString& aAddKey) {
  try {
    TPlace place = Place(aSection, aHeader, aRPos);
    if (!place.Holder)
      return false;
    const int existing = place.Holder->MultExists(aMult);
    TMultIndex* mult = nullptr;
    if (existing < 0) {
      // An absent block is created from aContent, which thus serves as the default and is left
      // unchanged for the caller.
      mult = place.Holder->IncMult(aMult, aContent, place.NewPos);
    } else {
      mult = place.Holder->Mults()[existing].get();
      // Works on a copy: deciphering changes the lines handed to the caller, while the stored
      // block keeps its ciphered text. WriteMult passes "C" for each line where this passes "D".
      QStringList lines = mult->CurrentContent();
      if (Encripted)
        for (QString& line : lines)
          line = Util::CipherText(QStringLiteral("D"), line, aAddKey);
      if (place.InHeader)
        aContent.append(lines);
      else
        aContent = lines;
    }
    // A block counts as present only when it has a position in the lines; a negative PosIni makes
    // the answer false.
    const bool exists = mult->PosIni() >= 0;
    if (exists)
      FStatus.Exclude(stNoMults);
    return exists;
  } catch (...) {
    return false;
  }
}

bool TManager::WriteMult(const QStringList& aContent, const QString& aMult, const QString& aSection,
                         const QString& aHeader, TInsPos aRPos, bool Encripted, const QString& aAddKey) {
  try {
    // Ciphers a copy line by line, so the caller's list stays readable and the block keeps its
    // number of lines.
    QStringList lines = aContent;
    if (Encripted)
      for (QString& line : lines)
        line = Util::CipherText(QStringLiteral("C"), line, aAddKey);
    TPlace place = Place(aSection, aHeader, aRPos);
    if (!place.Holder)
      return false;
    TMultIndex* mult = place.Holder->IncMult(aMult, lines, place.NewPos);
    mult->OnProgress([this](int p, int m, const QString& id) { Report(p, m, [&id] { return id; }); });
    const bool exists = mult->PosIni() >= 0;
    if (exists)
      FStatus.Exclude(stNoMults);
    return exists;
  } catch (...) {
    return false;
  }
}

bool TManager::AddInMult(const QStringList& aContent, const QString& aMult, const QString& aSection,
                         const QString& aHeader, TMultSite aSite) {
  try {
    TPlace place = Place(aSection, aHeader, ipEnd);
    if (!place.Holder)
      return false;
    // Only an existing block is extended; an absent one is not created and the answer is false.
    // Place has by then already found or created the section and header.
    const int existing = place.Holder->MultExists(aMult);
    if (existing < 0)
      return false;
    // With msSpecific no point is given: the lines go before the first content line.
    place.Holder->Mults()[existing]->AddContent(aContent, aSite, 0);
    return true;
  } catch (...) {
    return false;
  }
}

bool TManager::ReadComment(QStringList& aContent, const QString& aMult, const QString& aSection,
                           const QString& aHeader) {
  try {
    TPlace place = Place(aSection, aHeader, ipEnd);
    if (!place.Holder)
      return false;
    TMultIndex* comment = place.Holder->Comment();
    // An existing comment replaces aContent. Otherwise aContent becomes the new comment, set on
    // the line after its owner.
    if (comment)
      aContent = comment->CurrentContent();
    else
      comment = place.Holder->SetComment(aMult, &FLines, aContent, place.OwnerPos + 1);
    if (!comment)
      return false;
    comment->OnProgress([this](int p, int m, const QString& id) { Report(p, m, [&id] { return id; }); });
    const bool placed = comment->PosIni() >= 0;
    if (placed)
      FStatus.Exclude(stNoComment);
    return placed;
  } catch (...) {
    return false;
  }
}

bool TManager::WriteComment(QStringList& aContent, const QString& aMult, const QString& aSection,
                            const QString& aHeader) {
  return ReadComment(aContent, aMult, aSection, aHeader);
}

// ---- Lists and removal ----

QStringList TManager::GetSections() const {
  QStringList names;
  if (FMySections)
    for (const auto& section : FMySections->Sections())
      names.append(section->ID());
  return names;
}

QStringList TManager::GetHeaders(const QString& aSection) const {
  QStringList names;
  if (!FMySections)
    return names;
  for (const auto& section : FMySections->Sections()) {
    // Names are compared exactly here. One match is enough, since Parse and EnsureSection look for
    // an existing section before adding one. An unknown section gives an empty list.
    if (section->ID() != aSection)
      continue;
    for (const auto& header : section->Headers())
      names.append(header->ID());
    break;
  }
  return names;
}

// Answers true also when the section or header does not exist: the result does not tell whether
// anything was removed.
bool TManager::RemoveHeader(const QString& aSection, const QString& aHeader, TInsPos aRPos) {
  if (!FMySections)
    return true;
  const int existing = FMySections->SectionExists(aSection);
  if (existing >= 0) {
    TSectionIndex* section = FMySections->Sections()[existing].get();
    if (section->HeaderExists(aHeader) >= 0)
      section->RemoveHeader(aHeader, aRPos);
  }
  return true;
}

bool TManager::RemoveSection(const QString& aSection) {
  if (!FMySections)
    return false;
  // The result of the search goes straight to DeleteSection, whose answer decides whether a
  // section was removed.
  if (!FMySections->DeleteSection(FMySections->SectionExists(aSection)))
    return false;
  // With the last section gone Save no longer writes, so the file keeps its earlier content until
  // a section is added again.
  if (FMySections->CountSections() == 0)
    FStatus.Set(stNoSections);
  return true;
}

} // namespace UMyIniExInx
