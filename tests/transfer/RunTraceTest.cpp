/*
 * Checks, on real files in a temporary area, how a run's output is recognised and undone. A
 * fingerprint taken right after writing decides whether a path still holds the run's file, and
 * removal depends on that same comparison. Folders are recorded as they are created and later
 * removed through the same record, so content the run did not make survives.
 */
#include "tests/transfer/TransferTestBase.h"
#include "transfer/uRunTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using namespace Transfer;

namespace {

class RunTrace : public TestSupport::TransferTest {};

TEST_F(RunTrace, AFileIsStillTheOneWrittenOnlyUntilItChanges) {
  const QString file = WriteFile(Folder("fp") + "/a.txt", "abc");
  const TFileFingerprint written = Fingerprint(file);
  ASSERT_TRUE(written.IsValid());
  EXPECT_TRUE(StillTheFileWritten(file, written));
  EXPECT_FALSE(Fingerprint(Folder("fp")).IsValid()) << "a folder has no fingerprint";
  EXPECT_FALSE(StillTheFileWritten(file, TFileFingerprint{})) << "nothing recorded: never the same file";

  // Same size and bytes, but written again under the same name: another inode, so not the run's file.
  QFile::remove(file);
  WriteFile(file, "abc");
  EXPECT_FALSE(StillTheFileWritten(file, written));
  // A fresh baseline is needed: the first fingerprint already fails to match, so it could not show
  // that the in-place change is detected.
  const TFileFingerprint second = Fingerprint(file);
  WriteFile(file, "abcd");
  EXPECT_FALSE(StillTheFileWritten(file, second)) << "changed in place";
  QFile::remove(file);
  EXPECT_FALSE(StillTheFileWritten(file, second)) << "gone";
}

TEST_F(RunTrace, OnlyTheVeryFileWrittenIsRemoved) {
  const QString folder = Folder("rm");
  const QString written = WriteFile(folder + "/a.txt", "run");
  const TFileFingerprint print = Fingerprint(written);
  WriteFile(folder + "/A.TXT", "the user's"); // same name in other letters
  QString reason;
  EXPECT_TRUE(RemoveFileWritten(written, print, &reason)) << reason.toStdString();
  // Needs a case-sensitive file system; elsewhere the second write would have replaced a.txt.
  EXPECT_EQ(FilesBelow(folder), QStringList{"A.TXT"});

  const QString changed = WriteFile(folder + "/b.txt", "run");
  const TFileFingerprint before = Fingerprint(changed);
  WriteFile(changed, "changed by the user");
  EXPECT_FALSE(RemoveFileWritten(changed, before, &reason));
  EXPECT_EQ(reason, ChangedSinceRunReason());
  EXPECT_EQ(ReadFile(changed), "changed by the user");
}

TEST_F(RunTrace, OnlyTheFoldersARunMadeGoAndOnlyWhileEmpty) {
  const QString base = Folder("dest");
  QDir().mkpath(base + "/existia");
  TMadeFolders made;
  ASSERT_TRUE(MakeFoldersRecorded(base + "/existia/novo/mais/fundo", made));
  // Here "novo" already exists, so this call adds only "outro"; the list keeps creation order,
  // parents before children.
  ASSERT_TRUE(MakeFoldersRecorded(base + "/existia/novo/outro", made));
  EXPECT_EQ(made.List(), QStringList({base + "/existia/novo", base + "/existia/novo/mais",
                                      base + "/existia/novo/mais/fundo", base + "/existia/novo/outro"}));

  WriteFile(base + "/existia/novo/outro/do-usuario.txt", "x");
  QStringList kept;
  EXPECT_FALSE(made.RemoveEmpty(&kept));
  // Children come before parents: "outro" holds the file, and "novo" then still holds "outro".
  EXPECT_EQ(kept, QStringList({base + "/existia/novo/outro", base + "/existia/novo"}));
  EXPECT_FALSE(QFileInfo::exists(base + "/existia/novo/mais"));
  EXPECT_TRUE(QFileInfo::exists(base + "/existia/novo/outro/do-usuario.txt"));
  EXPECT_TRUE(QFileInfo::exists(base + "/existia")) << "a folder that was there before the run stays";

  // Once the user's file is gone, a second undo finishes the job.
  QFile::remove(base + "/existia/novo/outro/do-usuario.txt");
  // Reuses the same record, so kept folders must stay in it and the already removed "mais" must
  // not count as a failure.
  EXPECT_TRUE(made.RemoveEmpty());
  EXPECT_FALSE(QFileInfo::exists(base + "/existia/novo"));
  EXPECT_TRUE(QFileInfo::exists(base + "/existia"));
}

} // namespace
