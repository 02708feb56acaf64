/*
 * Sends files to the home trash, restores them, and counts and empties what is there, checking the
 * disk after each step. A trashed item is a pair: the item under files/ and a .trashinfo text
 * under info/ that holds its old path and deletion time, which is what a restore goes by. The
 * tests compare exact listings of HomeTrash(), so each relies on starting with an empty trash.
 */
#include "tests/transfer/TransferTestBase.h"
#include "transfer/uFileTransfer.h"
#include "transfer/uRecycleBin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>

namespace {

class RecycleBin : public TestSupport::TransferTest {};

TEST_F(RecycleBin, TrashInfoIsWrittenFirstAndNamesThePathEncoded) {
  const QString folder = Folder("Minhas fotos");
  const QString path = WriteFile(folder + "/ação 100%.jpg", "picture");
  // Any step other than fsRecycle, or another path, fails the test: here the file goes to the
  // trash without the steps of a copy.
  Transfer::TFaultScope hook([&](Transfer::TFileStep aStep, const QString& aPath, qint64) {
    EXPECT_EQ(aStep, Transfer::TFileStep::fsRecycle);
    EXPECT_EQ(aPath, path);
    return 0;
  });
  // DeletionDate has no fraction of a second: a deletion at 10:00:05.9 is written as 10:00:05,
  // which may lie before the start of the test. The slack here and in the check below allows for
  // that.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  QString reason;
  ASSERT_TRUE(RecycleFile(path, &reason)) << reason.toStdString();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(ReadFile(HomeTrash() + "/files/ação 100%.jpg"), "picture");

  const QString info = QString::fromUtf8(ReadFile(HomeTrash() + "/info/ação 100%.jpg.trashinfo"));
  const QRegularExpression form(QStringLiteral("^\\[Trash Info\\]\nPath=(.*)\nDeletionDate=(.*)\n$"));
  const auto match = form.match(info);
  ASSERT_TRUE(match.hasMatch()) << info.toStdString();
  // Only the Path line is encoded, not the name under files/. Slashes stay as they are, each other
  // special byte becomes a percent code: ç is the two UTF-8 bytes %C3%A7, the space %20 and the
  // percent sign itself %25.
  EXPECT_EQ(match.captured(1),
            QString::fromLatin1(QFile::encodeName(folder).toPercentEncoding("/")) + "/a%C3%A7%C3%A3o%20100%25.jpg");
  const QDateTime deleted = QDateTime::fromString(match.captured(2), "yyyy-MM-ddTHH:mm:ss");
  EXPECT_TRUE(deleted.isValid()) << match.captured(2).toStdString();
  EXPECT_GE(deleted, before.addSecs(-1));
  EXPECT_LE(deleted, QDateTime::currentDateTime());
}

TEST_F(RecycleBin, RefusesWhatItCannotTrash) {
  QString reason;
  EXPECT_FALSE(RecycleFile(Folder("x") + "/missing.txt", &reason));
  EXPECT_EQ(reason, "Arquivo de origem não encontrado.");
  EXPECT_FALSE(RecycleFile("relative.txt", &reason));
  EXPECT_EQ(reason, "Caminho inválido: relative.txt");

  const QString path = WriteFile(Folder("x") + "/a.txt", "a");
  // The hook is set only now, so the two refusals above owe nothing to it. It fails every step,
  // and the trash must then hold no information file without its item.
  Transfer::TFaultScope hook([](Transfer::TFileStep, const QString&, qint64) { return EACCES; });
  EXPECT_FALSE(RecycleFile(path, &reason));
  EXPECT_EQ(reason, "Sem permissão de acesso: " + path);
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(TestSupport::TransferTest::FilesBelow(HomeTrash()), QStringList());
}

TEST_F(RecycleBin, RestoreTakesTheNewestEntryOfThePathAndNeverOverwrites) {
  const QString path = Folder("docs") + "/nota.txt";
  WriteFile(path, "first");
  ASSERT_TRUE(RecycleFile(path));
  WriteFile(path, "second");
  ASSERT_TRUE(RecycleFile(path));
  // The second file finds nota.txt taken in the trash and gets a 2 before its extension.
  EXPECT_EQ(FilesBelow(HomeTrash() + "/files"), (QStringList{"nota.2.txt", "nota.txt"}));

  QString reason;
  // Both deletions may fall in the same second, which the written date cannot tell apart, and the
  // later one must still be chosen.
  ASSERT_TRUE(RestoreRecycledFile(path, &reason)) << reason.toStdString();
  EXPECT_EQ(ReadFile(path), "second");
  EXPECT_EQ(FilesBelow(HomeTrash()), (QStringList{"files/nota.txt", "info/nota.txt.trashinfo"}));

  // The path is taken now: the older entry stays in the trash.
  EXPECT_FALSE(RestoreRecycledFile(path, &reason));
  EXPECT_EQ(reason, "O nome já existe no destino.");
  EXPECT_EQ(ReadFile(HomeTrash() + "/files/nota.txt"), "first");

  // Frees the path, so that the older entry can come back; after it no entry for this path is
  // left.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(RestoreRecycledFile(path, &reason)) << reason.toStdString();
  EXPECT_EQ(ReadFile(path), "first");
  EXPECT_FALSE(RestoreRecycledFile(path, &reason));
  EXPECT_EQ(reason, "Arquivo de origem não encontrado.");
}

TEST_F(RecycleBin, RestoreMatchesIgnoringCaseAndMakesMissingFolders) {
  const QString folder = Folder("Album/Viagem");
  const QString path = WriteFile(folder + "/Foto.JPG", "p");
  ASSERT_TRUE(RecycleFile(path));
  // Removes both levels, Album and Viagem, so the restore has to make them again before it can
  // place the file.
  ASSERT_TRUE(QDir(Folder("Album")).removeRecursively());
  QString reason;
  ASSERT_TRUE(RestoreRecycledFile(folder + "/foto.jpg", &reason)) << reason.toStdString();
  EXPECT_EQ(ReadFile(path), "p") << "back under the name it had";
  EXPECT_EQ(FilesBelow(HomeTrash()), QStringList());
}

TEST_F(RecycleBin, SizeCountAndEmpty) {
  // Starting from -1 shows that the zeros were really written by the call.
  qint64 size = -1;
  qint64 count = -1;
  EXPECT_TRUE(QueryRecycleBin(QString(), size, count)) << "a trash not made yet is empty";
  EXPECT_EQ(size, 0);
  EXPECT_EQ(count, 0);

  ASSERT_TRUE(RecycleFile(WriteFile(Folder("a") + "/one.bin", QByteArray(1000, 'x'))));
  const QString tree = Folder("a/pasta");
  WriteFile(tree + "/two.bin", QByteArray(24, 'y'));
  WriteFile(tree + "/sub/three.bin", QByteArray(100, 'z'));
  ::chmod(QFile::encodeName(tree + "/sub").constData(), 0500); // a folder that must be opened to be emptied
  ASSERT_TRUE(RecycleFile(tree));

  EXPECT_TRUE(QueryRecycleBin(HomeTrash(), size, count));
  // The count takes entries of the trash, not files: one.bin and the folder pasta make 2. The size
  // goes down into folders: 1000 + 24 + 100 = 1124.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(size, 1124);
  EXPECT_EQ(RecycleBinFolders(), QStringList{HomeTrash()});

  EmptyRecycleBin(nullptr);
  EXPECT_TRUE(QueryRecycleBin(QString(), size, count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(FilesBelow(HomeTrash()), QStringList());
  EXPECT_TRUE(QFileInfo(Folder("a")).isDir()) << "only the trash is emptied";
}

} // namespace
