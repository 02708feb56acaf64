// Albums: the exact document, reading back (documents from elsewhere included), placing pictures without ever
// replacing a file, categories and the removal mark, and the registry files.

#include "images/uAlbum.h"
#include "storage/StorageText.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using TestSupport::QuorvelTest;

// Checks albums by their effect on disk: a case builds one with Named and Add, saves it, and then
// reads the document's text, the picture files or a second album loaded by Reload. Saving places
// the pictures first and writes the document afterwards, so the document carries the names the
// pictures really got. Each case works below Root, and many expected counts include the album's
// own document next to the pictures.
class AlbumTest : public QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    // Cutting two characters removes "/x", so Root has no trailing slash and the cases add their
    // own.
    Root = TempPath("f/x").chopped(2);
  }
  // A named album "Ferias" in Root/Ferias with the given operation word.
  std::unique_ptr<TAlbum> Named(const QString& aOper) {
    auto album = std::make_unique<TAlbum>();
    album->p_Name("Ferias");
    album->p_Path(Root + "/Ferias");
    album->p_FolderOrigem(Root + "/");
    album->p_Oper(aOper);
    album->p_CreateFolder(true);
    return album;
  }
  // Adds a picture the way the window does: destination = album folder + file name.
  static TAlbumItem* Add(TAlbum& aAlbum, const QString& aPath) {
    TAlbumItem* item = aAlbum.ItemAdd(aPath, aAlbum.p_Oper());
    item->p_DisplayName(QFileInfo(aPath).fileName());
    item->p_Folder(aAlbum.p_Path());
    item->p_FileName(QFileInfo(aPath).fileName());
    return item;
  }
  // Path and name locate the document and must be set before Load. A new album ensures that what
  // is compared came from disk, not from memory.
  std::unique_ptr<TAlbum> Reload(const QString& aPath, const QString& aName) {
    auto album = std::make_unique<TAlbum>();
    album->p_Path(aPath);
    album->p_Name(aName);
    album->Load();
    return album;
  }
  QString Root;
};

