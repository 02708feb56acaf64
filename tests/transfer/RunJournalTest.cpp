#include "tests/transfer/TransferTestBase.h"
#include "transfer/uFileTransfer.h"
#include "transfer/uRecycleBin.h"
#include "transfer/uRunJournal.h"
#include "transfer/ufrmCopyMove.h"
#include "transfer/ufrmHistorico.h"
#include "util/Util.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Transfer::TJournalOp;
using Transfer::TRecovery;
using Transfer::TRunJournal;

class RunJournal : public TestSupport::TransferTest {
protected:
  void SetUp() override {
    TransferTest::SetUp();
    InitSharedState();
    FSrc = Folder("src");
    FDst = Folder("dst");
  }

  // Files "f0" … in src, each holding its own name.
  QStringList MakeFiles(int aCount) {
    QStringList names;
    for (int i = 0; i < aCount; ++i) {
      names.append(QStringLiteral("f%1").arg(i));
      WriteFile(FSrc + "/" + names.last(), names.last().toUtf8());
    }
    return names;
  }

  // Every file below aFolder with its bytes, so that states compare byte for byte.
  static QMap<QString, QByteArray> Tree(const QString& aFolder) {
    QMap<QString, QByteArray> tree;
    for (const QString& file : FilesBelow(aFolder))
      tree.insert(file, ReadFile(aFolder + "/" + file));
    return tree;
  }

  // Files "f0" … in a src of their own, and an empty trash.
  QStringList FreshFilesAndEmptyTrash(int aCount) {
    QDir(FSrc).removeRecursively();
    QDir(HomeTrash()).removeRecursively();
    return MakeFiles(aCount);
  }

  // Each of the files (holding its own name) once: in the trash, under its own name with its information and
  // nothing else there, src empty; or back in src, the trash empty.
  void ExpectEachOnce(const QStringList& aNames, bool aInTheTrash) {
    QStringList trashed;
    for (const QString& name : aNames)
      trashed << "files/" + name << "info/" + name + ".trashinfo";
    trashed.sort();
    EXPECT_EQ(FilesBelow(HomeTrash()), aInTheTrash ? trashed : QStringList());
    EXPECT_EQ(FilesBelow(FSrc), aInTheTrash ? QStringList() : aNames);
    for (const QString& name : aNames)
      EXPECT_EQ(ReadFile((aInTheTrash ? HomeTrash() + "/files/" : FSrc + "/") + name), name.toUtf8());
  }

  // A queue run of aOperation over files of src to dst, started as the file manager starts one.
  std::unique_ptr<TfrmCopyMove> RunQueue(const TSetCopyOperation& aOperation, const QStringList& aNames) {
    auto queue = std::make_unique<TfrmCopyMove>();
    queue->p_Destino(FDst);
    queue->setOperation(aOperation);
    for (const QString& name : aNames)
      queue->addItem(FSrc + "/" + name + "\tRaiz\tsrc");
    queue->hide();
    queue->Start();
    return queue;
  }

  static QString OnlyJournal() {
    const QList<Transfer::TJournalInfo> journals = Transfer::Journals();
    return journals.size() == 1 ? journals[0].File : QString();
  }

  QString FSrc;
  QString FDst;
};

