/*
 * Converts key values between text and typed variants, compares and hashes names without regard to
 * letter case, and writes keys as text blocks. A key's value or lines may stay as views into a
 * source text that FSource keeps alive. MakeValue and MakeMult turn those views into owned data,
 * and Release drops the source once neither is left. Text is read by ParseInt, ParseFloat and
 * ParseBool; TryNormalize fits variants to a key type on top of them, and Normalize raises where
 * it fails. Floats are read and written with the symbols that NumberSymbols caches per thread.
 */
#include "storage/uKeys.h"

#include "storage/StorageText.h"
#include "util/Exceptions.h"

#include <QLocale>
#include <QStringBuilder>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The char types count as integers here; QChar is not among them and takes the text path instead.
bool IsIntegerType(int id) {
  switch (id) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::Char:
  case QMetaType::SChar:
  case QMetaType::UChar:
    return true;
  default:
    return false;
  }
}

bool IsFloatType(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

// Text of a value: booleans as "True"/"False", floats in the general format of the locale, anything else as Qt
// converts it to text; an empty value is the empty text.
QString VariantText(const QVariant& value) {
  if (!value.isValid())
    return QString();
  const int id = value.typeId();
  if (id == QMetaType::Bool)
    return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  if (IsFloatType(id))
    return TIniKey::FormatFloat(value.toDouble());
  if (id == QMetaType::QString)
    return value.toString();
  return value.toString();
}

bool ParseInt(QStringView text, int& out) {
  // Up to nine plain digits, with or without a sign, cannot overflow: read here, without the general conversion.
  const qsizetype size = text.size();
  const qsizetype first = size > 0 && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
  if (size > first && size - first <= 9) {
    int value = 0;
    qsizetype i = first;
    for (; i < size && text[i].unicode() >= u'0' && text[i].unicode() <= u'9'; ++i)
      value = value * 10 + (text[i].unicode() - u'0');
    // i reaches size only when everything after the sign was a digit: "-12" collects 12 and gives
    // -12. "1a" stops at index 1 and is left to toInt, as is "2147483648", whose ten digits skip
    // this branch and whose overflow toInt reports.
    if (i == size) {
      out = text[0] == u'-' ? -value : value;
      return true;
    }
  }
  bool ok = false;
  out = text.toInt(&ok, 10);
  return ok;
}

// The number symbols of the default locale, looked up once for as long as the default locale stays the same
// (asking the system locale for them on every value is slow).
struct TNumberSymbols {
  QLocale Locale;
  QString Point;
  QString Minus;
  bool AsciiDigits = true;
};

// Each thread has its own copy, so no lock is needed. The default locale is compared on every
// call, and a change of it rebuilds the symbols; the returned reference then shows the new ones.
const TNumberSymbols& NumberSymbols() {
  thread_local TNumberSymbols symbols{QLocale::c(), QStringLiteral("."), QStringLiteral("-"), true};
  const QLocale current;
  if (!(current == symbols.Locale))
    symbols = TNumberSymbols{current, current.decimalPoint(), current.negativeSign(),
                             current.zeroDigit() == QLatin1StringView("0")};
  return symbols;
}

// A number written the plain way (sign, digits, the locale's decimal separator, exponent) read without the
// locale machinery; false when the text has any other shape.
bool ParsePlainFloat(QStringView text, const TNumberSymbols& symbols, double& out) {
  char buffer[128];
  qsizetype n = 0, i = 0;
  const qsizetype size = text.size();
  if (size == 0 || size >= static_cast<qsizetype>(sizeof buffer))
    return false;
  // The locale's minus may be a non-ASCII sign or longer than one unit, while from_chars
  // understands only '-'.
  if (text.startsWith(symbols.Minus)) {
    buffer[n++] = '-';
    i = symbols.Minus.size();
  } else if (text[0] == u'+') {
    // A leading plus is dropped, since from_chars refuses one before the number.
    i = 1;
  }
  bool digits = false, point = false, exponent = false;
  while (i < size) {
    const char16_t c = text[i].unicode();
    if (c >= u'0' && c <= u'9') {
      buffer[n++] = static_cast<char>(c);
      digits = true;
      ++i;
    } else if (!point && !exponent && text.sliced(i).startsWith(symbols.Point)) {
      // from_chars wants a point whatever the locale: with a decimal comma, "2,5" reaches it as
      // "2.5".
      buffer[n++] = '.';
      point = true;
      i += symbols.Point.size();
    } else if (!exponent && digits && (c == u'e' || c == u'E')) {
      buffer[n++] = 'e';
      exponent = true;
      // Reset so that the exponent must bring digits of its own: "1e" and "1e+" end with digits
      // false and are refused.
      digits = false;
      ++i;
      if (i < size && (text[i] == u'-' || text[i] == u'+'))
        buffer[n++] = static_cast<char>(text[i++].unicode());
    } else {
      return false;
    }
  }
  if (!digits)
    return false;
  // A number too large for a double, such as "1e999", sets an error code here and is refused
  // rather than read as infinity.
  const auto result = std::from_chars(buffer, buffer + n, out);
  return result.ec == std::errc() && result.ptr == buffer + n;
}

// Numbers in the locale's format: its decimal separator, no group separators.
bool ParseFloat(QStringView text, double& out) {
  // The words are compared only for texts of their length (every character folding to their letters is a single
  // UTF-16 unit).
  if (text.size() == 3 || text.size() == 4) {
    if (SameText(text, u"NAN")) {
      out = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    if (SameText(text, u"INF") || SameText(text, u"+INF")) {
      out = std::numeric_limits<double>::infinity();
      return true;
    }
    if (SameText(text, u"-INF")) {
      out = -std::numeric_limits<double>::infinity();
      return true;
    }
  }
  const TNumberSymbols& symbols = NumberSymbols();
  if (ParsePlainFloat(text, symbols, out))
    return true;
  // With ASCII digits a refusal by the plain reader is final. Only a locale with other digits goes
  // on to the slower QLocale conversion, which also has group separators switched off.
  if (symbols.AsciiDigits)
    return false;
  QLocale locale = symbols.Locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  out = locale.toDouble(text, &ok);
  return ok;
}

// "True"/"False" in any letter case, or a number (non-zero is true).
bool ParseBool(QStringView text, bool& out) {
  if (text.size() == 4 && SameText(text, u"True")) {
    out = true;
    return true;
  }
  if (text.size() == 5 && SameText(text, u"False")) {
    out = false;
    return true;
  }
  int integer = 0;
  if (ParseInt(text, integer)) {
    out = integer != 0;
    return true;
  }
  // Reached for text that is no int: "0.5" is true because nothing is rounded, and a NaN is
  // refused because it is neither zero nor a usable number.
  double number = 0;
  if (ParseFloat(text, number) && !std::isnan(number)) {
    out = number != 0;
    return true;
  }
  return false;
}

// The default branch speaks for ktFloat: the other types accept every value and so do not get
// here.
QString NotValid(QStringView text, TKeyType type) {
  switch (type) {
  case ktInt:
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
  case ktBool:
    return QStringLiteral("'%1' is not a valid boolean value").arg(text);
  default:
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
  }
}

// Normalize without raising: false when the value does not fit the type.
bool TryNormalize(const QVariant& value, TKeyType type, QVariant& out) {
  const int id = value.typeId();
  switch (type) {
  case ktInt: {
    // An invalid variant is not an error: it becomes 0 here, and False or 0.0 for the other two
    // scalar types.
    if (!value.isValid()) {
      out = 0;
      return true;
    }
    if (id == QMetaType::Bool) {
      out = value.toBool() ? 1 : 0;
      return true;
    }
    if (IsIntegerType(id)) {
      // Unsigned 64-bit values are compared as unsigned. Read through toLongLong, the largest of
      // them would turn into -1 and pass the range check below.
      if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
        const qulonglong v = value.toULongLong();
        if (v > static_cast<qulonglong>(std::numeric_limits<int>::max()))
          return false;
        out = static_cast<int>(v);
        return true;
      }
      const qlonglong v = value.toLongLong();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
      out = static_cast<int>(v);
      return true;
    }
    if (IsFloatType(id)) {
      // Rounds half to even, the way the value of a float variant becomes an integer.
      const double v = std::nearbyint(value.toDouble());
      // Written as a negated "in range" test so that a NaN, for which both comparisons are false,
      // is refused. Rounding comes first, so 2147483647.4 still fits and 2147483647.5 does not.
      if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()))
        return false;
      out = static_cast<int>(v);
      return true;
    }
    int v = 0;
    // Text must be a whole number: the string "2.5" is refused, although a double of 2.5 was
    // accepted above.
    if (!ParseInt(VariantText(value).trimmed(), v))
      return false;
    out = v;
    return true;
  }
  case ktBool: {
    if (!value.isValid()) {
      out = false;
      return true;
    }
    if (id == QMetaType::Bool) {
      out = value.toBool();
      return true;
    }
    if (IsIntegerType(id) || IsFloatType(id)) {
      // Compared without rounding, so 0.5 is true. A 64-bit integer may lose low digits as a
      // double, but a non-zero one stays non-zero.
      out = value.toDouble() != 0;
      return true;
    }
    bool v = false;
    if (!ParseBool(VariantText(value).trimmed(), v))
      return false;
    out = v;
    return true;
  }
  case ktFloat: {
    if (!value.isValid()) {
      out = 0.0;
      return true;
    }
    if (id == QMetaType::Bool) {
      out = value.toBool() ? 1.0 : 0.0;
      return true;
    }
    if (IsIntegerType(id) || IsFloatType(id)) {
      out = value.toDouble();
      return true;
    }
    const QString text = VariantText(value).trimmed();
    double v = 0;
    bool ok = ParseFloat(text, v);
    if (!ok) // a caller's own text in the program's notation ("2.5") is taken as well
      v = text.toDouble(&ok);
    if (!ok)
      return false;
    out = v;
    return true;
  }
  case ktString:
    // Spaces around the text are kept at this stage; AsString and AppendText trim them.
    out = VariantText(value);
    return true;
  case ktMult:
  case ktUnknow:
    break;
  }
  out = value;
  return true;
}

