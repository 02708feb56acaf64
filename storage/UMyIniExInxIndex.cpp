/*
 * Keeps a document of sections, headers, typed keys, multi-line values and comments as objects
 * whose lines stand in one shared line image, and writes them out again as nested tagged blocks.
 * The section list creates sections, a section creates headers, and both leave their keys, values
 * and comment to a TCommon. Objects hold no line number: each asks the image for its position by
 * its own address, so lines may shift freely, but a placed object must not move in memory. Names
 * lead through TNameIndex to positions in the holder's vectors. Key values enter through
 * StoreValue and leave as text through ValueTextOf.
 */
#include "storage/UMyIniExInxIndex.h"

#include "storage/uKeys.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <new>

namespace UMyIniExInx {

bool operator==(const TNameIndex::TName& a, const TNameIndex::TName& b) noexcept { return SameText(a.Name, b.Name); }

// Names that compare equal without letter case must also hash equal, or the table would miss them,
// so the hash is taken from TIniName and not from the plain string.
size_t qHash(const TNameIndex::TName& aName, size_t aSeed) noexcept { return qHash(TIniName{aName.Name}, aSeed); }

// An empty FIndex is the sign that the short list is still in use, so exactly one of the two
// containers is consulted. A missing name gives -1, which callers test as a negative index.
int TNameIndex::Find(const QString& aName) const {
  if (!FIndex.isEmpty())
    return FIndex.value(TName{aName}, -1);
  for (const auto& [name, index] : FShort)
    if (SameText(name, aName))
      return index;
  return -1;
}

// The last index added for a name wins in both forms: the loop overwrites the entry in the short
// list, and QHash::insert replaces the value in the table. DeleteSection relies on this when it
// rebuilds its names.
void TNameIndex::Add(const QString& aName, int aIndex) {
  if (FIndex.isEmpty())
    for (auto& entry : FShort)
      if (SameText(entry.first, aName)) {
        entry.second = aIndex;
        return;
      }
  AddNew(aName, aIndex);
}

// The name must be absent. In the short list a second entry for it would be appended and never
// reached, because Find stops at the first match.
void TNameIndex::AddNew(const QString& aName, int aIndex) {
  if (FIndex.isEmpty()) {
    if (static_cast<size_t>(FShort.size()) < kShortMax) {
      FShort.emplace_back(aName, aIndex);
      return;
    }
    // Reached with the 17th name: the 16 listed ones move to the table and the new one follows
    // them. From then on the table serves every lookup until Clear empties both containers.
    FIndex.reserve(static_cast<qsizetype>(2 * kShortMax));
    for (const auto& [name, index] : FShort)
      FIndex.insert(TName{name}, index);
    FShort.clear();
    // Gives back the heap block the list took when it grew past the 8 entries it holds in place.
    FShort.squeeze();
  }
  FIndex.insert(TName{aName}, aIndex);
}

// ---- Values of keys ----

QString KeyTypeLetter(TKeyType aType) {
  switch (aType) {
  case kStr:
    return QStringLiteral("S");
  case kBool:
    return QStringLiteral("B");
  case kInt:
    return QStringLiteral("I");
  case kReal:
    return QStringLiteral("R");
  default:
    return QString();
  }
}

QString FormatReal(double aValue) {
  // General format with 15 significant digits; an exponent reads "E20" or "E-7", without plus sign or zeros.
  QString text = QString::number(aValue, 'g', 15);
  QString exponent;
  const qsizetype e = text.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    // QString::number writes 1e20 as "1e+20" and 1e-7 as "1e-07". Reading the part after the e as
    // an integer gives 20 and -7, which drops the plus sign and the padding zeros.
    const int power = text.mid(e + 1).toInt();
    exponent = QStringLiteral("E") + QString::number(power);
    text.truncate(e);
  }
  text.replace(QLatin1Char('.'), QLocale().decimalPoint());
  return text + exponent;
}

