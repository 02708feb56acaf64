// Text and field functions, by tables of cases.

#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

namespace {

// Checks Util's text helpers against exact expected results. Larger groups of cases sit in tables
// that one loop runs through, and the loop streams the row's input into the failure message. The
// checks are EXPECT, so a failing row does not hide the rows after it. The tests need no files and
// no fixture; the one piece of shared state they write is Util::SkinName, which its test clears at
// both ends.
struct TFieldCase {
  const char* Text;
  // Counted from 1: in "\\a\\b" the leading separator makes field 1 empty, so "a" is field 2 and
  // "b" is field 3. Index 0 gives "None" once the text holds a separator.
  int Index;
  const char* Sep;
  // "None" marks a field that is not there, or an empty one with a separator after it; an empty
  // last field gives "".
  const char* Field;
  const char* Trimmed; // GetFieldTrim
};

} // namespace

TEST(TextFields, GetFieldAndGetFieldTrim) {
  const TFieldCase cases[] = {
      {"abc", 5, ";", "abc", "abc"},   // no separator: the whole text, whatever the index
      {"a;b", 3, ";", "None", "None"}, // beyond the last field
      {";b", 1, ";", "None", "None"},  // empty field followed by a separator
      {"a;", 2, ";", "", "a"},         // empty last field; the trimmed form drops the trailing separator
      {"\\a\\b", 1, "\\", "None", "None"},
      {"\\a\\b", 2, "\\", "a", "a"},
      {"\\a\\b", 3, "\\", "b", "b"},
      {"a;b;", 3, ";", "", "None"},
      {"x; two words \t;z", 2, ";", " two words \t", "two words"},
      {"a;;c", 2, ";", "None", "None"},
      {"a;b", 0, ";", "None", "None"},
      {"a;b", 1, ";;", "a;b", "a;b"}, // a longer separator never matches
      {"", 1, ";", "", ""},
  };
  for (const TFieldCase& c : cases) {
    EXPECT_EQ(Util::GetField(c.Text, c.Index, c.Sep), c.Field) << c.Text << " #" << c.Index;
    // The trimmed form can change the field count: "a;b;" loses its last separator, leaving two
    // fields, so index 3 turns from "" into "None". "a;" becomes "a", which has no separator and
    // is returned whole for index 2.
    EXPECT_EQ(Util::GetFieldTrim(c.Text, c.Index, c.Sep), c.Trimmed) << c.Text << " #" << c.Index;
  }
}

