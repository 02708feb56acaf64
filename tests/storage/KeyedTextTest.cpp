// Document text on disk: decoding by byte-order mark, UTF-8 or Windows-1252, line splitting, and the atomic
// UTF-8 / CR LF writer.

#include "storage/StorageText.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"

namespace {

using TestSupport::QuorvelTest;

class KeyedTextTest : public QuorvelTest {};

TEST_F(KeyedTextTest, DecodesByMarkThenUtf8ThenWindows1252) {
  const struct {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {QByteArray("Ol\xC3\xA1"), QStringLiteral("Olá")},             // plain UTF-8
      {QByteArray("\xEF\xBB\xBFOl\xC3\xA1"), QStringLiteral("Olá")}, // UTF-8 mark dropped
      {QByteArray("\xFF\xFE"
                  "O\0l\0\xE1\0",
                  8),
       QStringLiteral("Olá")},                                                       // UTF-16 LE
      {QByteArray("\xFE\xFF\0O\0l\0\xE1", 8), QStringLiteral("Olá")},                // UTF-16 BE
      {QByteArray("Ol\xE1 \x80\x93\x9C\x81"), QString::fromUtf16(u"Olá €“œ\u0081")}, // Windows-1252
      {QByteArray(), QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StorageText::Decode(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST_F(KeyedTextTest, SplitsAtEveryLineBreakKind) {
  const struct {
    QString text;
    QStringList lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\n\r", {"", ""}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StorageText::SplitLines(c.text), c.lines) << c.text.toStdString();
}

TEST_F(KeyedTextTest, WritesUtf8WithCrLfOnEveryLineAndReadsItBack) {
  const QString path = TempPath("doc.txt");
  const QStringList lines = {"primeira", "ação €", "", "última"};
  StorageText::WriteLines(path, lines);
  EXPECT_EQ(ReadFile(path), QByteArray("primeira\r\na\xC3\xA7\xC3\xA3o \xE2\x82\xAC\r\n\r\n\xC3\xBAltima\r\n"));
  EXPECT_EQ(StorageText::ReadLines(path), lines);
}

TEST_F(KeyedTextTest, FailedWriteKeepsThePreviousFile) {
  // A name at the length limit leaves no room for the name of the temporary file beside it, so the save fails
  // even for a user who may write anywhere.
  const QString path = WriteFile(TempPath(QString(250, QChar('d'))), "old\r\n");
  EXPECT_THROW(StorageText::WriteLines(path, {"new"}), Util::EInOutError);
  EXPECT_EQ(ReadFile(path), QByteArray("old\r\n"));
  EXPECT_THROW(StorageText::ReadLines(TempPath("missing.txt")), Util::EInOutError);
}

} // namespace
