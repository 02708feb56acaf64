// The tagged document manager and its index: the status set, reads that create with defaults, typed writes,
// enciphered values, comments, headers, loads and saves, and the line image behind them.

#include "storage/StorageText.h"
#include "storage/UMyIniExInx.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QFile>

using namespace UMyIniExInx;

namespace {

// Checks the manager on four sides: what its calls return, which status members they leave set,
// what reaches the file and how the line image follows the model. A read that misses its key or
// mult creates it with the given default, so reads can change the document as writes do. The
// manager saves when destroyed, so several tests act in an inner block and read the file after it,
// while others call iSaveOnFree(false) to prevent that save.
QByteArray Crlf(const QStringList& lines) { return StorageText::Encode(lines); }

class TaggedManagerTest : public TestSupport::QuorvelTest {
protected:
  QString FileName(const QString& name = QStringLiteral("doc.inx")) const { return TempPath(name); }
  // The written lines without the notice section and the notice line.
  static QStringList Body(const QString& file) {
    const QStringList lines = StorageText::ReadLines(file);
    return lines.mid(12, lines.size() - 13);
  }
};

// Contradiction does not always run both ways. stCreationOK removes stCreationFail, yet setting
// stCreationFail afterwards leaves stCreationOK in place, so both can be set at once;
// stFileReadOnly likewise removes stCanSave but not the reverse.
TEST(TaggedStatusSet, SettingAMemberRemovesWhatItContradicts) {
  const struct {
    TStatus Before;
    TStatus Setting;
    bool BeforeStays;
  } cases[] = {
      {stInvalid, stOK, false},
      {stOK, stInvalid, false},
      {stCreating, stCreationOK, false},
      {stCreationFail, stCreationOK, false},
      {stCreationOK, stCreationFail, true},
      {stUpdateOK, stCommentFail, false},
      {stUpdateFail, stCommentOK, false},
      {stHasSections, stNoSections, false},
      {stNoKeys, stHasKeys, false},
      {stMultCreationOK, stMultRemoved, false},
      {stKeyUpdateFail, stKeyUpdateOK, false},
      {stKeyCreationOK, stKeyUpdateOK, true},
      {stHeaderCreationOK, stHeaderRemoved, false},
      {stSectionUpdateOK, stSectionRemoved, false},
      {stFileChanged, stFileLoaded, false},
      {stFileSaveFail, stFileLoaded, false},
      {stFileSaved, stFileChanged, false},
      {stFileLoaded, stFileLoadFail, false},
      {stCanSave, stFileReadOnly, false},
      {stFileReadOnly, stCanSave, true},
      {stHasMults, stCleaned, false},
  };
  for (const auto& c : cases) {
    TStatusSet set;
    set.Set(c.Before);
    set.Set(c.Setting);
    EXPECT_TRUE(set.Test(c.Setting)) << c.Setting;
    EXPECT_EQ(set.Test(c.Before), c.BeforeStays) << c.Before << " then " << c.Setting;
  }
  TStatusSet cleaned;
  cleaned.Set(stCleaned);
  for (const TStatus member : {stNoComment, stNoSections, stNoMults, stNoHeaders, stNoKeys})
    EXPECT_TRUE(cleaned.Test(member)) << member;
  // Members run from 0 to 47, and the numbers just outside that range have to be ignored.
  cleaned.Set(48);
  cleaned.Set(-1);
  EXPECT_FALSE(cleaned.Test(48));
  EXPECT_FALSE(cleaned.Test(-1));
  cleaned.Set(stCanSave);
  // The shift leaves 1 only if bit 47 is set and nothing above it, so the ignored 48 left no trace
  // either.
  EXPECT_EQ(cleaned.Bits() >> 47, 1u);
}

TEST_F(TaggedManagerTest, ReadsCreateWhatTheyMissAndKeepWhatExists) {
  const QString file = FileName();
  {
    TManager manager(file, true);
    EXPECT_EQ(manager.ReadStr("Logins", "Nome", "padrão", "conta1", ipEnd), "padrão");
    EXPECT_EQ(manager.ReadInt("Logins", "Idade", -3), -3);
    EXPECT_TRUE(manager.ReadBool("Logins", "Ativo", true));
    EXPECT_DOUBLE_EQ(manager.ReadReal("Logins", "Peso", 2.5), 2.5);
    EXPECT_FALSE(manager.Status().Test(stNoKeys));
  }
  const QByteArray saved = ReadFile(file);
  // The section's own keys are written ahead of its headers, so Nome comes last although it was
  // created first.
  EXPECT_EQ(Body(file), QStringList({"<Section=Logins>", "<Key=Idade>", "I|-3", "</Key>", "<Key=Ativo>", "B|1",
                                     "</Key>", "<Key=Peso>", "R|" + FormatReal(2.5), "</Key>", "<Header=conta1>",
                                     "<Key=Nome>", "S|padrão", "</Key>", "</Header>", "</Section>"}));
  {
    TManager manager(file, true);
    // Names match in any case, and neither the default nor the position has an effect on a key
    // that exists.
    EXPECT_EQ(manager.ReadStr("Logins", "nome", "outro", "CONTA1", ipBegin), "padrão");
    EXPECT_EQ(manager.ReadInt("logins", "Idade", 99), -3);
    EXPECT_EQ(manager.ReadStr("Logins", "Ativo", ""), "True");
  }
  EXPECT_EQ(ReadFile(file), saved);
}

TEST_F(TaggedManagerTest, WritesKeepTheKeyTypeAndReadsRaiseOnlyOnConversion) {
  TManager manager(FileName(), true);
  manager.iSaveOnFree(false);
  EXPECT_TRUE(manager.WriteStr("S", "k", "texto"));
  EXPECT_EQ(manager.ReadStr("S", "k", "x"), "texto");
  EXPECT_TRUE(manager.WriteInt("S", "k", 7)); // a text key takes no number: unchanged, still true
  EXPECT_EQ(manager.ReadStr("S", "k", "x"), "texto");
  // The default covers a missing key only; an existing text that is not a number raises.
  EXPECT_THROW(manager.ReadInt("S", "k", 0), Util::EConvertError);
  EXPECT_TRUE(manager.WriteStr("S", "k", "novo"));
  EXPECT_EQ(manager.ReadStr("S", "k", "x"), "novo");

  EXPECT_TRUE(manager.WriteInt("S", "n", 5));
  EXPECT_TRUE(manager.WriteStr("S", "n", "42")); // text that renders as a number updates a number key
  EXPECT_EQ(manager.ReadInt("S", "n", 0), 42);
  // Here the result equals the value written, false for false, so it cannot be read as a sign of
  // success as with WriteInt.
  EXPECT_FALSE(manager.WriteBool("S", "b", false));
  EXPECT_TRUE(manager.WriteBool("S", "b", true));
  EXPECT_TRUE(manager.ReadBool("S", "b", false));
  EXPECT_TRUE(manager.WriteReal("S", "r", -1.25e-7));
  EXPECT_DOUBLE_EQ(manager.ReadReal("S", "r", 0), -1.25e-7);
}

TEST_F(TaggedManagerTest, EncipheredMultsReadBackAsWritten) {
  const QString file = FileName();
  const QStringList secret{"senha 1", "", "ção"};
  {
    TManager manager(file, true);
    EXPECT_TRUE(manager.WriteMult(secret, "Dados", "Logins", "ana ", ipEnd, true, "ana "));
    EXPECT_TRUE(manager.WriteMult(secret, "Dados", "Logins", "None", ipBegin, true, "ana "));
  }
  EXPECT_FALSE(ReadFile(file).contains("senha 1"));
  TManager manager(file, true);
  manager.iSaveOnFree(false);
  QStringList inHeader{"antes"};
  // For a mult in a header the lines are appended to the caller's list; the section-level read
  // below replaces the list instead. A caller that wants only the stored lines must pass an empty
  // list.
  EXPECT_TRUE(manager.ReadMult(inHeader, "dados", "Logins", "ana ", ipEnd, true, "ana "));
  EXPECT_EQ(inHeader, QStringList({"antes"}) + secret);
  QStringList atSection{"antes"};
  EXPECT_TRUE(manager.ReadMult(atSection, "Dados", "Logins", "None", ipEnd, true, "ana "));
  EXPECT_EQ(atSection, secret);
  QStringList missing{"padrão"};
  EXPECT_TRUE(manager.ReadMult(missing, "Nova", "Logins", "ana ", ipEnd, true, "ana "));
  EXPECT_EQ(missing, QStringList{"padrão"});
  QStringList stored;
  EXPECT_TRUE(manager.ReadMult(stored, "Nova", "Logins", "ana "));
  EXPECT_EQ(stored, QStringList{"padrão"}); // created with the given lines, not enciphered
}

TEST_F(TaggedManagerTest, CommentsKeepTheFirstAndComeFirstInTheirOwner) {
  const QString file = FileName();
  {
    TManager manager(file, true);
    manager.WriteStr("S", "k", "v", ipEnd, "H");
    QStringList first{"primeiro"};
    EXPECT_TRUE(manager.WriteComment(first, "nota", "S", "H"));
    QStringList second{"segundo"};
    EXPECT_TRUE(manager.WriteComment(second, "outra", "S", "H"));
    // The call returned true, but the owner already had a comment, so the caller's list was
    // overwritten with the kept lines.
    EXPECT_EQ(second, QStringList{"primeiro"});
    QStringList read;
    // The owner keeps a single comment, so the name x does not matter: the lines of nota are
    // returned.
    EXPECT_TRUE(manager.ReadComment(read, "x", "S", "H"));
    EXPECT_EQ(read, QStringList{"primeiro"});
    EXPECT_FALSE(manager.Status().Test(stNoComment));
  }
  EXPECT_EQ(Body(file), QStringList({"<Section=S>", "<Header=H>", "<Comment=nota>", "primeiro", "</Comment>", "<Key=k>",
                                     "S|v", "</Key>", "</Header>", "</Section>"}));
}

TEST_F(TaggedManagerTest, HeadersAreListedByExactSectionNameAndRemovedOnesAreNotWritten) {
  const QString file = FileName();
  {
    TManager manager(file, true);
    manager.WriteStr("Logins", "Nome", "a", ipEnd, "b");
    manager.WriteStr("Logins", "Nome", "b", ipBegin, "a");
    // ipBegin does not move the new header to the front: the list follows creation, b before a.
    EXPECT_EQ(manager.GetHeaders("Logins"), QStringList({"b", "a"}));
    EXPECT_TRUE(manager.GetHeaders("logins").isEmpty());
    EXPECT_TRUE(manager.RemoveHeader("Logins", "B"));
    // True does not prove that a header was removed: an unknown section gives it as well.
    EXPECT_TRUE(manager.RemoveHeader("Nenhuma", "B"));
    // The removed header is still listed here; its absence shows only in the written file.
    EXPECT_EQ(manager.GetHeaders("Logins"), QStringList({"b", "a"}));
  }
  EXPECT_EQ(Body(file),
            QStringList({"<Section=Logins>", "<Header=a>", "<Key=Nome>", "S|b", "</Key>", "</Header>", "</Section>"}));
}

TEST_F(TaggedManagerTest, LoadingAnotherFileSavesTheCurrentOneFirst) {
  const QString first = FileName("a.inx");
  const QString second = WriteFile(FileName("b.inx"), Crlf({"<Section=B>", "<Key=k>", "S|b"}));
  TManager manager(first, true);
  manager.WriteStr("A", "k", "a");
  // No Save precedes this: Load itself writes section A to the old file before it takes on the new
  // name and content, otherwise A would be lost.
  manager.Load(second);
  EXPECT_EQ(manager.FileName(), second);
  EXPECT_EQ(Body(first), QStringList({"<Section=A>", "<Key=k>", "S|a", "</Key>", "</Section>"}));
  EXPECT_EQ(manager.GetSections(), QStringList{"B"});
  EXPECT_TRUE(manager.Status().Test(stFileLoaded));
  manager.iSaveOnFree(false);
}

TEST_F(TaggedManagerTest, FailedSaveLeavesTheOldFileAndTheModel) {
  // A name at the length limit: the file exists, but no temporary file beside it can be created.
  const QString file = WriteFile(FileName(QString(251, QLatin1Char('n')) + ".inx"), Crlf({"<Section=S>"}));
  const QByteArray before = ReadFile(file);
  TManager manager(file, true);
  manager.iSaveOnFree(false);
  const QStringList script = manager.Script();
  manager.WriteStr("S", "k", "v");
  manager.Save(QString());
  EXPECT_TRUE(manager.Status().Test(stFileSaveFail));
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(manager.Script(), script);
  // The key written before the failure is still in the model, so a new file name is enough for the
  // next save to store it.
  manager.FileName(FileName("other.inx"));
  manager.Save(QString());
  EXPECT_TRUE(manager.Status().Test(stFileSaved));
  EXPECT_FALSE(manager.Status().Test(stFileSaveFail));
  EXPECT_EQ(Body(manager.FileName()), QStringList({"<Section=S>", "<Key=k>", "S|v", "</Key>", "</Section>"}));
}

TEST_F(TaggedManagerTest, LineImageHoldsRegionsAndMarkers) {
  TManager manager(FileName(), true);
  manager.iSaveOnFree(false);
  const QStringList lines{"<Section=S>", "<Key=a>", "S|1",      "<Comment=c>", "n",           "</Comment>",
                          "<Key=b>",     "S|2",     "<Mult=m>", "x",           "</Mult>",     "<Header=H>",
                          "<Key=c>",     "I|3",     "<Mult=h>", "</Mult>",     "<Comment=d>", "</Comment>"};
  manager.Load("Self", &lines);
  // The image is not in file order. New keys and comments go right below their owner's opening
  // line, so a, the comment and b end up reversed; mults stand between the K and H markers,
  // headers between the H and end markers.
  EXPECT_EQ(manager.Lines().Texts(),
            QStringList({"<Section=S>", "b=S|2", "<Comment=c>", "n",       "</Comment>", "a=S|1",       "<--K ",
                         "<Mult=m>",    "x",     "</Mult>",     "<--H ",   "<Header=H>", "<Comment=d>", "</Comment>",
                         "c=I|3",       "<--K ", "<Mult=h>",    "</Mult>", "<--/H",      "<--/S",       ""}));
  const TSectionIndex* section = manager.MySections()->Sections()[0].get();
  // Counted from 0: the section line, then the K marker at 6, the H marker at 10 and the end
  // marker at 19.
  EXPECT_EQ(section->Position(), 0);
  EXPECT_EQ(section->KeyPos(), 6);
  EXPECT_EQ(section->HeaderPos(), 10);
  EXPECT_EQ(section->EndPos(), 19);
  EXPECT_EQ(manager.Lines().Object(14), section->Headers()[0]->Elements()->Keys()[0].get());
  // A key's line shows its value as it is now.
  manager.WriteInt("S", "c", 42, ipEnd, "H");
  EXPECT_EQ(manager.Lines().Text(14), "c=I|42");
  manager.Clear();
  EXPECT_TRUE(manager.Status().Test(stCleaned));
  EXPECT_EQ(manager.Lines().Count(), 0);
  EXPECT_TRUE(manager.GetSections().isEmpty());
}

TEST(TaggedIndex, NewSectionAndAddedContentLandWhereExpected) {
  TLineImage lines;
  TSectionIndex section("S", oSection, &lines, 0);
  EXPECT_EQ(lines.Texts(), QStringList({"<Section=S>", "<--K ", "<--H ", "<--/S", ""}));
  EXPECT_TRUE(section.Status().Test(stCreationOK));
  EXPECT_FALSE(section.Status().Test(stCreating));

  // For msSpecific, Point counts from 1 and is held to the valid range: 3 inserts before the third
  // line, 99 lands at the end and -4 at the start. msMidle inserts after 5 / 2 = 2 lines.
  const struct {
    TMultSite Site;
    int Point;
    QStringList Expected;
  } cases[] = {
      {msBegin, 0, {"+", "1", "2", "3", "4", "5"}},     {msMidle, 0, {"1", "2", "+", "3", "4", "5"}},
      {msEnd, 0, {"1", "2", "3", "4", "5", "+"}},       {msSpecific, 1, {"+", "1", "2", "3", "4", "5"}},
      {msSpecific, 3, {"1", "2", "+", "3", "4", "5"}},  {msSpecific, 99, {"1", "2", "3", "4", "5", "+"}},
      {msSpecific, -4, {"+", "1", "2", "3", "4", "5"}},
  };
  for (const auto& c : cases) {
    TMultIndex mult(oMult, "m", &lines, {"1", "2", "3", "4", "5"}, section.HeaderPos());
    mult.AddContent({"+"}, c.Site, c.Point);
    EXPECT_TRUE(mult.Status().Test(stUpdateOK));
    EXPECT_EQ(mult.CurrentContent(), c.Expected) << c.Site << " " << c.Point;
    EXPECT_EQ(mult.Conteudo(), c.Expected);
    mult.Update({});
    EXPECT_EQ(mult.PosFim(), mult.PosIni() + 1);
    // Takes out the two tag lines that the empty update left, so that every case starts from the
    // five-line skeleton.
    lines.Delete(mult.PosIni(), 2);
  }
  // Position -1 makes creation fail, and the later Update fails too instead of writing somewhere;
  // the final count of 5 shows that neither added a line.
  TMultIndex failed(oMult, "m", &lines, {"1"}, -1);
  EXPECT_TRUE(failed.Status().Test(stCreationFail));
  failed.Update({"2"});
  EXPECT_TRUE(failed.Status().Test(stUpdateFail));
  EXPECT_EQ(lines.Count(), 5);
}

TEST_F(TaggedManagerTest, SaveReportsEachSection) {
  TManager manager(FileName(), true);
  manager.WriteStr("Um", "k", "v");
  manager.WriteStr("Dois", "k", "v");
  QStringList reports;
  manager.OnProgress([&reports](int p, int m, const QString& id) {
    reports.append(QStringLiteral("%1/%2 %3").arg(p).arg(m).arg(id));
  });
  manager.Save(QString());
  // Sections are counted from 0 against the highest index, so two sections give 0/1 and 1/1. The
  // third report belongs to another series, on a scale of 100.
  EXPECT_TRUE(reports.contains("0/1 Seção --> Um"));
  EXPECT_TRUE(reports.contains("1/1 Seção --> Dois"));
  EXPECT_TRUE(reports.contains("25/100 Um"));
  // The callback refers to reports, which is destroyed before manager because it was declared
  // later. The manager still saves when destroyed, so the callback has to be removed first or it
  // would write to a dead list.
  manager.OnProgress({});
}

TEST_F(TaggedManagerTest, RemovedSectionIsGoneAndCanBeCreatedAgain) {
  const QString file = FileName();
  {
    TManager manager(file, true);
    manager.WriteStr("A", "k", "1");
    manager.WriteStr("B", "k", "2", ipEnd, "H");
    EXPECT_TRUE(manager.RemoveSection("a"));
    EXPECT_FALSE(manager.RemoveSection("a"));
    EXPECT_EQ(manager.GetSections(), QStringList{"B"});
    // The read finds no A and creates one with the default: the old value 1 does not return, and
    // the new section goes to the end, after B.
    EXPECT_EQ(manager.ReadStr("A", "k", "novo"), "novo");
  }
  EXPECT_EQ(Body(file), QStringList({"<Section=B>", "<Header=H>", "<Key=k>", "S|2", "</Key>", "</Header>", "</Section>",
                                     "<Section=A>", "<Key=k>", "S|novo", "</Key>", "</Section>"}));
}

} // namespace
