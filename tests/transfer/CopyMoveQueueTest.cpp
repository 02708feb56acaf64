/*
 * Runs TfrmCopyMove, the window that copies, moves, deletes or builds folder trees row by row and
 * can undo the run, on real files in temporary folders. A test builds a queue with MakeQueue, may
 * change ticks and options, then calls Start() or a button and checks files, row icons, labels and
 * the record. The checks can follow directly because the run has ended when the call returns.
 * Positions in an icon list are those of the entry lines. Errors and clicks in the middle of a run
 * come from a TFaultScope hook, which returns an errno value to raise or 0 to go on.
 */
#include "tests/transfer/TransferTestBase.h"
#include "transfer/uFileTransfer.h"
#include "transfer/uRecycleBin.h"
#include "transfer/ufrmCopyMove.h"
#include "transfer/ufrmLegenda.h"
#include "util/Util.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

using Transfer::TFileStep;

// The source tree every run works on: a base folder "Base" with two files of its own and two levels below.
class CopyMoveQueue : public TestSupport::TransferTest {
protected:
  // The base set-up comes first, since the shared state and the folders made here lie in the
  // temporary folders of this test.
  void SetUp() override {
    TransferTest::SetUp();
    InitSharedState();
    FBase = Folder("src/Base");
    FDest = Folder("dst");
    WriteFile(FBase + "/a.txt", "a");
    WriteFile(FBase + "/foto.jpg", "new picture");
    WriteFile(FBase + "/Sub/b.txt", "b");
    WriteFile(FBase + "/Sub/Deep/c.txt", "c");
  }

  // The entry lines the file manager hands over for the four files, in container order.
  QStringList FileLines() const {
    // Fields are separated by tabs: the full path, then the short folder. Files directly in the
    // base folder have "Raiz" there and the base folder's name as a third field. Rows 0 to 3 are
    // a.txt, foto.jpg, b.txt and c.txt, the order the icon lists below rely on.
    return {FBase + "/a.txt\tRaiz\tBase", FBase + "/foto.jpg\tRaiz\tBase", FBase + "/Sub/b.txt\tSub/",
            FBase + "/Sub/Deep/c.txt\tSub/Deep/"};
  }

  // Gives the queue its destination, operation and rows without starting it. It comes back hidden,
  // so a test that needs a visible window calls show() itself.
  std::unique_ptr<TfrmCopyMove> MakeQueue(const TSetCopyOperation& aOperation, const QStringList& aLines) {
    auto queue = std::make_unique<TfrmCopyMove>();
    queue->p_Destino(FDest);
    queue->setOperation(aOperation);
    queue->addItens(aLines);
    queue->hide();
    return queue;
  }

