// The real file operations on a temporary folder: nothing is ever replaced, copies leave no hidden name behind,
// a whole swap works on disk, and "Apagar" goes to this test's own home trash and comes back.

#include "rename/uRenameFiles.h"
#include "rename/uRenameRun.h"

#include "tests/support/QuorvelTest.h"

#include <QDir>
#include <QFile>

namespace {

class RenameFilesTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    qputenv("QUORVEL_HOME_TRASH_ONLY", "1");
    folder = TempPath("w/x").chopped(2);
    QDir().mkpath(folder);
  }
  void TearDown() override {
    qunsetenv("QUORVEL_HOME_TRASH_ONLY");
    QuorvelTest::TearDown();
  }
  QString Make(const QString& name, const QByteArray& content) { return WriteFile(folder + "/" + name, content); }
  QStringList Entries() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }

  TRenameFiles files;
  QString folder;
};

TEST_F(RenameFilesTest, MovesAndCopiesNeverReplace) {
  const QString a = Make("a.txt", "A");
  const QString b = Make("b.txt", "B");
  EXPECT_EQ(files.Move(a, b), "Já existe um arquivo com este nome");
  EXPECT_EQ(files.Copy(a, b), "Já existe um arquivo com este nome");
  EXPECT_EQ(ReadFile(b), "B");
  EXPECT_EQ(files.Copy(a, folder + "/c.txt"), QString());
  EXPECT_EQ(files.Move(b, folder + "/B.txt"), QString()) << "a case change is a rename";
  EXPECT_EQ(Entries(), QStringList({"B.txt", "a.txt", "c.txt"})) << "no hidden name left";
  EXPECT_EQ(ReadFile(folder + "/c.txt"), "A");
  EXPECT_EQ(files.Copy(folder + "/nada", folder + "/d.txt"), "Arquivo não encontrado");
  EXPECT_EQ(files.MakeFolders(folder + "/n/m"), QString());
  EXPECT_FALSE(files.RemoveFolder(folder + "/n").isEmpty()) << "stays while not empty";
  EXPECT_EQ(files.Kind(folder + "/n/m"), IRenameFiles::fkFolder);
}

TEST_F(RenameFilesTest, SwapDeleteAndUndoOnDisk) {
  Make("a.txt", "A");
  Make("b.txt", "B");
  Make("lixo.txt", "L");
  const QList<TRenameRow> rows = {{"", folder, "", "a.txt", "b", "", ""},
                                  {"", folder + "/", "", "b.txt", "a", "", ""},
                                  {"Apagar", folder, "", "lixo.txt", "", "", ""}};
  const TRunCheck check = CheckRun(rows, {}, files);
  ASSERT_FALSE(check.HasErrors);
  const TRunResult result = CarryOutRun(files, check.Decisions);
  ASSERT_TRUE(result.AllDone()) << qPrintable(result.Outcomes[2].Message);
  EXPECT_EQ(Entries(), QStringList({"a.txt", "b.txt"}));
  EXPECT_EQ(ReadFile(folder + "/a.txt"), "B");
  EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/lixo.txt"));

  EXPECT_TRUE(UndoRun(files, result.Record).Failed.isEmpty());
  EXPECT_EQ(Entries(), QStringList({"a.txt", "b.txt", "lixo.txt"}));
  EXPECT_EQ(ReadFile(folder + "/a.txt"), "A");
  EXPECT_EQ(ReadFile(folder + "/lixo.txt"), "L");
}

} // namespace
