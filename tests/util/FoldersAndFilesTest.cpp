// Folder functions on temporary trees, files found ignoring case, files by mask, file dates and information.

#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

class FoldersAndFiles : public TestSupport::QuorvelTest {
protected:
  QString Root() const { return TempPath("tree"); }
  // The path is relative to Root() and needs its leading slash. A plain file and a missing path
  // both give false.
  bool IsDir(const QString& path) const { return QFileInfo(Root() + path).isDir(); }
};

TEST_F(FoldersAndFiles, ForceFoldersCreatesEveryMissingLevel) {
  EXPECT_TRUE(Util::ForceFolders(Root() + "/a/b/c"));
  EXPECT_TRUE(IsDir("/a/b/c"));
  EXPECT_TRUE(Util::ForceFolders(Root() + "/a/b/c")); // all there: nothing to do
  EXPECT_TRUE(Util::ForceFolders(Root() + "/a//d/")); // doubled and trailing separators are no level
  EXPECT_TRUE(IsDir("/a/d"));
  EXPECT_FALSE(QFileInfo::exists(Root() + "/a/None"));

  // None of these starts with a slash, so each must be refused. Otherwise the folders would appear
  // under the current directory of the test run, which is where the last check looks.
  EXPECT_FALSE(Util::ForceFolders("relative/path"));
  EXPECT_FALSE(Util::ForceFolders("C:\\Zenva\\Apps"));
  EXPECT_FALSE(Util::ForceFolders(""));
  EXPECT_FALSE(QFileInfo::exists("relative"));

  // A file in the way stops at that level; the levels above stay.
  WriteFile(Root() + "/f/blocker", "x");
  EXPECT_FALSE(Util::ForceFolders(Root() + "/f/blocker/deeper"));
  EXPECT_TRUE(IsDir("/f"));
}

TEST_F(FoldersAndFiles, RemoveFoldersClimbsUntilAFolderIsNotEmpty) {
  ASSERT_TRUE(Util::ForceFolders(Root() + "/p/q/r"));
  WriteFile(Root() + "/p/keep.txt", "x");
  // The count covers the named folder too: 2 takes "r" and then "q", and the climb ends before it
  // tries "p".
  EXPECT_TRUE(Util::RemoveFolders(Root() + "/p/q/r", 2));
  EXPECT_FALSE(IsDir("/p/q"));
  EXPECT_TRUE(IsDir("/p"));

  ASSERT_TRUE(Util::ForceFolders(Root() + "/p/q/r"));
  // The result is false although two levels are gone: "r" and "q" are removed before the third
  // step fails on "p", and they are not put back.
  EXPECT_FALSE(Util::RemoveFolders(Root() + "/p/q/r/", 3)); // "p" holds a file
  EXPECT_FALSE(IsDir("/p/q"));
  EXPECT_TRUE(QFile::exists(Root() + "/p/keep.txt"));

  EXPECT_TRUE(Util::RemoveFolders(Root() + "/missing/too", 2)); // missing folders are skipped
  EXPECT_FALSE(Util::RemoveFolders("relative/x", 1));
  EXPECT_FALSE(Util::RemoveFolders("/", 1)); // the root is never removed
}

TEST_F(FoldersAndFiles, FolderContentsAndKinds) {
  ASSERT_TRUE(Util::ForceFolders(Root() + "/only-folders/sub"));
  // A subfolder does not count as a file, but a file whose name starts with a dot does.
  EXPECT_TRUE(Util::FolderHasNoFiles(Root() + "/only-folders"));
  WriteFile(Root() + "/hidden/.secret", "x");
  EXPECT_FALSE(Util::FolderHasNoFiles(Root() + "/hidden"));

  EXPECT_EQ(Util::PathKind(Root() + "/hidden"), "FOLDER");
  EXPECT_EQ(Util::PathKind(Root() + "/hidden/.secret"), "ARQUIVO");
  EXPECT_EQ(Util::PathKind(Root() + "/nothing"), "None");
}

TEST_F(FoldersAndFiles, FileDatesTextToTheEvenSecond) {
  const QString file = WriteFile(Root() + "/d.txt", "x");
  QFile handle(file);
  ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
  // The odd second makes the rounding visible: 14:03:23 must be shown as 14:03:22, the last even
  // second before it.
  const QDateTime written(QDate(2016, 7, 1), QTime(14, 3, 23));
  ASSERT_TRUE(handle.setFileTime(written, QFileDevice::FileModificationTime));
  handle.close();
  const QString text = Util::FileDatesText(file);
  // Creation and access times depend on the run, so only their layout and an even last digit are
  // matched. The modification time was set above and is compared in full.
  static const QRegularExpression layout("^Criação\t \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d[02468]; Último acesso\t "
                                         "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d[02468]; Última atualização\t "
                                         "01/07/2016 14:03:22$");
  EXPECT_TRUE(layout.match(text).hasMatch()) << text.toStdString();
  EXPECT_EQ(Util::FileDatesText(Root()), "None");
  EXPECT_EQ(Util::FileDatesText(Root() + "/missing"), "None");
}

