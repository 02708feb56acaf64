// The name rules of one row, as a table: each line a row, the options changed from their defaults, and the
// action and target the row must give.

#include "rename/uRenamePlan.h"

#include "tests/support/QuorvelTest.h"

#include <functional>

namespace {

// One line of the table. Options changes a fresh set of defaults in place, and Target stays empty
// where the action has no target, as for raNone and raDelete.
struct TDecideCase {
  const char* Label;
  TRenameRow Row;
  std::function<void(TRenameOptions&)> Options;
  TRenameAction Action;
  QString Target;
};

// Builds a row with the fields that rarely matter at the end, so most cases leave out the affixes
// and the old folder. The order differs from that of TRenameRow, where the old folder comes
// second.
TRenameRow Row(const QString& cmd, const QString& newFolder, const QString& oldName, const QString& newName,
               const QString& prefix = QString(), const QString& suffix = QString(),
               const QString& oldFolder = QStringLiteral("/fotos")) {
  return {cmd, oldFolder, newFolder, oldName, newName, prefix, suffix};
}

TEST(DecideRowTest, TableOfRows) {
  const auto none = [](TRenameOptions&) {};
  // The full name is prefix, separator, new name, separator, suffix and the old extension: "2015",
  // "praia" and "x" for foto.jpg give "2015 - praia - x.jpg". An empty affix takes its separator
  // with it, and affixes without a new name do nothing.
  const TDecideCase cases[] = {
      {"prefix and separator", Row("", "", "foto.jpg", "praia", "2015"), none, raMove, "/fotos/2015 - praia.jpg"},
      {"prefix and suffix", Row("", "", "foto.jpg", "praia", "2015", "x"), none, raMove, "/fotos/2015 - praia - x.jpg"},
      {"no separator", Row("", "", "foto.jpg", "praia", "2015", "x"), [](TRenameOptions& o) { o.UseSeparator = false; },
       raMove, "/fotos/2015praiax.jpg"},
      {"suffix only", Row("", "", "foto.jpg", "praia", "", "x"), none, raMove, "/fotos/praia - x.jpg"},
      {"copy only keeps the old name", Row("Copiar apenas", "/novas", "foto.jpg", ""), none, raCopy, "/novas/foto.jpg"},
      {"new folder without command or name", Row("", "/novas", "foto.jpg", ""), none, raNone, ""},
      {"move only", Row("Mover apenas", "/novas/", "foto.jpg", ""), none, raMove, "/novas/foto.jpg"},
      {"move only uses the new name", Row("Mover apenas", "/novas", "foto.jpg", "praia"), none, raMove,
       "/novas/praia.jpg"},
      {"move only into the same folder", Row("Mover apenas", "/fotos/", "foto.jpg", ""), none, raNone, ""},
      {"new name equal to the old name", Row("", "", "foto.jpg", "foto.jpg"), none, raNone, ""},
      {"target equal to source", Row("", "", "foto.jpg", "foto"), none, raNone, ""},
      {"trailing separator is the same folder", Row("", "/fotos/", "foto.jpg", "praia", "", "", "/fotos"), none, raMove,
       "/fotos/praia.jpg"},
      {"new folder moves", Row("", "/novas", "foto.jpg", "praia"), none, raMove, "/novas/praia.jpg"},
      {"new folder copies when not moving", Row("", "/novas", "foto.jpg", "praia"),
       [](TRenameOptions& o) { o.MoveToNewFolder = false; }, raCopy, "/novas/praia.jpg"},
      {"delete", Row("Apagar", "", "foto.jpg", "praia"), none, raDelete, ""},
      {"nothing typed", Row("", "", "foto.jpg", ""), none, raNone, ""},
      {"no extension", Row("", "", "LEIAME", "LEIA-ME"), none, raMove, "/fotos/LEIA-ME"},
      {"last extension only", Row("", "", "a.tar.gz", "b"), none, raMove, "/fotos/b.gz"},
      {"copy only drops every case of the extension", Row("Copiar apenas", "/novas", "foto.JPG.jpg", ""), none, raCopy,
       "/novas/foto.jpg"},
      {"global prefix fills an empty one", Row("", "", "foto.jpg", "praia"),
       [](TRenameOptions& o) { o.GlobalPrefix = "G"; }, raMove, "/fotos/G - praia.jpg"},
      {"global prefix not over an individual one", Row("", "", "foto.jpg", "praia", "P"),
       [](TRenameOptions& o) { o.GlobalPrefix = "G"; }, raMove, "/fotos/P - praia.jpg"},
      {"global not used", Row("", "", "foto.jpg", "praia"),
       [](TRenameOptions& o) {
         o.GlobalPrefix = "G";
         // The text "G" stays filled in; this switch alone keeps it out of the name.
         o.UseGlobal = false;
       },
       raMove, "/fotos/praia.jpg"},
      {"added to the individual prefix", Row("", "", "foto.jpg", "praia", "P"),
       [](TRenameOptions& o) {
         o.GlobalPrefix = "G";
         // The global text goes in front of the individual one with no separator between them: "G"
         // and "P" make "GP", then " - praia".
         o.AddPrefix = true;
       },
       raMove, "/fotos/GP - praia.jpg"},
      {"added to the individual suffix", Row("", "", "foto.jpg", "praia", "", "S"),
       [](TRenameOptions& o) {
         o.GlobalSuffix = "G";
         // The same order holds for suffixes: "GS", not "SG".
         o.AddSuffix = true;
       },
       raMove, "/fotos/praia - GS.jpg"},
      {"individual prefix ignored", Row("", "", "foto.jpg", "praia", "P"),
       [](TRenameOptions& o) {
         o.GlobalPrefix = "G";
         // "P" is dropped and the global "G" takes its place.
         o.IgnorePrefix = true;
       },
       raMove, "/fotos/G - praia.jpg"},
      {"individual suffix ignored", Row("", "", "foto.jpg", "praia", "", "S"),
       [](TRenameOptions& o) {
         o.GlobalSuffix = "";
         // With the individual suffix ignored and the global one empty, no separator is left
         // dangling before ".jpg".
         o.IgnoreSuffix = true;
       },
       raMove, "/fotos/praia.jpg"},
      {"other separator", Row("", "", "foto.jpg", "praia", "a", "b"), [](TRenameOptions& o) { o.Separator = "_"; },
       raMove, "/fotos/a_praia_b.jpg"},
      {"only affixes, no name: nothing", Row("", "", "foto.jpg", "", "a"), none, raNone, ""},
  };
  for (const TDecideCase& c : cases) {
    // Made anew for each case, so an option changed by one line does not reach the next.
    TRenameOptions options;
    c.Options(options);
    const TRowDecision decision = DecideRow(c.Row, options);
    EXPECT_EQ(decision.Action, c.Action) << c.Label;
    EXPECT_EQ(decision.Target, c.Target) << c.Label;
    // The source is filled in for every action, raNone included. CleanFolder takes off a trailing
    // slash before the name is joined on.
    EXPECT_EQ(decision.Source, QStringLiteral("%1/%2").arg(CleanFolder(c.Row.OldFolder), c.Row.OldName)) << c.Label;
  }
}

TEST(DecideRowTest, NamesOutsideTheRules) {
  EXPECT_EQ(NameExtension("LEIAME"), QString());
  // The extension includes its dot and starts at the last one, so "a.tar.gz" gives ".gz"; a name
  // without a dot has none.
  EXPECT_EQ(NameExtension("a.tar.gz"), ".gz");
  EXPECT_EQ(CleanFolder("/a//b/"), "/a/b");
  // The root is the one folder that keeps its slash.
  EXPECT_EQ(CleanFolder("/"), "/");
  // Kept out of the table because its "%1/%2" pattern would expect "//x.txt" for a file in the
  // root.
  EXPECT_EQ(DecideRow(Row("", "", "x.txt", "y", "", "", "/"), {}).Source, "/x.txt");
  // The limit is in bytes, not characters: 128 times é is 256 bytes in UTF-8, one too many, just
  // like 256 times "a". Empty names, "." and "..", and control characters such as the tab are
  // refused as well.
  for (const QString& bad :
       {QString(), QString("."), QString(".."), QString("a\tb"), QString(256, 'a'), QString(128, QChar(0xe9))})
    EXPECT_EQ(InvalidNameReason(bad), "Nome inválido") << qPrintable(bad);
  // 255 bytes is the longest name accepted.
  EXPECT_EQ(InvalidNameReason(QString(255, 'a')), QString());
  // Leading dots are allowed as long as the name is more than "." or "..".
  EXPECT_EQ(InvalidNameReason("...a"), QString());
}

} // namespace