// Reads with the default locale, the one FormatReal takes its decimal separator from. Group
// separators are refused, so where the comma is the decimal sign "1.234" fails instead of becoming
// 1234. Infinities and NaN fail too, and aValue is left untouched on failure.
bool ParseReal(const QString& aText, double& aValue) {
  QLocale locale;
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = locale.toDouble(aText, &ok);
  if (!ok || !std::isfinite(value))
    return false;
  aValue = value;
  return true;
}

bool ValueToText(const QVariant& aValue, QString& aText) {
  switch (aValue.typeId()) {
  case QMetaType::QString:
    aText = aValue.toString();
    return true;
  case QMetaType::Bool:
    aText = aValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return true;
  case QMetaType::Double:
  case QMetaType::Float:
    // Routed through FormatReal instead of QVariant's own conversion, so that the text has the
    // locale's separator and the short exponent.
    aText = FormatReal(aValue.toDouble());
    return true;
  default:
    if (!aValue.isValid() || !aValue.canConvert<QString>())
      return false;
    aText = aValue.toString();
    return true;
  }
}

bool ValueToBool(const QVariant& aValue, bool& aResult) {
  switch (aValue.typeId()) {
  case QMetaType::Bool:
    aResult = aValue.toBool();
    return true;
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
    aResult = aValue.toLongLong() != 0;
    return true;
  case QMetaType::Double:
  case QMetaType::Float:
    aResult = aValue.toDouble() != 0.0;
    return true;
  case QMetaType::QString: {
    const QString text = aValue.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
      aResult = true;
      return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
      aResult = false;
      return true;
    }
    // Other text counts as a number: "0" gives false, "2" gives true, and text that is no number,
    // the empty one included, does not convert.
    double number = 0;
    if (!ParseReal(text, number))
      return false;
    aResult = number != 0.0;
    return true;
  }
  default:
    return false;
  }
}

bool ValueToInt(const QVariant& aValue, int& aResult) {
  // Compares in double, which holds both int limits exactly. A NaN fails both comparisons and so
  // never fits.
  auto fits = [](double v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); };
  switch (aValue.typeId()) {
  case QMetaType::Bool:
    aResult = aValue.toBool() ? 1 : 0;
    return true;
  case QMetaType::Int:
    aResult = aValue.toInt();
    return true;
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong: {
    bool ok = false;
    const qlonglong v = aValue.toLongLong(&ok);
    if (!ok || !fits(static_cast<double>(v)))
      return false;
    aResult = static_cast<int>(v);
    return true;
  }
  case QMetaType::Double:
  case QMetaType::Float: {
    // Rounds before the range check, so 2147483647.4 still fits. In the default rounding mode
    // halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double v = std::nearbyint(aValue.toDouble());
    if (!std::isfinite(v) || !fits(v))
      return false;
    aResult = static_cast<int>(v);
    return true;
  }
  case QMetaType::QString: {
    bool ok = false;
    // Text must be a whole decimal number. "2.7" is refused here, although the number 2.7 would be
    // rounded to 3.
    const int v = aValue.toString().toInt(&ok, 10);
    if (!ok)
      return false;
    aResult = v;
    return true;
  }
  default:
    return false;
  }
}

bool ValueToReal(const QVariant& aValue, double& aResult) {
  switch (aValue.typeId()) {
  case QMetaType::Bool:
    aResult = aValue.toBool() ? 1.0 : 0.0;
    return true;
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double:
  case QMetaType::Float:
    // The result is written before it is checked, so after a false return aResult may hold an
    // infinity or NaN. Use it only when the call succeeds.
    aResult = aValue.toDouble();
    return std::isfinite(aResult);
  case QMetaType::QString:
    return ParseReal(aValue.toString(), aResult);
  default:
    return false;
  }
}