// A journal with two steps, one done; the bytes the reader is tried on.
QByteArray SmallJournal(const QString& aFolder) {
  QString written;
  {
    TRunJournal journal;
    EXPECT_TRUE(journal.Begin(QStringLiteral("Cópia"), 2));
    written = journal.File();
    const int one = journal.Plan(TJournalOp::joCopy, aFolder + "/tab\there", aFolder + "/line\nbreak");
    journal.Plan(TJournalOp::joCopy, aFolder + "/b", aFolder + "/c");
    journal.Intent(one, aFolder + "/line\nbreak");
    journal.Done(one);
  } // the writer goes without ending the journal
  QFile file(written);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

TEST_F(RunJournal, ReaderTakesWholeJournalsPassesOverATornLastLineAndRefusesDamage) {
  const QByteArray whole = SmallJournal(FSrc);
  const std::optional<Transfer::TJournalInfo> read = Transfer::ReadJournal(whole);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Kind, QStringLiteral("Cópia"));
  EXPECT_EQ(read->StepsTotal, 2);
  EXPECT_EQ(read->StepsDone, 1);
  EXPECT_FALSE(read->Finished);

  QByteArray flipped = whole;
  flipped[whole.indexOf("\nG") + 4] = 'X'; // inside the first planned step
  const struct {
    const char* Name;
    QByteArray Bytes;
    bool Readable;
    int Done;
  } cases[] = {
      {"last line cut short", whole.left(whole.size() - 5), true, 0},
      {"room a killed writer had reserved after its last line", whole + QByteArray(4096, '\0'), true, 1},
      {"last line without its end", whole.left(whole.size() - 1), true, 0},
      {"a line in the middle damaged", flipped, false, 0},
      {"empty", QByteArray(), false, 0},
      {"not a journal", QByteArray("QRVJ\t1\tCópia\n"), false, 0},
      {"header only", whole.left(whole.indexOf('\n') + 1), true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<Transfer::TJournalInfo> info = Transfer::ReadJournal(c.Bytes);
    ASSERT_EQ(info.has_value(), c.Readable);
    if (info) {
      EXPECT_EQ(info->StepsDone, c.Done);
    }
  }
}

// A move run of six files cut short: three done, one moved but not marked done, one with only its intent, one
// never started. Finishing ends with every file in dst, undoing with every file back, byte for byte.
class InterruptedMove : public RunJournal, public ::testing::WithParamInterface<TRecovery> {};

TEST_P(InterruptedMove, EndsInTheChosenStateFromTheDiskAsItIs) {
  const QStringList names = MakeFiles(6);
  const QMap<QString, QByteArray> start = Tree(FSrc);
  QString file;
  {
    TRunJournal journal;
    ASSERT_TRUE(journal.Begin(QStringLiteral("Movimentação"), 6));
    file = journal.File();
    QList<int> steps;
    for (const QString& name : names)
      steps.append(journal.Plan(TJournalOp::joMove, FSrc + "/" + name, FDst + "/sub/" + name));
    const int folder = journal.Plan(TJournalOp::joMakeFolder, QString(), FDst + "/sub");
    ASSERT_TRUE(journal.Intent(folder, FDst + "/sub"));
    ASSERT_TRUE(QDir().mkpath(FDst + "/sub"));
    journal.Done(folder);
    for (int i = 0; i < 5; ++i) {
      const QString target = FDst + "/sub/" + names[i];
      ASSERT_TRUE(journal.Intent(steps[i], target));
      if (i < 4) {
        ASSERT_TRUE(Transfer::MoveFileNoOverwrite(FSrc + "/" + names[i], target));
      }
      if (i < 3)
        journal.Done(steps[i], target);
    }
  } // the writer goes without ending the journal, as a killed run leaves it

  std::optional<Transfer::TJournalInfo> before = Transfer::ReadJournal(ReadFile(file));
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->Finished);
  QString report;
  EXPECT_TRUE(Transfer::RecoverRun(file, GetParam(), report)) << report.toStdString();
  if (GetParam() == TRecovery::Finish) {
    EXPECT_TRUE(FilesBelow(FSrc).isEmpty());
    QMap<QString, QByteArray> moved;
    for (auto it = start.cbegin(); it != start.cend(); ++it)
      moved.insert("sub/" + it.key(), it.value());
    EXPECT_EQ(Tree(FDst), moved);
  } else {
    EXPECT_EQ(Tree(FSrc), start);
    EXPECT_FALSE(QFileInfo::exists(FDst + "/sub")) << "the folder the run made goes with the undo";
  }
  EXPECT_TRUE(Transfer::ReadJournal(ReadFile(file))->Finished);
}

INSTANTIATE_TEST_SUITE_P(Both, InterruptedMove, ::testing::Values(TRecovery::Finish, TRecovery::Undo));

