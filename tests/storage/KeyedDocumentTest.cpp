// The keyed document: the exact text it writes, how it reads files back (quirks included), lookups ignoring
// letter case, deletion marks, conversion errors and the atomic save.

#include "storage/StorageText.h"
#include "storage/uManager.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"

#include <QLocale>

namespace {

using TestSupport::QuorvelTest;

// Builds keyed documents from files in a temporary folder or straight from lines, and compares the
// text they save and the values they read with literal expectations. A document holds sections, a
// section holds keys and headers, and a header holds keys; the header name "None" addresses the
// section's own keys. Writing changes the model, Save turns it into body lines and a file, and a
// second document on the same file checks the way back. The fixture sets the default locale to C,
// so results do not depend on the machine's language settings.
class KeyedDocumentTest : public QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    QLocale::setDefault(QLocale::c());
    // Dropping the last two characters, "/x", leaves the path of the folder docs itself.
    Folder = TempPath("docs/x").chopped(2);
  }
  void TearDown() override {
    // The default locale belongs to the whole process, so the system's is put back for tests that
    // run later.
    QLocale::setDefault(QLocale::system());
    QuorvelTest::TearDown();
  }
  // A document built from lines: a notice and a manager line, then the given lines, then "</Manager>".
  static std::unique_ptr<TIniManager> Parse(const QStringList& lines) {
    QStringList body = {"aviso", "<Manager Quorvel Desc=\"d\">"};
    // The closing line also protects the last of the given lines, because the last line of a body
    // is not interpreted.
    body << lines << "</Manager>";
    return std::make_unique<TIniManager>("/nowhere", body, "Doc", ".iniEx");
  }
  static QString Text(const QStringList& lines) { return lines.join("\n"); }

  QString Folder;
};