// Brings the value to the one variant type that belongs to the key type, which is what lets
// ValueTextOf convert it back without checks. On failure aStored keeps its former value, and
// TKeyIndex::Update depends on that to leave the key unchanged.
bool StoreValue(TKeyType aType, const QVariant& aValue, QVariant& aStored) {
  switch (aType) {
  case kStr:
    // Text keys do not convert: a number or boolean has to be turned into text by the caller
    // first, for example with ValueToText.
    if (aValue.typeId() != QMetaType::QString)
      return false;
    aStored = aValue;
    return true;
  case kBool: {
    bool b = false;
    if (!ValueToBool(aValue, b))
      return false;
    aStored = b;
    return true;
  }
  case kInt: {
    if (aValue.typeId() == QMetaType::Int) {
      aStored = aValue;
      return true;
    }
    int i = 0;
    if (!ValueToInt(aValue, i))
      return false;
    aStored = i;
    return true;
  }
  case kReal: {
    double d = 0;
    if (!ValueToReal(aValue, d))
      return false;
    aStored = d;
    return true;
  }
  default:
    // No text form: the value is kept as given and the value line stays empty.
    aStored = aValue;
    return true;
  }
}

// Expects a value that StoreValue accepted for the same type. Booleans become "1" or "0" here,
// whereas ValueToText gives "True" or "False".
QString ValueTextOf(TKeyType aType, const QVariant& aStored) {
  switch (aType) {
  case kStr:
    return aStored.toString();
  case kBool:
    return aStored.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  case kInt:
    return QString::number(aStored.toInt());
  case kReal:
    return FormatReal(aStored.toDouble());
  default:
    return QString();
  }
}

bool RenderValue(TKeyType aType, const QVariant& aValue, QVariant& aStored, QString& aText) {
  if (!StoreValue(aType, aValue, aStored))
    return false;
  aText = ValueTextOf(aType, aStored);
  return true;
}

// ---- Markers ----

TMyPoint::TMyPoint(TObjType aType, TLineImage* aLines, int aPoint, const QString& aPointID)
    : FID(aPointID), FType(aType), FLines(aLines) {
  // Key and header points have fixed texts that replace aPointID; the passed ID counts only for
  // the other types.
  if (aType == oKeyPoint)
    FID = QStringLiteral("<--K ");
  else if (aType == oHeaderPoint)
    FID = QStringLiteral("<--H ");
  IncPoint(aPoint);
}

TMyPoint::TMyPoint(TObjType aType, TLineImage* aLines, int aPoint, QLatin1String aPrefix, const QString& aName)
    : FID(aName), FPrefix(aPrefix), FType(aType), FLines(aLines) {
  IncPoint(aPoint);
}

void TMyPoint::IncPoint(int aPosition) {
  // Assume failure first: a negative position or a refused insertion then leaves stInvalid, and
  // only a line really placed gives stOK.
  FStatus = stInvalid;
  if (aPosition < 0)
    return;
  // A point without prefix hands its finished text to the image. One with a prefix registers only
  // itself, and its text is put together from prefix and name when LineText is called.
  if (FPrefix.isEmpty() ? FLines->InsertMarker(aPosition, FID, this) : FLines->InsertObjectMarker(aPosition, this))
    FStatus = stOK;
}

void TMyPoint::RemPoint() {
  FStatus = stRemoved;
  const int position = Position();
  if (position >= 0)
    FLines->Delete(position);
}

QStringList TMyPoint::Tag() const {
  const QString kind = FType == oKeyPoint      ? QStringLiteral("KeyPoint")
                       : FType == oHeaderPoint ? QStringLiteral("HeaderPoint")
                                               : QStringLiteral("Point");
  return {QLatin1Char('<') + kind + QLatin1Char('=') + Imagem() + QLatin1Char('>'), QStringLiteral("</") + kind + '>'};
}

// ---- Keys ----

namespace {
// A tag line: opening text, name, closing text, made in one allocation.
QString TagLine(QLatin1String aOpen, const QString& aName, QLatin1String aClose) {
  QString line;
  line.reserve(aOpen.size() + aName.size() + aClose.size());
  line.append(aOpen).append(aName).append(aClose);
  return line;
}
} // namespace

TKeyIndex::TKeyIndex(TLineImage* aLines, TKeyType aKeyType, const QString& aKey, const QVariant& aValue, int aPos)
    : FLines(aLines) {
  FStatus = stCreating;
  IncKey(aKeyType, aKey, aValue, aPos);
}