// A renamer cycle a → b → c → a cut short after a stepped aside to its hidden name and c took a's place: the file
// under the hidden name is put back, and no hidden name is left.
TEST_F(RunJournal, ACycleCutShortIsFinishedOrUndoneThroughItsHiddenName) {
  for (TRecovery how : {TRecovery::Finish, TRecovery::Undo}) {
    SCOPED_TRACE(how == TRecovery::Finish ? "finish" : "undo");
    QDir(FSrc).removeRecursively();
    QDir().mkpath(FSrc);
    for (const char* name : {"a", "b", "c"})
      WriteFile(FSrc + "/" + name, QByteArray("content of ") + name);
    const QString a = FSrc + "/a", b = FSrc + "/b", c = FSrc + "/c", hidden = FSrc + "/.x.qrvtmp";
    QString file;
    {
      TRunJournal journal;
      ASSERT_TRUE(journal.Begin(QStringLiteral("Renomeação"), 3));
      file = journal.File();
      const int ab = journal.Plan(TJournalOp::joMove, a, b);
      journal.Plan(TJournalOp::joMove, b, c);
      const int ca = journal.Plan(TJournalOp::joMove, c, a);
      ASSERT_TRUE(journal.Intent(ab, hidden, true));
      ASSERT_TRUE(Transfer::MoveFileNoOverwrite(a, hidden));
      journal.Done(ab, hidden);
      ASSERT_TRUE(journal.Intent(ca, a));
      ASSERT_TRUE(Transfer::MoveFileNoOverwrite(c, a));
    }
    QString report;
    EXPECT_TRUE(Transfer::RecoverRun(file, how, report)) << report.toStdString();
    const QMap<QString, QByteArray> expected =
        how == TRecovery::Finish
            ? QMap<QString, QByteArray>{{"a", "content of c"}, {"b", "content of a"}, {"c", "content of b"}}
            : QMap<QString, QByteArray>{{"a", "content of a"}, {"b", "content of b"}, {"c", "content of c"}};
    EXPECT_EQ(Tree(FSrc), expected);
  }
}

