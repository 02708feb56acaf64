// Keyed document speed: reading a document into the model and saving it again, against merely reading the same
// file's lines (the baseline, measured in the same run), and the growth from a document to one eight times larger.
//
//   build-p/bench/bench_keyed
// Counters: ratio_to_lines (parse + save time / time to read the file's lines; goal <= 3) and growth
// (time of the 8x document / time of the 1x document; goal <= 10). Times are processor times, the shortest of
// several runs of each, and every document is written before anything is timed.

#include "storage/StorageText.h"
#include "storage/uManager.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>
#include <map>

namespace {

constexpr int kKeys = 50000;

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// A document of about aKeys keys: sections of 20 own keys and two headers of 15 keys each, with every type and
// a three-line list now and then. Written once per size by the store itself.
QString DocumentName(int aKeys) {
  static std::map<int, QString> made;
  auto it = made.find(aKeys);
  if (it != made.end())
    return it->second;
  const QString name = QStringLiteral("Doc%1").arg(aKeys);
  TIniManager doc(Folder().path(), name, ".iniEx");
  int written = 0;
  for (int s = 0; written < aKeys; ++s) {
    const QString section = QStringLiteral("Secao %1").arg(s);
    for (int k = 0; k < 50 && written < aKeys; ++k, ++written) {
      const QString header = k < 20 ? QStringLiteral("None") : QStringLiteral("Cabecalho %1").arg(k < 35 ? 1 : 2);
      const QString key = QStringLiteral("Chave%1").arg(k);
      switch (k % 5) {
      case 0:
        doc.WriteKey(section, key, written, ktInt, header);
        break;
      case 1:
        doc.WriteKey(section, key, QStringLiteral("Texto do valor número %1").arg(written), ktString, header);
        break;
      case 2:
        doc.WriteKey(section, key, written % 2 == 0, ktBool, header);
        break;
      case 3:
        doc.WriteKey(section, key, written / 7.0, ktFloat, header);
        break;
      default:
        doc.WriteMult(section, key, {"primeira linha", "segunda linha", QString::number(written)}, header);
      }
    }
  }
  doc.Save("Benchmark");
  return made[aKeys] = name;
}

QString DocumentPath(int aKeys) { return Folder().path() + "/" + DocumentName(aKeys) + ".iniEx"; }

// Processor time of the work, so that other programs running on the machine do not skew the ratios.
template <class F> double CpuSeconds(F&& aWork) {
  const std::clock_t start = std::clock();
  aWork();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void ReadLines(const QString& aPath) { benchmark::DoNotOptimize(StorageText::ReadLines(aPath).size()); }

void ParseAndSave(const QString& aName) {
  TIniManager doc(Folder().path(), aName, ".iniEx");
  doc.Save("");
  benchmark::DoNotOptimize(doc.p_SecCount());
}

// The shortest of several runs of the same work, each run following one of its own, so that every figure is
// taken in the steady state of its own work and not in whatever state the heap was left by the work timed before.
template <class F> double Shortest(int aRuns, F&& aWork) {
  aWork(); // warms the file cache and the heap
  double best = 1e9;
  for (int i = 0; i < aRuns; ++i)
    best = std::min(best, CpuSeconds(aWork));
  return best;
}

void BM_KeyedParseSaveVsReadLines(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const QString name = DocumentName(keys); // made before any timing
  const QString path = DocumentPath(keys);
  double read = 0, work = 0;
  for (auto _ : state) {
    read = Shortest(10, [&] { ReadLines(path); });
    work = Shortest(10, [&] { ParseAndSave(name); });
  }
  state.counters["ratio_to_lines"] = work / read;
  state.counters["work_ms"] = 1000 * work;
  state.counters["read_ms"] = 1000 * read;
}
BENCHMARK(BM_KeyedParseSaveVsReadLines)->Arg(kKeys)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KeyedGrowth(benchmark::State& state) {
  const QString small = DocumentName(kKeys);
  const QString large = DocumentName(8 * kKeys);
  double smallTime = 0, largeTime = 0;
  for (auto _ : state) {
    smallTime = Shortest(5, [&] { ParseAndSave(small); });
    largeTime = Shortest(5, [&] { ParseAndSave(large); });
  }
  state.counters["growth"] = largeTime / smallTime;
  state.counters["small_ms"] = 1000 * smallTime;
  state.counters["large_ms"] = 1000 * largeTime;
}
BENCHMARK(BM_KeyedGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  // Freed memory stays with the program instead of going back to the system, so that neither the work nor its
  // baseline is timed mapping fresh pages, whose cost on a shared virtual machine swings with the host's load.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
