/*
 * Runs the copy, move, naming and folder functions on real files in folders the fixture hands out,
 * then compares what is left on disk. Failures are provoked with TFaultScope: while it lives, its
 * callback is asked at each step with the path and offset, and returns 0 to let the step go on or
 * an errno value to make it fail. Most checks pair the Portuguese reason text with a listing of
 * the target folder, so that a right message cannot hide a stray file.
 */
#include "tests/transfer/TransferTestBase.h"
#include "transfer/uFileTransfer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>

using namespace Transfer;

namespace {

class FileTransfer : public TestSupport::TransferTest {};

// The i / 4096 term shifts the pattern by one in each 4096-byte block. Without it i * 7 would
// repeat every 256 bytes and neighbouring blocks would be equal: byte 0 is 0, and byte 4096 is
// 28672 + 1, which as a char is 1.
QByteArray Bytes(qint64 aSize) {
  QByteArray bytes(aSize, Qt::Uninitialized);
  for (qint64 i = 0; i < aSize; ++i)
    bytes[i] = char(i * 7 + i / 4096);
  return bytes;
}

TEST_F(FileTransfer, FreeNameTakesExtensionsAndCaseIntoAccount) {
  const QString folder = Folder("free");
  WriteFile(folder + "/FOTO (0).JPG", "x");
  // The number goes before the last extension only, or at the end when there is none. For foto.jpg
  // the 0 is used up by "FOTO (0).JPG" despite its case, so 1 comes next. The plain foto.jpg is
  // not in the folder, yet a numbered name is still the answer.
  struct TCase {
    const char* Name;
    const char* Free;
  } cases[] = {{"foto.jpg", "foto (1).jpg"}, {"x.tar.gz", "x.tar (0).gz"}, {"LEIAME", "LEIAME (0)"}};
  for (const TCase& c : cases)
    EXPECT_EQ(FreeFileName(c.Name, folder), QString::fromUtf8(c.Free)) << c.Name;

  // With the file numbered 0 from above, this takes 1001 names, and an empty string reports that
  // no number is left.
  for (int i = 1; i <= 1000; ++i)
    WriteFile(folder + QStringLiteral("/foto (%1).jpg").arg(i), "x");
  EXPECT_EQ(FreeFileName("foto.jpg", folder), QString()) << "0 to 1000 all taken";
}

TEST_F(FileTransfer, CopyKeepsBytesTimeAndPermissionsAndLeavesNothingElse) {
  // Two full chunks and 123 bytes more, so the copy has to handle a short last chunk.
  const QString source = WriteFile(Folder("src") + "/a.bin", Bytes(kChunkBytes * 2 + 123));
  ::chmod(QFile::encodeName(source).constData(), 0640);
  // QFile sets a file's time only while it is open. Thirty days back keeps the source's time well
  // apart from the moment of copying, so a target with a fresh time would fail the check below.
  QFile file(source);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QDateTime old = QDateTime::currentDateTime().addDays(-30);
  file.setFileTime(old, QFileDevice::FileModificationTime);
  file.close();

  const QString target = Folder("dst") + "/a.bin";
  QList<qint64> offsets;
  // This hook only listens: it returns 0 for every step and notes where each write starts. The
  // path it is told must be the final target, even if the bytes go elsewhere first.
  TFaultScope hook([&](TFileStep aStep, const QString& aPath, qint64 aOffset) {
    if (aStep == TFileStep::fsWriteData) {
      EXPECT_EQ(aPath, target);
      offsets.append(aOffset);
    }
    return 0;
  });
  QString reason;
  ASSERT_TRUE(CopyFileNoOverwrite(source, target, &reason)) << reason.toStdString();
  EXPECT_EQ(ReadFile(target), ReadFile(source));
  // Compared in whole seconds, so a fraction lost on the way does not matter.
  EXPECT_EQ(QFileInfo(target).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
  EXPECT_EQ(QFileInfo(target).permissions(), QFileInfo(source).permissions());
  EXPECT_EQ(offsets, (QList<qint64>{0, kChunkBytes, 2 * kChunkBytes})) << "one question per chunk of 1 MiB";
  EXPECT_EQ(FilesBelow(Folder("dst")), QStringList{"a.bin"});
}

// On a case-sensitive file system both names could exist side by side, so the refusal has to come
// from the function's own comparison of names.
TEST_F(FileTransfer, CopyRefusesANameTakenInAnyCase) {
  const QString source = WriteFile(Folder("src") + "/foto.jpg", "new");
  const QString taken = WriteFile(Folder("dst") + "/FOTO.JPG", "old");
  QString reason;
  EXPECT_FALSE(CopyFileNoOverwrite(source, Folder("dst") + "/foto.jpg", &reason));
  EXPECT_EQ(reason, "O nome já existe no destino.");
  EXPECT_EQ(FilesBelow(Folder("dst")), QStringList{"FOTO.JPG"});
  EXPECT_EQ(ReadFile(taken), "old");
}

// The faults a copy meets on the way: each fails the copy with its text and leaves the target folder as it was.
TEST_F(FileTransfer, FailedCopiesLeaveNoPartialOrTemporaryFile) {
  const QString source = WriteFile(Folder("src") + "/big.bin", Bytes(kChunkBytes * 3));
  const QString target = Folder("dst") + "/big.bin";
  struct TCase {
    const char* Name;
    TFileStep Step;
    int Error;
    QString Reason;
  } cases[] = {
      {"disk full mid-file", TFileStep::fsWriteData, ENOSPC, "Disco cheio."},
      {"unreadable source", TFileStep::fsOpenSource, EACCES, "Sem permissão de acesso: " + source},
      {"target cannot be made", TFileStep::fsCreateTarget, EIO,
       "Erro de E/S: " + QString::fromLocal8Bit(strerror(EIO))},
      {"naming fails", TFileStep::fsPlaceTarget, ENOSPC, "Disco cheio."},
  };
  for (const TCase& c : cases) {
    // For the write step the fault waits for an offset of at least kChunkBytes: the write at 0
    // passes and the next one fails, with data already on disk to clean up. The other steps fail
    // as soon as they are asked about.
    TFaultScope hook([&](TFileStep aStep, const QString&, qint64 aOffset) {
      // The disk fills after the first chunk was written.
      return aStep == c.Step && (aStep != TFileStep::fsWriteData || aOffset >= kChunkBytes) ? c.Error : 0;
    });
    QString reason;
    EXPECT_FALSE(CopyFileNoOverwrite(source, target, &reason)) << c.Name;
    EXPECT_EQ(reason, c.Reason) << c.Name;
    EXPECT_EQ(FilesBelow(Folder("dst")), QStringList()) << c.Name;
  }
  // The hook went away with the loop's scope, so this failure comes from the disk itself.
  QString reason;
  EXPECT_FALSE(CopyFileNoOverwrite(Folder("src") + "/missing.bin", target, &reason));
  EXPECT_EQ(reason, "Arquivo de origem não encontrado.");
}

TEST_F(FileTransfer, ATargetAppearingMeanwhileIsNeverReplaced) {
  const QString source = WriteFile(Folder("src") + "/a.txt", "copy");
  const QString target = Folder("dst") + "/a.txt";
  // The rival file is written from inside the hook, just as the copy is about to give its target
  // the final name. A check made at the start cannot have seen it, so the placing itself must
  // refuse to replace.
  TFaultScope hook([&](TFileStep aStep, const QString&, qint64) {
    if (aStep == TFileStep::fsPlaceTarget)
      WriteFile(target, "someone else's");
    return 0;
  });
  QString reason;
  EXPECT_FALSE(CopyFileNoOverwrite(source, target, &reason));
  EXPECT_EQ(reason, "O nome já existe no destino.");
  EXPECT_EQ(ReadFile(target), "someone else's");
  EXPECT_EQ(FilesBelow(Folder("dst")), QStringList{"a.txt"});
}

TEST_F(FileTransfer, MoveRenamesOrCopiesSyncsAndDeletes) {
  const QString source = WriteFile(Folder("src") + "/a.txt", "one");
  QString reason;
  ASSERT_TRUE(MoveFileNoOverwrite(source, Folder("dst") + "/a.txt", &reason)) << reason.toStdString();
  EXPECT_FALSE(QFile::exists(source));
  EXPECT_EQ(ReadFile(Folder("dst") + "/a.txt"), "one");

  // As across file systems: the rename is refused, so the file is copied and the source deleted.
  const QString other = WriteFile(Folder("src") + "/b.txt", "two");
  QStringList steps;
  TFaultScope hook([&](TFileStep aStep, const QString&, qint64) {
    steps.append(QString::number(int(aStep)));
    return aStep == TFileStep::fsRenameSource ? EXDEV : 0;
  });
  ASSERT_TRUE(MoveFileNoOverwrite(other, Folder("dst") + "/b.txt", &reason)) << reason.toStdString();
  EXPECT_FALSE(QFile::exists(other));
  EXPECT_EQ(ReadFile(Folder("dst") + "/b.txt"), "two");
  // After a plain rename the folders would look just the same; only the delete step proves that
  // the copying route was taken.
  EXPECT_TRUE(steps.contains(QString::number(int(TFileStep::fsDeleteSource))));
}

TEST_F(FileTransfer, AMoveWhoseSourceCannotBeDeletedTakesItsCopyBack) {
  const QString source = WriteFile(Folder("src") + "/a.txt", "keep me");
  // Two faults in turn: EXDEV forces the move to copy, then EACCES keeps the source from being
  // deleted once the copy exists.
  TFaultScope hook([&](TFileStep aStep, const QString&, qint64) {
    if (aStep == TFileStep::fsRenameSource)
      return EXDEV;
    return aStep == TFileStep::fsDeleteSource ? EACCES : 0;
  });
  QString reason;
  EXPECT_FALSE(MoveFileNoOverwrite(source, Folder("dst") + "/a.txt", &reason));
  EXPECT_EQ(reason, "A origem não pôde ser apagada; a cópia foi desfeita.");
  EXPECT_EQ(ReadFile(source), "keep me");
  EXPECT_EQ(FilesBelow(Folder("dst")), QStringList()) << "one file, never two";
}

TEST_F(FileTransfer, MoveOntoATakenNameLeavesBothFiles) {
  const QString source = WriteFile(Folder("src") + "/a.txt", "mine");
  const QString taken = WriteFile(Folder("dst") + "/A.TXT", "theirs");
  QString reason;
  EXPECT_FALSE(MoveFileNoOverwrite(source, Folder("dst") + "/a.txt", &reason));
  EXPECT_EQ(reason, "O nome já existe no destino.");
  EXPECT_EQ(ReadFile(source), "mine");
  EXPECT_EQ(ReadFile(taken), "theirs");
}

TEST_F(FileTransfer, NameSetFollowsTheRunsOwnChanges) {
  const QString dst = Folder("dst");
  WriteFile(dst + "/Old.txt", "x");
  // The set is made without a folder, so the first question about dst is what lists it. From then
  // on it learns of changes only through calls that are given &names, as the copy and the delete
  // below are.
  TFolderNames names;
  EXPECT_TRUE(names.Taken(dst, "old.TXT"));
  // Later files are not seen: the folder was listed once for the run.
  WriteFile(dst + "/late.txt", "x");
  EXPECT_FALSE(names.Taken(dst, "late.txt"));
  ASSERT_TRUE(CopyFileNoOverwrite(dst + "/Old.txt", dst + "/copy.txt", nullptr, &names));
  EXPECT_TRUE(names.Taken(dst, "COPY.txt"));
  // The name is given in another case than the file has; both the file and its entry in the set
  // must still be found.
  ASSERT_TRUE(DeleteFileNoCase(dst + "/COPY.TXT", nullptr, &names));
  EXPECT_FALSE(names.Taken(dst, "copy.txt"));
  EXPECT_FALSE(QFile::exists(dst + "/copy.txt"));
}

TEST_F(FileTransfer, FoldersAreMadeAndRemovedLevelByLevel) {
  const QString base = Folder("tree");
  QString reason;
  ASSERT_TRUE(MakeFolders(base + "/a/b/c", &reason));
  EXPECT_TRUE(QFileInfo(base + "/a/b/c").isDir());
  WriteFile(base + "/a/keep.txt", "x");
  // Three levels are asked for: c and b are empty and go, then a stops the climb because of
  // keep.txt. The result is false although two folders were removed.
  EXPECT_FALSE(RemoveFolders(base + "/a/b/c", 3, &reason)) << "a still holds a file";
  EXPECT_FALSE(QFileInfo(base + "/a/b").exists());
  EXPECT_TRUE(QFileInfo(base + "/a").isDir());

  // This hook stays until the end of the test. The message names x, the first level that failed,
  // not the whole path asked for. The relative path gets a different text although making folders
  // would still fail, so it is refused before that step.
  TFaultScope hook([](TFileStep aStep, const QString&, qint64) { return aStep == TFileStep::fsMakeFolder ? EIO : 0; });
  EXPECT_FALSE(MakeFolders(base + "/x/y", &reason));
  EXPECT_EQ(reason, "Não foi possível criar a pasta " + base + "/x");
  EXPECT_FALSE(MakeFolders("relative/x", &reason));
  EXPECT_EQ(reason, "Caminho inválido: relative/x");
}

TEST_F(FileTransfer, PathsFromEntryLinesMustStayInside) {
  // Two dots inside a longer name are harmless. As a whole component they are refused even in
  // "a/..", which would not climb above its start.
  for (const char* ok : {"Sub/Deep/", "Raiz", "a..b/c"})
    EXPECT_TRUE(IsSafeRelativePath(ok)) << ok;
  for (const char* bad : {"/etc", "../x", "a/../../b", "a/.."})
    EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
  EXPECT_TRUE(IsSafeName("foto.jpg"));
  for (const char* bad : {"", ".", "..", "a/b"})
    EXPECT_FALSE(IsSafeName(bad)) << bad;
}

TEST_F(FileTransfer, RunAsideRunsOnAnotherThreadAndBringsBackFailures) {
  // Atomic because the worker thread writes it while the test's thread owns it.
  std::atomic<bool> otherThread = false;
  int waits = 0;
  RunAside(
      [&] {
        otherThread = QThread::currentThread() != qApp->thread();
        // Keeps the work going long enough for the waiting callback to run at least once.
        QThread::msleep(50);
      },
      [&] { ++waits; });
  EXPECT_TRUE(otherThread);
  EXPECT_GT(waits, 0);
  // An exception thrown in the work must reach the caller with its type, and an empty waiting
  // callback must be accepted.
  EXPECT_THROW(RunAside([] { throw std::runtime_error("x"); }, {}), std::runtime_error);
}

} // namespace