// Calls aLine with each of the aCount lines lying one after another in aSpan (separated by CR LF, CR or LF).
template <class F> void ForEachLine(QStringView aSpan, int aCount, F&& aLine) {
  const QChar* data = aSpan.data();
  const qsizetype size = aSpan.size();
  qsizetype start = 0;
  for (int n = 0; n < aCount; ++n) {
    qsizetype end = start;
    while (end < size && data[end] != u'\n' && data[end] != u'\r')
      ++end;
    // aCount decides how often aLine is called, not the span. "a\r\nb" with a count of 2 gives "a"
    // and "b"; with a count of 3, start has moved to 5, past the size of 4, and the clamping turns
    // that into an empty third line instead of a read beyond the end.
    aLine(aSpan.sliced(std::min(start, size), std::min(end, size) - std::min(start, size)));
    start = end < size && data[end] == u'\r' && end + 1 < size && data[end + 1] == u'\n' ? end + 2 : end + 1;
  }
}

// Next code point of text at i, folded; advances i.
inline char32_t NextFolded(const QChar* text, qsizetype size, qsizetype& i) {
  char32_t c = text[i++].unicode();
  if (c < 0x80) // ASCII, the usual case
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  // A surrogate pair is joined into one code point and moves i by two units; a lone surrogate is
  // folded as it stands. Folding maps one code point to one, so "ß" does not match "ss".
  if (QChar::isHighSurrogate(c) && i < size && text[i].isLowSurrogate())
    c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[i++].unicode());
  return QChar::toCaseFolded(c);
}

} // namespace

