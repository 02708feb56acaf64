// The real file operations on a temporary folder: nothing is ever replaced, copies leave no hidden name behind,
// a whole swap works on disk, and "Apagar" goes to this test's own home trash and comes back.

#include "rename/uRenameFiles.h"
#include "rename/uRenameRun.h"

#include "tests/support/QuorvelTest.h"
#include "transfer/uFileTransfer.h"
#include "transfer/uRunTrace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// Runs the real operations in a new folder for each test. Files are made through Make, and the
// disk is read back afterwards, so the results do not rest on what the operations report.
class RenameFilesTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    qputenv("QUORVEL_HOME_TRASH_ONLY", "1");
    // Cutting "/x" leaves the folder's path without a trailing slash.
    folder = TempPath("w/x").chopped(2);
    QDir().mkpath(folder);
  }
  void TearDown() override {
    qunsetenv("QUORVEL_HOME_TRASH_ONLY");
    QuorvelTest::TearDown();
  }
  QString Make(const QString& name, const QByteArray& content) { return WriteFile(folder + "/" + name, content); }
  // Hidden and system entries are included, so a temporary name left by a copy or a swap would
  // show up in the comparisons.
  QStringList Entries() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }

  TRenameFiles files;
  QString folder;
};

TEST_F(RenameFilesTest, MovesAndCopiesNeverReplace) {
  const QString a = Make("a.txt", "A");
  const QString b = Make("b.txt", "B");
  // A refusal comes back as a text, success as an empty string; b.txt must keep its content after
  // both attempts.
  EXPECT_EQ(files.Move(a, b), "Já existe um arquivo com este nome");
  EXPECT_EQ(files.Copy(a, b), "Já existe um arquivo com este nome");
  EXPECT_EQ(ReadFile(b), "B");
  EXPECT_EQ(files.Copy(a, folder + "/c.txt"), QString());
  EXPECT_EQ(files.Move(b, folder + "/B.txt"), QString()) << "a case change is a rename";
  EXPECT_EQ(Entries(), QStringList({"B.txt", "a.txt", "c.txt"})) << "no hidden name left";
  EXPECT_EQ(ReadFile(folder + "/c.txt"), "A");
  EXPECT_EQ(files.Copy(folder + "/nada", folder + "/d.txt"), "Arquivo não encontrado");
  EXPECT_EQ(files.MakeFolders(folder + "/n/m"), QString());
  // "n" still holds "m", so removing it is refused with some reason and the inner folder stays.
  EXPECT_FALSE(files.RemoveFolder(folder + "/n").isEmpty()) << "stays while not empty";
  EXPECT_EQ(files.Kind(folder + "/n/m"), IRenameFiles::fkFolder);
}

TEST_F(RenameFilesTest, SwapDeleteAndUndoOnDisk) {
  Make("a.txt", "A");
  Make("b.txt", "B");
  Make("lixo.txt", "L");
  // The fields are command, old folder, new folder, old name, new name, prefix and suffix. The
  // second row ends its folder with a slash, which must still count as the same folder for the
  // swap.
  const QList<TRenameRow> rows = {{"", folder, "", "a.txt", "b", "", ""},
                                  {"", folder + "/", "", "b.txt", "a", "", ""},
                                  {"Apagar", folder, "", "lixo.txt", "", "", ""}};
  // The check decides without changing the disk; the run then takes its decisions, so it must not
  // start when there are errors.
  const TRunCheck check = CheckRun(rows, {}, files);
  ASSERT_FALSE(check.HasErrors);
  const TRunResult result = CarryOutRun(files, check.Decisions);
  ASSERT_TRUE(result.AllDone()) << qPrintable(result.Outcomes[2].Message);
  EXPECT_EQ(Entries(), QStringList({"a.txt", "b.txt"}));
  EXPECT_EQ(ReadFile(folder + "/a.txt"), "B");
  // The deleted file lies in the trash below XDG_DATA_HOME, from where the undo fetches it.
  EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/lixo.txt"));

  EXPECT_TRUE(UndoRun(files, result.Record).Failed.isEmpty());
  EXPECT_EQ(Entries(), QStringList({"a.txt", "b.txt", "lixo.txt"}));
  EXPECT_EQ(ReadFile(folder + "/a.txt"), "A");
  EXPECT_EQ(ReadFile(folder + "/lixo.txt"), "L");
}

