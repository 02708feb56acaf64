// Drops on a folder of the folder trees: copies, moves and links, folders with their contents, taken names
// numbered and nothing replaced.

#include "filemanager/uFolderDrop.h"
#include "tests/support/QuorvelTest.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace {

// Source and target are siblings under the test's temp folder, so a drop of "a.txt" meets "A.TXT"
// and the name check has to ignore case even where the file system does not.
class FolderDropTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    Src = TempPath("src");
    Into = TempPath("into");
    QDir().mkpath(Into);
    WriteFile(Src + "/a.txt", "new a");
    WriteFile(Src + "/Pasta/b.txt", "b");
    WriteFile(Src + "/Pasta/Funda/c.txt", "c");
    // The target already holds "a.txt" in other letters.
    WriteFile(Into + "/A.TXT", "old a");
  }

  // Local-file URLs are the form a file drag carries. The tests pass the result as a temporary,
  // which lives until the whole DropIntoFolder call has ended.
  static std::unique_ptr<QMimeData> Dropped(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
      urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
  }
  // Sorted case-sensitively, so capitals come before small letters: "A.TXT", "Pasta", "a (0).txt".
  // Hidden entries are left out.
  static QStringList Listing(const QString& folder) {
    QStringList names;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
      names << info.fileName();
    return names;
  }

  QString Src;
  QString Into;
};

TEST_F(FolderDropTest, CopyNumbersTakenNamesAndGoesIntoFolders) {
  // The result counts the dropped items, not the files inside them: 2 here, though three files are
  // copied.
  EXPECT_EQ(DropIntoFolder(*Dropped({Src + "/a.txt", Src + "/Pasta"}), Into, Qt::CopyAction), 2);
  EXPECT_EQ(Listing(Into), QStringList({"A.TXT", "Pasta", "a (0).txt"}));
  EXPECT_EQ(ReadFile(Into + "/A.TXT"), "old a") << "nothing is replaced";
  EXPECT_EQ(ReadFile(Into + "/a (0).txt"), "new a");
  EXPECT_EQ(ReadFile(Into + "/Pasta/Funda/c.txt"), "c");
  EXPECT_TRUE(QFileInfo::exists(Src + "/Pasta/Funda/c.txt")) << "a copy keeps the source";

  // The same folder again gets a numbered name of its own.
  EXPECT_EQ(DropIntoFolder(*Dropped({Src + "/Pasta"}), Into, Qt::CopyAction), 1);
  // A folder gets its number at the end of the name, while a file gets it before the extension, as
  // in "a (0).txt".
  EXPECT_EQ(ReadFile(Into + "/Pasta (0)/b.txt"), "b");
}

TEST_F(FolderDropTest, MoveTakesTheSourceAway) {
  EXPECT_EQ(DropIntoFolder(*Dropped({Src + "/a.txt", Src + "/Pasta"}), Into, Qt::MoveAction), 2);
  // Empty means that "Pasta" went with its whole subtree, not just the files in it.
  EXPECT_EQ(Listing(Src), QStringList());
  EXPECT_EQ(ReadFile(Into + "/a (0).txt"), "new a");
  EXPECT_EQ(ReadFile(Into + "/Pasta/Funda/c.txt"), "c");
  EXPECT_EQ(ReadFile(Into + "/A.TXT"), "old a");
}

TEST_F(FolderDropTest, LinkPointsAtTheSource) {
  EXPECT_EQ(DropIntoFolder(*Dropped({Src + "/a.txt", Src + "/Pasta"}), Into, Qt::LinkAction), 2);
  // symLinkTarget() is empty for anything that is not a link, so a plain copy would fail here too.
  EXPECT_EQ(QFileInfo(Into + "/a (0).txt").symLinkTarget(), Src + "/a.txt");
  EXPECT_EQ(QFileInfo(Into + "/Pasta").symLinkTarget(), Src + "/Pasta");
  EXPECT_EQ(ReadFile(Into + "/A.TXT"), "old a");
}

TEST_F(FolderDropTest, NothingHappensForOtherActionsOrAFolderIntoItself) {
  EXPECT_EQ(DropIntoFolder(*Dropped({Src + "/a.txt"}), Into, Qt::IgnoreAction), 0);
  // "Funda" lies inside the dropped "Pasta", so a copy would descend into its own output. The drop
  // counts 0, and the listing below shows that nothing was begun.
  EXPECT_EQ(DropIntoFolder(*Dropped({Src + "/Pasta"}), Src + "/Pasta/Funda", Qt::CopyAction), 0);
  EXPECT_EQ(Listing(Src + "/Pasta/Funda"), QStringList({"c.txt"}));
  EXPECT_EQ(FolderDropAction(Qt::ControlModifier), Qt::CopyAction);
  EXPECT_EQ(FolderDropAction(Qt::ShiftModifier), Qt::MoveAction);
  EXPECT_EQ(FolderDropAction(Qt::NoModifier), Qt::LinkAction);
}

} // namespace