TEST_F(AlbumTest, WritesTheExactDocument) {
  auto album = Named("Copy");
  // An empty image still writes its "Pic" key, with a value line holding nothing but the
  // indentation.
  album->p_Image("");
  // The spaces around "sol" must be gone in the document, where each value line gets a fixed
  // indentation of six spaces.
  album->DescAdd({"Praia", "  sol  "});
  album->CategAdd("Viagem");
  // No file a.jpg exists in Root, so "Copy" has nothing to place and the item keeps its names; the
  // document is written all the same.
  TAlbumItem* item = Add(*album, Root + "/a.jpg");
  item->DescAdd({"linha"});
  item->CategAdd("Mar");
  album->Save();

  const QString doc = Root + "/Ferias/_Ferias.Album";
  const QStringList lines = StorageText::ReadLines(doc);
  // The text is compared character by character, including the opening "Key" and the closing
  // "key", so any change in order, case or indentation shows up.
  const QStringList expected = {"<Manager Quorvel Desc=\"Album e itens\">",
                                "<Section Nome=\"AlbumInfo\">",
                                "    <Key Nome=\"Nome\" Tipo=\"String\">",
                                "      Ferias",
                                "    </key>",
                                "    <Key Nome=\"FolderOrigem\" Tipo=\"String\">",
                                "      " + Root + "/",
                                "    </key>",
                                "    <Key Nome=\"Path\" Tipo=\"String\">",
                                "      " + Root + "/Ferias",
                                "    </key>",
                                "    <Key Nome=\"Oper\" Tipo=\"String\">",
                                "      Copy",
                                "    </key>",
                                "    <Key Nome=\"CreateFolder\" Tipo=\"Boolean\">",
                                "      True",
                                "    </key>",
                                "    <Key Nome=\"Pic\" Tipo=\"String\">",
                                "      ",
                                "    </key>",
                                "    <Key Nome=\"Desc\" Tipo=\"Mult\">",
                                "      Praia",
                                "      sol",
                                "    </key>",
                                "    <Key Nome=\"Categ\" Tipo=\"Mult\">",
                                "      Viagem",
                                "    </key>",
                                "</Section>",
                                "<Section Nome=\"Item000000\">",
                                "    <Key Nome=\"ID\" Tipo=\"Integer\">",
                                "      0",
                                "    </key>",
                                "    <Key Nome=\"Album\" Tipo=\"String\">",
                                "      Ferias",
                                "    </key>",
                                "    <Key Nome=\"Path\" Tipo=\"String\">",
                                "      " + Root + "/Ferias",
                                "    </key>",
                                "    <Key Nome=\"DisplayName\" Tipo=\"String\">",
                                "      a.jpg",
                                "    </key>",
                                "    <Key Nome=\"FolderOrigem\" Tipo=\"String\">",
                                "      " + Root + "/",
                                "    </key>",
                                "    <Key Nome=\"FileNameOrigem\" Tipo=\"String\">",
                                "      a.jpg",
                                "    </key>",
                                "    <Key Nome=\"Folder\" Tipo=\"String\">",
                                "      " + Root + "/Ferias",
                                "    </key>",
                                "    <Key Nome=\"FileName\" Tipo=\"String\">",
                                "      a.jpg",
                                "    </key>",
                                "    <Key Nome=\"Desc\" Tipo=\"Mult\">",
                                "      linha",
                                "    </key>",
                                "    <Key Nome=\"Categ\" Tipo=\"Mult\">",
                                "      Mar",
                                "    </key>",
                                "</Section>",
                                "</Manager>"};
  // The document has one line ahead of the expected ones. It is counted here and left out of the
  // comparison below.
  ASSERT_EQ(lines.size(), expected.size() + 1);
  EXPECT_EQ(lines.mid(1).join("\n"), expected.join("\n"));
  // The raw bytes are checked because a list of lines no longer shows how the last line ended.
  EXPECT_EQ(ReadFile(doc).right(2), QByteArray("\r\n"));
  // A successful save clears the modified mark and puts the album in edit mode; the failing cases
  // further down check that neither happens there.
  EXPECT_EQ(album->p_Modified(), emNotModified);
  EXPECT_EQ(album->p_EditMode(), modeEdit);
}

TEST_F(AlbumTest, SectionsAreNumberedWithFiveZerosAndReadBackInOrder) {
  auto empty = Named("Nada");
  empty->p_CreateFolder(false);
  empty->p_Path(Root);
  empty->Save();
  const QStringList emptyLines = StorageText::ReadLines(Root + "/_Ferias.Album");
  EXPECT_EQ(emptyLines.filter("<Section").size(), 1); // "AlbumInfo" alone

  // Same name and folder as the empty album, so this save overwrites its document.
  auto album = Named("Nada");
  album->p_CreateFolder(false);
  album->p_Path(Root);
  // Twelve items are needed to reach two-digit numbers, where an order by text and an order by
  // number would differ.
  for (int i = 0; i < 12; ++i)
    Add(*album, Root + QString("/p%1.jpg").arg(i))->CategAdd("  Praia ");
  album->p_Item(3)->DescAdd({"  primeira", "segunda  "});
  album->Save();
  const QStringList lines = StorageText::ReadLines(Root + "/_Ferias.Album");
  // The five zeros are a fixed prefix and not padding to a width: item 0 becomes "Item000000" and
  // item 10 becomes "Item0000010".
  EXPECT_TRUE(lines.contains("<Section Nome=\"Item0000010\">"));
  EXPECT_TRUE(lines.contains("<Section Nome=\"Item0000011\">"));

  auto back = Reload(Root, "Ferias");
  ASSERT_EQ(back->p_Count(), 12);
  EXPECT_EQ(back->p_Oper(), "Nada");
  EXPECT_FALSE(back->p_CreateFolder());
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(back->p_Item(i)->p_ID(), i);
    EXPECT_EQ(back->p_Item(i)->p_FileNameOrigem(), QString("p%1.jpg").arg(i));
  }
  // Multi-line values keep their indentation as read; the category comparison still finds them.
  EXPECT_EQ(back->p_Item(3)->p_Desc(), QStringList({"      primeira", "      segunda"}));
  EXPECT_EQ(back->p_Item(0)->p_Categ(), QStringList({"      Praia"}));
  EXPECT_TRUE(back->p_Item(0)->HasCateg("praia"));

  // Saving what was read writes the same text again.
  const QStringList before = StorageText::ReadLines(Root + "/_Ferias.Album").mid(1);
  back->Save();
  // Values were read with their six spaces. If the save did not trim them before indenting again,
  // each round would push the text further right.
  EXPECT_EQ(StorageText::ReadLines(Root + "/_Ferias.Album").mid(1).join("\n"), before.join("\n"));
  // Removal compares as loosely as the lookup: "PRAIA" removes the entry "      Praia".
  back->p_Item(0)->CategDel("PRAIA");
  EXPECT_TRUE(back->p_Item(0)->p_Categ().isEmpty());
}