void TKeyIndex::IncKey(TKeyType aKeyType, const QString& aKey, const QVariant& aValue, int aPos) {
  FStatus = stInvalid;
  // Name and type are kept even when the key cannot be placed, so that its holder still finds it by name.
  FKey = aKey;
  // The type is set before the value is checked, so a key whose first value was refused can still
  // take a fitting one later through Update.
  FKeyType = aKeyType;
  QVariant stored;
  if (!StoreValue(aKeyType, aValue, stored))
    return;
  FValue = std::move(stored);
  FHasImage = HasTextForm(aKeyType);
  // The position must be that of an existing line, so a key cannot be appended behind the last
  // line. The value has been stored by then, so an unplaced key still answers with it.
  if (aPos < 0 || aPos >= FLines->Count())
    return;
  if (FLines->InsertObjectLine(aPos, this))
    FStatus = stOK;
}

// No line has to be rewritten, since the image line is made from the value when read. A key of a
// type without text form always refuses. After a refused value has set stInvalid, the next fitting
// one brings a placed key back to stOK; a key without a position takes the value and returns true,
// but keeps its status.
bool TKeyIndex::Update(const QVariant& aValue) {
  QVariant stored;
  if (!HasTextForm(FKeyType) || !StoreValue(FKeyType, aValue, stored)) {
    FStatus = stInvalid;
    return false;
  }
  FValue = std::move(stored);
  FHasImage = true;
  if (Position() >= 0)
    FStatus = stOK;
  return true;
}

void TKeyIndex::Remove() {
  FStatus = stRemoved;
  const int position = Position();
  if (position >= 0)
    FLines->Delete(position);
}

QString TKeyIndex::ValueLine() const {
  // An integer key with the value 8080 gives "I|8080"; Imagem puts the name and an equals sign
  // before it, as in "Port=I|8080".
  return FHasImage ? KeyTypeLetter(FKeyType) + QLatin1Char('|') + ValueTextOf(FKeyType, FValue) : QString();
}

QString TKeyIndex::Imagem() const { return FHasImage ? FKey + QLatin1Char('=') + ValueLine() : QString(); }

QStringList TKeyIndex::Tag() const {
  return {QStringLiteral("<Key=") + FKey + QLatin1Char('>'), ValueLine(), QStringLiteral("</Key>")};
}

void TKeyIndex::MountScript(QStringList& aScript, const QString& /*aFile*/) const {
  aScript.append(QStringLiteral("<Key=") + FKey + QLatin1Char('>'));
  // Without a text form this line is empty but still written, so a key block always has three
  // lines.
  aScript.append(ValueLine());
  aScript.append(QStringLiteral("</Key>"));
}

// ---- Multi-line values and comments ----

TMultIndex::TMultIndex(TObjType aType, const QString& aMult, TLineImage* aLines, const QStringList& aContent, int aPos)
    : FContent(aContent), FType(aType), FLines(aLines) {
  // IncMult decides between creating and updating by this status, so it must be set before the
  // call.
  FStatus.Set(stCreating);
  IncMult(aMult, aContent, aPos);
}

TMultIndex::~TMultIndex() = default;

QString TMultIndex::OpeningTag() const {
  return TagLine(FType == oComment ? QLatin1String("<Comment=") : QLatin1String("<Mult="), FMult, QLatin1String(">"));
}

QString TMultIndex::ClosingTag() const {
  return FType == oComment ? QStringLiteral("</Comment>") : QStringLiteral("</Mult>");
}

QStringList TMultIndex::Tag() const { return {OpeningTag(), ClosingTag()}; }

int TMultIndex::PosFim() const { return FPoint ? FPoint->Position() : -1; }

void TMultIndex::ID(const QString& aName) {
  FMult = aName; // the opening line is made from the name, so it reads the new one
}

