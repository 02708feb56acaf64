// Entry texts, icons, items and full paths, as tables of cases.

#include "filemanager/uContainerItem.h"
#include "filemanager/uContainerModel.h"
#include "filemanager/uContainerTexts.h"
#include "tests/support/QuorvelTest.h"

#include <QDir>
#include <QFile>

namespace {

using namespace ContainerTexts;

// The last extension of the last path part decides, in either case: "p.htm" and "p.HTML" both give
// 24. "/pasta.jpg/arquivo" gives 1 because its dot belongs to the folder, the same result as a
// name with no extension or with an unlisted one such as "x.bas".
TEST(ContainerTextsTest, FileIconFollowsTheFirstRuleIgnoringCase) {
  const struct {
    const char* Name;
    int Icon;
  } cases[] = {{"som.wav", 59},
               {"SOM.WMA", 60},
               {"musica.mp3", 49},
               {"a.Gif", 15},
               {"a.jpg", 16},
               {"a.TIF", 17},
               {"a.bmp", 19},
               {"a.jpeg", 21},
               {"a.png", 22},
               {"a.ico", 23},
               {"v.avi", 36},
               {"v.VOB", 70},
               {"v.wmv", 61},
               {"v.mkv", 5},
               {"p.htm", 24},
               {"p.HTML", 24},
               {"f.swf", 25},
               {"f.lnk", 35},
               {"f.pdf", 34},
               {"b.bat", 37},
               {"e.EXE", 42},
               {"x.xlsx", 41},
               {"d.vhd", 44},
               {"d.iso", 45},
               {"z.zip", 46},
               {"z.Z", 46},
               {"z.bz2", 46},
               {"s.ppt", 48},
               {"t.txt", 50},
               {"h.hlp", 53},
               {"r.rtf", 58},
               {"w.docx", 62},
               {"q.sql", 64},
               {"p.dpk", 65},
               {"c.cfg", 66},
               {"l.log", 67},
               {"n.Notes", 68},
               {"j.js", 69},
               {"sem-extensao", 1},
               {"x.bas", 1},
               {"/pasta.jpg/arquivo", 1},
               {"a.3ga", 49},
               {"/d/Fotos/praia.JPG", 16}};
  for (const auto& c : cases)
    EXPECT_EQ(GetFileIcon(QString::fromUtf8(c.Name)), c.Icon) << c.Name;
}

// The base is cut from the front of the path, with or without its own trailing slash, and a folder
// gets a closing slash. When nothing is left, the base's own last name stands in: "/dados/Musica"
// under itself gives "Musica/", and a file directly in "/dados/Arq" names "Arq/" as its PASTA.
// FULLPATH holds the containing folder, without the file name.
TEST(ContainerTextsTest, ItemTextsOfFoldersFilesAndLinks) {
  const struct {
    const char* Base;
    const char* Path;
    TPathKind Kind;
    const char* Text;
  } cases[] = {
      {"/dados/Arq", "/dados/Arq/Fotos/2015", TPathKind::pkFolder, "Fotos/2015/"},
      {"/dados/Arq/", "/dados/Arq/Fotos", TPathKind::pkFolder, "Fotos/"},
      {"/dados/Musica", "/dados/Musica", TPathKind::pkFolder, "Musica/"},
      {"/", "/", TPathKind::pkFolder, "/"},
      {"/", "/etc", TPathKind::pkFolder, "etc/"},
      {"/dados/Arq", "/dados/Arq/Fotos/praia.jpg", TPathKind::pkFile,
       "PASTA\t Fotos/; ARQUIVO \t praia.jpg; FULLPATH \t /dados/Arq/Fotos/"},
      {"/dados/Arq", "/dados/Arq/leia.txt", TPathKind::pkFile,
       "PASTA\t Arq/; ARQUIVO \t leia.txt; FULLPATH \t /dados/Arq/"},
      {"/dados/Arq", "/dados/Arq/Fotos/atalho", TPathKind::pkLink,
       "PASTA\t Fotos/; LINK \t atalho; FULLPATH \t /dados/Arq/Fotos/"},
      // The prefix goes once and only as a whole folder name, in its exact case.
      {"/dados/Arq", "/dados/Arq/dados/Arq/x", TPathKind::pkFolder, "dados/Arq/x/"},
      {"/dados/Arq", "/dados/Arquivo/x", TPathKind::pkFolder, "dados/Arquivo/x/"},
      {"/dados/arq", "/dados/Arq/x", TPathKind::pkFolder, "dados/Arq/x/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeItemText(c.Base, c.Path, c.Kind), QString::fromUtf8(c.Text)) << c.Path;
}

// For files and links the display name comes from the ARQUIVO or LINK part and the folder from
// FULLPATH. p_FileName joins the two with exactly one slash: "/dados/Arq/Fotos" and
// "/dados/Arq/Fotos/" both work as the folder part. A folder item answers all three questions with
// its text.
TEST(ContainerTextsTest, ItemsReadTheirPartsFromTheText) {
  const struct {
    const char* Text;
    int Icon;
    TContainerItemType Type;
    const char* DisplayName;
    const char* Folder;
    const char* FileName;
  } cases[] = {
      {"Fotos/2015/", 52, citFolder, "Fotos/2015/", "Fotos/2015/", "Fotos/2015/"},
      {"Fotos/", 0, citFolder, "Fotos/", "Fotos/", "Fotos/"},
      {" PASTA\t Fotos/; ARQUIVO \t praia.jpg; FULLPATH \t /dados/Arq/Fotos/ ", 16, citFile, "praia.jpg",
       "/dados/Arq/Fotos/", "/dados/Arq/Fotos/praia.jpg"},
      {"PASTA\t Fotos/; LINK \t atalho; FULLPATH \t /dados/Arq/Fotos", 2, citLink, "atalho", "/dados/Arq/Fotos",
       "/dados/Arq/Fotos/atalho"},
      // A catalogue update adds texts without ";": name and folder are the whole text.
      {"solto.txt", 50, citFile, "solto.txt", "solto.txt", "solto.txt/solto.txt"},
  };
  for (const auto& c : cases) {
    const TContainerItem item(QString::fromUtf8(c.Text), c.Icon);
    EXPECT_EQ(item.p_Type(), c.Type) << c.Text;
    EXPECT_EQ(item.p_DisplayName(), QString::fromUtf8(c.DisplayName)) << c.Text;
    EXPECT_EQ(item.p_Folder(), QString::fromUtf8(c.Folder)) << c.Text;
    EXPECT_EQ(item.p_FileName(), QString::fromUtf8(c.FileName)) << c.Text;
    // Texts of files and links come back trimmed, as the third case shows with its outer spaces; a
    // folder's text is expected back unchanged.
    EXPECT_EQ(item.p_Text(), c.Type == citFolder ? QString::fromUtf8(c.Text) : QString::fromUtf8(c.Text).trimmed());
    EXPECT_FALSE(item.p_HasDoc());
  }
  // A load's item keeps the real name, whatever the text holds.
  TContainerItem loaded(MakeFileText("/b", "/b/x", "a;b.txt", false), 50, "/b/x/", "a;b.txt");
  EXPECT_EQ(loaded.p_DisplayName(), "a;b.txt");
  EXPECT_EQ(loaded.p_FileName(), "/b/x/a;b.txt");
  // The short folder is stored on its own and is set after construction, independent of the folder
  // passed to the constructor.
  loaded.setShortFolder("x");
  EXPECT_EQ(loaded.p_ShortFolder(), "x");
}

// These tests need real folders, links and files on disk, which the shared fixture's TempPath and
// WriteFile provide.
class ItemFullPathTest : public TestSupport::QuorvelTest {};

// Kind 0 wants an existing absolute folder, with any "; (Vazio) " mark dropped first; otherwise
// the base is returned without its trailing slash. That is why "Fotos/; (Vazio) " gives the base
// although base/Fotos exists. Kind 16 joins the file name to the FULLPATH folder, or to the base
// when that folder is missing. Kind 52 appends the text to the base.
TEST_F(ItemFullPathTest, FullPathsFallBackToTheBaseFolder) {
  const QString base = TempPath("base");
  QDir().mkpath(base + "/Fotos");
  const QString other = TempPath("outra");
  QDir().mkpath(other);
  const struct {
    QString Text;
    int Kind;
    QString Path;
  } cases[] = {
      {other, 0, other},
      {other + "; (Vazio) ", 0, other},
      {"Fotos/; (Vazio) ", 0, base},
      {"/nao/existe", 0, base},
      {"PASTA\t Fotos/; ARQUIVO \t praia.jpg; FULLPATH \t " + base + "/Fotos/", 16, base + "/Fotos/praia.jpg"},
      {"PASTA\t Fotos/; ARQUIVO \t praia.jpg; FULLPATH \t /nao/existe/", 16, base + "/praia.jpg"},
      // A relative folder never counts as existing, even when the working folder holds one of that name.
      {"PASTA\t Fotos/; ARQUIVO \t praia.jpg; FULLPATH \t Fotos/", 16, base + "/praia.jpg"},
      {"Fotos/", 52, base + "/Fotos/"},
  };
  // With the base as working folder, the relative "Fotos/" really does resolve to an existing
  // folder; without this step the relative case would prove nothing.
  QDir::setCurrent(base);
  for (const auto& c : cases)
    EXPECT_EQ(GetItemFullPath(base + "/", c.Text, c.Kind), c.Path) << c.Text.toStdString();
}

TEST_F(ItemFullPathTest, LinksAreSymbolicLinksOrOwnLnkFiles) {
  const QString folder = TempPath("links/");
  WriteFile(folder + "alvo.txt", "x");
  QFile::link(folder + "alvo.txt", folder + "atalho");
  WriteFile(folder + "Atalho.LNK", "x");
  WriteFile(folder + "plano", "x");
  WriteFile(folder + "plano.lnk", "x");
  EXPECT_TRUE(IsLink(folder + "atalho"));
  EXPECT_TRUE(IsLink(folder + "Atalho.LNK"));
  EXPECT_FALSE(IsLink(folder + "plano")) << "a file beside a same-named .lnk is plain";
  EXPECT_FALSE(IsLink(folder + "alvo.txt"));
  // The call names no TPathKind, yet the text must carry the LINK word that the kind table above
  // pairs with pkLink.
  EXPECT_EQ(MakeItemText(folder, folder + "atalho", false).contains("; LINK \t atalho"), true);
}

// Rows are followed through insert, move and remove to show that text, check mark, icon and item
// travel together. After the insert at 0 the order is "c", "A/", "b".
TEST(ContainerModelTest, RowsCarryTextMarkIconAndItem) {
  TContainerModel model;
  auto item = std::make_shared<TContainerItem>("A/", 52);
  model.Add("A/", 52, item);
  model.Add("b", 50, std::make_shared<TContainerItem>("b", 50));
  model.Insert(0, "c", 1, std::make_shared<TContainerItem>("c", 1));
  ASSERT_EQ(model.Count(), 3);
  EXPECT_EQ(model.Text(1), "A/");
  model.SetChecked(1, true);
  EXPECT_EQ(model.data(model.index(1), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(model.data(model.index(1), TContainerModel::IconIndexRole).toInt(), 52);
  // The second argument is the row's final position, not the row to insert before: moving 0 to 2
  // among three rows puts "c" last, and moving 2 to 0 brings it back to the front.
  model.Move(0, 2);
  EXPECT_EQ(QStringList({model.Text(0), model.Text(1), model.Text(2)}), QStringList({"A/", "b", "c"}));
  model.Move(2, 0);
  EXPECT_EQ(model.Text(0), "c");
  EXPECT_EQ(model.Item(1), item.get());
  EXPECT_EQ(model.ItemRef(1).use_count(), 3) << "the model, the test and the returned copy";
  model.SetText(1, "A/; (Vazio) ");
  model.SetIconIndex(2, 16);
  EXPECT_EQ(model.Text(1), "A/; (Vazio) ");
  EXPECT_EQ(model.IconIndex(2), 16);
  model.Remove(0);
  // "A/" was checked as row 1 and becomes row 0 once "c" is removed, so its mark has to move up
  // with it.
  EXPECT_TRUE(model.Checked(0));
  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