TEST_F(AlbumTest, CategoriesCurrentItemAndRemovalMark) {
  TAlbum album;
  // Spaces at either end and the case of plain letters are ignored, accented letters keep theirs,
  // and the whole word has to match, so "Mar" does not find "Mares".
  const struct {
    const char* Entry;
    const char* Asked;
    bool Found;
  } cases[] = {{" Praia ", "praia", true},
               {"PRAIA", "Praia", true},
               {"Écran", "écran", false},
               {"Mar", "Mar ", true},
               {"Mar", "Mares", false}};
  for (const auto& c : cases) {
    TAlbumItem item("/x/a.jpg", "Copy");
    // Writing to the list directly bypasses CategAdd, so the entry keeps its spaces.
    item.p_Categ() = QStringList{c.Entry};
    EXPECT_EQ(item.HasCateg(c.Asked), c.Found) << c.Entry << " / " << c.Asked;
    item.CategAdd(c.Asked);
    // CategAdd must agree with HasCateg: a category already found leaves the list at one entry,
    // another makes it two.
    EXPECT_EQ(item.p_Categ().size(), c.Found ? 1 : 2) << c.Entry;
  }
  album.CategAdd("Viagem");
  album.CategAdd(" viagem");
  EXPECT_EQ(album.p_Categ(), QStringList({"Viagem"}));

  TAlbumItem* a = album.ItemAdd("/x/a.jpg", "Copy");
  a->p_FileName("a.jpg");
  TAlbumItem* b = album.ItemAdd("/x/b.jpg", "Copy");
  b->p_FileName("b.jpg");
  EXPECT_EQ(a->p_FolderOrigem(), "/x/");
  EXPECT_EQ(a->p_FileNameOrigem(), "a.jpg");
  // Adding a picture makes it the current one.
  EXPECT_EQ(album.p_ItemAtu(), b);
  // An ID without an item returns the current item instead of null, and the position stays where
  // it was. With two items, 2 is the first ID past the end.
  EXPECT_EQ(album.GetItemByID(2), b); // outside the items: nothing changes
  EXPECT_EQ(album.GetItemByID(-1), b);
  EXPECT_EQ(album.GetItemByID(0), a);
  EXPECT_EQ(album.p_Index(), 0);

  // At this point the current item is a, so marking b shows that the argument decides. The item
  // stays in the album with a changed display name, and taking the mark back restores the name.
  album.ItemDel(b, true); // the item given, not the current one
  EXPECT_TRUE(b->p_Deleted());
  EXPECT_EQ(b->p_DisplayName(), "Apagado");
  EXPECT_FALSE(a->p_Deleted());
  album.ItemDel(b, false);
  EXPECT_EQ(b->p_DisplayName(), "b.jpg");
  // The pointers a and b must not be used after this; -1 is the position of an album without
  // items.
  album.Clear();
  EXPECT_EQ(album.p_Count(), 0);
  EXPECT_EQ(album.p_Index(), -1);
}

