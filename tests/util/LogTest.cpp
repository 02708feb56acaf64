// The log file: layout of the first entry, entries of the same day and of a new day, code page, failures.

#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QDir>

// Checks the log byte by byte: Windows line ends, Windows-1252 text and the newest entry nearest
// the top. Details gathered with AddLogDetail wait in a shared list until WriteLog puts them below
// their entry. Tests that compare contents pass a fixed time through At, as the date and hour
// become part of the file. SetUp calls InitSharedState before a test uses Util::LogFileName.
class LogTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
  }
  static QDateTime At(int day, int month, int year, const char* time) {
    return QDateTime(QDate(year, month, day), QTime::fromString(time, "hh:mm:ss"));
  }
  // Raw bytes, not decoded text, so that line ends and the code page can be compared exactly.
  QByteArray Log() const { return ReadFile(Util::LogFileName); }
};

TEST_F(LogTest, FirstEntryIntoAMissingFile) {
  Util::AddLogDetail("Detalhe um");
  Util::AddLogDetail("Detalhe dois");
  // The shared list itself is passed, and it is empty after a successful write. The date has no
  // leading zeros (1/7/2016), but the time does (09:05:03).
  Util::WriteLog(Util::LogTitle, Util::PendingLogDetails, Util::LogFileName, "OK", At(1, 7, 2016, "09:05:03"));
  EXPECT_EQ(Log(), "[LogZenva]\r\n[1/7/2016]\r\n09:05:03-OK=Inicializa\xE7\xE3o de aplicativo\r\n"
                   "Detalhe um\r\nDetalhe dois\r\n\r\n\r\n");
  EXPECT_TRUE(Util::PendingLogDetails.isEmpty());
}

TEST_F(LogTest, SameDayGoesOnTopAndANewDayGoesUnderTheTitle) {
  // "segunda" goes above "primeira" under the same date line. "outro dia" then opens a new date
  // block between the title and the older day.
  Util::WriteLog("primeira", {"d1"}, Util::LogFileName, "OK", At(1, 7, 2016, "09:00:00"));
  Util::WriteLog("segunda", {}, Util::LogFileName, "Exception", At(1, 7, 2016, "10:00:00"));
  Util::WriteLog("outro dia", {"x", "y"}, Util::LogFileName, "OK", At(12, 11, 2016, "23:59:59"));
  EXPECT_EQ(Log(), "[LogZenva]\r\n"
                   "[12/11/2016]\r\n23:59:59-OK=outro dia\r\nx\r\ny\r\n"
                   "[1/7/2016]\r\n10:00:00-Exception=segunda\r\n09:00:00-OK=primeira\r\nd1\r\n"
                   "\r\n\r\n\r\n");
}

// A missing title is added, a loose line is kept below the new entry, and LF or a lone CR becomes
// CRLF. The last two cases already hold the day, so its date line must not be written twice.
TEST_F(LogTest, RepairsATitleAndReadsAnyLineEnd) {
  const struct {
    const char* Before;
    const char* After;
  } cases[] = {
      {"", "[LogZenva]\r\n[2/1/2017]\r\n08:00:00-OK=m\r\n\r\n\r\n"},
      {"linha solta\n", "[LogZenva]\r\n[2/1/2017]\r\n08:00:00-OK=m\r\nlinha solta\r\n\r\n\r\n"},
      {"[LogZenva]\r[2/1/2017]", "[LogZenva]\r\n[2/1/2017]\r\n08:00:00-OK=m\r\n\r\n"},
      {"[LogZenva]\n[2/1/2017]\n\n", "[LogZenva]\r\n[2/1/2017]\r\n08:00:00-OK=m\r\n\r\n"},
  };
  for (const auto& c : cases) {
    WriteFile(Util::LogFileName, c.Before);
    Util::WriteLog("m", {}, Util::LogFileName, "OK", At(2, 1, 2017, "08:00:00"));
    EXPECT_EQ(Log(), c.After) << c.Before;
  }
}

TEST_F(LogTest, WindowsCodePageBothWays) {
  WriteFile(Util::LogFileName, "[LogZenva]\r\n[3/3/2016]\r\n10:00:00-OK=Cora\xE7\xE3o \x80 \x93x\x94\r\n\r\n");
  // The euro sign and curly quotes have a byte in Windows-1252 (0x80, 0x93, 0x94). The Chinese
  // character has none and becomes "?". The older line must keep its bytes after being read and
  // written again.
  Util::WriteLog("Não € “ok” 中", {}, Util::LogFileName, "OK", At(3, 3, 2016, "11:00:00"));
  EXPECT_EQ(Log(), "[LogZenva]\r\n[3/3/2016]\r\n11:00:00-OK=N\xE3o \x80 \x93ok\x94 ?\r\n"
                   "10:00:00-OK=Cora\xE7\xE3o \x80 \x93x\x94\r\n\r\n");
  // Byte 0x81 has no character in the code page and passes through as U+0081, while 0x9F maps to
  // U+0178.
  EXPECT_EQ(Util::DecodeWindows1252("\x80\x81\x9F\xFF"), QString::fromUtf16(u"\u20AC\u0081\u0178\u00FF"));
}

TEST_F(LogTest, AFileThatCannotBeWrittenOrReadRaisesAndKeepsTheDetails) {
  Util::AddLogDetail("pendente");
  // A folder in place of the log file cannot be read; a file in place of its folder cannot be written.
  QDir().mkpath(TempPath("log-is-a-folder"));
  EXPECT_THROW(Util::WriteLog("m", Util::PendingLogDetails, TempPath("log-is-a-folder"), "OK"), Util::EInOutError);
  const QString blocked = WriteFile(TempPath("not-a-folder"), "x") + "/Log.log";
  EXPECT_THROW(Util::WriteLog("m", Util::PendingLogDetails, blocked, "OK"), Util::EInOutError);
  EXPECT_THROW(Util::ClearLog(blocked), Util::EInOutError);
  // A failed write must not empty the list, so the details remain for a later entry.
  EXPECT_EQ(Util::PendingLogDetails, QStringList{"pendente"});
}

TEST_F(LogTest, ClearLogLeavesAnEmptyFile) {
  Util::WriteLog("m", {}, Util::LogFileName, "OK");
  // Without something in the file first, the check for an empty one would prove nothing.
  ASSERT_FALSE(Log().isEmpty());
  Util::ClearLog(Util::LogFileName);
  EXPECT_TRUE(QFile::exists(Util::LogFileName));
  EXPECT_TRUE(Log().isEmpty());
}