TEST(TextFields, CountAndLastField) {
  const struct {
    const char* Text;
    const char* Sep;
    // One more than the separators found, so ";;" gives 3 and "/x/y/" gives 4; the empty text is
    // the exception with 0.
    int Count;
    const char* Last;
  } cases[] = {
      {"", ";", 0, ""},      {"abc", ";", 1, "abc"}, {"abc", "|", 1, "abc"},  {"a;b;c", ";", 3, "c"},
      {"a;b;", ";", 3, "b"}, {";;", ";", 3, ""},     {"a;b", "ab", 1, "a;b"}, {"/x/y/", "/", 4, "y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Util::CountFields(c.Text, c.Sep), c.Count) << c.Text;
    // One trailing separator is ignored: "a;b;" gives "b", while ";;" still ends in an empty
    // field.
    EXPECT_EQ(Util::GetLastField(c.Text, c.Sep), c.Last) << c.Text;
  }
}

TEST(TextFields, SmallTextFunctions) {
  // An empty text stays empty even when the character is asked for, so an empty path does not turn
  // into "/".
  EXPECT_EQ(Util::SetTrailingChar("", '/', true), "");
  EXPECT_EQ(Util::SetTrailingChar("", '/', false), "");
  EXPECT_EQ(Util::SetTrailingChar("/a", '/', true), "/a/");
  EXPECT_EQ(Util::SetTrailingChar("/a/", '/', true), "/a/");
  // Removal takes off a single character, not the whole run.
  EXPECT_EQ(Util::SetTrailingChar("/a//", '/', false), "/a/");
  EXPECT_EQ(Util::SetTrailingChar("/a", '/', false), "/a");

  // The accented range is shifted by 0x20 as a block up to ü, so ÷ (U+00F7) becomes × (U+00D7)
  // while ý and ÿ stay. QString::toUpper would fail here: it changes ý, ÿ and ß and leaves ÷
  // alone.
  EXPECT_EQ(Util::UpperCaseLatin("abcxyz àéíõüýÿ ÷ {}~ ABC 1ß€"), "ABCXYZ ÀÉÍÕÜýÿ × {}~ ABC 1ß€");

  // The number is how many zeros to put in front, not a total width: "123" with 1 gives "0123".
  EXPECT_EQ(Util::ZerosLeft("7", 2), "007");
  EXPECT_EQ(Util::ZerosLeft("123", 1), "0123");
  EXPECT_EQ(Util::ZerosLeft("5", 0), "5");

  // The space that ends the word is kept in the result.
  EXPECT_EQ(Util::FirstWord("Zenva Quorvel app"), "Zenva ");
  EXPECT_EQ(Util::FirstWord("Zenva"), "Zenva");
  EXPECT_EQ(Util::TextInParentheses("SERVIDOR (192.168.0.2) x"), "192.168.0.2");
  EXPECT_EQ(Util::TextInParentheses("SERVIDOR"), "No IP");
  // An opening parenthesis that is never closed gives "", unlike a text without parentheses, which
  // gives "No IP".
  EXPECT_EQ(Util::TextInParentheses("a ( b"), "");
  EXPECT_EQ(Util::TextBeforeParenthesis("  SERVIDOR  (192.168.0.2)"), "SERVIDOR");
  EXPECT_EQ(Util::TextBeforeParenthesis("SERVIDOR"), "None");
}

TEST(TextFields, ShortenMiddle) {
  QString hundred;
  for (int i = 0; i < 100; ++i)
    hundred += QChar('A' + i % 26);
  const QString shortened = Util::ShortenMiddle(hundred, 40);
  // The kept parts fit half the limit less 4 on the left and less 2 on the right: 40 gives 16 and
  // 18, 12 gives 2 and 4. With the seven characters of the mark the results are 41 and 13 long,
  // and a limit of 4 leaves the mark alone.
  EXPECT_EQ(shortened, hundred.left(16) + "... ..." + hundred.right(18));
  EXPECT_EQ(Util::ShortenMiddle(hundred, 100), hundred);
  EXPECT_EQ(Util::ShortenMiddle("abcdefghij", 4), "... ...");
  EXPECT_EQ(Util::ShortenMiddle("abcdefghijklmnopqrst", 12), "ab... ...qrst");
}

TEST(TextFields, SecondsToTime) {
  const struct {
    // The last row is the largest quint32: 4294967295 is 1193046 hours and 1695 seconds, thus
    // 28:15. Hours never roll over into days, and dots group their thousands.
    quint32 Seconds;
    const char* Text;
  } cases[] = {{0, "00:00:00"},
               {3725, "01:02:05"},
               {35999, "09:59:59"},
               {36000, "10:00:00"},
               {3600 * 1234 + 61, "1.234:01:01"},
               {4294967295u, "1.193.046:28:15"}};
  for (const auto& c : cases)
    EXPECT_EQ(Util::SecondsToTime(c.Seconds), c.Text) << c.Seconds;
}

TEST(TextFields, SkinNames) {
  Util::SkinName.clear();
  EXPECT_EQ(Util::SkinNameByIndex(0), "Black");
  EXPECT_EQ(Util::SkinNameByIndex(8), "DevExpressDarkStyle");
  EXPECT_EQ(Util::SkinNameByIndex(14), "LiquidSky");
  EXPECT_EQ(Util::SkinNameByIndex(31), "SharpPlus");
  EXPECT_EQ(Util::SkinNameByIndex(39), "Xmas2008Blue");
  // One past the last name checked gives the same name as index 14, not an empty text.
  EXPECT_EQ(Util::SkinNameByIndex(40), "LiquidSky");
  Util::SkinName = "Coffee";
  // With index -1 the name comes from Util::SkinName, so it must be set just before.
  EXPECT_EQ(Util::SkinNameByIndex(-1), "Coffee");
  Util::SkinName.clear();
}

TEST(TextFields, FormatFileSize) {
  const struct {
    // 64 bits are needed, as the Gb rows exceed 32. Values are rounded to two decimals with a
    // comma and lose trailing zeros: 1024010 / 1024 = 1000.0098 gives "1000,01".
    qint64 Size;
    const char* Text;
  } cases[] = {
      {0, "0 bytes"},
      {1023, "1023 bytes"},
      {1024, "1 Kb"},
      {1536, "1,5 Kb"},
      {1024 * 1000 + 10, "1000,01 Kb"},
      {5 * 1024 * 1024 + 1024 * 1024 / 4, "5,25 Mb"},
      {3LL * 1024 * 1024 * 1024, "3 Gb"},
      {5000LL * 1024 * 1024 * 1024, "5000 Gb"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Util::FormatFileSize(c.Size), c.Text) << c.Size;
}

TEST(TextFields, FileTypesByExtension) {
  const struct {
    // Taking the function from the row lets one loop cover all the tests. What counts is the text
    // after the last dot, in either case: "a.exe.txt" is no program, and "jpg" without a dot is no
    // image.
    bool (*Test)(const QString&);
    const char* Name;
    bool Expected;
  } cases[] = {
      {Util::IsVideoFile, "/m/Filme.MKV", true},   {Util::IsVideoFile, "a.vob", true},
      {Util::IsVideoFile, "a.mp3", false},         {Util::IsAudioFile, "a.XSPF", true},
      {Util::IsAudioFile, "a.webm", true},         {Util::IsAudioFile, "a.wv", true},
      {Util::IsAudioFile, "a.mkv", false},         {Util::IsTextFile, "a.RTF", true},
      {Util::IsTextFile, "a.log", false},          {Util::IsEditableFile, "a.iniex", true},
      {Util::IsEditableFile, "a.Notes", true},     {Util::IsEditableFile, "a.rua", true},
      {Util::IsEditableFile, "a.doc", false},      {Util::IsProgramFile, "setup.EXE", true},
      {Util::IsProgramFile, "a.exe.txt", false},   {Util::IsArchiveFile, "a.tar.Z", true},
      {Util::IsArchiveFile, "a.gz", false},        {Util::IsAlbumFile, "Férias.album", true},
      {Util::IsAlbumFile, "a.Search.Album", true}, {Util::IsImageFile, "a.JPEG", true},
      {Util::IsImageFile, "jpg", false},           {Util::IsImageFile, "a.", false},
      {Util::IsImageFile, "a.tiff", false},        {Util::IsVideoFile, "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.Test(c.Name), c.Expected) << c.Name;
}