TEST_F(AlbumTest, DocumentsFromElsewhere) {
  // Missing keys read as empty, 0 or false.
  WriteFile(Root + "/_Velho.Album",
            StorageText::Encode({"x", "<Manager Quorvel Desc=\"d\">", "<Section Nome=\"AlbumInfo\">", "</Section>",
                                 "<Section Nome=\"Item000000\">", "    <Key Nome=\"FileName\" Tipo=\"String\">",
                                 "      a.jpg", "    </key>", "</Section>", "</Manager>"}));
  auto old = Reload(Root, "Velho");
  // The document has no "Nome" key, yet the name used to find it is kept and not emptied.
  EXPECT_EQ(old->p_Name(), "Velho");
  EXPECT_FALSE(old->p_CreateFolder());
  EXPECT_TRUE(old->p_Desc().isEmpty());
  ASSERT_EQ(old->p_Count(), 1);
  EXPECT_EQ(old->p_Item(0)->p_ID(), 0);
  EXPECT_EQ(old->p_Item(0)->p_FileName(), "a.jpg");
  EXPECT_TRUE(old->p_Item(0)->p_Folder().isEmpty());

  // A value that does not convert raises; the album is not opened.
  WriteFile(Root + "/_Ruim.Album",
            StorageText::Encode({"x", "<Manager Quorvel Desc=\"d\">", "<Section Nome=\"Item000000\">",
                                 "    <Key Nome=\"ID\" Tipo=\"Integer\">", "      dez", "    </key>", "</Section>",
                                 "</Manager>"}));
  // Built without Reload so that the expected exception can come from Load alone.
  TAlbum bad;
  bad.p_Path(Root);
  bad.p_Name("Ruim");
  EXPECT_THROW(bad.Load(), Util::EConvertError);

  // A missing folder or an empty name leaves the album as it was.
  TAlbum none;
  none.p_Path(Root + "/nada");
  none.p_Name("X");
  none.Load();
  EXPECT_EQ(none.p_Count(), 0);
  EXPECT_EQ(none.p_Name(), "X");

  // A document that points its pictures elsewhere gets nothing placed outside the album folder.
  const QString outside = TempPath("fora/x").chopped(2);
  WriteFile(Root + "/src/p.jpg", "P");
  auto album = Named("Copy");
  TAlbumItem* item = Add(*album, Root + "/src/p.jpg");
  item->p_Folder(outside);
  TAlbumItem* dots = Add(*album, Root + "/src/p.jpg");
  dots->p_FileName("../p.jpg");
  album->Save();
  EXPECT_FALSE(QFileInfo::exists(outside + "/p.jpg"));
  EXPECT_FALSE(QFileInfo::exists(Root + "/p.jpg"));
  // Both pictures are listed as not placed, and the save itself still succeeds.
  EXPECT_EQ(album->p_NotPlaced().size(), 2);
}

