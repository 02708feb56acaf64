// Keyed document speed: reading a document into the model and saving it again, against merely reading the same
// file's lines (the baseline, measured in the same run), and the growth from a document to one eight times larger.
//
//   build-k/bench/bench_keyed
// Counters: ratio_to_lines (parse + save time / time to read the file's lines; goal <= 3) and growth
// (time of the 8x document / time of the 1x document; goal <= 10).

#include "storage/StorageText.h"
#include "storage/uManager.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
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

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The shortest of a few reads of the file's lines.
double LinesSeconds(int aKeys) {
  const QString path = DocumentPath(aKeys);
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(StorageText::ReadLines(path));
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
  }
  return best;
}

void ParseAndSave(int aKeys) {
  TIniManager doc(Folder().path(), DocumentName(aKeys), ".iniEx");
  doc.Save("");
  benchmark::DoNotOptimize(doc.p_SecCount());
}

void BM_ReadLines(benchmark::State& state) {
  const QString path = DocumentPath(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(StorageText::ReadLines(path));
}
BENCHMARK(BM_ReadLines)->Arg(kKeys)->Unit(benchmark::kMillisecond);

void BM_KeyedParseSave(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const double baseline = LinesSeconds(keys);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ParseAndSave(keys);
    total += Seconds(std::chrono::steady_clock::now() - start);
  }
  state.counters["ratio_to_lines"] = total / static_cast<double>(state.iterations()) / baseline;
}
BENCHMARK(BM_KeyedParseSave)->Arg(kKeys)->Unit(benchmark::kMillisecond);

void BM_KeyedGrowth(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    ParseAndSave(kKeys);
    small += Seconds(std::chrono::steady_clock::now() - start);
    start = std::chrono::steady_clock::now();
    ParseAndSave(8 * kKeys);
    large += Seconds(std::chrono::steady_clock::now() - start);
  }
  state.counters["growth"] = large / small;
}
BENCHMARK(BM_KeyedGrowth)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