TEST_F(KeyedDocumentTest, WritesSectionKeysBeforeHeadersWithTypeWordsAndIndentation) {
  TIniManager doc(Folder, "Doc", ".iniEx");
  EXPECT_EQ(doc.p_SecCount(), 0);
  // The last argument names the header. "None" puts the key in the section itself, and such keys
  // are written ahead of the headers.
  doc.WriteKey("Principal", "Top", 10, ktInt, "None");
  doc.WriteKey("Principal", "Nome", "  Ana Maria  ", ktString, "Janela");
  doc.WriteKey("Principal", "Left", -20, ktInt, "None"); // written before the header that already exists
  doc.WriteKey("Principal", "Max", true, ktBool, "Janela");
  doc.WriteKey("Principal", "Zoom", 1.5, ktFloat, "Janela");
  // Entries are trimmed when written: "  a " becomes "a", and the empty entry becomes a line
  // holding only the indentation.
  doc.WriteMult("Principal", "Lista", {"  a ", "b", ""}, "None");
  // An empty list still writes its key, with no line between the opening and closing tags.
  doc.WriteMult("Principal", "Vazia", {}, "Janela");
  // An unknown type writes the word "Desconhecido" and a blank value line, so the 7 does not reach
  // the file.
  doc.WriteKey("Principal", "X", 7, ktUnknow, "None");
  doc.WriteKey("Outra", "K", "v", ktString, "None");
  doc.Save("Teste");

  // The notice line is taken from the document itself, so its wording is not fixed here; the loop
  // further down only checks that it holds no tag.
  const QStringList expected = {doc.p_Body().value(0),
                                "<Manager Quorvel Desc=\"Teste\">",
                                "<Section Nome=\"Principal\">",
                                "    <Key Nome=\"Top\" Tipo=\"Integer\">",
                                "      10",
                                "    </key>",
                                "    <Key Nome=\"Left\" Tipo=\"Integer\">",
                                "      -20",
                                "    </key>",
                                "    <Key Nome=\"Lista\" Tipo=\"Mult\">",
                                "      a",
                                "      b",
                                "      ",
                                "    </key>",
                                "    <Key Nome=\"X\" Tipo=\"Desconhecido\">",
                                "      ",
                                "    </key>",
                                "  <Header Nome=\"Janela\">",
                                "    <Key Nome=\"Nome\" Tipo=\"String\">",
                                "      Ana Maria",
                                "    </key>",
                                "    <Key Nome=\"Max\" Tipo=\"Boolean\">",
                                "      True",
                                "    </key>",
                                "    <Key Nome=\"Zoom\" Tipo=\"Float\">",
                                "      1.5",
                                "    </key>",
                                "    <Key Nome=\"Vazia\" Tipo=\"Mult\">",
                                "    </key>",
                                "  </Header>",
                                "</Section>",
                                "<Section Nome=\"Outra\">",
                                "    <Key Nome=\"K\" Tipo=\"String\">",
                                "      v",
                                "    </key>",
                                "</Section>",
                                "</Manager>"};
  EXPECT_EQ(Text(doc.p_Body()), Text(expected));
  EXPECT_EQ(ReadFile(doc.FileName()), StorageText::Encode(expected)); // UTF-8, no mark, CR LF after every line
  EXPECT_EQ(doc.FileName(), Folder + "/Doc.iniEx");
  // Tags are recognised anywhere in a line, so a tag word in the notice would be read as one. Both
  // spellings of the closing key tag are listed because contains() is case-sensitive here.
  for (const char* tag : {"<Key", "<Header", "<Section", "<Manager", "</Section", "</Header", "</Key", "</key"})
    EXPECT_FALSE(expected[0].contains(tag)) << tag;

  // Read back, the same document writes the same text but for the key of unknown type, which reading drops; a
  // second save changes nothing.
  QStringList reread = expected;
  // Three lines go: the key's opening tag, its blank value and its closing tag.
  reread.remove(reread.indexOf("    <Key Nome=\"X\" Tipo=\"Desconhecido\">"), 3);
  TIniManager again(Folder, "Doc", ".iniEx");
  // The description given here yields to the one read from the file, so "Teste" stays in the
  // manager line.
  again.GetBody("outra descrição");
  EXPECT_EQ(Text(again.p_Body()), Text(reread));
  EXPECT_EQ(again.p_Desc(), "Teste");
  // An empty description keeps the one already held; otherwise the manager line would differ from
  // the expected text.
  again.Save("");
  again.Save("");
  EXPECT_EQ(ReadFile(doc.FileName()), StorageText::Encode(reread));
}

TEST_F(KeyedDocumentTest, MissingFileIsEmptyAndFirstSaveWritesTheFrame) {
  TIniManager doc(Folder, "Novo", ".macro");
  // A missing file is reported by the return value and not by an exception, and lookups in the
  // empty document give null.
  EXPECT_FALSE(doc.Load());
  EXPECT_TRUE(doc.p_Body().isEmpty());
  EXPECT_EQ(doc.ReadKey("S", "K", "None"), nullptr);
  doc.Save("Macro");
  const QStringList lines = StorageText::ReadLines(Folder + "/Novo.macro");
  // The frame is the notice, the manager line with the description, and the closing tag.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[1], "<Manager Quorvel Desc=\"Macro\">");
  EXPECT_EQ(lines[2], "</Manager>");

  // A file that exists but is empty must behave like a missing one: no sections and no error.
  WriteFile(Folder + "/Vazio.iniEx", "");
  TIniManager empty(Folder, "Vazio", ".iniEx");
  EXPECT_EQ(empty.p_SecCount(), 0);
}

