#include "storage/uManager.h"

#include "storage/StorageText.h"
#include "util/Util.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringBuilder>
#include <vector>

namespace {

// Line 1 of every document; it must hold none of the tag texts the reader looks for.
const QString kNotice = QStringLiteral("Zenva Sistemas (c) 2024 - documento de dados");

bool Has(const QString& line, QLatin1StringView text) { return line.contains(text); }

} // namespace

QString IniAttribute(const QString& aLine, const QString& aName) {
  const QStringView line = QStringView(aLine).trimmed();
  qsizetype blank = -1; // last blank seen, so each attribute name costs no backward scan
  for (qsizetype p = 0; p < line.size(); ++p) {
    const QChar c = line[p];
    if (c == QLatin1Char(' ')) {
      blank = p;
    } else if (c == QLatin1Char('=')) {
      const QStringView name = line.sliced(blank + 1, p - blank - 1);
      if (name.compare(aName, Qt::CaseInsensitive) != 0)
        continue;
      // The character right after "=" is taken to be the opening quotation mark.
      const qsizetype start = p + 2;
      if (start >= line.size())
        return QString();
      qsizetype end = line.indexOf(QLatin1Char('"'), start);
      if (end < 0)
        end = line.size();
      return line.sliced(start, end - start).toString();
    }
  }
  return QStringLiteral("None");
}

TIniManager::TIniManager(const QString& aPath, const QString& aFileName, const QString& aExt)
    : FPath(aPath), FFileName(aFileName), FFileExt(aExt) {
  BuildStructure(false);
}

TIniManager::TIniManager(const QString& aPath, const QStringList& aStrings, const QString& aFileName,
                         const QString& aExt)
    : FPath(aPath), FFileName(aFileName), FFileExt(aExt), FBody(aStrings) {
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
    FBody.clear();
    return false;
  }
  FBody = StorageText::ReadLines(fileName);
  return !FBody.isEmpty();
}

void TIniManager::BuildStructure(bool aNoLoad) {
  if (!aNoLoad && !Load())
    return;
  const QStringList lines = FBody; // shared, not copied; the loop may not be disturbed by changes to p_Body
  const int count = static_cast<int>(lines.size());
  if (count == 0)
    return;
  // The last line is never interpreted, unless it is the only one.
  const int last = count == 1 ? 0 : count - 2;
  QString header = QStringLiteral("None");
  // nextClose[j]: first line at or after j that holds "</key"; built on the first multi-line key.
  std::vector<int> nextClose;

  for (int i = 0; i <= last; ++i) {
    const QString& line = lines[i];
    if (Has(line, QLatin1StringView("</Section"))) {
      continue; // the current section object stays what it was: keys after it still land there
    }
    if (Has(line, QLatin1StringView("</Header"))) {
      header = QStringLiteral("None");
      continue;
    }
    if (Has(line, QLatin1StringView("</Key")))
      continue;
    if (Has(line, QLatin1StringView("<Key"))) {
      const TKeyType type = KeyTypeOfWord(IniAttribute(line, QStringLiteral("Tipo")));
      const QString name = IniAttribute(line, QStringLiteral("Nome"));
      if (!FSection || type == ktUnknow)
        continue;
      if (type == ktMult) {
        if (nextClose.empty()) {
          nextClose.assign(static_cast<size_t>(count) + 1, count);
          for (int j = count - 1; j >= 0; --j)
            nextClose[static_cast<size_t>(j)] =
                lines[j].contains(QLatin1StringView("</key")) ? j : nextClose[static_cast<size_t>(j) + 1];
        }
        const int end = nextClose[static_cast<size_t>(i) + 1];
        FSection->WriteMult(name, lines.mid(i + 1, end - i - 1), ktMult, header);
      } else {
        // A key line alone in a one-line body has no value line; its value is the empty text.
        const QString text = i + 1 < count ? lines[i + 1].trimmed() : QString();
        FSection->WriteKey(name, TIniKey::ParseValue(text, type), type, header);
      }
    } else if (Has(line, QLatin1StringView("<Header"))) {
      header = IniAttribute(line, QStringLiteral("Nome"));
      if (FSection)
        FSection->InsertHeader(header);
    } else if (Has(line, QLatin1StringView("<Section"))) {
      CreateSection(IniAttribute(line, QStringLiteral("Nome")));
    } else if (Has(line, QLatin1StringView("<Manager"))) {
      FDesc = IniAttribute(line, QStringLiteral("Desc"));
    }
  }
}

QStringList TIniManager::BuildBody(const QString& aDesc) const {
  const QString title = Util::AppTitle.isEmpty() ? QStringLiteral("Quorvel") : Util::AppTitle;
  QStringList lines;
  lines.append(kNotice);
  lines.append(QStringLiteral("<Manager ") % title % QStringLiteral(" Desc=\"") % (FDesc.isEmpty() ? aDesc : FDesc) %
               QStringLiteral("\">"));
  for (const auto& section : FSections)
    if (!section->p_Deleted())
      section->AppendBody(lines);
  lines.append(QStringLiteral("</Manager>"));
  return lines;
}

void TIniManager::GetBody(const QString& aDesc) { FBody = BuildBody(aDesc); }

void TIniManager::Save(const QString& aDesc) {
  QStringList lines = BuildBody(aDesc);
  StorageText::WriteLines(FileName(), lines);
  FBody = std::move(lines);
}

void TIniManager::Backup(const QString& aDesc) {
  QStringList lines = BuildBody(aDesc);
  QStringList dated = lines;
  dated.prepend(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
  StorageText::WriteLines(Folder() + FFileName + QStringLiteral(".iniBKP"), dated);
  FBody = std::move(lines);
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
  FSection = FSections.Add(std::make_unique<TIniSection>(aName));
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
  FSecIndex = -1;
  FSecCount = 0;
  FBody.clear();
}

void TIniManager::DelSection(const QString& aName) {
  const int index = FSections.IndexOfFirst(aName);
  if (index >= 0)
    FSections[index]->p_Deleted(true);
}
