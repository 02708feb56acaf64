// The tagged document's text: the exact lines the writer produces, what the tolerant reader makes of odd
// files, and that reading and writing again gives the same text.

#include "storage/StorageText.h"
#include "storage/UMyIniExInx.h"
#include "tests/support/QuorvelTest.h"

#include <QFile>
#include <QRandomGenerator>

using namespace UMyIniExInx;

namespace {

// Holds the tagged format to exact lines from both sides: what a manager writes after a series of
// calls, and what it keeps when it loads irregular text. A TManager loads its file when
// constructed and writes it again when destroyed unless iSaveOnFree(false) was called, so tests
// end a block to get the save or switch it off. Saved documents are framed by twelve notice lines
// and one closing notice line, which are cut off or added before comparing.
QByteArray Crlf(const QStringList& lines) { return StorageText::Encode(lines); }

class TaggedFormatTest : public TestSupport::QuorvelTest {
protected:
  QString FileName(const QString& name = QStringLiteral("Logins.inx")) const { return TempPath(name); }

  // The written lines between the notice section and the notice line, after reading aLines.
  QStringList Rewritten(const QStringList& aLines) {
    const QString file = FileName(QStringLiteral("rewrite.inx"));
    TManager manager(file, true);
    manager.Load(QStringLiteral("Self"), &aLines);
    manager.Save(QString());
    // Save has already written the file; without this the destructor would write it once more.
    manager.iSaveOnFree(false);
    QStringList written = StorageText::ReadLines(file);
    EXPECT_EQ(written.mid(0, 12), AdvertiseLines());
    EXPECT_EQ(written.last(), NoticeLine());
    // Twelve lines in front and one at the end are not the document's own: a file of 16 lines
    // leaves 16 - 13 = 3.
    return written.mid(12, written.size() - 13);
  }
};

TEST_F(TaggedFormatTest, WorkedExampleIsWrittenLineForLineAndReadsBackToTheSameText) {
  const QString file = FileName();
  {
    TManager manager(file, true);
    EXPECT_TRUE(manager.WriteStr("Logins", "Nome", "Conta Teste", ipEnd, "conta1"));
    EXPECT_TRUE(manager.WriteStr("Logins", "Senha", "5A3F", ipEnd, "conta1"));
    EXPECT_TRUE(manager.WriteMult({"Conta Teste", "Outra"}, "LastFive", "Ultimos", "Lista", ipEnd));
  }
  QStringList expected = AdvertiseLines();
  expected << "<Section=Logins>"
           << "<Header=conta1>"
           << "<Key=Nome>"
           << "S|Conta Teste"
           << "</Key>"
           << "<Key=Senha>"
           << "S|5A3F"
           << "</Key>"
           << "</Header>"
           << "</Section>"
           << "<Section=Ultimos>"
           << "<Header=Lista>"
           << "<Mult=LastFive>"
           << "Conta Teste"
           << "Outra"
           << "</Mult>"
           << "</Header>"
           << "</Section>" << NoticeLine();
  // No Save was called: the file exists because the manager saved when its block ended.
  const QByteArray first = ReadFile(file);
  EXPECT_EQ(first, Crlf(expected));
  EXPECT_FALSE(first.startsWith("\xEF\xBB\xBF"));

  // Read back, the notice block is an ordinary first section and is not written twice.
  TManager again(file, true);
  EXPECT_EQ(again.GetSections(), QStringList({"Zenva.Advertise", "Logins", "Ultimos"}));
  again.Save(QString());
  EXPECT_EQ(ReadFile(file), first);
  again.iSaveOnFree(false);
}

// Written holds what Rewritten returns, without the notice parts; closing tags appear there even
// where Input leaves them out.
struct ReaderCase {
  const char* Name;
  QStringList Input;
  QStringList Written;
};

// The reader goes line by line and drops what it cannot use, without raising. A key takes the line
// after it as its value, so a key on the last line is lost. Elements without an open header become
// the section's own and are written ahead of its headers.
TEST_F(TaggedFormatTest, ReaderToleratesOddFiles) {
  // Section names match in any case: with S, T, s the key b joins a in S, under the first
  // spelling, and T follows. In the marker case the first marker takes the line of key lost with
  // it and the Point line takes S|y, so only k remains.
  const ReaderCase cases[] = {
      {"text and elements before the first section are dropped",
       {"lixo", "<Key=a>", "S|x", "</Key>", "<Section=S>", "</Section>"},
       {"<Section=S>", "</Section>"}},
      {"a closing header line does not end the header",
       {"<Section=S>", "<Header=H>", "</Header>", "<Key=k>", "I|-7", "</Key>", "</Section>"},
       {"<Section=S>", "<Header=H>", "<Key=k>", "I|-7", "</Key>", "</Header>", "</Section>"}},
      {"after a closing section line elements go to the last section",
       {"<Section=S>", "<Header=H>", "</Section>", "<Key=k>", "B|yes", "</Key>"},
       {"<Section=S>", "<Key=k>", "B|0", "</Key>", "<Header=H>", "</Header>", "</Section>"}},
      {"a file ending inside a mult loses it and nothing after is read",
       {"<Section=S>", "<Mult=m>", "a", "<Section=T>"},
       {"<Section=S>", "</Section>"}},
      {"a key on the last line is dropped", {"<Section=S>", "<Key=k>"}, {"<Section=S>", "</Section>"}},
      {"a value line without a bar gives an empty value line",
       {"<Section=S>", "<Key=k>", "hello", "</Key>"},
       {"<Section=S>", "<Key=k>", "", "</Key>", "</Section>"}},
      {"text values keep bars, equals signs and spaces; letters in any case",
       {"<Section=S>", "<Key=k>", "s| a=b|c ", "</Key>"},
       {"<Section=S>", "<Key=k>", "S| a=b|c ", "</Key>", "</Section>"}},
      {"a value that does not convert drops the key",
       {"<Section=S>", "<Key=i>", "I|12x", "</Key>", "<Key=j>", "I|2147483648", "</Key>"},
       {"<Section=S>", "</Section>"}},
      {"a header tag holding a key tag is a key line; tags inside a mult are content",
       {"<Section=S>", "<Header=a<Key>", "S|v", "<Mult=m>", "<Key=x>", "</Mult>"},
       {"<Section=S>", "<Key=a<Key>", "S|v", "</Key>", "<Mult=m>", "<Key=x>", "</Mult>", "</Section>"}},
      {"a second comment of an owner is dropped, the first stays",
       {"<Section=S>", "<Comment=c1>", "one", "</Comment>", "</Comment>", "<Comment=c2>", "two", "</Comment>"},
       {"<Section=S>", "<Comment=c1>", "one", "</Comment>", "</Section>"}},
      {"an element after a comment whose name holds the comment's closing text is read",
       {"<Section=S>", "<Comment=c>", "one", "</Comment>", "<Key=r></Comment>", "S|v", "</Key>"},
       {"<Section=S>", "<Comment=c>", "one", "</Comment>", "<Key=r></Comment>", "S|v", "</Key>", "</Section>"}},
      {"marker lines are skipped with the line after them",
       {"<Section=S>", "<--K ", "<Key=lost>", "<Point=x>", "S|y", "<Key=k>", "S|v"},
       {"<Section=S>", "<Key=k>", "S|v", "</Key>", "</Section>"}},
      {"a repeated section name adds to the first one",
       {"<Section=S>", "<Key=a>", "S|1", "<Section=T>", "<Section=s>", "<Key=b>", "S|2"},
       {"<Section=S>", "<Key=a>", "S|1", "</Key>", "<Key=b>", "S|2", "</Key>", "</Section>", "<Section=T>",
        "</Section>"}},
  };
  for (const ReaderCase& c : cases)
    EXPECT_EQ(Rewritten(c.Input), c.Written) << c.Name;
}

TEST_F(TaggedFormatTest, EmptyOrMissingFileGivesNoSectionsAndIsNotWritten) {
  const QString empty = WriteFile(FileName("empty.inx"), QByteArray());
  for (const QString& file : {empty, FileName("missing.inx")}) {
    {
      TManager manager(file, true);
      EXPECT_TRUE(manager.GetSections().isEmpty());
      EXPECT_FALSE(manager.Status().Test(stFileLoaded));
      // With no sections there is nothing to write, so the save must fail without creating or
      // touching the file. The save at the end of the block is held to the same.
      manager.Save(QString());
      EXPECT_TRUE(manager.Status().Test(stFileSaveFail));
    }
    EXPECT_EQ(ReadFile(file), QByteArray());
  }
  // ReadFile gives empty bytes for a missing file too, so only this check shows that none was
  // created.
  EXPECT_FALSE(QFile::exists(FileName("missing.inx")));
}

TEST_F(TaggedFormatTest, ByteOrderMarkAndWindowsBytesAreRead) {
  const QString utf8 = WriteFile(FileName("bom.inx"), "\xEF\xBB\xBF<Section=S>\r\n<Key=k>\r\nS|Ol\xC3\xA1\r\n");
  // A lone E1 byte before a line end is not valid UTF-8, which sends this file to the Windows-1252
  // reading, where it is á.
  const QString ansi = WriteFile(FileName("ansi.inx"), "<Section=S>\r\n<Key=k>\r\nS|Ol\xE1\r\n");
  for (const QString& file : {utf8, ansi}) {
    TManager manager(file, true);
    manager.iSaveOnFree(false);
    EXPECT_EQ(manager.ReadStr("S", "k", "x"), QString::fromUtf8("Olá"));
    // Script keeps the lines as they were read: the mark is gone, but no closing tags are added.
    EXPECT_EQ(manager.Script(), QStringList({"<Section=S>", "<Key=k>", QString::fromUtf8("S|Olá")}));
  }
}

TEST_F(TaggedFormatTest, EveryWrittenDocumentReadsBackToTheSameText) {
  // Documents built through the manager with every kind of element, in random orders and insert positions.
  QRandomGenerator random(20240611);
  for (int round = 0; round < 20; ++round) {
    const QString file = FileName(QStringLiteral("round%1.inx").arg(round));
    {
      TManager manager(file, true);
      for (int step = 0; step < 40; ++step) {
        const QString section = QStringLiteral("Sec%1").arg(random.bounded(3));
        const QString header =
            random.bounded(3) == 0 ? QStringLiteral("None") : QStringLiteral("H%1").arg(random.bounded(3));
        const QString name = QStringLiteral("n%1").arg(random.bounded(5));
        const TInsPos pos = random.bounded(2) ? ipBegin : ipEnd;
        // Built anew in each step, since WriteComment may replace the list's content. The lines
        // hold a bar, outer spaces, an empty line and a key tag, which inside a mult or comment
        // has to stay plain content.
        QStringList lines{QStringLiteral(" x=|y "), QString(), QStringLiteral("<Key=z>")};
        switch (random.bounded(7)) {
        case 0:
          manager.WriteStr(section, name, QStringLiteral(" v|=%1 ").arg(step), pos, header);
          break;
        case 1:
          // The letter in front keeps the types apart: n1 is text and in1 an integer, so no write
          // meets a key of another type.
          manager.WriteInt(section, "i" + name, -step * 1000, pos, header);
          break;
        case 2:
          manager.WriteBool(section, "b" + name, step % 2, pos, header);
          break;
        case 3:
          manager.WriteReal(section, "r" + name, step / 8.0, pos, header);
          break;
        case 4:
          manager.WriteMult(lines.mid(0, random.bounded(4)), "m" + name, section, header, pos);
          break;
        case 5:
          manager.WriteComment(lines, "c" + name, section, header);
          break;
        default:
          manager.AddInMult({QStringLiteral("added")}, "m" + name, section, header, msMidle);
          break;
        }
      }
    }
    const QByteArray first = ReadFile(file);
    { TManager manager(file, true); }
    // The manager in the block above loaded the file and saved it on leaving, so equal bytes mean
    // that one more pass changes nothing.
    EXPECT_EQ(ReadFile(file), first) << "round " << round;
  }
}

} // namespace
