/*
 * Turns file bytes into text and lines, and lines back into bytes. ReadLines goes through
 * ReadText, Decode and SplitLines; WriteLines goes through Encode and WriteBytes. File failures
 * leave as Util::EInOutError, while bytes of an unexpected encoding are no error, because Decode
 * falls back to Windows-1252.
 */
#include "storage/StorageText.h"

#include "util/Exceptions.h"
#include "util/Util.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace StorageText {

namespace {

bool StartsWith(const QByteArray& bytes, std::initializer_list<unsigned char> mark) {
  if (bytes.size() < static_cast<qsizetype>(mark.size()))
    return false;
  qsizetype i = 0;
  for (const unsigned char b : mark)
    if (static_cast<unsigned char>(bytes[i++]) != b)
      return false;
  return true;
}

// The mark must already have been matched by StartsWith, which also proves that markSize bytes are
// there to cut off.
QString DecodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes, qsizetype markSize) {
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  return decoder.decode(QByteArrayView(bytes).sliced(markSize));
}

} // namespace

QString TSharedNames::operator()(QStringView aName) {
  // The hash key is the caller's view, not a view of the stored string, so the caller's text has
  // to stay in place.
  auto it = FNames.constFind(aName);
  if (it == FNames.constEnd())
    it = FNames.insert(aName, aName.toString());
  return *it;
}

QString Decode(const QByteArray& bytes) {
  // UTF-32 marks first: the UTF-32 LE mark begins with the UTF-16 LE one.
  if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
    return DecodeWith(QStringConverter::Utf32LE, bytes, 4);
  if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
    return DecodeWith(QStringConverter::Utf32BE, bytes, 4);
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
    return DecodeWith(QStringConverter::Utf8, bytes, 3);
  if (StartsWith(bytes, {0xFF, 0xFE}))
    return DecodeWith(QStringConverter::Utf16LE, bytes, 2);
  if (StartsWith(bytes, {0xFE, 0xFF}))
    return DecodeWith(QStringConverter::Utf16BE, bytes, 2);
  // Stateless makes an unfinished sequence at the end count as an error. The bytes 63 61 66 E9 end
  // inside a three-byte sequence, so they are read as Windows-1252 and give "café".
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  return Util::DecodeWindows1252(bytes);
}

QList<QStringView> SplitLineViews(QStringView text) {
  QList<QStringView> lines;
  const QChar* data = text.data();
  const qsizetype size = text.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = data[i].unicode();
    if (c != u'\n' && c != u'\r')
      continue;
    lines.append(text.sliced(start, i - start));
    // The LF of a CR LF pair is stepped over here, or it would end a second, empty line. In
    // "a\r\nb" the CR at 1 ends "a", start becomes 3 and "b" is left for the last append.
    if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  if (start < size)
    lines.append(text.sliced(start));
  return lines;
}

QStringList SplitLines(const QString& text) {
  const QList<QStringView> views = SplitLineViews(text);
  QStringList lines;
  lines.reserve(views.size());
  for (const QStringView line : views)
    lines.append(line.toString());
  return lines;
}

QString ReadText(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw Util::EInOutError(
        QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(fileName, file.errorString()));
  const QByteArray bytes = file.readAll();
  // readAll returns whatever it could read, so a failure midway shows only in error().
  if (file.error() != QFileDevice::NoError)
    throw Util::EInOutError(
        QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(fileName, file.errorString()));
  return Decode(bytes);
}

QStringList ReadLines(const QString& fileName) { return SplitLines(ReadText(fileName)); }

QByteArray Encode(const QStringList& lines) {
  QStringEncoder encoder(QStringConverter::Utf8);
  qsizetype size = 0;
  // requiredSpace is an upper bound, and 2 more bytes hold CR LF; the unused rest is cut off after
  // writing.
  for (const QString& line : lines)
    size += encoder.requiredSpace(line.size()) + 2;
  QByteArray bytes(size, Qt::Uninitialized);
  char* out = bytes.data();
  for (const QString& line : lines) {
    out = encoder.appendToBuffer(out, line);
    *out++ = '\r';
    *out++ = '\n';
  }
  bytes.truncate(out - bytes.data());
  return bytes;
}

void WriteLines(const QString& fileName, const QStringList& lines) { WriteBytes(fileName, Encode(lines)); }

void WriteBytes(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  // commit runs only after every byte was accepted, so a short write never replaces the previous
  // file.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw Util::EInOutError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, reason));
  }
}

} // namespace StorageText