TEST_F(KeyedDocumentTest, ReadsValuesOfEveryTypeWithTheirQuirks) {
  const auto doc = Parse({
      "<Section Nome=\"S\">",
      "    <Key Nome=\"I\" Tipo=\"integer\">",
      "      -42  ",
      "    </key>",
      "    <Key Nome=\"F\" Tipo=\"FLOAT\">",
      "      2.25",
      "    </key>",
      "    <Key Nome=\"B1\" Tipo=\"Boolean\">",
      "      tRuE",
      "    </key>",
      "    <Key Nome=\"B2\" Tipo=\"Boolean\">",
      "      FALSE",
      "    </key>",
      "    <Key Nome=\"B3\" Tipo=\"Boolean\">",
      "      5",
      "    </key>",
      "    <Key Nome=\"B4\" Tipo=\"Boolean\">",
      "      0",
      "    </key>",
      "    <Key Nome=\"Str\" Tipo=\"String\">",
      "   texto com espaços   ",
      "    </key>",
      "    <Key Nome=\"U\" Tipo=\"Desconhecido\">",
      "      1",
      "    </key>",
      "    <Key Nome=\"M\" Tipo=\"Mult\">",
      "      um",
      "  </Key> capital K does not end a list",
      "    </key>",
      "</Section>",
  });
  ASSERT_TRUE(doc->GetSection("s"));
  // Type words are matched ignoring letter case, and single values are trimmed before conversion.
  // A boolean accepts true or false in any letter case, or a number, where 0 is false and 5 is
  // true.
  const struct {
    const char* Name;
    TKeyType Type;
    QVariant Value;
  } cases[] = {
      {"I", ktInt, -42},
      {"F", ktFloat, 2.25},
      {"B1", ktBool, true},
      {"B2", ktBool, false},
      {"B3", ktBool, true},
      {"B4", ktBool, false},
      {"Str", ktString, "texto com espaços"},
  };
  for (const auto& c : cases) {
    TIniKey* key = doc->ReadKey("S", c.Name, "None");
    ASSERT_NE(key, nullptr) << c.Name;
    EXPECT_EQ(key->p_Type(), c.Type) << c.Name;
    EXPECT_EQ(key->GetValue(), c.Value) << c.Name;
  }
  EXPECT_EQ(doc->ReadKey("S", "U", "None"), nullptr); // unknown type words drop the key
  const QStringList* mult = doc->ReadMult("S", "M", "None");
  ASSERT_NE(mult, nullptr);
  // Reading keeps the blanks of list lines, as in "      um", although writing a list trims them.
  // Only the lower-case closing tag ends the list.
  EXPECT_EQ(*mult, QStringList({"      um", "  </Key> capital K does not end a list"}));
}

TEST_F(KeyedDocumentTest, LinesAreTestedForTagsAnywhereAndTheLastLineIsNeverRead) {
  // A value that holds a tag text is taken as that tag as well.
  auto doc = Parse({"<Section Nome=\"A\">", "    <Key Nome=\"K\" Tipo=\"String\">", "      <Section Nome=\"B\">",
                    "    </key>", "    <Key Nome=\"L\" Tipo=\"String\">", "      x", "    </key>", "</Section>"});
  // The value line of K also opens section B, so a body with one closing section tag yields two
  // sections.
  EXPECT_EQ(doc->p_SecCount(), 2);
  EXPECT_EQ(doc->ReadKey("A", "K", "None")->AsString(), "<Section Nome=\"B\">");
  EXPECT_NE(doc->ReadKey("B", "L", "None"), nullptr); // the keys after it went into section B
  EXPECT_EQ(doc->ReadKey("A", "L", "None"), nullptr);

  // The last line is not interpreted, but still serves as a value line; a one-line body is read.
  TIniManager last("/nowhere", {"<Section Nome=\"A\">", "<Section Nome=\"Z\">"}, "D", ".x");
  // "Z" stands on the last line and opens no section, so only "A" is counted.
  EXPECT_EQ(last.p_SecCount(), 1);
  TIniManager value("/nowhere", {"<Section Nome=\"A\">", "<Key Nome=\"K\" Tipo=\"Integer\">", "7"}, "D", ".x");
  EXPECT_EQ(value.ReadKey("A", "K", "None")->AsInt(), 7);
  TIniManager one("/nowhere", {"<Section Nome=\"Só\">"}, "D", ".x");
  EXPECT_TRUE(one.GetSection("SÓ"));

  // A list without its closing line runs to the end of the body, last line included.
  TIniManager open("/nowhere", {"<Section Nome=\"A\">", "<Key Nome=\"M\" Tipo=\"Mult\">", "a", "</Manager>"}, "D",
                   ".x");
  EXPECT_EQ(*open.ReadMult("A", "M", "None"), QStringList({"a", "</Manager>"}));

  // Keys before any section have nowhere to go; a header named "None" means the section itself.
  auto headers = Parse({"<Key Nome=\"K\" Tipo=\"String\">", "x", "<Section Nome=\"A\">", "  <Header Nome=\"None\">",
                        "<Key Nome=\"K\" Tipo=\"String\">", "y", "  </Header>", "</Section>"});
  // The key ahead of the first section is dropped without an error, and no section is made to hold
  // it.
  EXPECT_EQ(headers->p_SecCount(), 1);
  EXPECT_EQ(headers->p_Section()->p_HeaderCount(), 0);
  EXPECT_EQ(headers->ReadKey("A", "K", "None")->AsString(), "y");
}