void TMultIndex::IncMult(const QString& aMult, const QStringList& aContent, int aPos) {
  FMult = aMult;
  if (FStatus.Test(stCreating)) {
    if (aPos < 0 || (FType != oMult && FType != oComment) || !FLines->InsertObjectLine(aPos, this)) {
      FStatus.Set(stCreationFail);
      return;
    }
    // The end point goes in directly below the opening line, and the content is then inserted at
    // the same place, pushing it down. With aPos 10 and three lines, the opening line is 10, the
    // content 11 to 13 and the end point 14.
    FPoint.emplace(oPoint, FLines, aPos + 1, ClosingTag());
    if (FPoint->Status() != stOK || !FLines->InsertLines(aPos + 1, aContent)) {
      FStatus.Set(stCreationFail);
      return;
    }
    for (int i = 0; i < aContent.size(); ++i)
      ReportProgress(FOnProgress, i, static_cast<int>(aContent.size()) - 1, [&] { return aContent[i]; });
    FContent = aContent;
    FStatus.Set(stCreationOK);
  } else if (FStatus.Test(stCreationOK)) {
    Update(aContent);
  }
}

// Deletes from the first content line on, then inserts aAt lines below the opening line, so aAt
// counts in the content that remains after the deletion. Update passes 0 and the full count;
// AddContent passes its place and deletes nothing.
bool TMultIndex::ReplaceContent(const QStringList& aContent, int aAt, int aDeleteCount, const QString& aStep) {
  const int first = PosIni();
  if (first < 0 || PosFim() <= first)
    return false;
  if (aDeleteCount > 0) {
    if (!FLines->Delete(first + 1, aDeleteCount))
      return false;
    for (int i = 0; i < aDeleteCount; ++i)
      ReportProgress(FOnProgress, i, aDeleteCount - 1, [] { return QStringLiteral("Deleting"); });
  }
  if (!FLines->InsertLines(first + 1 + aAt, aContent))
    return false;
  for (int i = 0; i < aContent.size(); ++i)
    ReportProgress(FOnProgress, i, static_cast<int>(aContent.size()) - 1, [&] { return aStep + aContent[i]; });
  return true;
}

void TMultIndex::Update(const QStringList& aContent) {
  if (!FStatus.Test(stCreationOK)) {
    FStatus.Set(stUpdateFail);
    return;
  }
  // The number of lines strictly between the two ends: 14 - 10 - 1 = 3. If neither end is in the
  // image this gives -1, and if only the opening line is gone, ReplaceContent refuses.
  const int current = PosFim() - PosIni() - 1;
  if (current < 0 || !ReplaceContent(aContent, 0, current, QStringLiteral("Updating -> "))) {
    FStatus.Set(stUpdateFail);
    return;
  }
  FContent = aContent;
  FStatus.Set(stUpdateOK);
}

void TMultIndex::AddContent(const QStringList& aContent, TMultSite aSite, int aSpecificPoint) {
  if (!FStatus.Test(stCreationOK)) {
    FStatus.Set(stUpdateFail);
    return;
  }
  const int current = PosFim() - PosIni() - 1;
  int at = 0;
  switch (aSite) {
  case msBegin:
    at = 0;
    break;
  case msMidle:
    // Rounds down: with five lines the new ones go in after the second.
    at = current / 2;
    break;
  case msEnd:
    at = current;
    break;
  case msSpecific:
    // Points count from 1; a point below 1 means the first line, a point beyond the end the last one.
    at = aSpecificPoint < 1 ? 0 : std::min(aSpecificPoint - 1, current);
    break;
  }
  if (current < 0 || !ReplaceContent(aContent, at, 0, QStringLiteral("Inserting -> "))) {
    FStatus.Set(stUpdateFail);
    return;
  }
  // Read back from the image, because the new lines may stand in the midst of the old ones.
  FContent = CurrentContent();
  FStatus.Set(stUpdateOK);
}

QStringList TMultIndex::CurrentContent() const {
  const int first = PosIni();
  const int last = PosFim();
  // A value that is not placed in the image falls back to the content it was last given.
  if (first < 0 || last <= first)
    return FContent;
  return FLines->Between(first, last);
}

void TMultIndex::MountScript(QStringList& aScript, const QString& /*aFile*/) const {
  const QStringList content = CurrentContent();
  aScript.append(OpeningTag());
  for (int i = 0; i < content.size(); ++i) {
    aScript.append(content[i]);
    ReportProgress(FOnProgress, i, static_cast<int>(content.size()) - 1, [&] { return content[i]; });
  }
  aScript.append(ClosingTag());
}

