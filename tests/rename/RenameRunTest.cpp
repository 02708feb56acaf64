// Checked runs, carrying out and undo over an in-memory file system.

#include "rename/uRenameRun.h"

#include "tests/rename/FakeRenameFiles.h"
#include "tests/support/QuorvelTest.h"

namespace {

// Checks rename rows against a fake file system, carries them out and takes them back, comparing
// contents, outcomes and messages. Rows go through CheckRun, its decisions go to CarryOutRun, and
// the record in that result is what UndoRun needs to restore the earlier state. The fixture's
// files hold their own names as content, so a moved file can be recognised at its new path. State
// lives in the fake, so a second run in a test starts from what the first one left.
TRenameRow Rename(const QString& folder, const QString& oldName, const QString& newName,
                  const QString& newFolder = QString(), const QString& cmd = QString()) {
  return {cmd, folder, newFolder, oldName, newName, QString(), QString()};
}

QStringList Messages(const TRunCheck& check) {
  QStringList messages;
  for (const TRowOutcome& mark : check.Marks)
    messages << mark.Message;
  return messages;
}

TEST(CheckRunTest, MarksRowsThatCannotBeCarriedOut) {
  TFakeRenameFiles files;
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"})
    files.AddFile(QStringLiteral("/w/") + name);
  files.AddFile("/w/arquivo");
  struct TCase {
    const char* Label;
    QList<TRenameRow> Rows;
    QStringList Marks;
  };
  // The cases share one file set and are only checked, not carried out, so a.txt can serve in many
  // of them. The old extension is kept: a.txt with the new name b aims at b.txt, which is taken
  // unless another row moves or deletes that file. A name of two spaces is an error, yet an empty
  // one means the row has no work, so even its missing file goes unmarked. Row numbers in the
  // messages count from 1.
  const TCase cases[] = {
      {"swap is fine", {Rename("/w", "a.txt", "b"), Rename("/w/", "b.txt", "a")}, {"", ""}},
      {"target freed by a delete", {Rename("/w", "a.txt", "b"), Rename("/w", "b.txt", "", "", "Apagar")}, {"", ""}},
      {"target taken", {Rename("/w", "a.txt", "b")}, {"Já existe um arquivo com este nome"}},
      {"blank name", {Rename("/w", "a.txt", "  ")}, {"Nome vazio"}},
      {"slash in the name", {Rename("/w", "a.txt", "../x")}, {"O nome não pode conter \"/\""}},
      {"dots before the extension are a name", {Rename("/w", "a.txt", "..")}, {""}},
      {"bad old name", {Rename("/w", "../a.txt", "z")}, {"Nome inválido"}},
      {"relative folder", {Rename("w", "a.txt", "z")}, {"Pasta inválida"}},
      {"new folder is a file", {Rename("/w", "a.txt", "z", "/w/arquivo")}, {"Pasta inválida"}},
      {"missing file", {Rename("/w", "nada.txt", "z")}, {"Arquivo não encontrado"}},
      {"same target",
       {Rename("/w", "c.txt", "z"), Rename("/w", "d.txt", "z")},
       {"Mesmo destino da linha 2", "Mesmo destino da linha 1"}},
      {"same file twice",
       {Rename("/w", "e.txt", "y"), Rename("/w/", "e.txt", "z")},
       {"Arquivo repetido na linha 2", "Arquivo repetido na linha 1"}},
      {"rows without work are not checked", {Rename("/w", "nada.txt", ""), Rename("/w", "f.txt", "g")}, {"", ""}},
  };
  for (const TCase& c : cases) {
    const TRunCheck check = CheckRun(c.Rows, {}, files);
    EXPECT_EQ(Messages(check), c.Marks) << c.Label;
    EXPECT_EQ(check.HasErrors, c.Marks.join("") != "") << c.Label;
  }
  // ".." built from the name "." plus the extension is refused like any bad target name.
  TRenameRow dots = Rename("/w", "LEIAME", "..");
  // LEIAME has no extension, so its target stays a plain "..", whereas the same new name for a.txt
  // above becomes "...txt" and passes.
  files.AddFile("/w/LEIAME");
  EXPECT_EQ(Messages(CheckRun({dots}, {}, files)), QStringList{"Nome inválido"});
}

class CarryOutTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c", "d"})
      files.AddFile(QStringLiteral("/w/") + name, QByteArray(name));
    files.Log.clear();
  }
  // Runs the rows; the check must pass.
  TRunResult Run(const QList<TRenameRow>& rows, const TStepCallback& step = {}) {
    const TRunCheck check = CheckRun(rows, {}, files);
    // An ASSERT cannot stand here, since it returns void and this method returns a result. After a
    // failed check the decisions are therefore still carried out.
    EXPECT_FALSE(check.HasErrors) << qPrintable(Messages(check).join("|"));
    return CarryOutRun(files, check.Decisions, step);
  }
  QByteArray At(const QString& path) const { return files.Files.value(path, "<missing>"); }
  QStringList Paths() const { return files.Files.keys(); }

  TFakeRenameFiles files;
};

