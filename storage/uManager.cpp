#include "storage/uManager.h"

#include "storage/StorageText.h"
#include "util/Util.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <vector>

namespace {

// Line 1 of every document; it must hold none of the tag texts the reader looks for.
const QString kNotice = QStringLiteral("Zenva Sistemas (c) 2024 - documento de dados");

// Tag texts found in a line (case-sensitive, anywhere in it), found in one pass over the line's "<" characters.
enum TLineTag : unsigned {
  tgCloseSection = 1, // "</Section"
  tgCloseHeader = 2,  // "</Header"
  tgCloseKey = 4,     // "</Key"
  tgKey = 8,          // "<Key"
  tgHeader = 16,      // "<Header"
  tgSection = 32,     // "<Section"
  tgManager = 64,     // "<Manager"
  tgEndOfList = 128,  // "</key", which ends a multi-line value
};

// Whether the text at aAt starts with the tag's letters, letter case counting. Tags are plain ASCII, compared
// character by character without the general comparison's set-up: every line of a document goes through here.
template <size_t N> bool TagAt(const QChar* aText, qsizetype aSize, qsizetype aAt, const char (&aTag)[N]) {
  constexpr qsizetype length = N - 1;
  if (aSize - aAt < length)
    return false;
  for (qsizetype i = 0; i < length; ++i)
    if (aText[aAt + i].unicode() != static_cast<char16_t>(aTag[i]))
      return false;
  return true;
}

unsigned LineTags(QStringView line) {
  unsigned tags = 0;
  const QChar* text = line.data();
  const qsizetype size = line.size();
  for (qsizetype p = 0; p < size; ++p) {
    if (text[p].unicode() != u'<')
      continue;
    qsizetype at = p + 1;
    if (at < size && text[at].unicode() == u'/') {
      ++at;
      if (TagAt(text, size, at, "Section"))
        tags |= tgCloseSection;
      else if (TagAt(text, size, at, "Header"))
        tags |= tgCloseHeader;
      else if (TagAt(text, size, at, "Key"))
        tags |= tgCloseKey;
      else if (TagAt(text, size, at, "key"))
        tags |= tgEndOfList;
    } else if (TagAt(text, size, at, "Key")) {
      tags |= tgKey;
    } else if (TagAt(text, size, at, "Header")) {
      tags |= tgHeader;
    } else if (TagAt(text, size, at, "Section")) {
      tags |= tgSection;
    } else if (TagAt(text, size, at, "Manager")) {
      tags |= tgManager;
    }
  }
  return tags;
}

// An attribute looked for in a line: its name, and its text as a view of the line once found.
struct TAttributeWanted {
  QStringView Name;
  QStringView Value;
  bool Found = false;
};

// Finds the attributes of aWanted in one pass over the line; for each, the first "=" whose preceding word has its
// name gives its text.
template <size_t N> void AttributeViews(QStringView aLine, TAttributeWanted (&aWanted)[N]) {
  const QStringView line = aLine.trimmed();
  size_t left = N;
  qsizetype blank = -1; // last blank seen, so each attribute name costs no backward scan
  for (qsizetype p = 0; p < line.size() && left > 0; ++p) {
    const QChar c = line[p];
    if (c == u' ') {
      blank = p;
    } else if (c == u'=') {
      const QStringView word = line.sliced(blank + 1, p - blank - 1);
      for (TAttributeWanted& wanted : aWanted) {
        if (wanted.Found || !SameText(word, wanted.Name))
          continue;
        // The character right after "=" is taken to be the opening quotation mark.
        const qsizetype start = p + 2;
        if (start >= line.size()) {
          wanted.Value = QStringView();
        } else {
          qsizetype end = line.indexOf(u'"', start);
          if (end < 0)
            end = line.size();
          wanted.Value = line.sliced(start, end - start);
        }
        wanted.Found = true;
        --left;
      }
    }
  }
}

// The attribute's text as a view of the line; false when no "=" has that attribute name.
bool AttributeView(QStringView aLine, QStringView aName, QStringView& aValue) {
  TAttributeWanted wanted[1] = {{aName, {}, false}};
  AttributeViews(aLine, wanted);
  aValue = wanted[0].Value;
  return wanted[0].Found;
}

QString Attribute(QStringView aLine, QStringView aName) {
  QStringView value;
  return AttributeView(aLine, aName, value) ? value.toString() : QStringLiteral("None");
}

} // namespace

QString IniAttribute(const QString& aLine, const QString& aName) { return Attribute(aLine, aName); }

TIniManager::TIniManager(const QString& aPath, const QString& aFileName, const QString& aExt)
    : FPath(aPath), FFileName(aFileName), FFileExt(aExt) {
  FSections.UseArena(&FArena);
  BuildStructure(false);
}

TIniManager::TIniManager(const QString& aPath, const QStringList& aStrings, const QString& aFileName,
                         const QString& aExt)
    : FPath(aPath), FFileName(aFileName), FFileExt(aExt), FBody(aStrings) {
  FSections.UseArena(&FArena);
  BuildStructure(true);
}

TIniManager::~TIniManager() = default;