// ---- Sections and headers ----

THeaderBase::THeaderBase(const QString& aID, TObjType aType, TLineImage* aLines, int aPos)
    : FID(aID), FType(aType), FLines(aLines) {
  if (aPos < 0) {
    FStatus.Set(stCreationFail);
    return;
  }
  FStatus.Set(stCreating);
  // The type is tested first, so an element of another kind leaves no line in the image.
  if ((aType != oSection && aType != oHeader) || !FLines->InsertObjectLine(aPos, this)) {
    FStatus.Set(stCreationFail);
    return;
  }
  // Each later part goes one line lower: for aPos 4 the opening line is 4, the key point 5 and the
  // end point 6. On the failure paths above both points stay empty, and KeyPos and EndPos return
  // -1.
  FKeyPoint.emplace(oKeyPoint, FLines, aPos + 1, QStringLiteral("<--K "));
  FEndPoint.emplace(oPoint, FLines, aPos + 2, QLatin1String("<--/"), FID);
  FStatus.Set(stCreationOK);
}

THeaderBase::~THeaderBase() = default;

QString THeaderBase::OpeningTag() const {
  return TagLine(FType == oSection ? QLatin1String("<Section=") : QLatin1String("<Header="), FID, QLatin1String(">"));
}

QString THeaderBase::ClosingTag() const {
  return FType == oSection ? QStringLiteral("</Section>") : QStringLiteral("</Header>");
}

void THeaderBase::Update(const QString& aID, int /*aPos*/) {
  FID = aID; // the opening line is made from the name, so it reads the new one
}

void THeaderBase::Remove() {
  // Clears the status before marking the element removed. Its lines stay in the image;
  // TSectionIndex::MountScript leaves the header out by testing stRemoved.
  FStatus = TStatusSet();
  FStatus.Include(stRemoved);
}

TSectionBase::TSectionBase(const QString& aID, TObjType aType, TLineImage* aLines, int aPos)
    : THeaderBase(aID, aType, aLines, aPos) {
  if (!FStatus.Test(stCreationOK)) {
    FStatus.Set(stCreationFail);
    return;
  }
  // Inserted at the end point's own position, which moves that point down one line. A new section
  // at 0 thus has its key point at 1, header point at 2 and end point at 3.
  FHeaderPoint.emplace(oHeaderPoint, FLines, EndPos(), QStringLiteral("<--H "));
  FStatus.Set(stCreationOK);
}

TSectionBase::~TSectionBase() = default;

TCommon::TCommon(const QString& aID, TObjType aType, TLineImage* aLines, int /*aPos*/)
    : FID(aID), FType(aType), FLines(aLines) {
  FStatus.Set(stNoComment);
  FStatus.Set(stNoMults);
  FStatus.Set(stNoKeys);
}

TCommon::~TCommon() = default;

// An existing key keeps its own type and aKeyType is ignored: an integer key given the text "90"
// stores the number 90. The returned pointer stays owned by this holder.
TKeyIndex* TCommon::IncKey(TKeyType aKeyType, const QString& aKey, const QVariant& aValue, int aPos) {
  TKeyIndex* key = nullptr;
  const int index = KeyExists(aKey);
  if (index < 0) {
    if (FKeys.empty())
      FKeys.reserve(8); // a holder's keys usually come several at a time
    // The vector holds pointers, so its growth leaves the key at the address under which the image
    // knows it.
    FKeys.push_back(Place<TKeyIndex>(FLines, FLines, aKeyType, aKey, aValue, aPos));
    key = FKeys.back().get();
    // The count before the increment is the index of the key just appended. FKeys, FCountKeys and
    // FKeyNames must change together, or names would lead to the wrong key.
    FKeyNames.AddNew(aKey, FCountKeys++);
  } else {
    key = FKeys[index].get();
    FStatus.Set(key->Update(aValue) ? stKeyUpdateOK : stKeyUpdateFail);
  }
  FStatus.Set(stKeyCreationOK);
  FStatus.Set(stHasKeys);
  return key;
}