TEST_F(KeyedDocumentTest, ExtractsAttributesByTheirWord) {
  // The attribute's name is found ignoring letter case but only as a whole word, so XNome does not
  // answer for Nome. The value starts two characters after "=" and runs to the next quote, or to
  // the end of the line if there is none. An absent attribute gives "None", an empty one an empty
  // text, and an "=" inside one value does not disturb the attribute after it.
  const struct {
    const char* Line;
    const char* Name;
    const char* Value;
  } cases[] = {
      {"  <Key Nome=\"a b\" Tipo=\"String\">  ", "Nome", "a b"},
      {"<Key Nome=\"a\" Tipo=\"String\">", "TIPO", "String"},
      {"<Key Nome=\"x=y\" Tipo=\"Mult\">", "Tipo", "Mult"},
      {"<Section Nome=abc>", "Nome", "bc>"}, // the character after "=" is always skipped
      {"<Section Nome=\"sem fim", "Nome", "sem fim"},
      {"<Section Nome=", "Nome", ""},
      {"<Section Nome=\"a\">", "Desc", "None"},
      {"<Manager Quorvel Desc=\"\">", "Desc", ""},
      {"<Section XNome=\"a\">", "Nome", "None"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IniAttribute(c.Line, c.Name), c.Value) << c.Line;
}

TEST_F(KeyedDocumentTest, ConversionErrorsLeaveTheConstructor) {
  // 2147483648 is one more than the largest 32-bit signed integer, 2147483647. A float needs a
  // point, so "1,5" fails, and an empty value is an error and not zero or false.
  const struct {
    const char* Type;
    const char* Value;
  } cases[] = {{"Integer", "abc"}, {"Integer", "1.5"}, {"Integer", "2147483648"}, {"Integer", ""},
               {"Float", "1,5"},   {"Float", "x"},     {"Boolean", "sim"},        {"Boolean", ""}};
  for (const auto& c : cases) {
    const QStringList body = {"<Section Nome=\"S\">",
                              QString("<Key Nome=\"K\" Tipo=\"%1\">").arg(c.Type),
                              c.Value,
                              "</key>",
                              "</Section>",
                              "</Manager>"};
    // Values are checked while the document is being built, so a caller gets the exception and no
    // half-read document.
    EXPECT_THROW(TIniManager("/nowhere", body, "D", ".x"), Util::EConvertError) << c.Type << " " << c.Value;
  }
  // The same has to hold when the lines come from a file and are not handed over directly.
  WriteFile(Folder + "/Ruim.iniEx",
            "a\r\n<Section Nome=\"S\">\r\n<Key Nome=\"K\" Tipo=\"Integer\">\r\nx\r\n</key>\r\n");
  EXPECT_THROW(TIniManager(Folder, "Ruim", ".iniEx"), Util::EConvertError);
}

TEST_F(KeyedDocumentTest, NamesIgnoreLetterCaseAndKeepTheCaseTheRulesGive) {
  TIniManager doc(Folder, "Doc", ".iniEx");
  doc.WriteKey("Principal", "Chave", 1, ktInt, "None");
  doc.WriteKey("PRINCIPAL", "CHAVE", 2, ktInt, "None"); // section-level: keeps the first spelling
  doc.WriteKey("principal", "Item", "a", ktString, "Grupo");
  doc.WriteKey("Principal", "ITEM", "b", ktString, "GRUPO"); // header-level: takes the latest spelling
  // Four writes in three spellings reach the same section, so no duplicate is made.
  EXPECT_EQ(doc.p_SecCount(), 1);
  TIniSection* section = doc.p_Section();
  EXPECT_EQ(section->p_Nome(), "Principal");
  EXPECT_EQ(section->p_HeaderCount(), 1);
  EXPECT_EQ(doc.ReadKey("pRiNcIpAl", "chave", "None")->p_Nome(), "Chave");
  // ReadKey also makes the key it finds the current one, which p_Key returns. Its value is 2
  // because the write under "CHAVE" went to the existing key.
  EXPECT_EQ(doc.p_Key()->AsInt(), 2);
  EXPECT_EQ(doc.ReadKey("Principal", "item", "grupo")->p_Nome(), "ITEM");
  EXPECT_EQ(doc.p_Key()->AsString(), "b");
  ASSERT_TRUE(section->GetHeader("gRuPo"));
  EXPECT_EQ(section->p_Header()->p_Nome(), "Grupo");
  // Only the exact "None" means the section itself; other spellings name a header.
  EXPECT_EQ(doc.ReadKey("Principal", "Chave", "NONE"), nullptr);
  doc.WriteKey("Principal", "Chave", 3, ktInt, "none");
  // "none" became a second header beside "Grupo" with a "Chave" of its own holding 3, while the
  // section's own key still holds 2.
  EXPECT_EQ(section->p_HeaderCount(), 2);
  EXPECT_EQ(doc.ReadKey("Principal", "Chave", "None")->AsInt(), 2);
}

TEST_F(KeyedDocumentTest, WritesOverExistingKeysByTheirLevelRules) {
  TIniManager doc(Folder, "Doc", ".iniEx");
  doc.WriteKey("S", "K", 5, ktInt, "None");
  doc.WriteKey("S", "K", "12", ktString, "None"); // section-level: keeps ktInt, value converted by it
  TIniKey* key = doc.ReadKey("S", "K", "None");
  EXPECT_EQ(key->p_Type(), ktInt);
  // The text "12" went through the key's integer type, so the value held is a number.
  EXPECT_EQ(key->GetValue(), QVariant(12));
  EXPECT_THROW(doc.WriteKey("S", "K", "doze", ktString, "None"), Util::EConvertError);
  // The conversion fails before the key is touched, so the earlier 12 remains.
  EXPECT_EQ(key->AsInt(), 12);

  doc.WriteKey("S", "H", 5, ktInt, "Cab");
  doc.WriteKey("S", "H", "doze", ktString, "Cab"); // header-level: takes the type
  // The type follows the write here, so "doze" is not converted to an integer and does not throw
  // as it did at section level.
  EXPECT_EQ(doc.ReadKey("S", "H", "Cab")->p_Type(), ktString);

  // Lists: a header key is refilled only for ktMult; a section key always, keeping its type.
  doc.WriteMult("S", "L", {"a"}, "None");
  doc.WriteMult("S", "L", {"b", "c"}, "None");
  EXPECT_EQ(*doc.ReadMult("S", "L", "None"), QStringList({"b", "c"}));
  TIniSection* section = doc.p_Section();
  section->WriteMult("HL", {"a"}, ktMult, "Cab");
  // The key takes the type ktString but the new lines are ignored, so the list still holds "a"
  // afterwards.
  section->WriteMult("HL", {"x"}, ktString, "Cab");
  EXPECT_EQ(*section->ReadMult("HL", "Cab"), QStringList({"a"}));
  EXPECT_EQ(section->p_Key()->p_Type(), ktString);

  // A value that does not fit leaves no new section or header behind.
  EXPECT_THROW(doc.WriteKey("Nova", "K", "x", ktInt, "None"), Util::EConvertError);
  // The header's name is new as well, so the conversion has to come before the header is added to
  // the section.
  EXPECT_THROW(doc.WriteKey("S", "K2", "x", ktBool, "NovoCab"), Util::EConvertError);
  EXPECT_FALSE(doc.GetSection("Nova"));
  EXPECT_FALSE(section->GetHeader("NovoCab"));
}

TEST_F(KeyedDocumentTest, DeletionMarksHideItemsFromTheFileOnly) {
  TIniManager doc(Folder, "Doc", ".iniEx");
  doc.WriteKey("S", "Fica", 1, ktInt, "None");
  doc.WriteKey("S", "Sai", 2, ktInt, "None");
  doc.WriteKey("S", "HSai", 3, ktInt, "H");
  doc.WriteKey("S", "Outro", 4, ktInt, "H2");
  doc.WriteKey("T", "K", 5, ktInt, "None");
  // Taken by position, because the last write made "T" the current section.
  TIniSection* s = doc.p_Sections()[0];
  s->DelKey("sai", true, "None");
  s->DelKey("hsai", true, "H");
  s->DelHeader("h2", true);
  doc.DelSection("t");
  EXPECT_TRUE(doc.ReadKey("S", "Sai", "None")->p_Deleted()); // still found
  doc.WriteKey("S", "Sai", 9, ktInt, "None");                // a section key keeps its mark
  EXPECT_TRUE(doc.p_Key()->p_Deleted());
  doc.Save("");

  // A second document on the same file shows what was really written; the first one still holds
  // the marked items in memory.
  TIniManager again(Folder, "Doc", ".iniEx");
  EXPECT_NE(again.ReadKey("S", "Fica", "None"), nullptr);
  EXPECT_EQ(again.ReadKey("S", "Sai", "None"), nullptr);
  EXPECT_EQ(again.ReadKey("S", "HSai", "H"), nullptr);
  ASSERT_TRUE(again.GetSection("S"));
  EXPECT_TRUE(again.p_Section()->GetHeader("H")); // the header stays, empty
  EXPECT_FALSE(again.p_Section()->GetHeader("H2"));
  EXPECT_FALSE(again.GetSection("T"));

  doc.WriteKey("S", "HSai", 3, ktInt, "H"); // a header key loses its mark on writing
  EXPECT_FALSE(doc.p_Key()->p_Deleted());
}

TEST_F(KeyedDocumentTest, FailedSaveKeepsTheOldFileAndTheModel) {
  // 248 characters and the six of ".iniEx" make 254, just inside the usual limit of 255 for a file
  // name. A temporary name that adds a few characters goes past it.
  const QString name(248, QChar('d')); // no room for the temporary file's name beside it
  TIniManager doc(Folder, name, ".iniEx");
  doc.WriteKey("S", "K", 1, ktInt, "None");
  doc.Save("");
  const QByteArray before = ReadFile(doc.FileName());
  const QStringList body = doc.p_Body();
  // An empty file here would make the later comparison with the old content prove nothing.
  ASSERT_FALSE(before.isEmpty());
  doc.WriteKey("S", "K", 2, ktInt, "None");
  // The file name itself is fine, so this only fails when the atomic save cannot create its temporary file.
  EXPECT_THROW(doc.Save(""), Util::EInOutError);
  EXPECT_EQ(ReadFile(doc.FileName()), before);
  // The body lines are still those of the last successful save, while the model keeps the unsaved
  // 2, so the failed save loses no data.
  EXPECT_EQ(doc.p_Body(), body);
  EXPECT_EQ(doc.ReadKey("S", "K", "None")->AsInt(), 2);
}

TEST_F(KeyedDocumentTest, BackupIsTheTextUnderTodaysDate) {
  // The folder ends with a slash here, which must not change where the backup is written.
  TIniManager doc(Folder + "/", "Doc", ".iniEx");
  doc.WriteKey("S", "K", 1, ktInt, "None");
  doc.Backup("B");
  QStringList lines = StorageText::ReadLines(Folder + "/Doc.iniBKP");
  ASSERT_FALSE(lines.isEmpty());
  // takeFirst() also removes the date line, so what remains can be compared directly with the
  // document's text.
  EXPECT_EQ(lines.takeFirst(), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
  EXPECT_EQ(lines, doc.p_Body());
}

TEST_F(KeyedDocumentTest, SectionAndHeaderListsMoveTheCurrentItem) {
  TIniManager doc(Folder, "Doc", ".iniEx");
  doc.GetSectionList();
  // An empty document gives an empty list and no error.
  EXPECT_TRUE(doc.p_SectionList().isEmpty());
  doc.WriteKey("A", "K", 1, ktInt, "H1");
  doc.WriteKey("A", "K", 1, ktInt, "H2");
  doc.WriteKey("B", "K", 1, ktInt, "None");
  ASSERT_TRUE(doc.GetSection("a"));
  EXPECT_EQ(doc.p_SecIndex(), 0);
  EXPECT_FALSE(doc.GetSection("C"));
  // The failed lookup of "C" leaves the current section where it was, so a caller has to check the
  // result before using p_Section.
  EXPECT_EQ(doc.p_Section()->p_Nome(), "A");
  doc.GetSectionList();
  EXPECT_EQ(doc.p_SectionList(), QStringList({"A", "B"}));
  // Building the list walks through the sections and leaves the last one current. A caller that
  // was working on "A" has to select it again.
  EXPECT_EQ(doc.p_Section()->p_Nome(), "B");

  TIniSection* a = doc.p_Sections()[0];
  a->GetHeaderList();
  EXPECT_EQ(a->p_HeaderList(), QStringList({"H1", "H2"}));
  // Header lists move the current header in the same way, here to "H2", and the failed lookup
  // below does not move it.
  EXPECT_EQ(a->p_Header()->p_Nome(), "H2");
  EXPECT_FALSE(a->GetHeader("H3"));
  EXPECT_EQ(a->p_Header()->p_Nome(), "H2");

  // A missing section leaves p_Key alone; a missing key in an existing one clears it.
  doc.ReadKey("A", "K", "H1");
  EXPECT_NE(doc.p_Key(), nullptr);
  doc.ReadKey("C", "K", "None");
  EXPECT_NE(doc.p_Key(), nullptr);
  doc.ReadKey("A", "Falta", "None");
  EXPECT_EQ(doc.p_Key(), nullptr);

  doc.Clear();
  EXPECT_EQ(doc.p_SecCount(), 0);
  // With no sections left the current one is null, so p_Section may be used only after a section
  // was found or written.
  EXPECT_EQ(doc.p_Section(), nullptr);
}

// Every key of a document as one line of text: name, type, value as held, typed readings and list lines.
QStringList KeyDump(TIniManager& doc) {
  QStringList out;
  const auto add = [&out](const TIniKey* key) {
    // The type id of the held value is included because an integer 12 and a text "12" print alike.
    // The readings as text, integer, float and boolean follow, so a difference in any conversion
    // shows as well.
    out << QStringList{key->p_Nome(),
                       QString::number(key->p_Type()),
                       QString::number(key->p_Value().typeId()),
                       key->p_Value().toString(),
                       key->AsString(),
                       QString::number(key->AsInt()),
                       QString::number(key->AsFloat()),
                       QString::number(key->AsBool()),
                       key->p_ValueMult().join('^')}
               .join('|');
  };
  for (const auto& section : doc.p_Sections()) {
    // The section's own keys come first and those of its headers after them, the order in which a
    // save writes them.
    for (const auto& key : section->p_Keys())
      add(key);
    for (const auto& header : section->p_Headers())
      for (const auto& key : header->p_Keys())
        add(key);
  }
  return out;
}

TEST_F(KeyedDocumentTest, FileAndItsLinesGiveTheSameDocument) {
  // Keys written twice with other types, lists with empty and blank lines, every kind of line break.
  const QByteArray file = "aviso\r\n<Manager Quorvel Desc=\"d\">\r\n<Section Nome=\"S\">\r\n"
                          "    <Key Nome=\"A\" Tipo=\"Integer\">\r\n      5\r\n    </key>\r\n"
                          "    <Key Nome=\"a\" Tipo=\"String\">\r\n      12 \r\n    </key>\r\n"
                          "    <Key Nome=\"L\" Tipo=\"Mult\">\n  x \r\r\n   \n    </key>\r"
                          "    <Key Nome=\"L\" Tipo=\"String\">\r\n  texto  \r\n    </key>\r\n"
                          "    <Key Nome=\"T\" Tipo=\"String\">\r\n      \r\n    </key>\r\n"
                          "  <Header Nome=\"H\">\r\n"
                          "    <Key Nome=\"B\" Tipo=\"String\">\r\n      palavra ç\r\n    </key>\r\n"
                          "    <Key Nome=\"B\" Tipo=\"Boolean\">\r\n      1\r\n    </key>\r\n"
                          "    <Key Nome=\"M\" Tipo=\"Mult\">\r\n    </key>\r\n"
                          "  </Header>\r\n</Section>\r\n</Manager>\r\n";
  WriteFile(Folder + "/Doc.iniEx", file);
  const QStringList lines = StorageText::ReadLines(Folder + "/Doc.iniEx");

  TIniManager fromLines("/nowhere", lines, "Doc", ".iniEx");
  // Builds the body lines of this document, which the saved text of the other one is compared with
  // further down.
  fromLines.GetBody("x");
  // Two documents share the file: this one is saved before its values are asked for, the other is
  // read at once. Held by pointer so that it can be destroyed before its results are compared.
  auto fromFile = std::make_unique<TIniManager>(Folder, "Doc", ".iniEx");
  TIniManager fromFileRead(Folder, "Doc", ".iniEx");
  const QStringList expected = KeyDump(fromLines);
  // Lines split by ReadLines and the file read by the document itself must agree, also where the
  // line breaks are mixed.
  EXPECT_EQ(KeyDump(fromFileRead), expected);

  // Written before any value was asked for, the text is the same; the values read afterwards too, also once the
  // file changed, and copies of them outlive the document.
  fromFile->Save("x");
  EXPECT_EQ(fromFile->p_Body(), fromLines.p_Body());
  // With the file overwritten, the values read next can come only from what the document already
  // holds.
  WriteFile(Folder + "/Doc.iniEx", QByteArray("outro"));
  const QStringList values = KeyDump(*fromFile);
  const QStringList list = *fromFile->ReadMult("S", "L", "None");
  // Destroyed before the comparison, so the dump and the list have to be independent of the
  // document's memory.
  fromFile.reset();
  EXPECT_EQ(values, expected);
  EXPECT_EQ(list, fromLines.ReadMult("S", "L", "None") ? *fromLines.ReadMult("S", "L", "None") : QStringList());
}

} // namespace