TEST_F(AlbumTest, SavePlacesPicturesWithoutReplacingAny) {
  // "Nada": only the document is written.
  WriteFile(Root + "/src/a.jpg", "A");
  WriteFile(Root + "/src/b.jpg", "B");
  // The pictures already lie in the album's folder here, so a placement attempt could show up as
  // an extra file.
  auto nada = Named("Nada");
  nada->p_CreateFolder(false);
  nada->p_Path(Root + "/src");
  Add(*nada, Root + "/src/a.jpg");
  nada->Save();
  EXPECT_TRUE(QFileInfo::exists(Root + "/src/a.jpg"));
  // The two pictures and the document; a numbered copy would make it four.
  EXPECT_EQ(QDir(Root + "/src").entryList(QDir::Files).size(), 3);

  // "Move" moves the pictures whose origin exists; a second save finds the origins gone and moves nothing.
  auto move = Named("Move");
  Add(*move, Root + "/src/a.jpg");
  move->p_Image(Root + "/src/b.jpg");
  move->Save();
  EXPECT_FALSE(QFileInfo::exists(Root + "/src/a.jpg"));
  EXPECT_EQ(ReadFile(Root + "/Ferias/a.jpg"), "A");
  // The album's image is moved like the items, and its stored path follows it.
  EXPECT_EQ(move->p_Image(), Root + "/Ferias/b.jpg");
  EXPECT_EQ(move->p_Item(0)->p_FullPath(), Root + "/Ferias/a.jpg");
  move->Save();
  // a.jpg, b.jpg and the document. The item names still point to the moved files, so the second
  // save creates no numbered copies.
  EXPECT_EQ(QDir(Root + "/Ferias").entryList(QDir::Files).size(), 3);
  // An origin that is gone does not count as a picture that could not be placed.
  EXPECT_TRUE(move->p_NotPlaced().isEmpty());

  // "Copy" keeps the origins; saving again places nothing twice; a name taken by another file gets the free
  // numbered name and the file there stays untouched.
  WriteFile(Root + "/src2/a.jpg", "other A");
  WriteFile(Root + "/src2/c.jpg", "C");
  auto copy = Named("Copy");
  // The other name gives this album its own document in the folder it shares with "Ferias", where
  // a.jpg already holds "A".
  copy->p_Name("Copia");
  copy->p_Path(Root + "/Ferias");
  Add(*copy, Root + "/src2/a.jpg");
  Add(*copy, Root + "/src2/c.jpg");
  copy->Save();
  EXPECT_EQ(ReadFile(Root + "/Ferias/a.jpg"), "A");
  EXPECT_EQ(ReadFile(Root + "/Ferias/a (0).jpg"), "other A");
  // The item takes over the name actually used, so the document and later saves refer to the right
  // file.
  EXPECT_EQ(copy->p_Item(0)->p_FileName(), "a (0).jpg");
  EXPECT_EQ(ReadFile(Root + "/src2/c.jpg"), "C");
  // With "Copy" the origins still exist, so a second save has to recognise pictures already
  // placed; otherwise "c (0).jpg" or "a (1).jpg" would appear.
  copy->Save();
  EXPECT_FALSE(QFileInfo::exists(Root + "/Ferias/c (0).jpg"));
  EXPECT_FALSE(QFileInfo::exists(Root + "/Ferias/a (1).jpg"));
  auto back = Reload(Root + "/Ferias", "Copia");
  EXPECT_EQ(back->p_Item(0)->p_FileName(), "a (0).jpg");
}

TEST_F(AlbumTest, FailedWriteRaisesAndKeepsTheModifiedMark) {
  // A folder that cannot exist (below a plain file): the write fails, the album stays modified and as it was.
  WriteFile(Root + "/plain", "x");
  auto album = Named("Copy");
  album->p_Path(Root + "/plain/Ferias");
  album->p_Modified(emModified);
  // Insert mode is set because a successful save would change it to edit mode; finding it
  // unchanged proves the save stopped before that.
  album->p_EditMode(modeIns);
  WriteFile(Root + "/src/a.jpg", "A");
  album->p_Image(Root + "/src/a.jpg");
  EXPECT_THROW(album->Save(), Util::EInOutError);
  EXPECT_EQ(album->p_Modified(), emModified);
  EXPECT_EQ(album->p_EditMode(), modeIns);
  // The image was never copied, so its path must still name the origin, the one place where the
  // file exists. The same path is reported as not placed.
  EXPECT_EQ(album->p_Image(), Root + "/src/a.jpg");
  EXPECT_EQ(album->p_NotPlaced(), QStringList({Root + "/src/a.jpg"}));
}