TMultIndex* TCommon::IncMult(const QString& aMult, const QStringList& aContent, int aPos) {
  TMultIndex* mult = nullptr;
  const int index = MultExists(aMult);
  if (index < 0) {
    FMults.push_back(Place<TMultIndex>(FLines, oMult, aMult, FLines, aContent, aPos));
    mult = FMults.back().get();
    FMultNames.AddNew(aMult, FCountMults++);
  } else {
    mult = FMults[index].get();
    // Replaces the whole content; lines are added to existing ones only through AddContent.
    mult->Update(aContent);
    FStatus.Set(mult->Status().Test(stUpdateOK) ? stMultUpdateOK : stMultUpdateFail);
  }
  FStatus.Set(stMultCreationOK);
  FStatus.Set(stHasMults);
  return mult;
}

TMultIndex* TCommon::SetComment(const QString& aComment, TLineImage* aLines, const QStringList& aContent, int aPos) {
  // The first comment stays: a later call returns it and ignores the new name and content.
  if (FStatus.Test(stCommentOK))
    return FComment.get();
  TMultPtr comment = Place<TMultIndex>(aLines, oComment, aComment, aLines, aContent, aPos);
  if (!comment->Status().Test(stCreationOK)) {
    FStatus.Set(stCommentFail);
    return nullptr;
  }
  // Taken over only after it was created in full, so FComment never holds a failed one. Moving the
  // pointer leaves the object itself in place.
  FComment = std::move(comment);
  FStatus.Set(stCommentOK);
  FStatus.Set(stHasComment);
  return FComment.get();
}

void TCommon::MountComment(QStringList& aScript, const QString& aFile) const {
  if (FComment)
    FComment->MountScript(aScript, aFile);
}

void TCommon::MountKeys(QStringList& aScript, const QString& aFile) const {
  for (const auto& key : FKeys)
    key->MountScript(aScript, aFile);
}

void TCommon::MountMults(QStringList& aScript, const QString& aFile) const {
  for (const auto& mult : FMults)
    mult->MountScript(aScript, aFile);
}

THeaderIndex::THeaderIndex(const QString& aID, TObjType aType, TLineImage* aLines, int aPos)
    : THeaderBase(aID, aType, aLines, aPos) {
  FStatus.Set(stNoComment);
  FStatus.Set(stNoMults);
  FStatus.Set(stNoKeys);
  FCommon.emplace(aID, aType, aLines, aPos);
}

THeaderIndex::~THeaderIndex() = default;

void THeaderIndex::MountScript(QStringList& aScript, const QString& aFile) const {
  const TStatusSet& held = FCommon->Status();
  // Comment, keys and values are written in this fixed order, and within each kind in order of
  // creation, whatever the order of their lines in the image.
  aScript.append(OpeningTag());
  if (held.Test(stHasComment))
    FCommon->MountComment(aScript, aFile);
  ReportProgress(FOnProgress, 25, 100, [this] { return FID; });
  if (held.Test(stHasKeys))
    FCommon->MountKeys(aScript, aFile);
  ReportProgress(FOnProgress, 50, 100, [this] { return FID; });
  if (held.Test(stHasMults))
    FCommon->MountMults(aScript, aFile);
  ReportProgress(FOnProgress, 75, 100, [this] { return FID; });
  aScript.append(ClosingTag());
}

TSectionIndex::TSectionIndex(const QString& aID, TObjType aType, TLineImage* aLines, int aPos)
    : TSectionBase(aID, aType, aLines, aPos) {
  FStatus.Set(stNoComment);
  FStatus.Set(stNoMults);
  FStatus.Set(stNoKeys);
  FCommon.emplace(aID, aType, aLines, aPos);
}

TSectionIndex::~TSectionIndex() = default;