TEST_F(RenameFilesTest, UndoKeepsFilesChangedOrReplacedSinceTheRun) {
  Make("a.txt", "A");
  Make("b.txt", "B");
  // One rename and one copy, as undo treats them differently: it moves the first back and removes
  // the second.
  const QList<TRenameRow> rows = {{"", folder, "", "a.txt", "x", "", ""},
                                  {"Copiar apenas", folder, folder + "/n", "b.txt", "y", "", ""}};
  const TRunResult result = CarryOutRun(files, CheckRun(rows, {}, files).Decisions);
  ASSERT_TRUE(result.AllDone());
  // The renamed file is replaced by another of the same size; the copy is written again with the same bytes.
  ASSERT_TRUE(QFile::remove(folder + "/x.txt"));
  Make("x.txt", "Z");
  ASSERT_EQ(result.Record.last().Kind, TUndoStep::usCopy);
  const QString copy = result.Record.last().To;
  ASSERT_TRUE(QFile::remove(copy));
  // Same path and same bytes, but a newly written file: equal content alone does not make it the
  // run's own copy.
  WriteFile(copy, "B");

  const TUndoResult undo = UndoRun(files, result.Record);
  EXPECT_EQ(undo.Failed.value(0), Transfer::ChangedSinceRunReason());
  EXPECT_EQ(undo.Failed.value(1), Transfer::ChangedSinceRunReason());
  EXPECT_TRUE(QFile::exists(copy));
  // The copy's source was never moved, so it is there whether or not the undo works.
  EXPECT_TRUE(Entries().contains("b.txt"));
  EXPECT_EQ(ReadFile(folder + "/x.txt"), "Z");
}

// A move to another disk goes through the program's one no-replace move: the source goes only after the copy is
// on disk, and a source that cannot go takes its copy back.
TEST_F(RenameFilesTest, MoveToAnotherDiskAndBack) {
  struct stat here {
  }, shm{};
  // Two folders are on different disks when their device numbers differ. Without a /dev/shm, or
  // with the same number, the move would not cross disks and the test is skipped.
  if (::stat(QFile::encodeName(folder).constData(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
      here.st_dev == shm.st_dev)
    GTEST_SKIP() << "/dev/shm is not on another device than the test's folder";
  QTemporaryDir other(QStringLiteral("/dev/shm/quorvel-rename-XXXXXX"));
  ASSERT_TRUE(other.isValid());
  Make("a.txt", "AAA");
  Make("b.txt", "BBB");
  const QList<TRenameRow> rows = {{"", folder, other.path() + "/n", "a.txt", "x", "", ""},
                                  {"", folder, other.path(), "b.txt", "y", "", ""}};
  TRunResult result;
  {
    // The second file's source cannot be deleted.
    Transfer::TFaultScope fault([&](Transfer::TFileStep step, const QString& path, qint64) {
      // EACCES makes the step fail with that error, 0 lets it go on. The match is on b.txt, so the
      // first file crosses undisturbed.
      return step == Transfer::TFileStep::fsDeleteSource && path.endsWith("/b.txt") ? EACCES : 0;
    });
    result = CarryOutRun(files, CheckRun(rows, {}, files).Decisions);
  }
  // The inner scope has ended, so the undo below runs without the fault.
  EXPECT_EQ(result.Outcomes[0].State, rsDone);
  EXPECT_EQ(result.Outcomes[1].State, rsFailed);
  EXPECT_EQ(ReadFile(other.path() + "/n/x.txt"), "AAA");
  // a.txt has left, while b.txt is still here because its source could not be deleted.
  EXPECT_EQ(Entries(), QStringList({"b.txt"}));
  EXPECT_FALSE(QFile::exists(other.path() + "/y.txt")) << "exactly one file remains";

  // The failed row left nothing to take back, so the undo concerns a.txt and the folder made for
  // it.
  EXPECT_TRUE(UndoRun(files, result.Record).Failed.isEmpty());
  EXPECT_EQ(Entries(), QStringList({"a.txt", "b.txt"}));
  EXPECT_EQ(ReadFile(folder + "/a.txt"), "AAA");
  EXPECT_FALSE(QFileInfo::exists(other.path() + "/n")) << "the folder the run made goes";
}

} // namespace