bool operator==(const TIniName& a, const TIniName& b) noexcept { return SameText(a.Name, b.Name); }

bool SameText(QStringView a, QStringView b) noexcept {
  const QChar* x = a.data();
  const QChar* y = b.data();
  const qsizetype xs = a.size(), ys = b.size();
  // Plain ASCII, the usual case, compared directly for as long as both texts stay in it.
  const qsizetype common = std::min(xs, ys);
  qsizetype i = 0;
  for (; i < common; ++i) {
    const char16_t c = x[i].unicode(), d = y[i].unicode();
    // The OR reaches 0x80 as soon as either character does, so one test covers both.
    if ((c | d) >= 0x80)
      break;
    // Setting bit 0x20 brings both cases of a letter together. The range test is needed because
    // the same bit also joins characters that are not letters, such as '@' (0x40) and '`' (0x60).
    if (c != d && ((c | 0x20) != (d | 0x20) || (c | 0x20) < 'a' || (c | 0x20) > 'z'))
      return false;
  }
  if (i == common) // every character of one text has a match: equal only when both end here
    return xs == ys;
  // Everything before i matched unit for unit, so both walks start at the same place. From here on
  // the indexes advance separately, as a surrogate pair takes two units. An ASCII letter can still
  // match a non-ASCII one: the Kelvin sign folds to "k".
  qsizetype j = i;
  while (i < xs && j < ys)
    if (NextFolded(x, xs, i) != NextFolded(y, ys, j))
      return false;
  return i == xs && j == ys;
}

