// Version texts of program files: the record, the language order, single values and the Brazilian list.

#include "tests/support/FakeProgramFile.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QCoreApplication>

using Platform::TVersionStringTable;

// Builds small program files from version string tables and checks what Util reads back from them.
// ReadVersionInfo fills a record of fixed slots, VersionValue looks up one key in that record, and
// VersionInfoList goes from the file straight to a list of lines. The cases cover which language
// wins, missing keys and files without version data, and the last test reads the running test
// program itself.
class VersionInfoTest : public TestSupport::QuorvelTest {
protected:
  QString Program(const QList<TVersionStringTable>& tables) {
    // The counter gives each call its own file, app0.exe, then app1.exe, so a test that builds
    // several does not overwrite an earlier one.
    return WriteFile(TempPath(QString("app%1.exe").arg(FCount++)), TestSupport::BuildFakeProgramFile(tables).Bytes);
  }
  int FCount = 0;
};

TEST_F(VersionInfoTest, RecordOfTheFirstLanguageThatHasACompany) {
  // A table key is four hex digits of language and four of code page. The middle table must win:
  // 0809 is not tried before 0416, and 0416 with code page 0000 is not accepted in its place.
  const QList<TVersionStringTable> tables = {
      {"080904E4", {{"CompanyName", "British"}}}, // not in the order before 0416
      {"041604E4",
       {{"companyname", "Zenva"}, {"FileVersion", "3.1.0.7"}, {"OriginalFilename", "app.exe"}, {"Comments", "Olá"}}},
      {"04160000", {{"CompanyName", "Wrong code page"}}}};
  const QString exe = Program(tables);
  Util::TVersionRecord record;
  Util::ReadVersionInfo(exe, record);
  EXPECT_EQ(record.Names[0], "Informações sobre o arquivo");
  // Slot 0 is a header whose value is the size of the version block in bytes, as text.
  EXPECT_EQ(record.Values[0].toInt(), int(Platform::BuildVersionInfoBlock(tables).size()));
  EXPECT_EQ(record.Names[1], "CompanyName = ");
  EXPECT_EQ(record.Values[1], "Zenva");
  // The file has no FileDescription, so its slot stays empty and the later keys keep their places:
  // FileVersion is still slot 3.
  EXPECT_EQ(record.Names[2], "");
  EXPECT_EQ(record.Names[3], "FileVersion = ");
  EXPECT_EQ(record.Names[7], "OriginalFileName = ");
  EXPECT_EQ(record.Values[7], "app.exe");
  EXPECT_EQ(record.Values[10], "Olá");
  for (int i = 11; i < Util::kVersionEntries; ++i)
    EXPECT_TRUE(record.Names[i].isEmpty() && record.Values[i].isEmpty());

  // The key is matched without regard to case, and a key with no entry gives "None".
  EXPECT_EQ(Util::VersionValue("fileversion", record), "3.1.0.7");
  EXPECT_EQ(Util::VersionValue("ProductName", record), "None");
  // Unlike the record, the list has a line for every one of its ten keys, with nothing after the
  // dash when the value is missing.
  EXPECT_EQ(Util::VersionInfoList(exe),
            (QStringList{"CompanyName - Zenva", "FileDescription - ", "FileVersion - 3.1.0.7", "InternalName - ",
                         "LegalCopyright - ", "LegalTradeMarks - ", "OriginalFilename - app.exe", "ProductName - ",
                         "ProductVersion - ", "Comments - Olá"}));
}

TEST_F(VersionInfoTest, LanguagesAreTriedInTableOrder) {
  const struct {
    // The first row stores pt-BR ahead of en-US yet expects en-US, so the reader's own order
    // decides, not the order in the file. The "141a04e4" row shows that lower-case hex digits
    // match too.
    QList<TVersionStringTable> Tables;
    const char* Company;
  } cases[] = {
      {{{"041604E4", {{"CompanyName", "pt-BR"}}}, {"040904E4", {{"CompanyName", "en-US"}}}}, "en-US"},
      {{{"081604E4", {{"CompanyName", "pt-PT"}}}, {"043604E4", {{"CompanyName", "af"}}}}, "pt-PT"},
      {{{"141a04e4", {{"CompanyName", "bs"}}}}, "bs"},
      {{{"043504E4", {{"CompanyName", "last"}}}}, "last"},
  };
  for (const auto& c : cases) {
    Util::TVersionRecord record;
    Util::ReadVersionInfo(Program(c.Tables), record);
    EXPECT_EQ(record.Values[1], c.Company);
  }
}

TEST_F(VersionInfoTest, FilesWithoutCompanyOrWithoutResource) {
  // A resource without "CompanyName" ends with the attempt of the last language: only the header.
  Util::TVersionRecord record;
  Util::ReadVersionInfo(Program({{"041604E4", {{"FileVersion", "1.0"}}}}), record);
  EXPECT_EQ(record.Names[0], "Informações sobre o arquivo");
  EXPECT_FALSE(record.Values[0].isEmpty());
  EXPECT_EQ(record.Names[3], "");
  // The file does hold a FileVersion, but without a company no language is accepted and its values
  // never reach the record.
  EXPECT_EQ(Util::VersionValue("FileVersion", record), "None");

  // Languages that are not four digits long never match.
  Util::ReadVersionInfo(Program({{"42404E4", {{"CompanyName", "three"}}}, {"0081d04E4", {{"CompanyName", "five"}}}}),
                        record);
  EXPECT_EQ(record.Names[1], "");

  for (const QString& file : {WriteFile(TempPath("plain.exe"), "not a program"), TempPath("missing.dll")}) {
    // The record is reused between reads, so this planted text proves that a failed read also
    // clears what an earlier one left.
    record.Names[5] = "stale";
    Util::ReadVersionInfo(file, record);
    EXPECT_EQ(record.Names[0], "Versão não encontrada");
    EXPECT_EQ(record.Values[0], "");
    EXPECT_EQ(record.Names[5], "");
    EXPECT_EQ(Util::VersionInfoList(file).value(0), "CompanyName - ");
    // A file that cannot be read still gives all ten lines, with empty values.
    EXPECT_EQ(Util::VersionInfoList(file).size(), 10);
  }
}

TEST_F(VersionInfoTest, TheProgramFileReadsItsOwnRecord) {
  InitSharedState();
  const QString self = Util::ExeFolder + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  Util::TVersionRecord record;
  Util::ReadVersionInfo(self, record);
  EXPECT_EQ(Util::VersionValue("CompanyName", record), "Zenva");
  EXPECT_EQ(Util::VersionValue("ProductName", record), "Quorvel");
  // Compared with the program's own version rather than a literal, so a new version number needs
  // no change here.
  EXPECT_EQ(Util::VersionValue("FileVersion", record), Platform::ProgramVersion());
  EXPECT_EQ(Util::VersionInfoList(self).value(0), "CompanyName - Zenva");
}