// A run killed while it plans (after its journal began, before its first step) has touched nothing: it leaves no
// journal to finish, and what it began is cleared when the next journal begins.
TEST_F(RunJournal, ARunKilledWhilePlanningLeavesNoJournal) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TRunJournal journal;
    if (journal.Begin(QStringLiteral("Movimentação"), 2)) {
      journal.Plan(TJournalOp::joMove, FSrc + "/a", FDst + "/a");
      journal.Plan(TJournalOp::joMove, FSrc + "/b", FDst + "/b");
    }
    ::_exit(0); // as a kill leaves it: nothing more is written
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(Transfer::Journals().isEmpty());
  EXPECT_FALSE(QDir(Transfer::JournalFolder()).isEmpty(QDir::Files | QDir::Hidden)) << "the beginning is there";
  {
    TRunJournal next;
    ASSERT_TRUE(next.Begin(QStringLiteral("Cópia"), 0));
    next.Close();
  }
  EXPECT_EQ(Transfer::Journals().size(), 1);
  EXPECT_EQ(QDir(Transfer::JournalFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A move across file systems copies (synced) before it removes its source; cut short in between, both are there.
// Finishing keeps the copy, undoing the source: never two of the file.
TEST_F(RunJournal, AMoveCutShortBetweenItsCopyAndTheRemovalOfItsSourceKeepsOneFile) {
  for (TRecovery how : {TRecovery::Finish, TRecovery::Undo}) {
    SCOPED_TRACE(how == TRecovery::Finish ? "finish" : "undo");
    QDir(FSrc).removeRecursively();
    QDir(FDst).removeRecursively();
    QDir().mkpath(FDst);
    MakeFiles(1);
    QString file;
    {
      TRunJournal journal;
      ASSERT_TRUE(journal.Begin(QStringLiteral("Movimentação"), 1));
      file = journal.File();
      const int step = journal.Plan(TJournalOp::joMove, FSrc + "/f0", FDst + "/f0");
      ASSERT_TRUE(journal.Intent(step, FDst + "/f0"));
      ASSERT_TRUE(Transfer::CopyFileNoOverwrite(FSrc + "/f0", FDst + "/f0"));
    }
    QString report;
    EXPECT_TRUE(Transfer::RecoverRun(file, how, report)) << report.toStdString();
    EXPECT_EQ(FilesBelow(FSrc), how == TRecovery::Finish ? QStringList() : QStringList{"f0"});
    EXPECT_EQ(FilesBelow(FDst), how == TRecovery::Finish ? QStringList{"f0"} : QStringList());
    EXPECT_EQ(ReadFile((how == TRecovery::Finish ? FDst : FSrc) + "/f0"), "f0");
  }
}

// Copies cut short around their hidden temporary files: f0 killed while writing its temporary file, f1 named by a
// link with its temporary name not yet gone, f2 killed before its temporary file was made. Finishing or undoing
// removes every temporary file the journal names, and nothing it does not name.
TEST_F(RunJournal, TemporaryFilesOfCopiesCutShortGoWhicheverWayTheRunEnds) {
  for (TRecovery how : {TRecovery::Finish, TRecovery::Undo}) {
    SCOPED_TRACE(how == TRecovery::Finish ? "finish" : "undo");
    QDir(FSrc).removeRecursively();
    QDir(FDst).removeRecursively();
    QDir().mkpath(FDst);
    const QStringList names = MakeFiles(3);
    WriteFile(FDst + "/.quorvel-copy-stranger", "not the run's");
    const auto temporary = [&](int i) { return FDst + "/.quorvel-copy-" + QString::number(i); };
    QString file;
    {
      TRunJournal journal;
      ASSERT_TRUE(journal.Begin(QStringLiteral("Cópia"), 3));
      file = journal.File();
      QList<int> steps;
      for (const QString& name : names) {
        steps.append(journal.Plan(TJournalOp::joCopy, FSrc + "/" + name, FDst + "/" + name));
        ASSERT_TRUE(journal.Intent(steps.last(), FDst + "/" + name));
        ASSERT_TRUE(journal.Temporary(steps.last(), temporary(int(steps.size()) - 1)));
      }
      WriteFile(temporary(0), "f");
      ASSERT_TRUE(Transfer::CopyFileNoOverwrite(FSrc + "/f1", temporary(1)));
      ASSERT_EQ(::link(QFile::encodeName(temporary(1)).constData(), QFile::encodeName(FDst + "/f1").constData()), 0);
    }
    QString report;
    EXPECT_TRUE(Transfer::RecoverRun(file, how, report)) << report.toStdString();
    QMap<QString, QByteArray> expected{{".quorvel-copy-stranger", "not the run's"}};
    if (how == TRecovery::Finish)
      for (const QString& name : names)
        expected.insert(name, name.toUtf8());
    EXPECT_EQ(Tree(FDst), expected);
    EXPECT_EQ(FilesBelow(FSrc), names);
  }
}

// A delete run cut short in each way a move to the trash can be: f0 trashed and done; f1 killed between its
// information file and its move (information without its file); f2 across file systems, killed after the synced
// copy into the trash, before its source went (the file in both places); f3 with its intent only; f4 killed right
// after its information file was made, before it was written (empty). Finishing ends with each file in the trash
// once, with its information; undoing with each file back and the trash empty.
TEST_F(RunJournal, AMoveToTheTrashCutShortLeavesEachFileOnceWhicheverWayTheRunEnds) {
  for (TRecovery how : {TRecovery::Finish, TRecovery::Undo}) {
    SCOPED_TRACE(how == TRecovery::Finish ? "finish" : "undo");
    const QStringList names = FreshFilesAndEmptyTrash(5);
    QString file;
    {
      TRunJournal journal;
      ASSERT_TRUE(journal.Begin(QStringLiteral("Exclusão"), 5));
      file = journal.File();
      for (const QString& name : names)
        ASSERT_TRUE(journal.Intent(journal.Plan(TJournalOp::joTrash, FSrc + "/" + name, QString()), FSrc + "/" + name));
      ASSERT_TRUE(RecycleFile(FSrc + "/f0"));
      journal.Done(0);
      WriteFile(HomeTrash() + "/info/f1.trashinfo", TrashInfoText(FSrc + "/f1", QDateTime::currentDateTime()));
      ASSERT_TRUE(Transfer::CopyFileNoOverwrite(FSrc + "/f2", HomeTrash() + "/files/f2"));
      WriteFile(HomeTrash() + "/info/f2.trashinfo", TrashInfoText(FSrc + "/f2", QDateTime::currentDateTime()));
      WriteFile(HomeTrash() + "/info/f4.trashinfo", QByteArray());
    }
    QString report;
    EXPECT_TRUE(Transfer::RecoverRun(file, how, report)) << report.toStdString();
    ExpectEachOnce(names, how == TRecovery::Finish);
  }
}

// An undo of a delete run cut short in each way a restore can be: f0 back and done; f1 back with its information
// file not yet gone; f2 across file systems, back as a synced copy with its trashed file not yet gone; f3 with its
// intent only, still in the trash. Finishing ends with every file back and the trash empty; undoing with each file
// in the trash once, with its information.
TEST_F(RunJournal, ARestoreFromTheTrashCutShortLeavesEachFileOnceWhicheverWayTheUndoEnds) {
  for (TRecovery how : {TRecovery::Finish, TRecovery::Undo}) {
    SCOPED_TRACE(how == TRecovery::Finish ? "finish" : "undo");
    const QStringList names = FreshFilesAndEmptyTrash(4);
    for (const QString& name : names)
      ASSERT_TRUE(RecycleFile(FSrc + "/" + name));
    QString file;
    {
      TRunJournal journal;
      ASSERT_TRUE(journal.Begin(QStringLiteral("Desfazer exclusão"), 4));
      file = journal.File();
      for (const QString& name : names) {
        const QString path = FSrc + "/" + name;
        ASSERT_TRUE(journal.Intent(journal.Plan(TJournalOp::joRestore, path, path), path));
      }
      ASSERT_TRUE(RestoreRecycledFile(FSrc + "/f0"));
      journal.Done(0, FSrc + "/f0");
      ASSERT_EQ(::rename(QFile::encodeName(HomeTrash() + "/files/f1").constData(),
                         QFile::encodeName(FSrc + "/f1").constData()),
                0);
      ASSERT_TRUE(Transfer::CopyFileNoOverwrite(HomeTrash() + "/files/f2", FSrc + "/f2"));
    }
    QString report;
    EXPECT_TRUE(Transfer::RecoverRun(file, how, report)) << report.toStdString();
    ExpectEachOnce(names, how == TRecovery::Undo);
  }
}

// On a file system without nameless files a copy is written under a hidden name, told to the journal first: when
// that cannot be written the name is never made, and the run stops there, saying why.
TEST_F(RunJournal, AHiddenNameTheJournalCannotTakeIsNeverMade) {
  const QStringList names = MakeFiles(3);
  int nameless = 0;
  bool failNext = false;
  Transfer::TFaultScope hook([&](Transfer::TFileStep aStep, const QString&, qint64) {
    if (aStep == Transfer::TFileStep::fsCreateNameless) {
      failNext = ++nameless == 2;
      return EOPNOTSUPP;
    }
    if (aStep == Transfer::TFileStep::fsJournalWrite && failNext)
      return ENOSPC;
    return 0;
  });
  EXPECT_TRUE(RunQueue({coCopy}, names)->p_HasFailed());
  EXPECT_EQ(FilesBelow(FDst), QStringList{"f0"});
  EXPECT_EQ(FilesBelow(FSrc), names);
  ASSERT_EQ(dialogs.Texts("Warning").size(), 1);
  EXPECT_TRUE(dialogs.Texts("Warning")[0].contains(QStringLiteral("Disco cheio."))) << dialogs.Texts()[0].toStdString();
}

// A queue run journals itself; its record undoes after the window is gone, keeping and naming a copy changed since.
TEST_F(RunJournal, AFinishedQueueRunIsUndoneFromTheHistoryKeepingWhatChanged) {
  const QStringList names = MakeFiles(3);
  {
    const std::unique_ptr<TfrmCopyMove> queue = RunQueue({coCopy}, names);
    ASSERT_FALSE(queue->p_HasFailed());
    const QString file = OnlyJournal();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(Transfer::JournalHeld(file));
    TfrmHistorico history;
    history.show();
    history.List()->setCurrentItem(history.List()->topLevelItem(0));
    history.findChild<QPushButton*>("btnDesfazer")->click();
    EXPECT_EQ(dialogs.Texts("Warning").size(), 1) << "refused while the queue window is open";
  }
  EXPECT_EQ(FilesBelow(FDst), names);
  WriteFile(FDst + "/f1", "changed by the user");

  TfrmHistorico history;
  history.show();
  ASSERT_EQ(history.List()->topLevelItemCount(), 1);
  EXPECT_EQ(history.List()->topLevelItem(0)->text(1), QStringLiteral("Cópia"));
  EXPECT_EQ(history.List()->topLevelItem(0)->text(2), QStringLiteral("3"));
  EXPECT_EQ(history.List()->topLevelItem(0)->text(3), QStringLiteral("Concluída"));
  history.List()->setCurrentItem(history.List()->topLevelItem(0));
  dialogs.Answers.enqueue(true);
  history.findChild<QPushButton*>("btnDesfazer")->click();
  EXPECT_EQ(FilesBelow(FDst), QStringList{"f1"});
  EXPECT_EQ(ReadFile(FDst + "/f1"), "changed by the user");
  ASSERT_FALSE(dialogs.Texts("Warning").isEmpty());
  EXPECT_TRUE(dialogs.Texts("Warning").last().contains(Transfer::ChangedSinceRunReason()));
  EXPECT_TRUE(dialogs.Texts("Warning").last().contains(FDst + "/f1"));
  EXPECT_EQ(history.List()->topLevelItem(0)->text(3), QStringLiteral("Desfeita"));
  EXPECT_EQ(Tree(FSrc).size(), 3) << "the sources are never touched";
}

// The queue's delete and folder-tree undos journal themselves like its other undos: the undo, pressed in the queue
// window, leaves a finished record of its own, and taking that record back from it brings the run's result again.
TEST_F(RunJournal, DeleteAndTreeUndosAreJournaledAndCanBeTakenBack) {
  const QStringList names = MakeFiles(3);
  const struct {
    const char* Kind;
    TSetCopyOperation Operation;
    QStringList Lines;
    int Steps;
    QStringList AfterRun; // what src holds and the folders below dst, after the run and after its undo is taken back
  } cases[] = {
      {"Desfazer exclusão",
       {coDelete},
       {FSrc + "/f0\tRaiz\tsrc", FSrc + "/f1\tRaiz\tsrc", FSrc + "/f2\tRaiz\tsrc"},
       3,
       {}},
      {"Desfazer árvore de pastas", {coTree}, {"Base/\tRaiz", "Sub/\tSub/"}, 2, {"Base", "Base/Sub", "f0", "f1", "f2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    const auto state = [&] {
      QStringList state = FilesBelow(FSrc);
      QDirIterator folders(FDst, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
      while (folders.hasNext())
        state.append(folders.next().mid(FDst.size() + 1));
      state.sort();
      return state;
    };
    TfrmCopyMove queue;
    queue.p_Destino(FDst);
    queue.setOperation(c.Operation);
    queue.addItens(c.Lines);
    queue.show();
    queue.Start();
    ASSERT_FALSE(queue.p_HasFailed());
    const QStringList afterRun = state();
    EXPECT_EQ(afterRun, QStringList(c.AfterRun));
    auto* undo = queue.findChild<QPushButton*>("cxBtnDesfazer");
    ASSERT_TRUE(undo->isVisible());
    undo->click();
    EXPECT_EQ(state(), names) << "the undo itself";

    const QList<Transfer::TJournalInfo> journals = Transfer::Journals();
    ASSERT_GE(journals.size(), 2);
    EXPECT_EQ(journals[0].Kind, QString::fromUtf8(c.Kind));
    EXPECT_TRUE(journals[0].Finished);
    EXPECT_EQ(journals[0].StepsDone, c.Steps);
    QString report;
    EXPECT_TRUE(Transfer::RecoverRun(journals[0].File, TRecovery::Undo, report)) << report.toStdString();
    EXPECT_EQ(state(), afterRun);
    QDir(FDst).removeRecursively();
    QDir().mkpath(FDst);
    for (const QString& name : names) {
      if (!QFileInfo::exists(FSrc + "/" + name)) {
        EXPECT_TRUE(RestoreRecycledFile(FSrc + "/" + name));
      }
    }
  }
}

// A journal write that fails in the middle of a run stops it before its next step, says why and loses nothing;
// a journal that cannot be created lets the run go on unjournaled with one log entry.
TEST_F(RunJournal, JournalFaultsStopTheRunOrLetItGoOnUnjournaled) {
  const QStringList names = MakeFiles(4);
  const auto run = [&](const QStringList& aNames) { return RunQueue({coMove}, aNames); };
  {
    int writes = 0;
    Transfer::TFaultScope hook([&](Transfer::TFileStep aStep, const QString&, qint64) {
      return aStep == Transfer::TFileStep::fsJournalWrite && ++writes == 4 ? ENOSPC : 0;
    });
    auto queue = run(names);
    EXPECT_TRUE(queue->p_HasFailed());
  }
  // Header and plan, then two steps' intents; the third intent fails, so only two files moved.
  EXPECT_EQ(FilesBelow(FDst), (QStringList{"f0", "f1"}));
  EXPECT_EQ(FilesBelow(FSrc), (QStringList{"f2", "f3"}));
  ASSERT_EQ(dialogs.Texts("Warning").size(), 1);
  EXPECT_TRUE(dialogs.Texts("Warning")[0].contains(QStringLiteral("Disco cheio."))) << dialogs.Texts()[0].toStdString();

  // A file where the journal folder should be: no journal can be made.
  const QString folder = Transfer::JournalFolder();
  ASSERT_TRUE(QDir().rename(folder, folder + ".kept"));
  WriteFile(folder, "not a folder");
  auto queue = run(names.mid(2));
  QFile::remove(folder);
  QDir().rename(folder + ".kept", folder);
  EXPECT_FALSE(queue->p_HasFailed());
  EXPECT_EQ(FilesBelow(FDst), (QStringList{"f0", "f1", "f2", "f3"}));
  EXPECT_EQ(Transfer::Journals().size(), 1);
  EXPECT_EQ(QString::fromLatin1(ReadFile(Util::LogFileName)).count(QStringLiteral("rio de opera")), 1);
}

// At start: an unreadable journal is set aside with a message and never acted on; an interrupted run is asked
// about (kind, steps done of all) and finished when the user says so; "decide later" leaves it for next time.
TEST_F(RunJournal, StartUpQuestionFinishesLaterOrSetsAside) {
  MakeFiles(2);
  QDir().mkpath(Transfer::JournalFolder());
  WriteFile(Transfer::JournalFolder() + "/00000000-000000-000-1-1.qrvj", "QRVJ\tbroken\n");
  QString file;
  {
    TRunJournal journal;
    ASSERT_TRUE(journal.Begin(QStringLiteral("Cópia"), 2));
    file = journal.File();
    for (const char* name : {"f0", "f1"})
      journal.Plan(TJournalOp::joCopy, FSrc + "/" + name, FDst + "/" + name);
    journal.Flush();
  }
  dialogs.Choices.enqueue(2);
  AskAboutInterruptedRuns(nullptr);
  ASSERT_EQ(dialogs.Texts("Warning").size(), 1);
  EXPECT_TRUE(dialogs.Texts("Warning")[0].contains("Ilegíveis"));
  EXPECT_TRUE(QFileInfo::exists(Transfer::JournalFolder() + "/Ilegíveis/00000000-000000-000-1-1.qrvj"));
  ASSERT_EQ(dialogs.Texts("Choose").size(), 1);
  EXPECT_TRUE(dialogs.Texts("Choose")[0].contains(QStringLiteral("\"Cópia\"")));
  EXPECT_TRUE(dialogs.Texts("Choose")[0].contains(QStringLiteral("0 de 2 passos")));
  EXPECT_TRUE(FilesBelow(FDst).isEmpty());

  dialogs.Choices.enqueue(0);
  AskAboutInterruptedRuns(nullptr);
  EXPECT_EQ(dialogs.Texts("Choose").size(), 2);
  EXPECT_EQ(FilesBelow(FDst), (QStringList{"f0", "f1"}));
  EXPECT_EQ(dialogs.Texts("Information").last(), QStringLiteral("Operação terminada."));
  AskAboutInterruptedRuns(nullptr);
  EXPECT_EQ(dialogs.Texts("Choose").size(), 2) << "a finished run is not asked about again";
}

TEST_F(RunJournal, KeepsTheLastFiftyRecords) {
  for (int i = 0; i < 55; ++i) {
    TRunJournal journal;
    ASSERT_TRUE(journal.Begin(QStringLiteral("Cópia"), 0));
    if (i != 3)
      journal.Close(); // the fourth stays unfinished, and is kept
  }
  const QList<Transfer::TJournalInfo> journals = Transfer::Journals();
  EXPECT_EQ(journals.size(), 50);
  EXPECT_FALSE(journals.last().Finished);
}

} // namespace