TEST_F(CarryOutTest, SwapCycleAndChainGiveEveryFileItsTarget) {
  // a ↔ b, and the chain c → e after d → c... d to c is taken by c, which moves to e first.
  const TRunResult result =
      Run({Rename("/w", "a", "b"), Rename("/w", "b", "a"), Rename("/w", "d", "c"), Rename("/w", "c", "e")});
  EXPECT_TRUE(result.AllDone());
  EXPECT_EQ(At("/w/a"), "b");
  EXPECT_EQ(At("/w/b"), "a");
  EXPECT_EQ(At("/w/c"), "d");
  EXPECT_EQ(At("/w/e"), "c");
  EXPECT_EQ(files.Files.size(), 4);
  EXPECT_EQ(result.Outcomes[2].NowPath, "/w/c");

  // A three-cycle and undo brings every file back.
  const TRunResult cycle = Run({Rename("/w", "a", "b"), Rename("/w", "b", "e"), Rename("/w", "e", "a")});
  EXPECT_TRUE(cycle.AllDone());
  // This run starts from the first one's result: a holds "b", b holds "a" and e holds "c". Each
  // content moves one name on, so b gets "b", e gets "a" and a gets "c".
  EXPECT_EQ(At("/w/b"), "b");
  EXPECT_EQ(At("/w/e"), "a");
  EXPECT_EQ(At("/w/a"), "c");
  EXPECT_TRUE(UndoRun(files, cycle.Record).Failed.isEmpty());
  EXPECT_EQ(At("/w/a"), "b");
  EXPECT_EQ(At("/w/b"), "a");
  EXPECT_EQ(At("/w/e"), "c");
  EXPECT_EQ(files.Files.size(), 4);
}

TEST_F(CarryOutTest, AFailureAtAnyStepOfACycleLosesNothing) {
  const QMap<QString, QByteArray> before = files.Files;
  // The cycle takes four moves: aside, two from the end, back from the hidden name.
  for (int failing = 0; failing < 4; ++failing) {
    // The operation count is not reset between rounds, so the failing one is set relative to it: 0
    // aims at the first move of this round and 3 at the last.
    files.FailAtOperation = files.Operations + failing;
    const TRunResult result = Run({Rename("/w", "a", "b"), Rename("/w", "b", "c"), Rename("/w", "c", "a")});
    files.FailAtOperation = -1;
    EXPECT_EQ(files.Files, before) << "step " << failing;
    for (const TRowOutcome& outcome : result.Outcomes)
      EXPECT_EQ(outcome.State, rsFailed) << "step " << failing;
    EXPECT_TRUE(result.Outcomes[0].Message.startsWith("falha simulada")) << qPrintable(result.Outcomes[0].Message);
    // Nothing is left to undo, because the moves already made were taken back within the run.
    EXPECT_TRUE(result.Record.isEmpty());
  }
}

