// Loading a tagged document against reading the same file's lines, in the same run.
//   ratio  = tagged load time / line read time          (goal: <= 5 for 100 000 lines)
//   growth = load time of 8x the lines / load time of 1x (goal: <= 10)
// Times are processor times, the shortest of several runs of each; the documents are written before any timing.
//   build-rel/bench/bench_tagged

#include "bench/support/BenchTiming.h"
#include "storage/StorageText.h"
#include "storage/UMyIniExInx.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using BenchTiming::ReportRatio;

// A document of about aLines lines shaped like real ones: sections with a comment, keys and a value at section
// level, and many headers each holding keys and a value.
QString MakeDocument(const QString& aFolder, int aLines) {
  const QString file = aFolder + QStringLiteral("/doc%1.inx").arg(aLines);
  if (QFile::exists(file))
    return file;
  QStringList lines;
  lines.reserve(aLines + 2000);
  for (int s = 0; lines.size() < aLines; ++s) {
    lines << QStringLiteral("<Section=Secao %1>").arg(s) << "<Comment=nota>"
          << "linha de nota"
          << "</Comment>";
    for (int k = 0; k < 20; ++k)
      lines << QStringLiteral("<Key=Chave%1>").arg(k) << QStringLiteral("S|valor %1 da seção %2").arg(k).arg(s)
            << "</Key>";
    lines << "<Mult=Lista>";
    for (int m = 0; m < 20; ++m)
      lines << QStringLiteral("item %1").arg(m);
    lines << "</Mult>";
    for (int h = 0; h < 30; ++h) {
      lines << QStringLiteral("<Header=conta%1>").arg(h);
      for (int k = 0; k < 8; ++k)
        lines << QStringLiteral("<Key=K%1>").arg(k) << QStringLiteral("I|%1").arg(h * 100 + k) << "</Key>";
      lines << "<Mult=Ultimos>"
            << "a"
            << "b"
            << "c"
            << "d"
            << "e"
            << "</Mult>"
            << "</Header>";
    }
    lines << "</Section>";
  }
  StorageText::WriteLines(file, lines);
  return file;
}

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

void Load(const QString& aFile) {
  UMyIniExInx::TManager manager(aFile, true);
  manager.iSaveOnFree(false);
  benchmark::DoNotOptimize(manager.MySections()->CountSections());
}

void BM_TaggedLoadVsReadLines(benchmark::State& state) {
  const QString file = MakeDocument(Folder().path(), static_cast<int>(state.range(0)));
  ReportRatio(
      state, 15, [&] { benchmark::DoNotOptimize(StorageText::ReadLines(file).size()); }, [&] { Load(file); }, "ratio",
      "read_ms", "load_ms");
}
BENCHMARK(BM_TaggedLoadVsReadLines)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TaggedLoadGrowth(benchmark::State& state) {
  const QString small = MakeDocument(Folder().path(), 100000);
  const QString large = MakeDocument(Folder().path(), 800000);
  ReportRatio(
      state, 10, [&] { Load(small); }, [&] { Load(large); }, "growth", "small_ms", "large_ms");
}
BENCHMARK(BM_TaggedLoadGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  BenchTiming::KeepFreedMemory();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
