// Copy/move queue speed against cp, in wall time (a copy waits on the disk, not on the processor):
//   - 1 GiB in 8 files copied by a [coCopy] run vs `cp` of the same files as a process:
//     ratio copy_big_throughput/cp = queue MB/s / cp MB/s (goal >= 0.90);
//   - 10,000 files of 1-8 KiB in 100 folders copied by a [coCopy, coTree] run vs `cp -r`:
//     ratio copy_small_time/cp_r = queue time / cp -r time (goal <= 1.50), the run journaled as always;
//   - the same run with its journal vs without it (the journal folder made impossible):
//     ratio copy_small_journal/copy_small = journaled time / unjournaled time (goal <= 1.10).
// Every turn starts with the disk synced and the page cache emptied (when the system lets us: as root). The big
// copy takes the shortest of 3 turns of each. The small copy's figures are medians over pairs of turns (9, or
// QUORVEL_BENCH_PAIRS): each pair times the baseline and the work one after the other, the first of the two
// taking turns, and gives one ratio; the median of those ratios is the figure, printed with their range, so that
// a burst of load from elsewhere moves one pair, not the figure.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target bench_queue
//   QUORVEL_BENCH_DIR=/var/tmp/qbench build-rel/bench/bench_queue
// The working folder is QUORVEL_BENCH_DIR (else a temporary folder); what the program writes there is removed.

#include "transfer/uRunJournal.h"
#include "transfer/ufrmCopyMove.h"
#include "util/SharedTypes.h"
#include "util/Util.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kTurns = 3;

// The folder the benchmark works in, removed at the end.
class TWorkFolder {
public:
  TWorkFolder() {
    QString base = qEnvironmentVariable("QUORVEL_BENCH_DIR");
    if (base.isEmpty())
      base = QDir::tempPath();
    QDir().mkpath(base);
    FDir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/bench_queue-XXXXXX"));
  }
  QString Path() const { return FDir->path(); }

private:
  std::unique_ptr<QTemporaryDir> FDir;
};

TWorkFolder& Work() {
  static TWorkFolder folder;
  return folder;
}

void WriteBytes(const QString& aPath, qint64 aSize) {
  QFile file(aPath);
  if (!file.open(QIODevice::WriteOnly))
    qFatal("cannot write %s", qPrintable(aPath));
  QByteArray block(1024 * 1024, Qt::Uninitialized);
  QRandomGenerator generator{quint32(aSize)};
  for (qint64 done = 0; done < aSize; done += block.size()) {
    generator.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
    file.write(block.constData(), std::min<qint64>(block.size(), aSize - done));
  }
}

// Writes everything to disk and, where allowed, drops the page cache, so that each turn reads from the disk.
void SyncAndEmpty() {
  ::sync();
  QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
  if (drop.open(QIODevice::WriteOnly))
    drop.write("3\n");
}

void RemoveTarget(const QString& aFolder) { QDir(aFolder).removeRecursively(); }

// Seconds of wall time of one run of aWork, after a synced and emptied disk; aAfter cleans up untimed.
double WallSeconds(const std::function<void()>& aWork, const std::function<void()>& aAfter) {
  SyncAndEmpty();
  QElapsedTimer timer;
  timer.start();
  aWork();
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  aAfter();
  return seconds;
}

// Shortest wall time of each work over kTurns turns, the two works alternating.
std::pair<double, double> ShortestTurns(const std::function<void()>& aBaseline, const std::function<void()>& aWork,
                                        const std::function<void()>& aAfter) {
  double baseline = 1e30;
  double work = 1e30;
  for (int turn = 0; turn < kTurns; ++turn) {
    baseline = std::min(baseline, WallSeconds(aBaseline, aAfter));
    work = std::min(work, WallSeconds(aWork, aAfter));
  }
  return {baseline, work};
}

struct TPairedRatio {
  double Ratio = 0; // median of the pairs' work/baseline
  double Low = 0;   // the lowest and highest pair
  double High = 0;
  double Baseline = 0; // median seconds of each
  double Work = 0;
};

int Pairs() {
  return std::max(
      1, qEnvironmentVariableIsSet("QUORVEL_BENCH_PAIRS") ? qEnvironmentVariableIntValue("QUORVEL_BENCH_PAIRS") : 9);
}

double Median(QList<double> aValues) {
  std::sort(aValues.begin(), aValues.end());
  const qsizetype n = aValues.size();
  return n % 2 ? aValues[n / 2] : (aValues[n / 2 - 1] + aValues[n / 2]) / 2;
}

// Times aBaseline and aWork in pairs, the one that goes first alternating, and takes the median of the pairs'
// ratios.
TPairedRatio PairedTurns(const std::function<void()>& aBaseline, const std::function<void()>& aWork,
                         const std::function<void()>& aAfter) {
  const int pairs = Pairs();
  QList<double> ratios;
  QList<double> baselines;
  QList<double> works;
  for (int pair = 0; pair < pairs; ++pair) {
    double baseline = 0;
    double work = 0;
    if (pair % 2 == 0) {
      baseline = WallSeconds(aBaseline, aAfter);
      work = WallSeconds(aWork, aAfter);
    } else {
      work = WallSeconds(aWork, aAfter);
      baseline = WallSeconds(aBaseline, aAfter);
    }
    ratios.append(work / baseline);
    baselines.append(baseline);
    works.append(work);
  }
  const auto [low, high] = std::minmax_element(ratios.cbegin(), ratios.cend());
  return {Median(ratios), *low, *high, Median(baselines), Median(works)};
}