// Folds with NextFolded just as SameText does. Names equal under operator== must get the same
// hash, or a hashed lookup would miss them, so a change to the folding has to reach both.
size_t qHash(const TIniName& name, size_t seed) noexcept {
  // FNV-1a over the folded code points.
  size_t hash = 14695981039346656037ull ^ seed;
  const QChar* text = name.Name.constData();
  const qsizetype size = name.Name.size();
  for (qsizetype i = 0; i < size;) {
    hash ^= NextFolded(text, size, i);
    hash *= 1099511628211ull;
  }
  return hash;
}

namespace IniText {

namespace {
// Room for at least aMore bytes, growing geometrically so that a document is built in linear time.
char* Room(QByteArray& aText, qsizetype aMore) {
  const qsizetype size = aText.size();
  if (aText.capacity() < size + aMore)
    aText.reserve(std::max(size + aMore, 2 * aText.capacity()));
  // The added bytes hold no meaningful content until the caller fills them, and the returned
  // pointer is good only until the text next grows.
  aText.resize(size + aMore);
  return aText.data() + size;
}
} // namespace

void Append(QByteArray& aText, QLatin1StringView aPiece) {
  memcpy(Room(aText, aPiece.size()), aPiece.data(), static_cast<size_t>(aPiece.size()));
}

void Append(QByteArray& aText, QStringView aPiece) {
  const qsizetype size = aText.size();
  char* out = Room(aText, aPiece.size());
  for (const QChar c : aPiece) {
    if (c.unicode() >= 0x80) { // not plain ASCII: encode the whole piece
      // Removes the ASCII bytes this piece has already put in, which would otherwise appear twice.
      aText.truncate(size);
      QStringEncoder encoder(QStringConverter::Utf8);
      // requiredSpace is an upper bound; the part the encoder did not use is cut off again below.
      char* start = Room(aText, encoder.requiredSpace(aPiece.size()));
      char* end = encoder.appendToBuffer(start, aPiece);
      aText.truncate(size + (end - start));
      return;
    }
    *out++ = static_cast<char>(c.unicode());
  }
}

TWriter::TWriter(qsizetype aReserve) {
  if (aReserve > 0)
    Grow(aReserve);
}

// FText's size is the room available, and the text written so far ends at FOut. The used length is
// taken before the resize, because the buffer may move and both pointers must be set anew. With 90
// of 100 bytes used and 30 more wanted, the size becomes max(120, 200) = 200.
void TWriter::Grow(qsizetype aMore) {
  const qsizetype used = FOut ? FOut - FText.constData() : 0;
  FText.resize(std::max(used + aMore, 2 * FText.size()));
  FOut = FText.data() + used;
  FEnd = FText.data() + FText.size();
}

void TWriter::Append(QStringView aPiece) {
  if (FEnd - FOut < aPiece.size())
    Grow(aPiece.size());
  char* out = FOut;
  for (const QChar c : aPiece) {
    if (c.unicode() >= 0x80) { // not plain ASCII: encode the whole piece
      QStringEncoder encoder(QStringConverter::Utf8);
      const qsizetype space = encoder.requiredSpace(aPiece.size());
      if (FEnd - FOut < space)
        Grow(space);
      // FOut has not moved during the ASCII loop, which advances only its local copy, so the
      // encoded piece overwrites the characters already copied.
      FOut = encoder.appendToBuffer(FOut, aPiece);
      return;
    }
    *out++ = static_cast<char>(c.unicode());
  }
  FOut = out;
}

QByteArray TWriter::Take() {
  // The unused room is cut off while FOut still tells where the text ends. With both pointers null
  // afterwards, the next non-empty Append starts a new buffer through Grow.
  FText.truncate(FOut ? FOut - FText.constData() : 0);
  FOut = FEnd = nullptr;
  return std::move(FText);
}

QStringList Lines(const QByteArray& aText) { return StorageText::SplitLines(QString::fromUtf8(aText)); }

} // namespace IniText

