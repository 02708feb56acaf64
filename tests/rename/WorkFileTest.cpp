// The work file's exact bytes, a round trip through titles in another order, and files that are refused.

#include "rename/uWorkFile.h"

#include "tests/support/QuorvelTest.h"

#include <QStringEncoder>

namespace {

// Writes a grid to the work file format and reads it back, comparing bytes, cells and column
// widths. The order of these titles gives the grid's column numbers, 0 to 6, and the reader uses
// the titles in a file to map its columns onto them. Text passes through Utf16 where a test needs
// the marked UTF-16 form.
const QStringList kTitles = {"CMD",       "Pasta Velha",       "Pasta Nova",      "Nome Velho",
                             "Nome Novo", "Prefix individual", "Sufix individual"};

QByteArray Utf16(const QString& text) {
  QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  return encoder.encode(text);
}

TEST(WorkFileTest, ExactBytes) {
  TWorkGrid grid{kTitles, {40, 120, 120, 150, 150, 100, 100}, {}};
  grid.Rows.append({"", "/fotos", "", "foto.jpg", "praia\r\nsol", "", ""});
  grid.Rows.append({"Apagar", "/fotos", "", "b.png", "", "", ""});
  const QByteArray bytes = WriteWorkFile(grid);
  ASSERT_TRUE(bytes.startsWith("\xff\xfe"));
  // The 3 in "7,3" counts the title row on top of two data rows, so grid row 0 is written as row
  // 1. Empty cells are left out, and the line break inside a cell becomes a tab and a backspace.
  const QString expected = "7,3\r\n"
                           "cw 0,40\r\ncw 1,120\r\ncw 2,120\r\ncw 3,150\r\ncw 4,150\r\ncw 5,100\r\ncw 6,100\r\n"
                           "0,0,CMD\r\n1,0,Pasta Velha\r\n2,0,Pasta Nova\r\n3,0,Nome Velho\r\n4,0,Nome Novo\r\n"
                           "5,0,Prefix individual\r\n6,0,Sufix individual\r\n"
                           "1,1,/fotos\r\n3,1,foto.jpg\r\n4,1,praia\t\bsol\r\n"
                           "0,2,Apagar\r\n1,2,/fotos\r\n3,2,b.png\r\n";
  EXPECT_EQ(bytes, Utf16(expected));
}

TEST(WorkFileTest, ReadsColumnsByTitleWithAnyMark) {
  // Saved with "Nome Velho" first and "CMD" second; read into the grid's own order.
  const QString text = "2,3\r\ncw 0,77\r\ncw 1,33\r\n0,0,Nome Velho\r\n1,0,CMD\r\n0,1,a.txt\r\n0,2,b,c.txt\r\n"
                       "1,2,Apagar\t\b\r\n";
  for (const QByteArray& bytes : {Utf16(text), QByteArray("\xef\xbb\xbf") + text.toUtf8(), text.toUtf8()}) {
    TWorkFileContent content;
    ASSERT_TRUE(ReadWorkFile(bytes, kTitles, content));
    EXPECT_EQ(content.DataRows, 2);
    // -1 stands for a column the file does not have. File column 0, Nome Velho, brings its 77 to
    // grid column 3.
    EXPECT_EQ(content.Widths, QList<int>({33, -1, -1, 77, -1, -1, -1}));
    ASSERT_EQ(content.Cells.size(), 3);
    EXPECT_EQ(content.Cells[0].Column, 3);
    EXPECT_EQ(content.Cells[0].Row, 0);
    // Only the first two commas separate fields, so a comma in a file name survives.
    EXPECT_EQ(content.Cells[1].Text, "b,c.txt");
    EXPECT_EQ(content.Cells[2].Column, 0);
    EXPECT_EQ(content.Cells[2].Text, "Apagar\r\n");
  }
}

TEST(WorkFileTest, RefusesBadFiles) {
  const char* bad[] = {
      "",
      "7",
      "x,3",
      "0,3",
      "8,3",          // more columns than the grid has
      "7,2000000000", // more rows than any grid
      "7,1000001",
      "7,-1",
      "7,3\r\n7,0,CMD",   // column out of range
      "7,3\r\n0,3,x",     // row out of range
      "7,3\r\n0,0,Outra", // unknown title
      "7,3\r\ncw 9,10",
      "7,3\r\ncw 0,x",
      "7,3\r\n0,0",
      "7,3\r\n1,1,sem titulo",
  };
  for (const char* text : bad) {
    TWorkFileContent content;
    EXPECT_FALSE(ReadWorkFile(Utf16(QString::fromUtf8(text)), kTitles, content)) << text;
  }
  TWorkFileContent content;
  EXPECT_TRUE(ReadWorkFile(Utf16("7,1000000\r\n"), kTitles, content));
  // The limit of 1000000 rows includes the title row, which leaves 999999 for data; one more was
  // refused above.
  EXPECT_EQ(content.DataRows, 999999);
}

} // namespace