TEST_F(FoldersAndFiles, FindFileNoCase) {
  WriteFile(Root() + "/Ação/Relatório Final.TXT", "x");
  // A null Found stands for the expected text "None". Where something is found, only the last name
  // of the path differs in case, accented letters included, and the result carries the spelling on
  // disk.
  const struct {
    const char* Wanted;
    const char* Found;
  } cases[] = {
      {"/Ação/relatório final.txt", "/Ação/Relatório Final.TXT"},
      {"/AÇÃO", "/Ação"}, // folders are found too
      {"/Ação/RELATÓRIO FINAL.TXT", "/Ação/Relatório Final.TXT"},
      {"/Ação/outro.txt", nullptr},
      {"/Nada/x.txt", nullptr},
  };
  for (const auto& c : cases) {
    const QString found = Util::FindFileNoCase(Root() + c.Wanted);
    EXPECT_EQ(found, c.Found ? Root() + c.Found : QString("None")) << c.Wanted;
  }
}

TEST_F(FoldersAndFiles, CopyMoveAndDeleteNeverOverwrite) {
  const QString source = WriteFile(Root() + "/src/Foto.JPG", "photo");
  const QString taken = WriteFile(Root() + "/dst/foto.jpg", "other");

  // Neither target exists under this exact spelling, but "foto.jpg" does. A name that differs only
  // in case counts as taken, so both calls must fail and leave the two files as they were.
  EXPECT_FALSE(Util::CopyFileNoOverwrite(source, Root() + "/dst/FOTO.jpg"));
  EXPECT_FALSE(Util::MoveFileNoOverwrite(source, Root() + "/dst/Foto.JPG"));
  EXPECT_EQ(ReadFile(source), "photo");
  EXPECT_EQ(ReadFile(taken), "other");
  EXPECT_FALSE(QFile::exists(Root() + "/dst/Foto.JPG"));

  QFile handle(source);
  ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
  // An old time shows that the copy takes over the source's date; a newly written file would carry
  // the current time.
  const QDateTime stamp(QDate(2015, 3, 4), QTime(5, 6, 8));
  ASSERT_TRUE(handle.setFileTime(stamp, QFileDevice::FileModificationTime));
  handle.close();
  ASSERT_TRUE(Util::CopyFileNoOverwrite(source, Root() + "/dst/copy.jpg"));
  EXPECT_EQ(ReadFile(Root() + "/dst/copy.jpg"), "photo");
  EXPECT_EQ(QFileInfo(Root() + "/dst/copy.jpg").lastModified(), stamp);

  ASSERT_TRUE(Util::MoveFileNoOverwrite(source, Root() + "/dst/moved.jpg"));
  EXPECT_FALSE(QFile::exists(source));
  EXPECT_EQ(ReadFile(Root() + "/dst/moved.jpg"), "photo");
  EXPECT_FALSE(Util::MoveFileNoOverwrite(Root() + "/src/gone.jpg", Root() + "/dst/gone.jpg"));

  // The file on disk is "moved.jpg", so the deletion has to find it ignoring case. The next call
  // fails because nothing is left to delete.
  EXPECT_TRUE(Util::DeleteFileNoCase(Root() + "/dst/MOVED.JPG"));
  EXPECT_FALSE(QFile::exists(Root() + "/dst/moved.jpg"));
  EXPECT_FALSE(Util::DeleteFileNoCase(Root() + "/dst/moved.jpg"));
  EXPECT_FALSE(Util::DeleteFileNoCase(Root() + "/DST")); // a folder is not a file
  EXPECT_TRUE(IsDir("/dst"));
}