namespace {
// KeyTypeOfWord reads these words back in any letter case. "Desconhecido" is not in its table, so
// it comes back as ktUnknow like any other unlisted word.
QLatin1StringView TypeWordLatin1(TKeyType aType) {
  switch (aType) {
  case ktInt:
    return QLatin1StringView("Integer");
  case ktString:
    return QLatin1StringView("String");
  case ktBool:
    return QLatin1StringView("Boolean");
  case ktFloat:
    return QLatin1StringView("Float");
  case ktMult:
    return QLatin1StringView("Mult");
  case ktUnknow:
    break;
  }
  return QLatin1StringView("Desconhecido");
}
} // namespace

QString KeyTypeWord(TKeyType aType) { return TypeWordLatin1(aType); }

TKeyType KeyTypeOfWord(QStringView aWord) {
  static const struct {
    QStringView Word;
    TKeyType Type;
  } kWords[] = {
      {u"STRING", ktString}, {u"FLOAT", ktFloat}, {u"INTEGER", ktInt}, {u"MULT", ktMult}, {u"BOOLEAN", ktBool}};
  // Every character that folds to one of these letters is a single UTF-16 unit, so the lengths must match.
  for (const auto& w : kWords)
    if (aWord.size() == w.Word.size() && SameText(aWord, w.Word))
      return w.Type;
  return ktUnknow;
}

// ---- TIniKey ----

TIniKey::TIniKey(TKeyType aType) : FNome(QStringLiteral("None")), FValue(0), FType(aType) {}

// The value starts as the integer 0 whatever the type, so a key that is given no value is written
// as 0, or as False for ktBool.
TIniKey::TIniKey(TKeyType aType, const QString& aNome) : FNome(aNome), FValue(0), FType(aType) {}

TIniKey::~TIniKey() = default;

void TIniKey::p_Nome(const QString& aNome) {
  // Compared before FNome is overwritten, and the owner is reindexed only after, when the new name
  // is in place.
  const bool renamed = FOwner && !SameName(aNome, FNome);
  FNome = aNome;
  if (renamed)
    FOwner->Reindex();
}

void TIniKey::Hold(const QString& aSource) {
  // The same character buffer is already held, so views into it stay valid and nothing needs
  // converting.
  if (FSource.constData() == aSource.constData())
    return;
  // Lines or a value still viewing the old source are copied out first; replacing FSource could
  // free the text they point into.
  MakeMult();
  MakeValue();
  FSource = aSource;
}

