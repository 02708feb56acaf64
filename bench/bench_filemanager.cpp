// File manager speed: loading a folder tree into the container against a plain recursive walk of the same tree,
// sorting 100 000 folder entries into place against one pass over the entries, and the longest wait of the event
// loop during a load.
//
//   build-rel/bench/bench_filemanager
// Prints three lines: "ratio container_load/dir_walk = X" (goal <= 2.0), "ratio place_folders/list_pass = X"
// (goal <= 10) and "max event gap during load = N ms" (goal <= 50). Times are processor times, the shortest of
// several runs; the tree (10 000 folders of 9 files each) is written before anything is timed.

#include "bench/support/BenchTiming.h"
#include "filemanager/uContainerModel.h"
#include "filemanager/ufrmFileManager.h"
#include "util/Util.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int kTop = 100;
constexpr int kSub = 99;
constexpr int kFiles = 9;
constexpr int kRuns = 5;

void MakeTree(const QString& aBase) {
  auto files = [](const QString& aFolder) {
    for (int f = 0; f < kFiles; ++f) {
      QFile file(aFolder + QStringLiteral("/arquivo%1.txt").arg(f));
      file.open(QIODevice::WriteOnly);
    }
  };
  for (int t = 0; t < kTop; ++t) {
    const QString top = aBase + QStringLiteral("/Pasta%1").arg(t);
    QDir().mkpath(top);
    files(top);
    for (int s = 0; s < kSub; ++s) {
      const QString sub = top + QStringLiteral("/Sub%1").arg(s);
      QDir().mkpath(sub);
      files(sub);
    }
  }
}

QStringList DirWalk(const QString& aBase) {
  QStringList paths;
  QDirIterator it(aBase, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    paths.append(it.next());
  return paths;
}

// 100 000 entries in which every folder entry stands before its parent's files: per top folder, its entry, the
// entries of its sub-folders, its own files, then the files of each sub-folder.
void FillUnplaced(TContainerModel& aModel) {
  aModel.Clear();
  aModel.SetDeferred(true);
  auto folder = [&aModel](const QString& aText) {
    auto item = std::make_shared<TContainerItem>(aText, 52);
    item->setShortFolder(aText);
    aModel.Add(aText, 52, std::move(item));
  };
  auto files = [&aModel](const QString& aShort) {
    for (int f = 0; f < kFiles; ++f) {
      const QString name = QStringLiteral("arquivo%1.txt").arg(f);
      auto item = std::make_shared<TContainerItem>(name, 50, QStringLiteral("/b/") + aShort + QLatin1Char('/'), name);
      item->setShortFolder(aShort);
      aModel.Add(name, 50, std::move(item));
    }
  };
  for (int t = 0; t < kTop; ++t) {
    const QString top = QStringLiteral("Pasta%1").arg(t);
    folder(top + QLatin1Char('/'));
    for (int s = 0; s < kSub; ++s)
      folder(top + QStringLiteral("/Sub%1/").arg(s));
    files(top);
    for (int s = 0; s < kSub; ++s)
      files(top + QStringLiteral("/Sub%1").arg(s));
  }
  aModel.SetDeferred(false);
}

// The baseline of the sort: one pass reading each entry's text and item, looking its folder up by text.
int ListPass(const TContainerModel& aModel, const QHash<QString, int>& aFolders) {
  int found = 0;
  for (int i = 0; i < aModel.Count(); ++i) {
    const QString text = aModel.Text(i);
    const TContainerItem* item = aModel.Item(i);
    if (!text.isEmpty() && aFolders.contains(item->p_ShortFolder()))
      ++found;
  }
  return found;
}

double Shortest(const std::function<void()>& aPrepare, const std::function<void()>& aWork) {
  return BenchTiming::ShortestCpuSeconds(kRuns, aPrepare, aWork);
}

} // namespace

int main(int argc, char** argv) {
  BenchTiming::KeepFreedMemory();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir work;
  Util::DataFolder = work.path() + QLatin1Char('/');
  const QString base = work.path() + QStringLiteral("/arvore");
  MakeTree(base);

  TfrmFileManager form;
  int loaded = 0;
  const std::vector<double> load =
      BenchTiming::ShortestOfEach(kRuns, {[&] { benchmark::DoNotOptimize(DirWalk(base).size()); },
                                          [&] {
                                            form.DropItem(base);
                                            loaded = form.Container()->Count();
                                          }});
  std::printf("ratio container_load/dir_walk = %.2f\n", load[1] / load[0]);

  TContainerModel model;
  FillUnplaced(model);
  QHash<QString, int> folderTexts;
  for (int i = 0; i < model.Count(); ++i)
    if (model.IconIndex(i) == 52)
      folderTexts.insert(model.Text(i), i);
  const double pass = Shortest([] {}, [&] { benchmark::DoNotOptimize(ListPass(model, folderTexts)); });
  const double place = Shortest([&] { FillUnplaced(*form.Container()); }, [&] { form.PlaceFolders(); });
  std::printf("ratio place_folders/list_pass = %.2f\n", place / pass);

  QElapsedTimer clock;
  qint64 last = 0;
  qint64 maxGap = 0;
  qint64 gapEnd = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (now - last > maxGap) {
      maxGap = now - last;
      gapEnd = now;
    }
    last = now;
  });
  clock.start();
  ticker.start();
  form.DropItem(base);
  const qint64 now = clock.elapsed();
  if (now - last > maxGap) {
    maxGap = now - last;
    gapEnd = now;
  }
  ticker.stop();
  std::printf("max event gap during load = %lld ms\n", static_cast<long long>(maxGap));
  std::fprintf(stderr,
               "(%d entries loaded; walk %.3f s, load %.3f s; pass %.4f s, sort %.4f s; longest gap ended at %lld of "
               "%lld ms)\n",
               loaded, load[0], load[1], pass, place, static_cast<long long>(gapEnd), static_cast<long long>(now));
  return 0;
}
