/*
 * Turns the records of a run journal into escaped, checksummed lines and reads such lines back. A
 * record is written field by field into the caller's buffer through TLineWriter and sealed by End.
 * Parse goes the other way: it cuts the bytes at line breaks, SplitLine checks and unescapes one
 * line, and Apply adds that record to the steps read so far. Order matters, because a step is
 * known by its index: M, T and D records fit only after the G record of their step.
 */
#include "transfer/uJournalFormat.h"

#include <charconv>

namespace Transfer::JournalFormat {

namespace {

constexpr int kOps = 7;
// The index of a name is the numeric value of its TJournalOp, both in OpName and when Apply reads
// a G record, so the names must stay in the order of the enumerators.
const char* const kOpNames[kOps] = {"copy", "move", "mkdir", "trash", "delete", "rmdir", "restore"};
constexpr int kMaxSteps = 10'000'000; // more than any run holds; keeps a damaged count from asking for memory

quint32 Checksum(const char* aData, qsizetype aSize) {
  quint32 hash = 2166136261u; // FNV-1a
  for (qsizetype i = 0; i < aSize; ++i) {
    // The cast keeps a byte above 0x7f from being sign-extended, which would change the upper bits
    // of the hash as well.
    hash ^= quint8(aData[i]);
    hash *= 16777619u;
  }
  return hash;
}

bool NeedsEscape(char16_t c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; }

// Appends bytes of UTF-8, or units of UTF-16 that are all ASCII, escaped, into room made once.
template <typename TUnit> void AppendEscaped(QByteArray& aOut, const TUnit* aData, qsizetype aSize) {
  qsizetype extra = 0;
  for (qsizetype i = 0; i < aSize; ++i)
    extra += NeedsEscape(char16_t(aData[i])) ? 1 : 0;
  const qsizetype start = aOut.size();
  aOut.resize(start + aSize + extra);
  char* out = aOut.data() + start;
  for (qsizetype i = 0; i < aSize; ++i) {
    const char c = char(aData[i]);
    // Where char is signed, a UTF-8 byte such as 0xC3 widens to 0xFFC3. That equals none of the
    // four escaped characters, so bytes beyond ASCII pass through unchanged.
    if (!NeedsEscape(char16_t(aData[i]))) {
      *out++ = c;
      continue;
    }
    *out++ = '\\';
    *out++ = c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\\';
  }
}

void AppendEscaped(QByteArray& aOut, QStringView aText) {
  // Paths are mostly plain ASCII: those need no conversion of their own.
  for (QChar c : aText)
    if (c.unicode() >= 0x80) {
      const QByteArray utf8 = aText.toUtf8();
      AppendEscaped(aOut, utf8.constData(), utf8.size());
      return;
    }
  AppendEscaped(aOut, aText.utf16(), aText.size());
}

bool Unescape(QByteArrayView aField, QString& aText) {
  QByteArray out;
  out.reserve(aField.size());
  for (qsizetype i = 0; i < aField.size(); ++i) {
    const char c = aField[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last byte has nothing to escape; the field is refused rather than read
    // short.
    if (++i >= aField.size())
      return false;
    switch (aField[i]) {
    case '\\':
      out += '\\';
      break;
    case 't':
      out += '\t';
      break;
    case 'n':
      out += '\n';
      break;
    case 'r':
      out += '\r';
      break;
    default:
      return false;
    }
  }
  aText = QString::fromUtf8(out);
  return true;
}

// Empty, non-numeric or overflowing text gives false. Negative numbers are accepted, so callers
// check the range themselves.
bool ParseInt(const QString& aText, qint64& aValue) {
  bool ok = false;
  aValue = aText.toLongLong(&ok);
  return ok;
}

// Reads what TLineWriter::Print wrote: "-" succeeds and leaves an empty fingerprint, while
// "1200:5000:77:3" gives size 1200, time 5000, inode 77 and device 3. A part that is missing or
// not a number, or a negative size, is refused.
bool ParseFingerprint(const QString& aText, TFileFingerprint& aPrint) {
  aPrint = TFileFingerprint();
  if (aText == QLatin1String("-"))
    return true;
  const QStringList parts = aText.split(QLatin1Char(':'));
  if (parts.size() != 4)
    return false;
  bool ok[4] = {};
  aPrint.Size = parts[0].toLongLong(&ok[0]);
  aPrint.MTimeNs = parts[1].toLongLong(&ok[1]);
  aPrint.Inode = parts[2].toULongLong(&ok[2]);
  aPrint.Device = parts[3].toULongLong(&ok[3]);
  return ok[0] && ok[1] && ok[2] && ok[3] && aPrint.Size >= 0;
}

// One line's fields, or false when its checksum does not hold.
bool SplitLine(QByteArrayView aLine, QStringList& aFields) {
  // The last mark is the one that counts, since a field that itself starts with '#' also puts
  // "\t#" into the line. The tail is exactly 10 bytes: TAB, '#' and eight hex digits.
  const qsizetype mark = aLine.lastIndexOf(QByteArrayView("\t#"));
  if (mark < 0 || aLine.size() - mark != 10)
    return false;
  bool ok = false;
  const quint32 stored = aLine.sliced(mark + 2).toByteArray().toUInt(&ok, 16);
  if (!ok || stored != Checksum(aLine.data(), mark))
    return false;
  aFields.clear();
  // The split comes before the unescaping: a TAB inside a path is still the two characters "\t"
  // here and cannot be taken for a separator.
  for (QByteArrayView field : QByteArrayView(aLine.data(), mark).toByteArray().split('\t')) {
    QString text;
    if (!Unescape(field, text))
      return false;
    aFields.append(text);
  }
  return true;
}

bool StepNumber(const QStringList& aFields, const TJournal& aJournal, int& aStep) {
  qint64 value = 0;
  if (aFields.size() < 2 || !ParseInt(aFields[1], value) || value < 0 || value >= aJournal.Steps.size())
    return false;
  aStep = int(value);
  return true;
}

// Applies one record; false when it does not fit the journal read so far.
bool Apply(const QStringList& aFields, TJournal& aJournal) {
  // The caller must have made sure that there is at least one field, as Parse does.
  const QString& tag = aFields[0];
  int step = 0;
  if (tag == QLatin1String("G")) {
    qint64 number = 0;
    // Steps are numbered without gaps from 0: after steps 0 and 1 only "G 2" fits, and a repeated
    // or skipped number is refused.
    if (aFields.size() != 6 || !ParseInt(aFields[1], number) || number != aJournal.Steps.size() || number >= kMaxSteps)
      return false;
    TStep planned;
    int op = 0;
    while (op < kOps && aFields[2] != QLatin1StringView(kOpNames[op]))
      ++op;
    // Both checks come before the append, so a refused record adds no half-filled step.
    if (op == kOps || !ParseFingerprint(aFields[5], planned.Before))
      return false;
    planned.Op = TJournalOp(op);
    planned.Source = aFields[3];
    planned.Target = aFields[4];
    aJournal.Steps.append(planned);
    return true;
  }
  if (tag == QLatin1String("M")) {
    if (aFields.size() != 3 || !StepNumber(aFields, aJournal, step))
      return false;
    aJournal.Steps[step].Paths.append(aFields[2]);
    aJournal.Steps[step].Done = false; // a new move of the same file (recovery) is done only when it says so
    return true;
  }
  if (tag == QLatin1String("T")) {
    if (aFields.size() != 3 || !StepNumber(aFields, aJournal, step) || aFields[2].isEmpty())
      return false;
    aJournal.Steps[step].Temporaries.append(aFields[2]);
    return true;
  }
  if (tag == QLatin1String("D")) {
    if (aFields.size() != 3 || !StepNumber(aFields, aJournal, step) ||
        !ParseFingerprint(aFields[2], aJournal.Steps[step].After))
      return false;
    aJournal.Steps[step].Done = true;
    return true;
  }
  if (tag == QLatin1String("E")) {
    if (aFields.size() != 2 || aFields[1].isEmpty())
      return false;
    // A later E replaces an earlier one, and records that follow an E are still applied.
    aJournal.End = aFields[1];
    return true;
  }
  return false;
}

} // namespace

const char* OpName(TJournalOp aOp) { return kOpNames[int(aOp)]; }

// The first field is known by a flag and not by an empty buffer, because the buffer may already
// hold earlier records.
void TLineWriter::Separate() {
  if (!FFirst)
    FOut += '\t';
  FFirst = false;
}

TLineWriter& TLineWriter::Tag(const char* aTag) {
  Separate();
  FOut += aTag;
  return *this;
}

TLineWriter& TLineWriter::Text(QStringView aText) {
  Separate();
  AppendEscaped(FOut, aText);
  return *this;
}

namespace {
template <typename T> void AppendNumber(QByteArray& aOut, T aValue) {
  // A 64-bit integer takes at most 20 characters, sign included, so the conversion cannot run out
  // of room and its error code needs no test.
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, aValue);
  aOut.append(digits, written.ptr - digits);
}
} // namespace

TLineWriter& TLineWriter::Number(qint64 aValue) {
  Separate();
  AppendNumber(FOut, aValue);
  return *this;
}

TLineWriter& TLineWriter::Print(const TFileFingerprint& aPrint) {
  if (!aPrint.IsValid())
    return Tag("-");
  // Number puts the TAB before the size; the other parts skip Separate, so that colons join all
  // four into the single field ParseFingerprint expects.
  Number(aPrint.Size);
  FOut += ':';
  AppendNumber(FOut, aPrint.MTimeNs);
  FOut += ':';
  AppendNumber(FOut, aPrint.Inode);
  FOut += ':';
  AppendNumber(FOut, aPrint.Device);
  return *this;
}

// Seals one record. Neither FStart nor FFirst is reset, so the next record needs a writer of its
// own.
void TLineWriter::End() {
  static const char kHex[] = "0123456789abcdef";
  // The sum covers the escaped bytes of this record only, from where the buffer ended when the
  // writer was made.
  const quint32 sum = Checksum(FOut.constData() + FStart, FOut.size() - FStart);
  char tail[11] = {'\t', '#'};
  // Highest four bits first with leading zeros kept: a sum of 0xbeef is written as "0000beef".
  // SplitLine relies on this fixed width.
  for (int i = 0; i < 8; ++i)
    tail[2 + i] = kHex[(sum >> (28 - 4 * i)) & 0xf];
  tail[10] = '\n';
  FOut.append(tail, sizeof tail);
}

QByteArray Line(const QStringList& aFields) {
  QByteArray line;
  TLineWriter writer(line);
  for (const QString& field : aFields)
    writer.Text(field);
  writer.End();
  return line;
}

// The start time is written in UTC and Parse turns it back into local time, so a change of time
// zone between the two does not shift the moment.
QByteArray Header(const QString& aKind, const QDateTime& aStarted, int aTotal) {
  return Line({QStringLiteral("QRVJ"), QStringLiteral("1"), aKind, aStarted.toUTC().toString(Qt::ISODateWithMs),
               QString::number(aTotal)});
}

// Gives nothing when the header is missing or bad, or when a line before the last is damaged. The
// views in lines point into aBytes, which stays alive for the whole call.
std::optional<TJournal> Parse(const QByteArray& aBytes) {
  TJournal journal;
  QList<QByteArrayView> lines;
  QList<qsizetype> ends; // the offset after each line
  qsizetype start = 0;
  while (start < aBytes.size()) {
    const qsizetype end = aBytes.indexOf('\n', start);
    if (end < 0)
      break; // a last line without its end: cut short by a killed writer
    lines.append(QByteArrayView(aBytes.constData() + start, end - start));
    start = end + 1;
    ends.append(start);
  }
  if (lines.isEmpty())
    return std::nullopt;
  QStringList fields;
  if (!SplitLine(lines[0], fields) || fields.size() != 5 || fields[0] != QLatin1String("QRVJ") ||
      fields[1] != QLatin1String("1"))
    return std::nullopt;
  journal.Info.Kind = fields[2];
  journal.Info.Started = QDateTime::fromString(fields[3], Qt::ISODateWithMs);
  qint64 total = 0;
  if (!journal.Info.Started.isValid() || !ParseInt(fields[4], total) || total < 0 || total > kMaxSteps)
    return std::nullopt;
  journal.Info.Started = journal.Info.Started.toLocalTime();
  // Length moves on only after a line was accepted, so it is always the end of the last good
  // record.
  journal.Length = ends[0];
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (!SplitLine(lines[i], fields) || fields.isEmpty() || !Apply(fields, journal)) {
      // With five lines, a bad one at index 4 is dropped and Length stays at ends[3]; a bad one at
      // index 2 makes the whole journal unreadable.
      if (i == lines.size() - 1)
        break; // the last line may be torn
      return std::nullopt;
    }
    journal.Length = ends[i];
  }
  // The header's total and the G records can differ either way. A header total of 3 with two
  // folder steps planned later gives 5, while a run cut short after its first G still gives 3.
  journal.Info.StepsTotal = int(std::max<qint64>(total, journal.Steps.size()));
  for (const TStep& step : std::as_const(journal.Steps))
    journal.Info.StepsDone += step.Done ? 1 : 0;
  journal.Info.Finished = !journal.End.isEmpty();
  return journal;
}

} // namespace Transfer::JournalFormat

namespace Transfer {

std::optional<TJournalInfo> ReadJournal(const QByteArray& aBytes) {
  std::optional<JournalFormat::TJournal> journal = JournalFormat::Parse(aBytes);
  if (!journal)
    return std::nullopt;
  return journal->Info;
}

} // namespace Transfer