// Lines and value share one FSource, so it goes only when neither looks into it. Holding on to it
// longer would keep the whole source text in memory for nothing.
void TIniKey::Release() const {
  if (FMultCount == 0 && !FValueKept)
    FSource.clear();
}

void TIniKey::p_ValueMult(const QStringList& aValue) {
  FValueMult = aValue;
  // Span and count are cleared before Release, which looks at FMultCount to decide whether the
  // source may go.
  FMultSpan = QStringView();
  FMultCount = 0;
  Release();
}

void TIniKey::SetMultLines(const QString& aSource, QStringView aSpan, int aCount) {
  // Dropping the old lines first saves Hold from copying them out. A count of zero or less leaves
  // the key without lines. aSpan must lie within aSource, the only text that is kept alive for it.
  p_ValueMult(QStringList());
  if (aCount <= 0)
    return;
  Hold(aSource);
  FMultSpan = aSpan;
  FMultCount = aCount;
}

void TIniKey::MakeMult() const {
  if (FMultCount == 0)
    return;
  QStringList lines;
  lines.reserve(FMultCount);
  // toString copies each line, so the list no longer depends on the source that Release may drop
  // below.
  ForEachLine(FMultSpan, FMultCount, [&](QStringView aLine) { lines.append(aLine.toString()); });
  FValueMult = std::move(lines);
  FMultSpan = QStringView();
  FMultCount = 0;
  Release();
}

void TIniKey::p_Value(const QVariant& aValue) {
  FValue = aValue;
  FValueText = QStringView();
  FValueKept = false;
  Release();
}

void TIniKey::SetValueText(const QString& aSource, QStringView aText) {
  // The old value goes first and FValueKept is set last: were it already set when Hold changes the
  // source, Hold would convert the value at once. Lines viewing a different source are copied out
  // by Hold.
  p_Value(QVariant());
  Hold(aSource);
  FValueText = aText;
  // A flag rather than an empty view marks a kept value, because the kept text may itself be
  // empty.
  FValueKept = true;
}

void TIniKey::MakeValue() const {
  if (!FValueKept)
    return;
  FValue = FValueText.toString();
  FValueText = QStringView();
  FValueKept = false;
  Release();
}

QString TIniKey::AsString() const { return VariantText(p_Value()).trimmed(); }

// Stricter than ParseBool: the text must match exactly. A ktInt key holding 2 gives false, and so
// does a ktString key holding "true" in lower case.
bool TIniKey::AsBool() const {
  switch (FType) {
  case ktInt:
    return AsString() == QLatin1StringView("1");
  case ktString:
    return AsString() == QLatin1StringView("True");
  case ktBool: {
    const QString text = AsString();
    return text == QLatin1StringView("True") || text == QLatin1StringView("1");
  }
  default:
    return false;
  }
}

// -1 stands for a value that cannot be read and for types without an integer form, ktFloat
// included, so a caller cannot tell it from a stored -1.
int TIniKey::AsInt() const {
  switch (FType) {
  case ktInt: {
    QVariant value;
    return TryNormalize(p_Value(), ktInt, value) ? value.toInt() : -1;
  }
  case ktString: {
    int value = 0;
    return ParseInt(AsString(), value) ? value : -1;
  }
  case ktBool:
    return AsString() == QLatin1StringView("True") ? 1 : 0;
  default:
    return -1;
  }
}

// Only ktString and ktFloat are converted; a ktInt key gives 0.0 whatever it holds, the same
// result as unreadable text.
double TIniKey::AsFloat() const {
  switch (FType) {
  case ktString: {
    double value = 0;
    return ParseFloat(AsString(), value) ? value : 0.0;
  }
  case ktFloat: {
    QVariant value;
    return TryNormalize(p_Value(), ktFloat, value) ? value.toDouble() : 0.0;
  }
  default:
    return 0.0;
  }
}