TEST_F(CarryOutTest, DeletesMovesCopiesAndFoldersAreRecordedAndUndone) {
  const QMap<QString, QByteArray> before = files.Files;
  // Row by row, a is deleted, b takes the freed name, c is copied and d moves to a new folder. The
  // delete has to come before b's move, or b would find its target taken.
  const TRunResult result = Run({Rename("/w", "a", "", "", "Apagar"),
                                 Rename("/w", "b", "a"),
                                 {"Copiar apenas", "/w", "/novas/sub", "c", "", "", ""},
                                 Rename("/w", "d", "x", "/outra")});
  ASSERT_TRUE(result.AllDone());
  EXPECT_EQ(Paths(), QStringList({"/novas/sub/c", "/outra/x", "/w/a", "/w/c"}));
  EXPECT_EQ(At("/w/a"), "b");
  EXPECT_TRUE(files.Trashed.contains("/w/a"));
  EXPECT_EQ(files.Log.first(), "trash /w/a");
  EXPECT_TRUE(files.Log.last().startsWith("copy "));

  EXPECT_TRUE(UndoRun(files, result.Record).Failed.isEmpty());
  EXPECT_EQ(files.Files, before);
  // Undo also removes the folders the run had to make, including /novas, the parent of /novas/sub.
  EXPECT_FALSE(files.Folders.contains("/novas"));
  EXPECT_FALSE(files.Folders.contains("/outra"));
}

TEST_F(CarryOutTest, FailuresAreReportedAndUndoIsPartialWhenACopyChanged) {
  files.FailOnPath = "/w/z";
  const TRunResult result =
      Run({Rename("/w", "a", "z"), Rename("/w", "b", "y"), {"Copiar apenas", "/w", "/n", "c", "", "", ""}});
  files.FailOnPath.clear();
  EXPECT_FALSE(result.AllDone());
  EXPECT_EQ(result.Outcomes[0].State, rsFailed);
  EXPECT_EQ(result.Outcomes[0].Message, "falha simulada");
  EXPECT_EQ(result.Outcomes[1].State, rsDone);
  EXPECT_EQ(result.Outcomes[1].NowPath, "/w/y");
  EXPECT_EQ(At("/w/a"), "a");

  // A copy edited since the run holds work that deleting it would lose, so undo must refuse this
  // one step.
  files.Files["/n/c"] = "changed";
  const TUndoResult undo = UndoRun(files, result.Record);
  // Failed is keyed by the row index from 0, so 2 is the copy; b's move is still taken back.
  EXPECT_EQ(undo.Failed.keys(), QList<int>{2});
  EXPECT_EQ(At("/w/b"), "b");
  EXPECT_EQ(At("/n/c"), "changed") << "a changed copy is kept";
}

TEST_F(CarryOutTest, StopActsBetweenStepsAndUndoTakesBackWhatWasDone) {
  int calls = 0;
  const TRunResult result =
      Run({Rename("/w", "a", "x"), Rename("/w", "b", "y", "/novas"), Rename("/w", "c", "z")}, [&](int done, int total) {
        // Asked before a step, where true stops the run. The first call answers false and lets a
        // move; the second answers true, so b and c keep their names.
        EXPECT_EQ(total, 3);
        return ++calls == 2; // stop before the second move
      });
  EXPECT_TRUE(result.Interrupted);
  EXPECT_EQ(result.Outcomes[0].State, rsDone);
  EXPECT_EQ(result.Outcomes[1].State, rsNotDone);
  EXPECT_EQ(result.Outcomes[1].Message, "Não processado");
  EXPECT_EQ(result.Outcomes[2].State, rsNotDone);
  EXPECT_EQ(Paths(), QStringList({"/w/b", "/w/c", "/w/d", "/w/x"}));
  EXPECT_FALSE(files.Folders.contains("/novas")) << "a folder is made only when a file goes in";
  EXPECT_TRUE(UndoRun(files, result.Record).Failed.isEmpty());
  EXPECT_EQ(Paths(), QStringList({"/w/a", "/w/b", "/w/c", "/w/d"}));
}

} // namespace
