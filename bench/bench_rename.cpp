// Renamer speed, each against a baseline measured in the same program:
//
//   build/bench/bench_rename
//     ratio rename_apply/rename_loop: 10 000 files swapping names in pairs (a_i ↔ b_i) as one checked run with
//       its undo record, against a bare loop of rename(2) doing the same swaps through a spare name (goal <= 2);
//     ratio name_build/path_copy: the name rules of 10 000 mixed rows, against building each row's old full
//       path as a new string (goal <= 3).
// Times are processor times, the shortest of several runs of each.

#include "bench/support/BenchTiming.h"
#include "rename/uRenameRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kFiles = 10000;

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// Returns how many times longer aWork takes than aBaseline. ShortestOfEach also runs each work
// untimed before every timed run, so both must bear being repeated: with aRuns 5 each one runs ten
// times.
double Ratio(int aRuns, const std::function<void()>& aBaseline, const std::function<void()>& aWork, const char* aName) {
  const std::vector<double> best = BenchTiming::ShortestOfEach(aRuns, {aBaseline, aWork});
  const double ratio = best[1] / best[0];
  std::printf("ratio %s = %.2f\n", aName, ratio);
  std::fflush(stdout);
  return ratio;
}

void BM_RenameApply(benchmark::State& aState) {
  const QString folder = Folder().path();
  QList<TRenameRow> rows;
  QList<QByteArray> a, b;
  const QByteArray spare = QFile::encodeName(folder + QStringLiteral("/spare"));
  for (int i = 0; i < kFiles / 2; ++i) {
    const QString nameA = QStringLiteral("a_%1").arg(i);
    const QString nameB = QStringLiteral("b_%1").arg(i);
    for (const QString& name : {nameA, nameB}) {
      QFile file(folder + QLatin1Char('/') + name);
      file.open(QIODevice::WriteOnly);
    }
    // The two rows of a pair trade names, a_7 to b_7 and b_7 to a_7, so neither target is free at
    // the start. Both names exist again afterwards, which lets the same rows be applied in every
    // run.
    rows.append({QString(), folder, QString(), nameA, nameB, QString(), QString()});
    rows.append({QString(), folder, QString(), nameB, nameA, QString(), QString()});
    a.append(QFile::encodeName(folder + QLatin1Char('/') + nameA));
    b.append(QFile::encodeName(folder + QLatin1Char('/') + nameB));
  }
  TRenameFiles files;
  const auto loop = [&] {
    // Three renames per pair: a_7 steps aside to the spare name, b_7 takes its place, then the
    // spare becomes b_7. Without the spare, the first rename would replace the other file, since
    // rename overwrites an existing target.
    for (qsizetype i = 0; i < a.size(); ++i) {
      std::rename(a[i].constData(), spare.constData());
      std::rename(b[i].constData(), a[i].constData());
      std::rename(spare.constData(), b[i].constData());
    }
  };
  // The check is timed along with the renames, so its cost counts in the ratio.
  const auto apply = [&] {
    const TRunCheck check = CheckRun(rows, {}, files);
    if (check.HasErrors)
      std::abort();
    const TRunResult result = CarryOutRun(files, check.Decisions);
    // A run counts only if the record holds one entry per file, 10 000 in all; otherwise the
    // program stops rather than print a ratio for partial work.
    if (!result.AllDone() || result.Record.size() != kFiles)
      std::abort();
  };
  for (auto _ : aState)
    aState.counters["ratio"] = Ratio(5, loop, apply, "rename_apply/rename_loop");
}
// One iteration is enough because Ratio does the repeating; real time affects only the library's
// own column, not the ratio.
BENCHMARK(BM_RenameApply)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_NameBuild(benchmark::State& aState) {
  QList<TRenameRow> rows;
  const QStringList commands = {QString(), QString(), QString(), "Mover apenas", "Copiar apenas", "Apagar"};
  // The differing divisors mix the cases evenly and repeatably. Row 0 has no command, a new
  // folder, a prefix and a suffix but no new name; row 9 has "Mover apenas", folder "Nova 9" and
  // name "Praia 9", with neither prefix nor suffix.
  for (int i = 0; i < kFiles; ++i) {
    TRenameRow row;
    row.Cmd = commands[i % commands.size()];
    row.OldFolder = QStringLiteral("/home/usuario/Fotos/Viagem %1/").arg(i % 37);
    row.NewFolder = i % 3 == 0 ? QStringLiteral("/home/usuario/Fotos/Nova %1").arg(i % 11) : QString();
    row.OldName = QStringLiteral("IMG_%1.JPG").arg(i);
    row.NewName = i % 4 == 0 ? QString() : QStringLiteral("Praia %1").arg(i);
    row.Prefix = i % 5 == 0 ? QStringLiteral("2015") : QString();
    row.Suffix = i % 7 == 0 ? QStringLiteral("x") : QString();
    rows.append(row);
  }
  TRenameOptions options;
  options.GlobalPrefix = QStringLiteral("Férias");
  // Both lambdas add their string lengths here, and DoNotOptimize reads the sum at the end, so the
  // compiler cannot drop the string building as unused.
  qsizetype sink = 0;
  const auto copy = [&] {
    for (const TRenameRow& row : rows)
      sink += (row.OldFolder + QLatin1Char('/') + row.OldName).size();
  };
  const auto build = [&] {
    for (const TRenameRow& row : rows)
      sink += DecideRow(row, options).Target.size();
  };
  for (auto _ : aState)
    aState.counters["ratio"] = Ratio(15, copy, build, "name_build/path_copy");
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_NameBuild)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  BenchTiming::KeepFreedMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
