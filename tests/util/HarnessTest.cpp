// The harness itself: private folders per test, scripted dialogs, shared state inside the temporary home.

#include "tests/support/QuorvelTest.h"
#include "util/Dialogs.h"
#include "util/Util.h"

#include <QDir>
#include <QStandardPaths>

using TestSupport::QuorvelTest;

// Checks what the other tests rely on: after InitSharedState the shared paths of Util lie inside
// the private home, and dialogs are answered by a script instead of a user. Data folder paths end
// in a separator, while the default personal folder does not.
TEST_F(QuorvelTest, FoldersLiveInsideThePrivateHome) {
  InitSharedState();
  EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).startsWith(Home()));
  EXPECT_EQ(Util::DataFolder, QDir::toNativeSeparators(Home() + "/Documents/Zenva/Apps/Quorvel/"));
  EXPECT_EQ(Util::DefaultPersonalFolder, QDir::toNativeSeparators(Home() + "/Documents/Zenva/Quorvel"));
  EXPECT_TRUE(Util::LogFileName.endsWith("Quorvel/Log.log"));
  EXPECT_FALSE(Util::CommonFolder.startsWith("/usr"));
  EXPECT_TRUE(QDir(Util::DataFolder).exists());
}

TEST_F(QuorvelTest, ScriptedDialogsRecordTextsAndAnswerFromTheQueue) {
  // Answers must be queued before the calls that use them. Warning takes none, so the single true
  // is still there for Question.
  dialogs.Answers.enqueue(true);
  dialogs.FileNames.enqueue("/x/y.txt");
  Util::Dialogs().Warning("Cuidado");
  EXPECT_TRUE(Util::Dialogs().Question("Fechar assim mesmo?"));
  EXPECT_EQ(Util::Dialogs().OpenFile("Abrir", QString(), QString()), "/x/y.txt");
  EXPECT_EQ(dialogs.Texts("Warning"), QStringList{"Cuidado"});
  EXPECT_EQ(dialogs.Texts("Question"), QStringList{"Fechar assim mesmo?"});
}