QVariant TIniKey::GetValue() const {
  if (FType == ktMult || FType == ktUnknow)
    return QStringLiteral("Vazio");
  return p_Value();
}

QVariant TIniKey::Normalize(const QVariant& aValue, TKeyType aType) {
  QVariant out;
  if (!TryNormalize(aValue, aType, out))
    throw Util::EConvertError(NotValid(VariantText(aValue), aType));
  return out;
}

// Does no trimming of its own and reads floats only in the locale's notation, whereas Normalize
// trims text and also accepts "2.5" where the locale uses a comma.
QVariant TIniKey::ParseValue(QStringView aText, TKeyType aType) {
  switch (aType) {
  case ktInt: {
    int value = 0;
    if (!ParseInt(aText, value))
      throw Util::EConvertError(NotValid(aText, aType));
    return value;
  }
  case ktBool: {
    bool value = false;
    if (!ParseBool(aText, value))
      throw Util::EConvertError(NotValid(aText, aType));
    return value;
  }
  case ktFloat: {
    double value = 0;
    if (!ParseFloat(aText, value))
      throw Util::EConvertError(NotValid(aText, aType));
    return value;
  }
  default:
    return aText.toString();
  }
}

namespace {
// A float in general format with up to 15 significant digits and the locale's decimal separator, built in aText.
template <class Text> void FormatFloatInto(double aValue, Text& aText) {
  const auto add = [&aText](QStringView aPiece) {
    aText.append(reinterpret_cast<const char16_t*>(aPiece.data()), aPiece.size());
  };
  const auto addChar = [&aText](char16_t aChar) { aText.append(aChar); };
  if (std::isnan(aValue))
    return add(u"NAN");
  if (std::isinf(aValue))
    return add(aValue > 0 ? QStringView(u"INF") : QStringView(u"-INF"));
  // Negative zero compares equal to 0 too, so it is written without a sign.
  if (aValue == 0)
    return addChar(u'0');
  const TNumberSymbols& symbols = NumberSymbols();
  // 15 significant digits: one before the point and 14 after it in scientific notation ("d.dddde+XX").
  char buffer[64];
  // The sign is left out here and added below in the locale's own form.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(aValue), std::chars_format::scientific, 14);
  const std::string_view scientific(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = scientific.find('e');
  int exponent = 0;
  // from_chars takes a '-' but no '+', so a plus is stepped over: "e+02" is read from "02" and
  // "e-05" from "-05".
  std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), scientific.data() + scientific.size(),
                  exponent);
  char digits[16];
  size_t count = 0;
  digits[count++] = scientific[0];
  for (size_t i = 2; i < e; ++i)
    digits[count++] = scientific[i];
  // Trailing zeros go but the first digit stays: 1200 leaves the digits "12" with exponent 3.
  while (count > 1 && digits[count - 1] == '0')
    --count;
  const auto addDigits = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      addChar(static_cast<char16_t>(digits[i]));
  };

  if (aValue < 0)
    add(symbols.Minus);
  // Fixed notation covers exponents -5 to 14: 0.00001 stays "0.00001" with a decimal point, while
  // 0.000001 becomes "1E-6" and a 1 followed by fifteen zeros becomes "1E15".
  if (exponent >= 15 || exponent < -5) {
    addDigits(0, 1);
    if (count > 1) {
      add(symbols.Point);
      addDigits(1, count);
    }
    addChar(u'E');
    char power[16];
    const char* end = std::to_chars(power, power + sizeof power, exponent).ptr;
    for (const char* c = power; c < end; ++c)
      addChar(static_cast<char16_t>(*c));
  } else if (exponent >= 0) {
    // The number of digits before the separator. 1234.5 has digits "12345" and exponent 3, so four
    // of them go before it and "5" after; 1200 has only "12" and is filled up with two zeros.
    const size_t whole = static_cast<size_t>(exponent) + 1;
    addDigits(0, std::min(whole, count));
    for (size_t i = count; i < whole; ++i)
      addChar(u'0');
    if (count > whole) {
      add(symbols.Point);
      addDigits(whole, count);
    }
  } else {
    addChar(u'0');
    add(symbols.Point);
    // 0.05 has exponent -2, which puts one zero between the separator and the digit.
    for (int i = 0; i < -exponent - 1; ++i)
      addChar(u'0');
    addDigits(0, count);
  }
}
} // namespace

