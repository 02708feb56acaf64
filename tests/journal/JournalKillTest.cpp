// Kills a journaled run at random moments, and at chosen file steps, and checks that recovery brings the tree to
// the run's end state ("finish") or back to its start ("undo") byte for byte: no file lost, left under a hidden
// name, or replaced; a delete run's trash holds each file once with its information, or nothing after "undo".
// The moments are seeded (QUORVEL_KILL_SEED replays a failure) and printed.

#include "tests/support/QuorvelTest.h"
#include "transfer/uRecycleBin.h"
#include "transfer/uRunJournal.h"
#include "util/Util.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kFiles = 1000;
constexpr int kMoments = 50;
using TTree = QMap<QString, QByteArray>;

// Kinds whose run leaves its sources in place, and the name each source's copy or moved file ends under.
bool KeepsSources(const QString& aKind) {
  return aKind == QLatin1String("copy") || aKind == QLatin1String("copy-named") || aKind == QLatin1String("tree") ||
         aKind == QLatin1String("rename-copy");
}

class JournalKill : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    FTree = TempPath(QStringLiteral("tree/x")).chopped(2);
    FTrash = Home() + QStringLiteral("/.local/share/Trash");
  }

  QString Name(int aIndex) const { return QStringLiteral("n%1").arg(aIndex, 4, 10, QLatin1Char('0')); }
  QByteArray Content(int aIndex) const { return QByteArray("content of file ") + QByteArray::number(aIndex * 7919); }

  void Prepare() {
    QDir(FTree).removeRecursively();
    QDir(Transfer::JournalFolder()).removeRecursively();
    QDir(FTrash).removeRecursively();
    QDir().mkpath(FTree + QStringLiteral("/src"));
    QDir().mkpath(FTree + QStringLiteral("/dst"));
    for (int i = 0; i < FFiles; ++i) {
      QFile file(FTree + QStringLiteral("/src/") + Name(i));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(Content(i));
    }
  }

  TTree Start() const {
    TTree tree;
    for (int i = 0; i < FFiles; ++i)
      tree.insert(QStringLiteral("src/") + Name(i), Content(i));
    return tree;
  }

  TTree End(const QString& aKind) const {
    TTree tree;
    if (KeepsSources(aKind))
      tree = Start();
    for (int i = 0; i < FFiles; ++i) {
      if (aKind.startsWith(QLatin1String("move")) || aKind.startsWith(QLatin1String("copy")))
        tree.insert(QStringLiteral("dst/") + Name(i), Content(i));
      else if (aKind == QLatin1String("tree"))
        tree.insert(QStringLiteral("dst/p%1/").arg(i / 10) + Name(i), Content(i));
      else if (aKind == QLatin1String("rename-copy"))
        tree.insert(QStringLiteral("src/") + Name(i) + QStringLiteral(".copia"), Content(i));
    }
    if (aKind == QLatin1String("chain")) {
      for (int i = 0; i < FFiles; ++i) {
        const int k = i % 10;
        tree.insert(QStringLiteral("src/") + (k < 9 ? Name(i + 1) : Name(i) + QStringLiteral(".novo")), Content(i));
      }
    } else if (aKind == QLatin1String("cycle")) {
      for (int i = 0; i < FFiles; ++i) {
        const int first = i - i % 3;
        const int to = first + 3 > FFiles ? i : first + (i % 3 + 1) % 3;
        tree.insert(QStringLiteral("src/") + Name(to), Content(i));
      }
    }
    return tree;
  }

  // The trash as the original path of each entry with its bytes; an entry without its information file, or
  // information without its file, shows under a name of its own.
  TTree Trash() const {
    TTree trash;
    const QDir files(FTrash + QStringLiteral("/files"));
    const QDir info(FTrash + QStringLiteral("/info"));
    for (const QString& name : files.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
      QFile text(info.filePath(name + QStringLiteral(".trashinfo")));
      QString path;
      QDateTime deleted;
      QFile file(files.filePath(name));
      file.open(QIODevice::ReadOnly);
      const QString key = text.open(QIODevice::ReadOnly) && ParseTrashInfo(text.readAll(), path, deleted)
                              ? path.mid(FTree.size() + 1)
                              : QStringLiteral("no information: ") + name;
      trash.insert(trash.contains(key) ? key + QStringLiteral(" (again)") : key, file.readAll());
    }
    for (const QString& name : info.entryList(QDir::Files | QDir::Hidden | QDir::System))
      if (!files.exists(name.chopped(int(qstrlen(".trashinfo")))))
        trash.insert(QStringLiteral("information alone: ") + name, QByteArray());
    return trash;
  }

  TTree Now() const {
    TTree tree;
    QDirIterator it(FTree, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      tree.insert(path.mid(FTree.size() + 1), file.readAll());
    }
    return tree;
  }

  // Starts the driver; kills it after aMicroseconds (never, when negative). The time it ran.
  qint64 RunDriver(const QString& aKind, qint64 aMicroseconds) {
    QProcess driver;
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    driver.start(QStringLiteral(QUORVEL_KILL_DRIVER), {aKind, FTree, Util::DataFolder});
    if (!driver.waitForStarted() || driver.processId() <= 0) {
      ADD_FAILURE() << "the driver did not start";
      FKilled = false;
      return 0; // never a kill without a process of our own: pid 0 would be this test's whole group
    }
    if (aMicroseconds >= 0) {
      QThread::usleep(quint64(aMicroseconds));
      ::kill(pid_t(driver.processId()), SIGKILL);
    }
    driver.waitForFinished(120000);
    FKilled = driver.exitStatus() == QProcess::CrashExit;
    return timer.nsecsElapsed() / 1000;
  }

  // Shows what differs between two states of a tree, a few names at most.
  static void Compare(const TTree& aNow, const TTree& aWanted, const std::string& aWhere) {
    if (aNow == aWanted)
      return;
    int shown = 0;
    for (auto it = aWanted.cbegin(); it != aWanted.cend() && shown < 5; ++it)
      if (aNow.value(it.key()) != it.value() && ++shown) {
        ADD_FAILURE() << aWhere << ": " << it.key().toStdString() << " is "
                      << (aNow.contains(it.key()) ? aNow.value(it.key()).toStdString() : "missing");
      }
    for (auto it = aNow.cbegin(); it != aNow.cend() && shown < 10; ++it)
      if (!aWanted.contains(it.key()) && ++shown) {
        ADD_FAILURE() << aWhere << ": left over " << it.key().toStdString();
      }
  }

  // Recovers the one journal a killed run left and checks the tree (and the trash) against the chosen state.
  void RecoverAndCheck(const QString& aKind, bool aFinish, const std::string& aWhere) {
    const QList<Transfer::TJournalInfo> journals = Transfer::Journals();
    ASSERT_LE(journals.size(), 1) << aWhere;
    const TTree start = Start();
    if (journals.isEmpty()) {
      // Killed before its journal began: the run had not touched a file.
      Compare(Now(), start, aWhere);
      Compare(Trash(), {}, aWhere + " (trash)");
      return;
    }
    QString report;
    const bool ok = Transfer::RecoverRun(journals[0].File,
                                         aFinish ? Transfer::TRecovery::Finish : Transfer::TRecovery::Undo, report);
    EXPECT_TRUE(ok) << aWhere << ": " << report.toStdString();
    // What recovery added to the journal reads back whole, and ends it.
    const QList<Transfer::TJournalInfo> after = Transfer::Journals();
    EXPECT_TRUE(after.size() == 1 && after[0].Finished) << aWhere << ": the journal after recovery";
    Compare(Now(), aFinish ? End(aKind) : start, aWhere);
    Compare(Trash(), aFinish && aKind == QLatin1String("delete") ? start : TTree(), aWhere + " (trash)");
    if (!aFinish) {
      EXPECT_TRUE(QDir(FTree + QStringLiteral("/dst")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
          << aWhere << ": folders the run made stay after undo";
    }
  }

  QString FTree;
  QString FTrash;
  int FFiles = kFiles;
  bool FKilled = false; // the last driver ended by a signal
};

TEST_F(JournalKill, RecoveryAfterAKillEndsInTheChosenState) {
  const QStringList kinds = {"move",   "copy",       "tree",       "chain",      "cycle",
                             "delete", "copy-named", "move-named", "rename-copy"};
  const quint32 seed = qEnvironmentVariableIsSet("QUORVEL_KILL_SEED")
                           ? quint32(qEnvironmentVariableIntValue("QUORVEL_KILL_SEED"))
                           : 20261217u;
  std::printf("kill test seed %u (QUORVEL_KILL_SEED replays it)\n", seed);
  QRandomGenerator random(seed);

  // How long a whole run of each kind takes here, so that the moments fall inside the runs.
  QMap<QString, qint64> whole;
  for (const QString& kind : kinds) {
    Prepare();
    whole[kind] = RunDriver(kind, -1);
    ASSERT_EQ(Now(), End(kind)) << kind.toStdString() << ": the run itself";
  }

  for (int moment = 0; moment < kMoments; ++moment) {
    const QString kind = kinds[moment % kinds.size()];
    const qint64 at = qint64(random.bounded(quint32(whole[kind] * 11 / 10)));
    const bool finish = random.bounded(2) == 0;
    std::printf("moment %d: %s killed after %lld us, then %s\n", moment, qPrintable(kind), (long long)at,
                finish ? "finish" : "undo");
    std::fflush(stdout);
    Prepare();
    RunDriver(kind, at);
    RecoverAndCheck(kind, finish, "moment " + std::to_string(moment));
  }
}

// The kills aimed at the moments around a hidden temporary file and a move to the trash: before an intent is
// written, between the intent and its step, with the temporary file made, written or placed, after a step before
// its end is written. The driver kills itself when the step is about to happen for the n-th time.
TEST_F(JournalKill, AKillAtAChosenStepIsFinishedOrUndone) {
  FFiles = 12;
  const struct {
    const char* Kind;
    const char* At;
  } cases[] = {
      // the nameless copy and the rename, for comparison
      {"copy", "journal:3"},
      {"copy", "create:3"},
      {"copy", "write:3"},
      {"copy", "place:3"},
      {"move", "journal:3"},
      {"move", "journal:4"},
      // through hidden temporary names
      {"copy-named", "journal:2"},
      {"copy-named", "journal:3"},
      {"copy-named", "journal:4"},
      {"copy-named", "journal:5"},
      {"copy-named", "create:3"},
      {"copy-named", "write:3"},
      {"copy-named", "place:3"},
      {"move-named", "journal:4"},
      {"move-named", "journal:5"},
      {"move-named", "write:3"},
      {"move-named", "place:3"},
      {"move-named", "delete-source:3"},
      {"rename-copy", "journal:3"},
      {"rename-copy", "journal:4"},
      {"rename-copy", "journal:5"},
      {"rename-copy", "write:3"},
      {"rename-copy", "place:3"},
      // to the trash
      {"delete", "journal:3"},
      {"delete", "journal:4"},
      {"delete", "recycle:3"},
  };
  for (const auto& c : cases)
    for (const bool finish : {true, false}) {
      const std::string where = std::string(c.Kind) + " killed at " + c.At + ", then " + (finish ? "finish" : "undo");
      Prepare();
      qputenv("QUORVEL_KILL_AT", c.At);
      RunDriver(QString::fromLatin1(c.Kind), -1);
      qunsetenv("QUORVEL_KILL_AT");
      ASSERT_TRUE(FKilled) << where << ": the step was never reached";
      RecoverAndCheck(QString::fromLatin1(c.Kind), finish, where);
    }
}

} // namespace
