// Keyed document speed: reading a document into the model and saving it again, against merely reading the same
// file's lines (the baseline, measured in the same run), and the growth from a document to one eight times larger.
//
//   build-rel/bench/bench_keyed
// Counters: ratio_to_lines (parse + save time / time to read the file's lines; goal <= 3) and growth
// (time of the 8x document / time of the 1x document; goal <= 10). Times are processor times, the shortest of
// several runs of each, and every document is written before anything is timed.

#include "bench/support/BenchTiming.h"
#include "storage/StorageText.h"
#include "storage/uManager.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using BenchTiming::ReportRatio;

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

void ReadLines(const QString& aPath) { benchmark::DoNotOptimize(StorageText::ReadLines(aPath).size()); }

void ParseAndSave(const QString& aName) {
  TIniManager doc(Folder().path(), aName, ".iniEx");
  doc.Save("");
  benchmark::DoNotOptimize(doc.p_SecCount());
}

void BM_KeyedParseSaveVsReadLines(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const QString name = DocumentName(keys); // made before any timing
  const QString path = DocumentPath(keys);
  ReportRatio(
      state, 15, [&] { ReadLines(path); }, [&] { ParseAndSave(name); }, "ratio_to_lines", "read_ms", "work_ms");
}
BENCHMARK(BM_KeyedParseSaveVsReadLines)->Arg(kKeys)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KeyedGrowth(benchmark::State& state) {
  const QString small = DocumentName(kKeys);
  const QString large = DocumentName(8 * kKeys);
  ReportRatio(
      state, 10, [&] { ParseAndSave(small); }, [&] { ParseAndSave(large); }, "growth", "small_ms", "large_ms");
}
BENCHMARK(BM_KeyedGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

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