QString TIniKey::FormatFloat(double aValue) {
  QVarLengthArray<char16_t, 48> text;
  FormatFloatInto(aValue, text);
  return QString(reinterpret_cast<const QChar*>(text.constData()), text.size());
}

QString TIniKey::ValueLine() const {
  switch (FType) {
  case ktInt:
    return QString::number(Normalize(p_Value(), ktInt).toInt());
  case ktBool:
    return Normalize(p_Value(), ktBool).toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case ktFloat:
    return FormatFloat(Normalize(p_Value(), ktFloat).toDouble());
  default:
    return AsString();
  }
}

void TIniKey::AppendText(IniText::TWriter& aText) const {
  // The scalar value first: a value that does not fit its type raises before anything is appended.
  QString value;
  // These locals live to the end of the method because number and valueText are views into digits
  // and value.
  QStringView valueText;
  char digits[16];
  QLatin1StringView number;
  QVarLengthArray<char16_t, 48> floatText;
  if (FType == ktInt) {
    // A kept text leaves FValue an invalid variant, so this type test and those for ktBool and
    // ktFloat fail for it, and it is converted by way of p_Value() and Normalize.
    const int integer = FValue.typeId() == QMetaType::Int ? FValue.toInt() : Normalize(p_Value(), ktInt).toInt();
    // The longest int, "-2147483648", takes 11 of the 16 characters.
    number = QLatin1StringView(digits, std::to_chars(digits, digits + sizeof digits, integer).ptr);
  } else if (FType == ktString && FValueKept) {
    // The kept text is written straight from the source, so writing a string key neither copies it
    // nor ends the keeping.
    valueText = FValueText;
  } else if (FType == ktString) {
    value = VariantText(FValue);
    valueText = value;
  } else if (FType == ktBool && FValue.typeId() == QMetaType::Bool) {
    number = FValue.toBool() ? QLatin1StringView("True") : QLatin1StringView("False");
  } else if (FType == ktFloat && FValue.typeId() == QMetaType::Double) {
    FormatFloatInto(FValue.toDouble(), floatText);
  } else if (FType != ktMult && FType != ktUnknow) {
    value = ValueLine();
    valueText = value;
  }
  aText.Append(QLatin1StringView("    <Key Nome=\""));
  aText.Append(FNome);
  aText.Append(QLatin1StringView("\" Tipo=\""));
  aText.Append(TypeWordLatin1(FType));
  aText.Append(QLatin1StringView("\">\r\n"));
  if (FType == ktMult) {
    const auto line = [&aText](QStringView aItem) {
      aText.Append(QLatin1StringView("      "));
      aText.Append(aItem.trimmed());
      aText.Append(QLatin1StringView("\r\n"));
    };
    // Lines still in the source are walked in place, without MakeMult; FValueMult counts only when
    // no span is held.
    if (FMultCount > 0)
      ForEachLine(FMultSpan, FMultCount, line);
    else
      for (const QString& item : FValueMult)
        line(item);
  } else {
    aText.Append(QLatin1StringView("      "));
    // At most one of the three forms has been filled. For ktUnknow none has, and the value line
    // holds only its indentation.
    if (!number.isNull())
      aText.Append(number);
    else if (!floatText.isEmpty())
      aText.Append(QStringView(floatText.constData(), floatText.size()));
    else
      aText.Append(valueText.trimmed());
    aText.Append(QLatin1StringView("\r\n"));
  }
  aText.Append(QLatin1StringView("    </key>\r\n"));
}

void TIniKey::GetBody() {
  IniText::TWriter text;
  AppendText(text);
  FBody = IniText::Lines(text.Take());
}