QString TIniManager::Folder() const {
  // An empty folder leaves the name relative instead of pointing it at the root folder.
  if (FPath.isEmpty() || FPath.endsWith(QLatin1Char('/')) || FPath.endsWith(QDir::separator()))
    return FPath;
  return FPath + QLatin1Char('/');
}

QString TIniManager::FileName() const { return Folder() + FFileName + FFileExt; }

bool TIniManager::Load() {
  const QString fileName = FileName();
  if (!QFileInfo(fileName).isFile()) {
    SetBodyText(QByteArray());
    return false;
  }
  QString text = StorageText::ReadText(fileName);
  FBody.clear();
  FBodyText.clear();
  FBodySource = std::move(text);
  FBodyForm = TBodyForm::Text;
  return !FBodySource.isEmpty(); // any character makes a line
}

void TIniManager::BuildStructure(bool aNoLoad) {
  if (!aNoLoad && !Load())
    return;
  // Views into the body, which is held (shared, not copied) so that the loop is not disturbed by changes to it.
  const QString source = FBodyForm == TBodyForm::Text ? FBodySource : QString();
  const QStringList body = FBodyForm == TBodyForm::Text ? QStringList() : p_Body();
  QList<QStringView> lines;
  if (FBodyForm == TBodyForm::Text) {
    lines = StorageText::SplitLineViews(source);
  } else {
    lines.reserve(body.size());
    for (const QString& line : body)
      lines.append(line);
  }
  const int count = static_cast<int>(lines.size());
  if (count == 0)
    return;
  std::vector<unsigned char> tags(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    tags[static_cast<size_t>(i)] = static_cast<unsigned char>(LineTags(lines[i]));
  // nextEnd[j]: first line at or after j that holds "</key"; built on the first multi-line key.
  std::vector<int> nextEnd;
  // The last line is never interpreted, unless it is the only one.
  const int last = count == 1 ? 0 : count - 2;
  QString header = QStringLiteral("None");
  StorageText::TSharedNames shared;
  const auto name = [&shared](QStringView aLine) {
    QStringView value;
    return AttributeView(aLine, u"Nome", value) ? shared(value) : QStringLiteral("None");
  };

  for (int i = 0; i <= last; ++i) {
    const unsigned tag = tags[static_cast<size_t>(i)];
    const QStringView line = lines[i];
    // "</Section" changes nothing that is used: the current section object stays, and keys after it land there.
    if (tag & tgCloseSection)
      continue;
    if (tag & tgCloseHeader) {
      header = QStringLiteral("None");
      continue;
    }
    if (tag & tgCloseKey)
      continue;
    if (tag & tgKey) {
      TAttributeWanted found[2] = {{u"Tipo", {}, false}, {u"Nome", {}, false}};
      AttributeViews(line, found);
      const TKeyType type = found[0].Found ? KeyTypeOfWord(found[0].Value) : ktUnknow;
      if (!FSection || type == ktUnknow)
        continue;
      const QString keyName = found[1].Found ? shared(found[1].Value) : QStringLiteral("None");
      if (type == ktMult) {
        if (nextEnd.empty()) {
          nextEnd.assign(static_cast<size_t>(count) + 1, count);
          for (int j = count - 1; j >= 0; --j)
            nextEnd[static_cast<size_t>(j)] =
                (tags[static_cast<size_t>(j)] & tgEndOfList) ? j : nextEnd[static_cast<size_t>(j) + 1];
        }
        const int end = nextEnd[static_cast<size_t>(i) + 1];
        if (FBodyForm == TBodyForm::Text) {
          // The lines stay in the file's text (one piece of it, since they follow each other) until asked for.
          FSection->WriteMult(keyName, QStringList(), ktMult, header);
          if (end > i + 1) {
            const QChar* first = lines[i + 1].data();
            const QChar* after = lines[end - 1].data() + lines[end - 1].size();
            FSection->p_Key()->SetMultLines(source, QStringView(first, after), end - i - 1);
          }
        } else {
          QStringList items;
          items.reserve(end - i - 1);
          for (int j = i + 1; j < end; ++j)
            items.append(lines[j].toString());
          FSection->WriteMult(keyName, items, ktMult, header);
        }
      } else {
        // A key line alone in a one-line body has no value line; its value is the empty text.
        const QStringView text = i + 1 < count ? lines[i + 1].trimmed() : QStringView();
        if (type == ktString && FBodyForm == TBodyForm::Text) {
          // The written value borrows the file's text, and a text value of the key then stays there until asked
          // for; a key that kept another type holds its own converted value or a copy.
          FSection->WriteKey(keyName, QString::fromRawData(text.data(), text.size()), type, header);
          TIniKey* key = FSection->p_Key();
          if (key->p_Value().typeId() == QMetaType::QString) {
            if (key->p_Type() == ktString)
              key->SetValueText(source, text);
            else
              key->p_Value(text.toString());
          }
        } else {
          FSection->WriteKey(keyName, TIniKey::ParseValue(text, type), type, header);
        }
      }
    } else if (tag & tgHeader) {
      header = name(line);
      if (FSection)
        FSection->InsertHeader(header);
    } else if (tag & tgSection) {
      CreateSection(Attribute(line, u"Nome"));
    } else if (tag & tgManager) {
      FDesc = Attribute(line, u"Desc");
    }
  }
}

QByteArray TIniManager::BuildText(const QString& aDesc) const {
  const QString title = Util::AppTitle.isEmpty() ? QStringLiteral("Quorvel") : Util::AppTitle;
  // The text last written or read is the best guess of the size of this one.
  const qsizetype hint = FBodyForm == TBodyForm::Bytes  ? FBodyText.size()
                         : FBodyForm == TBodyForm::Text ? FBodySource.size()
                                                        : FBody.size() * 40;
  IniText::TWriter text(std::max<qsizetype>(4096, hint + hint / 8));
  text.Append(kNotice);
  text.Append(QLatin1StringView("\r\n<Manager "));
  text.Append(title);
  text.Append(QLatin1StringView(" Desc=\""));
  text.Append(FDesc.isEmpty() ? aDesc : FDesc);
  text.Append(QLatin1StringView("\">\r\n"));
  for (const auto& section : FSections)
    if (!section->p_Deleted())
      section->AppendText(text);
  text.Append(QLatin1StringView("</Manager>\r\n"));
  return text.Take();
}

void TIniManager::SetBodyText(QByteArray aText) {
  FBodyText = std::move(aText);
  FBodyForm = TBodyForm::Bytes;
  FBody.clear();
  FBodySource.clear();
}

const QStringList& TIniManager::p_Body() const {
  if (FBodyForm == TBodyForm::Bytes)
    FBody = IniText::Lines(FBodyText);
  else if (FBodyForm == TBodyForm::Text)
    FBody = StorageText::SplitLines(FBodySource);
  if (FBodyForm != TBodyForm::Lines) {
    FBodyText.clear();
    FBodySource.clear();
    FBodyForm = TBodyForm::Lines;
  }
  return FBody;
}

void TIniManager::GetBody(const QString& aDesc) {
  SetBodyText(BuildText(aDesc));
  p_Body();
}

void TIniManager::Save(const QString& aDesc) {
  QByteArray text = BuildText(aDesc);
  StorageText::WriteBytes(FileName(), text);
  SetBodyText(std::move(text));
}

void TIniManager::Backup(const QString& aDesc) {
  QByteArray text = BuildText(aDesc);
  QByteArray dated;
  IniText::Append(dated, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
  IniText::Append(dated, QLatin1StringView("\r\n"));
  dated.append(text);
  StorageText::WriteBytes(Folder() + FFileName + QStringLiteral(".iniBKP"), dated);
  SetBodyText(std::move(text));
}

bool TIniManager::GetSection(const QString& aName) {
  const int index = FSections.IndexOfFirst(aName);
  if (index < 0)
    return false;
  FSection = FSections[index];
  FSecIndex = index;
  return true;
}

void TIniManager::GetSectionList() {
  if (FSecCount == 0)
    return;
  FSectionList.clear();
  for (const auto& section : FSections)
    FSectionList.append(section->p_Nome());
  FSecIndex = FSecCount - 1;
  FSection = FSections[FSecIndex];
}

void TIniManager::CreateSection(const QString& aName) {
  if (GetSection(aName))
    return;
  FSection = FSections.Add(aName, &FArena);
  FSecIndex = FSecCount++;
}

void TIniManager::WriteKey(const QString& aSection, const QString& aKey, const QVariant& aValue, TKeyType aTipo,
                           const QString& aHeader) {
  if (FSections.IndexOfFirst(aSection) < 0)
    TIniKey::Normalize(aValue, aTipo); // a value that does not fit must not leave a new empty section behind
  CreateSection(aSection);
  FSection->WriteKey(aKey, aValue, aTipo, aHeader);
  FKey = FSection->p_Key();
}

void TIniManager::WriteMult(const QString& aSection, const QString& aKey, const QStringList& aValue,
                            const QString& aHeader) {
  CreateSection(aSection);
  FSection->WriteMult(aKey, aValue, ktMult, aHeader);
  FKey = FSection->p_Key();
}

TIniKey* TIniManager::ReadKey(const QString& aSection, const QString& aKey, const QString& aHeader) {
  if (!GetSection(aSection))
    return nullptr;
  FKey = FSection->ReadKey(aKey, aHeader);
  return FKey;
}

QStringList* TIniManager::ReadMult(const QString& aSection, const QString& aKey, const QString& aHeader) {
  TIniKey* key = ReadKey(aSection, aKey, aHeader);
  return key ? &key->p_ValueMult() : nullptr;
}

void TIniManager::Clear() {
  FSection = nullptr;
  FKey = nullptr;
  FSections.Clear();
  FArena.Reset();
  FSecIndex = -1;
  FSecCount = 0;
  SetBodyText(QByteArray());
}

void TIniManager::DelSection(const QString& aName) {
  const int index = FSections.IndexOfFirst(aName);
  if (index >= 0)
    FSections[index]->p_Deleted(true);
}