THeaderIndex* TSectionIndex::IncHeader(const QString& aHeader, int aPos) {
  THeaderIndex* header = nullptr;
  const int index = HeaderExists(aHeader);
  if (index < 0) {
    if (FHeaders.empty())
      FHeaders.reserve(8);
    FHeaders.push_back(Place<THeaderIndex>(FLines, aHeader, oHeader, FLines, aPos));
    header = FHeaders.back().get();
    FHeaderNames.AddNew(aHeader, FCountHeaders++);
  } else {
    header = FHeaders[index].get();
    // The lookup ignores letter case, so this can change the spelling, for example from "logins"
    // to "Logins", while the entry in FHeaderNames stays valid.
    header->Update(aHeader, aPos);
    FStatus.Set(stHeaderUpdateOK);
  }
  FStatus.Set(stHeaderCreationOK);
  FStatus.Set(stHasHeaders);
  return header;
}

bool TSectionIndex::RemoveHeader(const QString& aHeader, int /*aPos*/) {
  const int index = HeaderExists(aHeader);
  if (index < 0) {
    FStatus.Set(stHeaderUpdateFail);
    return false;
  }
  // The header is only marked and stays in FHeaders, so the indexes of the headers after it remain
  // right and HeaderExists still finds it.
  FHeaders[index]->Remove();
  return true;
}

void TSectionIndex::MountScript(QStringList& aScript, const QString& aFile) const {
  aScript.append(OpeningTag());
  FCommon->MountComment(aScript, aFile);
  FCommon->MountKeys(aScript, aFile);
  ReportProgress(FOnProgress, 25, 100, [this] { return FID; });
  FCommon->MountMults(aScript, aFile);
  ReportProgress(FOnProgress, 50, 100, [this] { return FID; });
  // Headers come last, each as a complete block of its own inside the section's tags.
  for (const auto& header : FHeaders)
    if (!header->Status().Test(stRemoved))
      header->MountScript(aScript, aFile);
  ReportProgress(FOnProgress, 75, 100, [this] { return FID; });
  aScript.append(ClosingTag());
}

TMySections::TMySections(TLineImage* aLines) : FLines(aLines) {
  FStatus.Set(stNoComment);
  FStatus.Set(stNoMults);
  FStatus.Set(stNoKeys);
}

TMySections::~TMySections() = default;

TSectionIndex* TMySections::IncSection(const QString& aSection, int aPos) {
  TSectionIndex* section = nullptr;
  const int index = SectionExists(aSection);
  if (index < 0) {
    FSections.push_back(std::make_unique<TSectionIndex>(aSection, oSection, FLines, aPos));
    section = FSections.back().get();
    FSectionNames.AddNew(aSection, FCountSections++);
  } else {
    section = FSections[index].get();
    section->Update(aSection, aPos);
    FStatus.Set(stSectionUpdateOK);
  }
  FStatus.Set(stSectionCreationOK);
  FStatus.Set(stHasSections);
  return section;
}

bool TMySections::DeleteSection(int aIndex) {
  if (aIndex < 0 || aIndex >= FCountSections)
    return false;
  const TSectionIndex* section = FSections[aIndex].get();
  // Both positions are looked up through the section, so its lines must go before the object does.
  // With the opening line at 4 and the end point at 9, six lines are deleted, including those of
  // the headers in between. A section that is not in the image skips this step.
  const int first = section->Position();
  const int last = section->EndPos();
  if (first >= 0 && last >= first)
    FLines->Delete(first, last - first + 1);
  // Destroys the section with everything it holds, so pointers to it or its elements are no longer
  // valid. Later sections move down by one index, which is why the names are entered anew.
  FSections.erase(FSections.begin() + aIndex);
  --FCountSections;
  FSectionNames.Clear();
  // Goes from last to first because Add overwrites: if two sections have the same name, the lower
  // index is entered last and is the one found.
  for (int i = FCountSections - 1; i >= 0; --i)
    FSectionNames.Add(FSections[i]->ID(), i);
  return true;
}

void TMySections::Clear() {
  // The sections go before the image is cleared: their headers, keys and values lie in the arena
  // reached through FLines, and their destructors must run while that memory still exists.
  FSections.clear();
  FSectionNames.Clear();
  FLines->Clear();
  FCountSections = 0;
  FStatus.Set(stNoComment);
  FStatus.Set(stNoMults);
  FStatus.Set(stNoKeys);
}

} // namespace UMyIniExInx
