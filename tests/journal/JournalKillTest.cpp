// Kills a journaled run at random moments and checks that recovery brings the tree to the run's end state
// ("finish") or back to its start ("undo") byte for byte: no file lost, left under a hidden name, or replaced.
// The moments are seeded (QUORVEL_KILL_SEED replays a failure) and printed.

#include "tests/support/QuorvelTest.h"
#include "transfer/uRunJournal.h"
#include "util/Util.h"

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

class JournalKill : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    FTree = TempPath(QStringLiteral("tree/x")).chopped(2);
  }

  QString Name(int aIndex) const { return QStringLiteral("n%1").arg(aIndex, 4, 10, QLatin1Char('0')); }
  QByteArray Content(int aIndex) const { return QByteArray("content of file ") + QByteArray::number(aIndex * 7919); }

  void Prepare() {
    QDir(FTree).removeRecursively();
    QDir(Transfer::JournalFolder()).removeRecursively();
    QDir().mkpath(FTree + QStringLiteral("/src"));
    QDir().mkpath(FTree + QStringLiteral("/dst"));
    for (int i = 0; i < kFiles; ++i) {
      QFile file(FTree + QStringLiteral("/src/") + Name(i));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(Content(i));
    }
  }

  TTree Start() const {
    TTree tree;
    for (int i = 0; i < kFiles; ++i)
      tree.insert(QStringLiteral("src/") + Name(i), Content(i));
    return tree;
  }

  TTree End(const QString& aKind) const {
    TTree tree;
    const bool keepsSources = aKind == QLatin1String("copy") || aKind == QLatin1String("tree");
    if (keepsSources)
      tree = Start();
    for (int i = 0; i < kFiles; ++i) {
      if (aKind == QLatin1String("move") || aKind == QLatin1String("copy"))
        tree.insert(QStringLiteral("dst/") + Name(i), Content(i));
      else if (aKind == QLatin1String("tree"))
        tree.insert(QStringLiteral("dst/p%1/").arg(i / 10) + Name(i), Content(i));
    }
    if (aKind == QLatin1String("chain")) {
      for (int i = 0; i < kFiles; ++i) {
        const int k = i % 10;
        tree.insert(QStringLiteral("src/") + (k < 9 ? Name(i + 1) : Name(i) + QStringLiteral(".novo")), Content(i));
      }
    } else if (aKind == QLatin1String("cycle")) {
      for (int i = 0; i < kFiles; ++i) {
        const int first = i - i % 3;
        const int to = first + 3 > kFiles ? i : first + (i % 3 + 1) % 3;
        tree.insert(QStringLiteral("src/") + Name(to), Content(i));
      }
    }
    return tree;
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
    EXPECT_TRUE(driver.waitForStarted());
    if (aMicroseconds >= 0) {
      QThread::usleep(quint64(aMicroseconds));
      ::kill(pid_t(driver.processId()), SIGKILL);
    }
    driver.waitForFinished(120000);
    return timer.nsecsElapsed() / 1000;
  }

  QString FTree;
};

TEST_F(JournalKill, RecoveryAfterAKillEndsInTheChosenState) {
  const QStringList kinds = {"move", "copy", "tree", "chain", "cycle"};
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
    const QList<Transfer::TJournalInfo> journals = Transfer::Journals();
    ASSERT_LE(journals.size(), 1);
    const TTree start = Start();
    if (journals.isEmpty()) {
      // Killed before its journal began: the run had not touched a file.
      EXPECT_EQ(Now(), start) << "moment " << moment;
      continue;
    }
    QString report;
    const bool ok = Transfer::RecoverRun(journals[0].File,
                                         finish ? Transfer::TRecovery::Finish : Transfer::TRecovery::Undo, report);
    EXPECT_TRUE(ok) << "moment " << moment << ": " << report.toStdString();
    // What recovery added to the journal reads back whole, and ends it.
    const QList<Transfer::TJournalInfo> after = Transfer::Journals();
    EXPECT_TRUE(after.size() == 1 && after[0].Finished) << "moment " << moment << ": the journal after recovery";
    const TTree now = Now();
    const TTree wanted = finish ? End(kind) : start;
    if (now != wanted) {
      int shown = 0;
      for (auto it = wanted.cbegin(); it != wanted.cend() && shown < 5; ++it)
        if (now.value(it.key()) != it.value() && ++shown) {
          ADD_FAILURE() << "moment " << moment << ": " << it.key().toStdString() << " is "
                        << (now.contains(it.key()) ? now.value(it.key()).toStdString() : "missing");
        }
      for (auto it = now.cbegin(); it != now.cend() && shown < 10; ++it)
        if (!wanted.contains(it.key()) && ++shown) {
          ADD_FAILURE() << "moment " << moment << ": left over " << it.key().toStdString();
        }
    }
    if (!finish) {
      EXPECT_TRUE(QDir(FTree + QStringLiteral("/dst")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
          << "moment " << moment << ": folders the run made stay after undo";
    }
  }
}

} // namespace