void RunCp(const QStringList& aArguments) {
  if (QProcess::execute(QStringLiteral("cp"), aArguments) != 0)
    qFatal("cp failed");
}

// Runs a queue window as the file manager does: destination, operation, lines, then Start.
void RunQueue(const QString& aDestino, const TSetCopyOperation& aOperation, const QStringList& aLines) {
  TfrmCopyMove queue;
  queue.p_Destino(aDestino);
  queue.setOperation(aOperation);
  queue.addItens(aLines);
  queue.hide();
  queue.Start();
  if (queue.p_HasFailed())
    qFatal("the queue run failed");
}

void Report(benchmark::State& aState, const char* aRatio, double aValue, double aBaselineS, double aWorkS) {
  aState.counters[aRatio] = aValue;
  aState.counters["baseline_ms"] = 1000 * aBaselineS;
  aState.counters["queue_ms"] = 1000 * aWorkS;
  std::printf("ratio %s = %.3f\n", aRatio, aValue);
}

void Report(benchmark::State& aState, const char* aRatio, const TPairedRatio& aPaired) {
  Report(aState, aRatio, aPaired.Ratio, aPaired.Baseline, aPaired.Work);
  std::printf("  (median of %d pairs; pairs from %.3f to %.3f)\n", Pairs(), aPaired.Low, aPaired.High);
}

void BM_CopyBig(benchmark::State& aState) {
  const QString source = Work().Path() + QStringLiteral("/big");
  const QString target = Work().Path() + QStringLiteral("/big-copy");
  QDir().mkpath(source);
  constexpr qint64 kFileBytes = 128LL * 1024 * 1024;
  QStringList files;
  QStringList lines;
  for (int i = 0; i < 8; ++i) {
    const QString file = source + QStringLiteral("/video%1.bin").arg(i);
    WriteBytes(file, kFileBytes);
    files.append(file);
    lines.append(file + QStringLiteral("\tRaiz\tbig"));
  }
  std::pair<double, double> best;
  for (auto _ : aState)
    best = ShortestTurns(
        [&] {
          QDir().mkpath(target);
          RunCp(files + QStringList{target});
        },
        [&] {
          QDir().mkpath(target);
          RunQueue(target, {coCopy}, lines);
        },
        [&] { RemoveTarget(target); });
  const double bytes = 8.0 * double(kFileBytes);
  const double cpRate = bytes / best.first;
  const double queueRate = bytes / best.second;
  Report(aState, "copy_big_throughput/cp", queueRate / cpRate, best.first, best.second);
  aState.counters["cp_MBps"] = cpRate / 1e6;
  aState.counters["queue_MBps"] = queueRate / 1e6;
  QDir(source).removeRecursively();
}
BENCHMARK(BM_CopyBig)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_CopySmall(benchmark::State& aState) {
  const QString base = Work().Path() + QStringLiteral("/small/Base");
  const QString target = Work().Path() + QStringLiteral("/small-copy");
  QStringList lines;
  QRandomGenerator sizes{42u};
  for (int folder = 0; folder < 100; ++folder) {
    const QString shortFolder = QStringLiteral("Pasta%1/").arg(folder, 3, 10, QLatin1Char('0'));
    QDir().mkpath(base + QLatin1Char('/') + shortFolder);
    for (int file = 0; file < 100; ++file) {
      const QString path = base + QLatin1Char('/') + shortFolder + QStringLiteral("arquivo%1.txt").arg(file);
      WriteBytes(path, 1024 + sizes.bounded(7 * 1024 + 1));
      lines.append(path + QLatin1Char('\t') + shortFolder);
    }
  }
  TPairedRatio versusCp;
  for (auto _ : aState)
    versusCp = PairedTurns(
        [&] {
          RunCp({QStringLiteral("-r"), base, target});
        },
        [&] {
          RunQueue(target, {coCopy, coTree}, lines);
        },
        [&] { RemoveTarget(target); });
  Report(aState, "copy_small_time/cp_r", versusCp);

  // The same run without its journal: a file where the journal folder would be, so none can be made.
  const QString journals = Transfer::JournalFolder();
  const auto unjournaled = [&] {
    QDir(journals).removeRecursively();
    QFile blocker(journals);
    blocker.open(QIODevice::WriteOnly);
    RunQueue(target, {coCopy, coTree}, lines);
    QFile::remove(journals);
  };
  const TPairedRatio journal = PairedTurns(
      unjournaled,
      [&] {
        RunQueue(target, {coCopy, coTree}, lines);
      },
      [&] { RemoveTarget(target); });
  Report(aState, "copy_small_journal/copy_small", journal);
  QDir(Work().Path() + QStringLiteral("/small")).removeRecursively();
}
BENCHMARK(BM_CopySmall)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The journals of the benchmark's runs go to its own working folder.
  Util::DataFolder = Work().Path() + QStringLiteral("/data/");
  Util::LogFileName = Util::DataFolder + QStringLiteral("Log.log");
  QDir().mkpath(Util::DataFolder);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