TEST_F(AlbumTest, AFailedWriteAfterAMoveKeepsNamesTrueToTheDisk) {
  // The album folder already holds another "a.jpg"; the document cannot be written (a folder stands there).
  WriteFile(Root + "/Ferias/a.jpg", "other A");
  WriteFile(Root + "/src/a.jpg", "A");
  WriteFile(Root + "/src/capa.jpg", "C");
  // A folder at the document's path blocks the document but not the pictures, so the failure comes
  // after the move and not before it.
  QDir().mkpath(Root + "/Ferias/_Ferias.Album/x");
  auto album = Named("Move");
  TAlbumItem* item = Add(*album, Root + "/src/a.jpg");
  album->p_Image(Root + "/src/capa.jpg");
  album->p_Modified(emModified);
  EXPECT_THROW(album->Save(), Util::EInOutError);
  EXPECT_EQ(album->p_Modified(), emModified);
  EXPECT_FALSE(QFileInfo::exists(Root + "/src/a.jpg")) << "the picture was moved";
  // The move cannot be taken for undone: the origin is gone and "a.jpg" was taken, so the item
  // must already carry "a (0).jpg" although the save failed. Keeping the old name would make it
  // point to the other picture.
  EXPECT_EQ(item->p_FileName(), "a (0).jpg");
  EXPECT_EQ(ReadFile(item->p_FullPath()), "A");
  EXPECT_EQ(album->p_Image(), Root + "/Ferias/capa.jpg");
  EXPECT_EQ(ReadFile(album->p_Image()), "C");
  // Once the document can be written, it names what is on disk.
  QDir(Root + "/Ferias/_Ferias.Album").removeRecursively();
  // The origins no longer exist, so this save moves nothing and writes the names kept in memory.
  album->Save();
  auto back = Reload(Root + "/Ferias", "Ferias");
  ASSERT_EQ(back->p_Count(), 1);
  // The content tells the two pictures apart: "A" is the moved one, "other A" the one that was
  // there before.
  EXPECT_EQ(ReadFile(back->p_Item(0)->p_FullPath()), "A");
  EXPECT_EQ(back->p_Image(), Root + "/Ferias/capa.jpg");
}

TEST_F(AlbumTest, RegistriesNamesAndFreeNames) {
  // With no personal folder set, the registry files go to the default folder, which is what the
  // next check reads.
  Util::PersonalFolder.clear();
  Util::DefaultPersonalFolder = TempPath("default/x").chopped(2);
  Album::WriteRegistry("AlbumCategs.list", {"Praia", "Férias"});
  // Comparing bytes fixes the format: UTF-8 with no mark at the start and CR LF after each entry,
  // the last one included. The two escapes are the encoded "é".
  EXPECT_EQ(ReadFile(Util::DefaultPersonalFolder + "/AlbumCategs.list"), "Praia\r\nF\xC3\xA9rias\r\n");
  EXPECT_EQ(Album::ReadRegistry("AlbumCategs.list"), QStringList({"Praia", "Férias"}));
  // This registry was never written, and a missing file reads as an empty list instead of raising.
  EXPECT_TRUE(Album::ReadRegistry("FileCategs.list").isEmpty());

  // The name becomes part of a file name, so both kinds of slash are refused, as are the empty
  // name and the two dot names.
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/"})
    EXPECT_FALSE(Album::ValidName(bad)) << bad;
  EXPECT_TRUE(Album::ValidName("Férias 2024"));
  EXPECT_EQ(Album::NameOfDocument("/f/x/_Ferias.Album"), "Ferias");
  // The leading underscore and the last ".Album" are removed; an inner ".Search" belongs to the
  // name, and the case is kept.
  EXPECT_EQ(Album::NameOfDocument("/d/_ferias.Search.Album"), "ferias.Search");
  EXPECT_EQ(Album::FolderOfDocument("/f/x/_Ferias.Album"), "/f/x/");

  WriteFile(Root + "/foto.jpg", "x");
  EXPECT_EQ(Album::FreeName(Root, "nova.jpg"), "nova.jpg");
  // A name counts as taken even when the case differs, so "FOTO.jpg" clashes with foto.jpg. The
  // result keeps the spelling asked for, and numbering starts at 0 before the extension.
  EXPECT_EQ(Album::FreeName(Root, "FOTO.jpg"), "FOTO (0).jpg");
  // The list adds names to avoid that are not on disk: "nova.jpg" and "nova (0).jpg" are both
  // reserved, so the first free one is number 1.
  EXPECT_EQ(Album::FreeName(Root, "nova.jpg", {"nova.jpg", "nova (0).jpg"}), "nova (1).jpg");
}

} // namespace