  // The label must exist under this object name: findChild returns null for an unknown one and the
  // call would crash.
  static QString Text(const QWidget& aForm, const char* aLabel) { return aForm.findChild<QLabel*>(aLabel)->text(); }
  static void SetTick(TCopyMoveQueue& aQueue, int aRow, bool aChecked) {
    // Goes through the check-state role, the way an item view changes a tick, so the model's own
    // rule for the row icon is applied too.
    aQueue.Rows()->setData(aQueue.Rows()->index(aRow), aChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  }
  static void Tick(QWidget& aForm, const char* aBox, bool aChecked) {
    aForm.findChild<QCheckBox*>(aBox)->setChecked(aChecked);
  }

  QString FBase;
  QString FDest;
};

// Calls a handler of the window on the user-interface thread, wherever the fault hook runs.
void OnUiThread(QObject* aWindow, const std::function<void()>& aCall) {
  // A blocking queued call to the thread one is already on would deadlock, hence the direct call.
  // From another thread the blocking form makes the copy wait until the handler has run, so locals
  // captured by reference are still alive and the flags are set before copying goes on.
  if (QThread::currentThread() == aWindow->thread())
    aCall();
  else
    QMetaObject::invokeMethod(aWindow, aCall, Qt::BlockingQueuedConnection);
}

// One small tree per operation set: which files end up where, and which rows fail.
struct TRuleCase {
  // Becomes part of the test's name, see the name generator at the end of the suite.
  const char* Name;
  TSetCopyOperation Operation;
  QStringList DestFiles;
  // One number for each row: 0 for a row that was done, 3 for one that failed.
  QList<int> Icons;
  // Says whether a.txt, whose name is free in every case, has left the source.
  bool SourcesMoved;
};

// Adds the parameter to the ordinary fixture, so the cases share its source tree and helpers.
class QueueRules : public CopyMoveQueue, public ::testing::WithParamInterface<TRuleCase> {};

TEST_P(QueueRules, ExactFilesAfterTheRun) {
  const TRuleCase& c = GetParam();
  WriteFile(FDest + "/FOTO.JPG", "old picture"); // taken in another letter case
  auto queue = MakeQueue(c.Operation, FileLines());
  queue->Start();
  EXPECT_EQ(FilesBelow(FDest), c.DestFiles);
  EXPECT_EQ(Icons(*queue), c.Icons);
  // Whatever the options, the file that already held the name must keep its content.
  EXPECT_EQ(ReadFile(FDest + "/FOTO.JPG"), "old picture");
  EXPECT_EQ(QFile::exists(FBase + "/a.txt"), !c.SourcesMoved);
  EXPECT_TRUE(QFile::exists(FBase + "/foto.jpg")) << "a refused or copied file stays at the source";
  // At most one row of a case fails, so the singular text is enough here.
  EXPECT_EQ(Text(*queue, "lblStatus"), c.Icons.contains(3) ? "Finalizado — 1 falha" : "Finalizado");
}

// The result when foto.jpg is refused: FOTO.JPG is the old file. Capitals sort before small
// letters, which is why it stands first.
const QStringList kPlainFiles = {"FOTO.JPG", "a.txt", "b.txt", "c.txt"};

// The cases differ mainly in what becomes of foto.jpg, whose name is taken by FOTO.JPG. Without an
// option the row fails, renaming gives "foto (0).jpg", the repeated folder takes it under its own
// name, and with both options renaming decides. With the tree there is no clash at all, because
// the file goes to "Base/foto.jpg".
INSTANTIATE_TEST_SUITE_P(
    Sets, QueueRules,
    ::testing::Values(TRuleCase{"copy", {coCopy}, kPlainFiles, {0, 3, 0, 0}, false},
                      TRuleCase{"move", {coMove}, kPlainFiles, {0, 3, 0, 0}, true},
                      TRuleCase{"rename",
                                {coCopy, coRepeatedRename},
                                {"FOTO.JPG", "a.txt", "b.txt", "c.txt", "foto (0).jpg"},
                                {0, 0, 0, 0},
                                false},
                      TRuleCase{"repeated",
                                {coCopy, coFolderRepeatedCreate},
                                {"FOTO.JPG", "Repetidas/foto.jpg", "a.txt", "b.txt", "c.txt"},
                                {0, 0, 0, 0},
                                false},
                      TRuleCase{"rename wins",
                                {coCopy, coRepeatedRename, coFolderRepeatedCreate},
                                {"FOTO.JPG", "a.txt", "b.txt", "c.txt", "foto (0).jpg"},
                                {0, 0, 0, 0},
                                false},
                      TRuleCase{"tree",
                                {coCopy, coTree},
                                // Files of the base folder go under its name, the others under their short folder.
                                {"Base/a.txt", "Base/foto.jpg", "FOTO.JPG", "Sub/Deep/c.txt", "Sub/b.txt"},
                                {0, 0, 0, 0},
                                false}),
    [](const ::testing::TestParamInfo<TRuleCase>& aInfo) {
      // GoogleTest allows letters, digits and underscores in a parameter name, so "rename wins"
      // becomes "rename_wins".
      return QString::fromLatin1(aInfo.param.Name).replace(' ', '_').toStdString();
    });

TEST_F(CopyMoveQueue, RepeatedFolderIsMadeEvenWhenNoNameIsTakenAndTakesFreeNamesThere) {
  // The destination is empty, so a.txt goes straight into it and the repeated folder is made but
  // stays empty.
  auto first = MakeQueue({coCopy, coFolderRepeatedCreate}, {FBase + "/a.txt\tRaiz\tBase"});
  first->Start();
  EXPECT_TRUE(QFileInfo(FDest + "/Repetidas").isDir());
  EXPECT_FALSE(QFile::exists(FDest + "/Repetidas/a.txt"));
  // Now both places are taken: a.txt in the destination by the first run, and A.TXT in the
  // repeated folder. The second copy must therefore become "Repetidas/a (0).txt".
  WriteFile(FDest + "/Repetidas/A.TXT", "x");
  auto second = MakeQueue({coCopy, coFolderRepeatedCreate}, {FBase + "/a.txt\tRaiz\tBase"});
  second->Start();
  EXPECT_EQ(FilesBelow(FDest), (QStringList{"Repetidas/A.TXT", "Repetidas/a (0).txt", "a.txt"}));
}

TEST_F(CopyMoveQueue, AOneRowQueueShowsAProgressBarNotABusyOne) {
  // One row is the edge case: a maximum equal to the last row's index would be 0, the same as the
  // minimum. The range is checked again after the run, in case running changes it.
  auto queue = MakeQueue({coCopy}, {FBase + "/a.txt\tRaiz\tBase"});
  auto* bar = queue->findChild<QProgressBar*>("cxPBarOperation");
  ASSERT_NE(bar, nullptr);
  EXPECT_GT(bar->maximum(), bar->minimum()) << "a range of 0 to 0 draws an endless busy bar";
  queue->Start();
  EXPECT_GT(bar->maximum(), bar->minimum());
}

TEST_F(CopyMoveQueue, OperationWordsRowsAndDetails) {
  auto queue = MakeQueue({coMove, coFolderRepeatedCreate, coRepeatedRename}, FileLines());
  // Compared character by character, so the double and trailing spaces belong to the expected
  // text.
  EXPECT_EQ(Text(*queue, "lblOperacao"), "Mover  e Criar pasta repetidas   e Renomear arquivos repetidos  ");
  // Changing the operation of a filled queue must replace the words and keep the rows; with
  // deletion the waiting rows also get icon 5.
  queue->setOperation({coCopy, coTree});
  EXPECT_EQ(Text(*queue, "lblOperacao"), "Copiar  Criar estrutura de pastas  ");
  queue->setOperation({coDelete});
  EXPECT_EQ(Text(*queue, "lblOperacao"), "Apagar na fonte ");
  EXPECT_EQ(Text(*queue, "lblTotalItens"), "4");
  EXPECT_EQ(Icons(*queue), (QList<int>{5, 5, 5, 5}));
  EXPECT_EQ(queue->Rows()->index(1).data().toString(), "foto.jpg");
  EXPECT_EQ(Text(*queue, "lblStatus"), "Aguardando usuário");

  // The details are those of the current row, so row 2 is made current before the handler is
  // called directly.
  queue->findChild<QAbstractItemView*>("cxCheckListBox1")->setCurrentIndex(queue->Rows()->index(2));
  queue->cxCheckListBox1DblClick();
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_EQ(dialogs.Texts().first(),
            "Display name b.txt\nFileName " + FBase + "/Sub/b.txt\nFolder " + FBase + "/Sub/\nShortFolder Sub/");

  TfrmCopyMove empty;
  empty.cxCheckListBox1DblClick();
  // Still the one dialog from before: the empty window has no current row to describe.
  EXPECT_EQ(dialogs.Texts().size(), 1) << "nothing on an empty list";
}

TEST_F(CopyMoveQueue, CopyRunRecordAndUndo) {
  auto queue = MakeQueue({coCopy, coRepeatedRename}, FileLines());
  queue->Start();
  // A record line of a copy is the target path, a tab and the row number. The destination was
  // empty, so renaming had nothing to do and the names are unchanged.
  EXPECT_EQ(queue->p_CopyList(),
            (QStringList{FDest + "/a.txt\t0", FDest + "/foto.jpg\t1", FDest + "/b.txt\t2", FDest + "/c.txt\t3"}));
  EXPECT_EQ(Text(*queue, "lblProcessados"), "4");
  EXPECT_TRUE(queue->findChild<QPushButton*>("cxBtnDesfazer")->isVisibleTo(queue.get()));
  EXPECT_TRUE(queue->p_Processed());

  queue->cxBtnDesfazerClick();
  EXPECT_EQ(FilesBelow(FDest), QStringList());
  // Undone rows return to icon 4, the waiting state, which lets the next Start() take them again.
  EXPECT_EQ(Icons(*queue), (QList<int>{4, 4, 4, 4}));
  EXPECT_EQ(queue->p_CopyList(), QStringList());
  EXPECT_EQ(Text(*queue, "lblStatus"), "Desfeito");
  // After an undo the label counts the rows undone, here again 4.
  EXPECT_EQ(Text(*queue, "lblProcessados"), "4");
  EXPECT_EQ(FilesBelow(FBase).size(), 4) << "the sources are untouched";

  // An undo followed by a new run is allowed and copies again.
  queue->Start();
  EXPECT_EQ(FilesBelow(FDest).size(), 4);
}

TEST_F(CopyMoveQueue, MoveRunRecordAndUndo) {
  auto queue = MakeQueue({coMove, coTree}, FileLines());
  queue->Start();
  EXPECT_EQ(FilesBelow(FBase), QStringList());
  // A move is recorded with three fields, source, target and row number, because undo has to know
  // where the file came from.
  EXPECT_EQ(queue->p_CopyList().at(2), FBase + "/Sub/b.txt\t" + FDest + "/Sub/b.txt\t2");
  queue->cxBtnDesfazerClick();
  // The sources come back with their subfolders. The list is sorted with capitals first, so
  // "Sub/..." stands before "a.txt".
  EXPECT_EQ(FilesBelow(FBase), (QStringList{"Sub/Deep/c.txt", "Sub/b.txt", "a.txt", "foto.jpg"}));
  EXPECT_EQ(FilesBelow(FDest), QStringList());
  EXPECT_EQ(Icons(*queue), (QList<int>{4, 4, 4, 4}));
  EXPECT_EQ(Text(*queue, "lblStatus"), "Desfeito");
}

TEST_F(CopyMoveQueue, DeleteRunGoesToTheTrashAndUndoRestores) {
  QStringList lines = FileLines();
  lines.append(FBase + "/gone.txt\tRaiz\tBase"); // passed over: neither success nor failure
  auto queue = MakeQueue({coDelete}, lines);
  queue->Start();
  EXPECT_EQ(FilesBelow(FBase), QStringList());
  EXPECT_EQ(FilesBelow(HomeTrash() + "/files").size(), 4);
  // Icon 6 marks the row whose file did not exist. It is left out of the count of 4 and does not
  // make the run a failed one.
  EXPECT_EQ(Icons(*queue), (QList<int>{0, 0, 0, 0, 6}));
  EXPECT_FALSE(queue->p_HasFailed());
  EXPECT_EQ(Text(*queue, "lblProcessados"), "4");
  EXPECT_TRUE(queue->findChild<QPushButton*>("cxBtnAbreRecycleBin")->isVisibleTo(queue.get()));
  queue->cxBtnAbreRecycleBinClick();
  ASSERT_EQ(shell.Calls.size(), 1);
  // The fake shell records the call instead of opening anything; the target is the folder holding
  // the trashed files, not the trash root.
  EXPECT_EQ(shell.Calls[0].Target, HomeTrash() + "/files");

  queue->cxBtnDesfazerClick();
  EXPECT_EQ(FilesBelow(FBase).size(), 4);
  // The row that was passed over keeps icon 6, as the run did nothing that could be undone for it.
  EXPECT_EQ(Icons(*queue), (QList<int>{4, 4, 4, 4, 6}));
  EXPECT_EQ(queue->p_CopyList().size(), 4) << "kept for another try";
  // A second undo finds nothing to restore, but the files are in place.
  queue->cxBtnDesfazerClick();
  // The repeated undo must not turn restored rows into failures: icons and count stay as after the
  // first one.
  EXPECT_EQ(Icons(*queue), (QList<int>{4, 4, 4, 4, 6}));
  EXPECT_EQ(Text(*queue, "lblProcessados"), "4");
}

TEST_F(CopyMoveQueue, TreeRunAndUndoWithUntickedRowsOnly) {
  // A folder line is a name, a tab and its short folder; "Raiz" marks the root row. The other
  // folders are made below that root, so "Sub/Deep/" becomes "Base/Sub/Deep", whereas a file run
  // puts the same short folder directly into the destination.
  const QStringList lines = {"Base/\tRaiz", "Sub/\tSub/", "Sub/Deep/\tSub/Deep/", "Outra/\tOutra/"};
  auto queue = MakeQueue({coTree}, lines);
  EXPECT_EQ(Icons(*queue), (QList<int>{7, 7, 7, 7}));
  queue->Start();
  EXPECT_TRUE(QFileInfo(FDest + "/Base/Sub/Deep").isDir());
  EXPECT_TRUE(QFileInfo(FDest + "/Base/Outra").isDir());
  // A tree run leaves this record empty, yet the undo below still knows which folders it made.
  EXPECT_EQ(queue->p_CopyList(), QStringList());
  EXPECT_EQ(Text(*queue, "lblProcessados"), "4");

  // Only the unticked row is undone when "Desfazer itens não marcados" is ticked.
  SetTick(*queue, 3, false);
  // This option limits the undo to unticked rows: row 3 goes back to icon 7, the waiting state of
  // a folder row, and rows 0 to 2 stay done.
  Tick(*queue, "cxCheckBoxDesfazNaoMarcados", true);
  queue->cxBtnDesfazerClick();
  EXPECT_FALSE(QFileInfo(FDest + "/Base/Outra").exists());
  EXPECT_TRUE(QFileInfo(FDest + "/Base/Sub/Deep").isDir());
  EXPECT_EQ(Icons(*queue), (QList<int>{0, 0, 0, 7}));

  // With the option off, undo takes the remaining rows whatever their tick.
  Tick(*queue, "cxCheckBoxDesfazNaoMarcados", false);
  queue->cxBtnDesfazerClick();
  // Lists folders as well, which FilesBelow does not, so an empty folder left behind would show up
  // here.
  EXPECT_EQ(QDir(FDest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()) << "root made by the run";
  EXPECT_EQ(Icons(*queue), (QList<int>{7, 7, 7, 7}));
  EXPECT_EQ(Text(*queue, "lblStatus"), "Desfeito");
  EXPECT_EQ(Text(*queue, "lblProcessados"), "4");
}

TEST_F(CopyMoveQueue, TickRuleAndSecondRun) {
  WriteFile(FDest + "/FOTO.JPG", "old");
  auto queue = MakeQueue({coCopy}, FileLines());
  SetTick(*queue, 2, false);
  // Unticking a waiting row changes icon 4 to 2, and ticking it again brings 4 back.
  EXPECT_EQ(Icons(*queue), (QList<int>{4, 4, 2, 4}));
  SetTick(*queue, 2, true);
  EXPECT_EQ(Icons(*queue), (QList<int>{4, 4, 4, 4}));
  SetTick(*queue, 3, false);
  queue->Start();
  // Row 0 and row 2 are copied, row 1 finds its name taken, and row 3 is passed over because it is
  // unticked. That gives a count of 2.
  EXPECT_EQ(Icons(*queue), (QList<int>{0, 3, 0, 2}));
  EXPECT_EQ(Tip(*queue, 1), "O nome já existe no destino.");
  EXPECT_TRUE(queue->p_HasFailed());
  EXPECT_EQ(Text(*queue, "lblProcessados"), "2");

  // Done and failed rows keep their icons whatever their tick.
  SetTick(*queue, 0, false);
  // Row 1 is unticked here to show that its icon stays 3, so it has to be ticked again before the
  // retry.
  SetTick(*queue, 1, false);
  EXPECT_EQ(Icons(*queue), (QList<int>{0, 3, 0, 2}));
  // A second run passes over done rows and retries the failed one (ticked again) once its name is free.
  ASSERT_TRUE(QFile::remove(FDest + "/FOTO.JPG"));
  SetTick(*queue, 1, true);
  SetTick(*queue, 3, true);
  queue->Start();
  EXPECT_EQ(Icons(*queue), (QList<int>{0, 0, 0, 0}));
  // Record and count belong to the latest run: rows 1 and 3 are listed, while rows 0 and 2, done
  // earlier, are not.
  EXPECT_EQ(queue->p_CopyList(), (QStringList{FDest + "/foto.jpg\t1", FDest + "/c.txt\t3"}));
  EXPECT_EQ(Text(*queue, "lblProcessados"), "2");
  EXPECT_FALSE(queue->p_HasFailed());
}

TEST_F(CopyMoveQueue, CopyUndoTakesBackOnlyWhatTheRunWrote) {
  // A folder that was there before the run stays, even empty; the run's own folders go once empty.
  QDir().mkpath(FDest + "/Sub");
  // With the tree, rows 0 and 1 go to "Base", which the run makes, and rows 2 and 3 go below
  // "Sub", which was already there.
  auto queue = MakeQueue({coCopy, coTree}, FileLines());
  queue->Start();
  ASSERT_EQ(Icons(*queue), (QList<int>{0, 0, 0, 0}));
  // The user changes one copy after the run and puts a file of their own, of the same name in other letters,
  // beside another.
  WriteFile(FDest + "/Base/foto.jpg", "edited by the user");
  // Differs from the copied b.txt in letter case alone: undo must remove b.txt and leave this one.
  WriteFile(FDest + "/Sub/B.TXT", "the user's");

  queue->cxBtnDesfazerClick();
  EXPECT_EQ(FilesBelow(FDest), (QStringList{"Base/foto.jpg", "Sub/B.TXT"}));
  EXPECT_EQ(ReadFile(FDest + "/Base/foto.jpg"), "edited by the user");
  // Row 1 gets icon 1, kept, because its copy was changed after the run; its tip gives the reason.
  // The other three rows are undone, hence the count of 3.
  EXPECT_EQ(Icons(*queue), (QList<int>{4, 1, 4, 4}));
  EXPECT_EQ(Tip(*queue, 1), Transfer::ChangedSinceRunReason());
  EXPECT_EQ(Text(*queue, "lblProcessados"), "3");
  EXPECT_FALSE(QFileInfo::exists(FDest + "/Sub/Deep")) << "made by the run, empty again";
  EXPECT_TRUE(QFileInfo(FDest + "/Base").isDir()) << "made by the run, but it holds the kept file";

  // Once the kept file is gone, undo again takes the last folder the run made; the older folder stays.
  ASSERT_TRUE(QFile::remove(FDest + "/Base/foto.jpg"));
  ASSERT_TRUE(QFile::remove(FDest + "/Sub/B.TXT"));
  // The copies are gone already, so this undo is about folders: "Base" is empty now and goes,
  // while "Sub" stays although it is empty too.
  queue->cxBtnDesfazerClick();
  EXPECT_EQ(QDir(FDest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Sub"});
}

TEST_F(CopyMoveQueue, MoveUndoAndRepeatedFolderTakeBackTheirFolders) {
  auto moved = MakeQueue({coMove, coTree}, FileLines());
  moved->Start();
  moved->cxBtnDesfazerClick();
  EXPECT_EQ(FilesBelow(FBase).size(), 4);
  // Checks for leftover folders, not just files: "Base" and "Sub" were made by the run and must go
  // with the moved files.
  EXPECT_EQ(QDir(FDest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

  // No name is taken, so the repeated folder is made and never used; undo still has to remove it.
  auto repeated = MakeQueue({coCopy, coFolderRepeatedCreate}, {FBase + "/a.txt\tRaiz\tBase"});
  repeated->Start();
  ASSERT_TRUE(QFileInfo(FDest + "/Repetidas").isDir());
  repeated->cxBtnDesfazerClick();
  EXPECT_EQ(QDir(FDest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(CopyMoveQueue, TreeUndoLeavesFoldersThatWereThereBefore) {
  // Makes "Base" and "Base/Outra" older than the run, which leaves "Base/Sub" as the one folder
  // the run makes.
  QDir().mkpath(FDest + "/Base/Outra");
  auto queue = MakeQueue({coTree}, {"Base/\tRaiz", "Sub/\tSub/", "Outra/\tOutra/"});
  queue->Start();
  queue->cxBtnDesfazerClick();
  EXPECT_TRUE(QFileInfo(FDest + "/Base/Outra").isDir());
  EXPECT_FALSE(QFileInfo::exists(FDest + "/Base/Sub"));
  // Base and Outra were not the run's: nothing of the run is left for any row.
  EXPECT_EQ(Icons(*queue), (QList<int>{7, 7, 7}));
  // Rows whose folders were there before count as undone as well, so the label says 3 although one
  // folder was removed.
  EXPECT_EQ(Text(*queue, "lblProcessados"), "3");

  // A folder the run made that the user filled since is kept, and its row says why.
  auto second = MakeQueue({coTree}, {"Base/\tRaiz", "Nova/\tNova/"});
  second->Start();
  WriteFile(FDest + "/Base/Nova/nota.txt", "x");
  second->cxBtnDesfazerClick();
  // Row 1 is kept with icon 1 because its folder now holds a file. Row 0 returns to 7, since
  // "Base" was there before this run.
  EXPECT_EQ(Icons(*second), (QList<int>{7, 1}));
  EXPECT_EQ(Tip(*second, 1), "Mantida: a pasta não está vazia.");
  EXPECT_TRUE(QFileInfo::exists(FDest + "/Base/Nova/nota.txt"));

  // Undoing only an unticked row inside a ticked one leaves the ticked row's folder, though it is empty then.
  auto nested = MakeQueue({coTree}, {"Outra2/\tRaiz", "Dentro/\tDentro/"});
  nested->Start();
  // Row 1 is the inner folder. Removing it leaves "Outra2" empty, but that belongs to the ticked
  // row 0, which this undo must not touch.
  SetTick(*nested, 1, false);
  Tick(*nested, "cxCheckBoxDesfazNaoMarcados", true);
  nested->cxBtnDesfazerClick();
  EXPECT_TRUE(QFileInfo(FDest + "/Outra2").isDir());
  EXPECT_FALSE(QFileInfo::exists(FDest + "/Outra2/Dentro"));
}

TEST_F(CopyMoveQueue, ARunThatReachedItsLastRowSaysItFinished) {
  // Two names are taken in other letter case, so rows 1 and 3 fail and the plural status text is
  // reached.
  WriteFile(FDest + "/FOTO.JPG", "old");
  WriteFile(FDest + "/C.TXT", "old");
  auto queue = MakeQueue({coCopy}, FileLines());
  queue->show();
  auto* list = queue->findChild<QAbstractItemView*>("cxCheckListBox1");
  // Starts on row 0, so finding row 1 current after the run proves that the run moved the
  // selection.
  list->setCurrentIndex(queue->Rows()->index(0));
  queue->findChild<QPushButton*>("cxBtnPlayPause")->click();
  EXPECT_EQ(Icons(*queue), (QList<int>{0, 3, 0, 3}));
  EXPECT_EQ(Text(*queue, "lblStatus"), "Finalizado — 2 falhas") << "started with Iniciar/Pausar, it still ends so";
  EXPECT_EQ(Text(*queue, "lblProcessados"), "2");
  EXPECT_EQ(list->currentIndex().row(), 1) << "the first failed row is the current one";
  // Every row tells its folder, after the reason of a failure.
  EXPECT_EQ(queue->Rows()->index(2).data(Qt::ToolTipRole).toString(), "Pasta: " + FBase + "/Sub/");
  EXPECT_EQ(queue->Rows()->index(3).data(Qt::ToolTipRole).toString(),
            "O nome já existe no destino.\nPasta: " + FBase + "/Sub/Deep/");

  // Frees the name of row 3 alone. The second run retries both failed rows: row 3 succeeds and row
  // 1 fails again, which gives the singular text.
  ASSERT_TRUE(QFile::remove(FDest + "/C.TXT"));
  queue->findChild<QPushButton*>("cxBtnPlayPause")->click();
  EXPECT_EQ(Text(*queue, "lblStatus"), "Finalizado — 1 falha");
  ASSERT_TRUE(QFile::remove(FDest + "/FOTO.JPG"));
  queue->findChild<QPushButton*>("cxBtnPlayPause")->click();
  EXPECT_EQ(Text(*queue, "lblStatus"), "Finalizado");
}

TEST_F(CopyMoveQueue, NoSecondRunStartsWhileAStoppedOneFinishesItsFile) {
  // Three chunks long, so that there is a write in the middle of the file at which the hook can
  // act.
  const QString big = WriteFile(FBase + "/big.bin", QByteArray(3 * Transfer::kChunkBytes, 'b'));
  QStringList lines = FileLines();
  // The big file becomes row 0 and the usual four files move to rows 1 to 4.
  lines.insert(0, big + "\tRaiz\tBase");
  auto queue = MakeQueue({coCopy}, lines);
  TCopyMoveQueue* window = queue.get();
  auto* play = queue->findChild<QPushButton*>("cxBtnPlayPause");
  auto* undo = queue->findChild<QPushButton*>("cxBtnDesfazer");
  bool pressed = false;
  bool playDisabled = false;
  bool undoDisabled = false;
  Transfer::TFaultScope hook([&](TFileStep aStep, const QString&, qint64 aOffset) {
    // Waits for the first write at or beyond one chunk, when part of the file is already copied.
    // The pressed flag keeps later chunks from clicking again.
    if (aStep != TFileStep::fsWriteData || aOffset < Transfer::kChunkBytes || pressed)
      return 0;
    pressed = true;
    // "Parar" then "Iniciar" while the big file is still being copied.
    OnUiThread(window, [&] {
      undoDisabled = !undo->isEnabled();
      window->findChild<QPushButton*>("cxBtnStop")->click();
      // Read after the stop and before the click: a stopped run that is still finishing its file
      // must keep the button disabled.
      playDisabled = !play->isEnabled();
      // Qt ignores click() on a disabled button, which is why the handlers are also called
      // directly afterwards.
      play->click();
      window->cxBtnPlayPauseClick(); // even reached another way, it is refused
      window->cxBtnDesfazerClick();
    });
    return 0;
  });
  play->click();
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(playDisabled);
  EXPECT_TRUE(undoDisabled);
  // A stop lets the current file finish, so row 0 is done and the other rows still wait with icon
  // 4.
  EXPECT_EQ(Icons(*queue), (QList<int>{0, 4, 4, 4, 4})) << "the big file finished; nothing else ran";
  EXPECT_EQ(queue->p_CopyList(), QStringList{FDest + "/big.bin\t0"});
  EXPECT_EQ(FilesBelow(FDest), QStringList{"big.bin"});
  EXPECT_EQ(Text(*queue, "lblStatus"), "Parado");
  EXPECT_EQ(Text(*queue, "lblProcessados"), "1");
  // Both buttons must be usable again once the run has really ended, or the queue could neither go
  // on nor be undone.
  EXPECT_TRUE(play->isEnabled());
  EXPECT_TRUE(undo->isEnabled());
}

TEST_F(CopyMoveQueue, StopAndPauseActBetweenRows) {
  auto queue = MakeQueue({coCopy}, FileLines());
  TCopyMoveQueue* window = queue.get();
  bool pausedSeen = false;
  Transfer::TFaultScope hook([&](TFileStep aStep, const QString& aPath, qint64) {
    // Opening the source happens once the row is under way, so a click made here falls in the
    // middle of that row.
    if (aStep != TFileStep::fsOpenSource)
      return 0;
    if (aPath.endsWith("foto.jpg")) {
      OnUiThread(window, [&] { window->cxBtnPlayPauseClick(); }); // pause during row 1
      // Passing the window as context makes the timer fire on the window's thread. The delay gives
      // row 1 time to finish and the pause time to take hold.
      QTimer::singleShot(30, window, [&] {
        // Paused means that row 1 was still completed and row 2 has not begun, hence two done rows
        // and two waiting ones.
        pausedSeen = window->p_PlayStatus() == plPaused && Icons(*window) == QList<int>{0, 0, 4, 4} &&
                     Text(*window, "lblStatus") == "Pausado";
        // Without this second click the run would stay paused and Start() would not return.
        window->cxBtnPlayPauseClick(); // resume
      });
    }
    if (aPath.endsWith("b.txt"))
      OnUiThread(window, [&] { window->cxBtnStopClick(); }); // stop during row 2
    return 0;
  });
  queue->Start();
  EXPECT_TRUE(pausedSeen);
  // Row 2 was in progress when the stop came and is finished; row 3 is never begun.
  EXPECT_EQ(Icons(*queue), (QList<int>{0, 0, 0, 4})) << "the row after the stop keeps its icon";
  EXPECT_EQ(Text(*queue, "lblStatus"), "Parado") << "stopped before its last row";
  EXPECT_EQ(Text(*queue, "lblProcessados"), "3");
  EXPECT_EQ(queue->p_PlayStatus(), plStoped);
  // The option to leave on stop is not ticked, so stopping does not permit the window to close.
  EXPECT_FALSE(queue->p_CanClose());
}

TEST_F(CopyMoveQueue, RowFaultsShowTheirReasonAndTheRunGoesOn) {
  const QString big = WriteFile(FBase + "/big.bin", QByteArray(3 * Transfer::kChunkBytes, 'b'));
  QStringList lines = FileLines();
  // Rows are now big.bin, a.txt, foto.jpg, b.txt and c.txt, so the two failing ones are rows 0 and
  // 3.
  lines.insert(0, big + "\tRaiz\tBase");
  auto queue = MakeQueue({coMove}, lines);
  Transfer::TFaultScope hook([&](TFileStep aStep, const QString& aPath, qint64 aOffset) {
    // A move tries to rename first, so the full disk is met only because the rename of big.bin is
    // refused further down and the file is copied instead.
    if (aStep == TFileStep::fsWriteData && aOffset >= Transfer::kChunkBytes)
      return ENOSPC; // the disk fills in the middle of the big file
    if (aStep == TFileStep::fsRenameSource && aPath.endsWith("b.txt"))
      return EXDEV; // as across file systems: copied, then the source cannot be deleted
    if (aStep == TFileStep::fsRenameSource && aPath.endsWith("big.bin"))
      return EXDEV;
    // The copy of b.txt has succeeded by now. As its source cannot be deleted, the copy has to be
    // taken back, or the file would exist twice.
    if (aStep == TFileStep::fsDeleteSource && aPath.endsWith("b.txt"))
      return EPERM;
    return 0;
  });
  queue->Start();
  EXPECT_EQ(Icons(*queue), (QList<int>{3, 0, 0, 3, 0}));
  EXPECT_EQ(Tip(*queue, 0), "Disco cheio.");
  EXPECT_EQ(Tip(*queue, 3), "A origem não pôde ser apagada; a cópia foi desfeita.");
  // Neither the partly written big.bin nor the copy of b.txt may be left in the destination.
  EXPECT_EQ(FilesBelow(FDest), (QStringList{"a.txt", "c.txt", "foto.jpg"}));
  EXPECT_EQ(FilesBelow(FBase), (QStringList{"Sub/b.txt", "big.bin"})) << "failed moves leave their sources";
  EXPECT_TRUE(queue->p_HasFailed());

  auto copy = MakeQueue({coCopy}, {FBase + "/Sub/b.txt\tSub/"});
  // The first hook is still in scope but lets the opening of a source pass, so the error expected
  // below comes from this one.
  Transfer::TFaultScope unreadable(
      [](TFileStep aStep, const QString&, qint64) { return aStep == TFileStep::fsOpenSource ? EACCES : 0; });
  copy->Start();
  EXPECT_EQ(Tip(*copy, 0), "Sem permissão de acesso: " + FBase + "/Sub/b.txt");
}

TEST_F(CopyMoveQueue, EntryLinesThatLeaveTheDestinationFail) {
  // Three ways to leave the destination: parent steps in the short folder, an absolute short
  // folder, and ".." as the base folder's name. Each row must fail before anything is written,
  // with the offending field in its tip.
  auto queue = MakeQueue({coCopy, coTree},
                         {FBase + "/a.txt\t../../etc/", FBase + "/Sub/b.txt\t/abs/", FBase + "/foto.jpg\tRaiz\t.."});
  queue->Start();
  EXPECT_EQ(Icons(*queue), (QList<int>{3, 3, 3}));
  EXPECT_EQ(Tip(*queue, 0), "Caminho inválido: ../../etc/");
  EXPECT_EQ(Tip(*queue, 1), "Caminho inválido: /abs/");
  EXPECT_EQ(Tip(*queue, 2), "Caminho inválido: ..");
  EXPECT_EQ(FilesBelow(FDest), QStringList());

  // A root row names its folder in the first field, so the check must cover that one too. The tip
  // shows it without the trailing slash.
  auto tree = MakeQueue({coTree}, {"../fora/\tRaiz"});
  tree->Start();
  EXPECT_EQ(Tip(*tree, 0), "Caminho inválido: ../fora");
  EXPECT_FALSE(QFileInfo(FDest + "/../fora").exists());
}

TEST_F(CopyMoveQueue, ClosingOnlyWhenPermitted) {
  auto queue = MakeQueue({coCopy}, FileLines());
  queue->show();
  // close() returns false when the window refuses the close event.
  EXPECT_FALSE(queue->close()) << "the title-bar close is refused";
  EXPECT_TRUE(queue->isVisible());
  queue->cxBtnStopClick();
  EXPECT_TRUE(queue->isVisible()) << "Parar alone does not close";
  EXPECT_EQ(Text(*queue, "lblStatus"), "Parado");
  // With this option ticked, the same stop button also permits the close and hides the window.
  Tick(*queue, "cxCheckBoxContainerFinalizacao", true);
  queue->cxBtnStopClick();
  EXPECT_FALSE(queue->isVisible());
  EXPECT_TRUE(queue->p_CanClose());
  // exec() would normally show the window and wait for the user; once closing has been permitted
  // it must return, or the caller would hang.
  EXPECT_EQ(queue->exec(), QDialog::Rejected) << "returns at once";

  // An automatic start ended by an automatic close does not reopen the window.
  auto automatic = MakeQueue({coCopy}, {FBase + "/a.txt\tRaiz\tBase"});
  Tick(*automatic, "cxCheckBoxAutoClose", true);
  automatic->Start();
  EXPECT_TRUE(automatic->p_CanClose());
  // Here the run ended before exec() is reached, so the window must not come up again.
  automatic->exec();
  EXPECT_FALSE(automatic->isVisible());

  auto cancel = MakeQueue({coCopy}, FileLines());
  cancel->show();
  // Cancelling closes at once, with no need for the option that stopping depends on.
  cancel->cxBtnCancelarClick();
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_EQ(cancel->p_PlayStatus(), plStoped);
}

TEST_F(CopyMoveQueue, SettingsFileKeepsTheThreeOptions) {
  const QString ini = Util::DataFolder + "frmCopyMove.ini";
  {
    TfrmCopyMove queue;
    EXPECT_FALSE(queue.findChild<QCheckBox*>("cxCheckBoxAutoClose")->isChecked());
    EXPECT_FALSE(queue.findChild<QCheckBox*>("cxCheckBoxContainerFinalizacao")->isChecked());
    // One option differs from its starting value, so the file must show a 1 for it and a 0 for the
    // other two.
    Tick(queue, "cxCheckBoxContainerFinalizacao", true);
  }
  const QString text = QString::fromUtf8(ReadFile(ini));
  EXPECT_TRUE(text.contains("[CopyMove]")) << text.toStdString();
  EXPECT_TRUE(text.contains("SaiNoParar=1")) << text.toStdString();
  EXPECT_TRUE(text.contains("AutoClose=0")) << text.toStdString();
  EXPECT_TRUE(text.contains("DesfazNaoMarcados=0")) << text.toStdString();
  // A new window has to take the saved value from the file, which proves reading as well as
  // writing.
  TfrmCopyMove again;
  EXPECT_TRUE(again.findChild<QCheckBox*>("cxCheckBoxContainerFinalizacao")->isChecked());
}

TEST_F(CopyMoveQueue, LegendShowsTheChosenIcon) {
  TfrmLegenda legend;
  auto* view = legend.findChild<QAbstractItemView*>("jvImgView1");
  auto* text = legend.findChild<QPlainTextEdit*>("mmo1");
  EXPECT_EQ(legend.windowTitle(), "Legenda");
  // Nothing is selected yet, so the text stays empty.
  legend.jvImgView1MouseUp();
  EXPECT_EQ(text->toPlainText(), "");
  // Entry 3 explains the error icon, the same number that failed rows carry in the icon lists
  // above.
  view->setCurrentIndex(view->model()->index(3, 0));
  legend.jvImgView1MouseUp();
  EXPECT_EQ(text->toPlainText(), "Abort Icone\n\nEste ícone é apresentado quando ovorreu um erro na operação .");
}

TEST_F(CopyMoveQueue, AnEmptyListRunsOnlyTheEndSteps) {
  auto queue = MakeQueue({coCopy}, {});
  // With no rows the run still has to reach its end: the status is the finished one, not the
  // stopped one, and the count is 0.
  queue->Start();
  EXPECT_EQ(Text(*queue, "lblStatus"), "Finalizado");
  EXPECT_EQ(Text(*queue, "lblProcessados"), "0");
  EXPECT_EQ(queue->p_PlayStatus(), plStoped);
}

} // namespace
