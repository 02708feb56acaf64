/*
 * Checks TfrmCopyMoveB, the queue window whose entry lines name a full source and a full target
 * instead of relying on one common destination. The tests build a list with MakeList, run it with
 * Start(), compare the files on disk with the record in p_CopyList() and then undo the run. The
 * last test also covers tree rows, the details dialog and the settings file.
 */
#include "tests/transfer/TransferTestBase.h"
#include "transfer/frmCopyMoveA.h"
#include "transfer/ufrmCopyMove.h"
#include "util/Util.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <memory>

namespace {

class CopyMoveList : public TestSupport::TransferTest {
protected:
  // The base set-up comes first because Folder and WriteFile need the temporary home of this test.
  void SetUp() override {
    TransferTest::SetUp();
    InitSharedState();
    FSrc = Folder("fotos");
    WriteFile(FSrc + "/praia.jpg", "praia");
    WriteFile(FSrc + "/serra.jpg", "serra");
  }

  // A line is source, tab, target. The operation is set before the lines are added, and the window
  // is left hidden.
  std::unique_ptr<TfrmCopyMoveB> MakeList(const TSetCopyOperation& aOperation, const QStringList& aLines) {
    auto list = std::make_unique<TfrmCopyMoveB>();
    list->setOperation(aOperation);
    list->addItens(aLines);
    list->hide();
    return list;
  }

  QString FSrc;
};

TEST_F(CopyMoveList, EachRowGoesToItsOwnTargetAndTakenNamesGetFreeOnes) {
  const QString albumA = Folder("albumA");
  const QString albumB = Folder("albumB");
  WriteFile(albumB + "/Serra 2.JPG", "old");
  // Row 1 aims at "serra 2.jpg" while "Serra 2.JPG" is already there. The names differ in letter
  // case alone and still count as taken, so the file lands as "serra 2 (0).jpg".
  auto list = MakeList({coCopy, coRepeatedRename}, {FSrc + "/praia.jpg\t" + albumA + "/praia.jpg",
                                                    FSrc + "/serra.jpg\t" + albumB + "/serra 2.jpg"});
  EXPECT_EQ(list->Rows()->index(1).data().toString(), "serra 2.jpg") << "the caption is the target's name";
  list->Start();
  EXPECT_EQ(FilesBelow(albumA), QStringList{"praia.jpg"});
  EXPECT_EQ(FilesBelow(albumB), (QStringList{"Serra 2.JPG", "serra 2 (0).jpg"}));
  EXPECT_EQ(ReadFile(albumB + "/serra 2 (0).jpg"), "serra");
  // A record line is the final path, a tab and the row number, so row 1 shows the name really
  // used, not the one asked for.
  EXPECT_EQ(list->p_CopyList(), (QStringList{albumA + "/praia.jpg\t0", albumB + "/serra 2 (0).jpg\t1"}));

  // Undo removes the two copies and must leave the older file that held the name.
  list->cxBtnDesfazerClick();
  EXPECT_EQ(FilesBelow(albumA), QStringList());
  EXPECT_EQ(FilesBelow(albumB), QStringList{"Serra 2.JPG"});
}

TEST_F(CopyMoveList, MoveWithTreeMakesTheTargetFolders) {
  // Only "albuns" exists beforehand; the run has to make "2024" and "Praia" below it.
  const QString target = Folder("albuns") + "/2024/Praia";
  auto list = MakeList({coMove, coTree}, {FSrc + "/praia.jpg\t" + target + "/praia.jpg"});
  list->Start();
  EXPECT_EQ(ReadFile(target + "/praia.jpg"), "praia");
  EXPECT_FALSE(QFile::exists(FSrc + "/praia.jpg"));
  EXPECT_EQ(Icons(*list), QList<int>{0});
}

TEST_F(CopyMoveList, DeleteLinesHoldTheSamePathTwice) {
  auto list = MakeList({coDelete}, {FSrc + "/praia.jpg\t" + FSrc + "/praia.jpg"});
  list->Start();
  EXPECT_FALSE(QFile::exists(FSrc + "/praia.jpg"));
  EXPECT_EQ(FilesBelow(HomeTrash() + "/files"), QStringList{"praia.jpg"});
  // The record holds the original path, not the one in the trash, and undo brings the file back to
  // it.
  EXPECT_EQ(list->p_CopyList(), QStringList{FSrc + "/praia.jpg\t0"});
  list->cxBtnDesfazerClick();
  EXPECT_EQ(ReadFile(FSrc + "/praia.jpg"), "praia");
}

TEST_F(CopyMoveList, TreeRunDetailsAndSettings) {
  const QString album = Folder("album");
  // A trailing slash on both sides marks a folder row. Undo takes back "Viagem" but not "album",
  // which was there before the run.
  auto list = MakeList({coTree}, {FSrc + "/Viagem/\t" + album + "/Viagem/"});
  list->Start();
  EXPECT_TRUE(QFileInfo(album + "/Viagem").isDir());
  list->cxBtnDesfazerClick();
  EXPECT_FALSE(QFileInfo(album + "/Viagem").exists());
  EXPECT_TRUE(QFileInfo(album).isDir());

  // The source and target names differ on purpose: the details must show "mar.jpg" as display name
  // and "praia.jpg" as file name.
  auto details = MakeList({coCopy}, {FSrc + "/praia.jpg\t" + album + "/mar.jpg"});
  details->cxCheckListBox1DblClick();
  EXPECT_EQ(dialogs.Texts(),
            QStringList{"Display name mar.jpg\nFileName " + FSrc + "/praia.jpg\nFolder " + FSrc + "/\n"});
  EXPECT_EQ(details->findChild<QLabel*>("lblOperacao")->text(), "Copiar ");
  details->findChild<QCheckBox*>("cxCheckBoxDesfazNaoMarcados")->setChecked(true);
  // The window is destroyed before its settings file is read, so the check sees what is left after
  // its whole lifetime.
  details.reset();
  EXPECT_TRUE(QString::fromUtf8(ReadFile(Util::DataFolder + "frmCopyMoveB.ini")).contains("DesfazNaoMarcados=1"));
  // This window keeps its options in a file of its own and must not write the one TfrmCopyMove
  // uses.
  EXPECT_FALSE(QFile::exists(Util::DataFolder + "frmCopyMove.ini"));
}

} // namespace