TEST_F(FoldersAndFiles, FilesByMask) {
  WriteFile(Root() + "/m/a.pak", "a");
  WriteFile(Root() + "/m/B.PAK", "b");
  WriteFile(Root() + "/m/.hidden.pak", "h");
  WriteFile(Root() + "/m/c.txt", "c");
  WriteFile(Root() + "/m/noext", "n");
  // This folder's name fits "*.pak", yet it must stay out of the listings and survive the deletion
  // below.
  QDir().mkpath(Root() + "/m/folder.pak");

  QStringList paks = Util::ListFilesByMask(Root() + "/m/", "*.pak");
  // The tests do not rely on the order of the listing. The sort compares character codes, which
  // puts "." before "B" and "B" before "a".
  paks.sort();
  EXPECT_EQ(paks, (QStringList{Root() + "/m/.hidden.pak", Root() + "/m/B.PAK", Root() + "/m/a.pak"}));
  // Five are the three pak files, "c.txt" and "noext": here "*.*" also takes a name without a dot,
  // and the folder is not counted.
  EXPECT_EQ(Util::ListFilesByMask(Root() + "/m", "*.*").size(), 5);
  EXPECT_TRUE(Util::ListFilesByMask(Root() + "/m", "*.zip").isEmpty());
  EXPECT_TRUE(Util::ListFilesByMask(Root() + "/none", "*").isEmpty());

  // "a.PAK" blocks the copy of "a.pak", again because case is ignored.
  WriteFile(Root() + "/out/a.PAK", "taken");
  // The result has one item for each matching file: the source path if it was copied, or an error
  // text if not. One failure does not stop the others, as "B.PAK" still arrives.
  QStringList copied = Util::CopyFilesByMask(Root() + "/m", Root() + "/out/", "*.pak");
  copied.sort();
  EXPECT_EQ(copied, (QStringList{Root() + "/m/.hidden.pak", Root() + "/m/B.PAK",
                                 "Erro ao copiar " + Root() + "/m/a.pak para " + Root() + "/out/a.pak"}));
  EXPECT_EQ(ReadFile(Root() + "/out/a.PAK"), "taken");
  EXPECT_EQ(ReadFile(Root() + "/out/B.PAK"), "b");

  EXPECT_TRUE(Util::DeleteFilesByMask(Root() + "/m", "*.pak"));
  QStringList left = Util::ListFilesByMask(Root() + "/m", "*");
  left.sort();
  EXPECT_EQ(left, (QStringList{Root() + "/m/c.txt", Root() + "/m/noext"}));
  EXPECT_TRUE(IsDir("/m/folder.pak"));
  // A mask that matches nothing is a success, not an error.
  EXPECT_TRUE(Util::DeleteFilesByMask(Root() + "/m", "*.none"));
}

TEST_F(FoldersAndFiles, GetFileInfoOfFilesFoldersAndHiddenFiles) {
  // 1536 bytes are 1.5 times 1024, which gives "1,5 Kb" with a decimal comma.
  const QString file = WriteFile(Root() + "/info/Nota.txt", QByteArray(1536, 'x'));
  QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
  Util::TFileInfo info;
  Util::GetFileInfo(file, info);
  EXPECT_EQ(info.DisplayName, "Nota.txt");
  EXPECT_FALSE(info.TypeName.isEmpty());
  EXPECT_GE(info.Image, 0);
  EXPECT_EQ(info.Size, 1536);
  EXPECT_EQ(info.SizeDescription, "1,5 Kb");
  EXPECT_TRUE(info.AttrReadOnly);
  EXPECT_EQ(info.DateTime, QFileInfo(file).lastModified());

  // A folder and a dot file are both reported as if nothing were there: size 0 although ".oculto"
  // holds three bytes, the current time as date and no attribute set.
  for (const QString& unseen : {Root() + "/info", WriteFile(Root() + "/info/.oculto", "abc")}) {
    Util::TFileInfo other;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Util::GetFileInfo(unseen, other);
    EXPECT_EQ(other.Size, 0) << unseen.toStdString();
    EXPECT_EQ(other.SizeDescription, "0 bytes");
    EXPECT_GE(other.DateTime, before);
    EXPECT_FALSE(other.AttrReadOnly || other.AttrDirectory || other.AttrHidden);
  }

  Util::TFileInfo untouched;
  untouched.DisplayName = "keep";
  // A blank name returns before any field is written, so the caller's record keeps its old
  // contents.
  Util::GetFileInfo("   ", untouched);
  EXPECT_EQ(untouched.DisplayName, "keep");
}

TEST_F(FoldersAndFiles, GetFileInfoKeepsSizesOfTwoGigabytesAndMore) {
  const QString big = TempPath("big.bin");
  QFile file(big);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 3 x 1024 x 1024 x 1024 is 3221225472, above the 2147483647 a signed 32-bit number can hold.
  // The LL suffix makes the multiplication itself run in 64 bits.
  ASSERT_TRUE(file.resize(3LL * 1024 * 1024 * 1024)); // sparse: takes no disk space
  file.close();
  Util::TFileInfo info;
  Util::GetFileInfo(big, info);
  EXPECT_EQ(info.Size, 3LL * 1024 * 1024 * 1024);
  EXPECT_EQ(info.SizeDescription, "3 Gb");
}

TEST_F(FoldersAndFiles, ShortcutFiles) {
  WriteFile(Root() + "/s/Atalho.lnk", "x");
  WriteFile(Root() + "/s/Other.LNK", "x");
  // The name may come without its extension: "Atalho" is accepted because "Atalho.lnk" exists.
  EXPECT_TRUE(Util::IsShortcutFile(Root() + "/s/Atalho"));
  EXPECT_TRUE(Util::IsShortcutFile(Root() + "/s/Other.LNK"));
  EXPECT_FALSE(Util::IsShortcutFile(Root() + "/s/Missing.lnk"));
  EXPECT_FALSE(Util::IsShortcutFile(Root() + "/s"));
}
