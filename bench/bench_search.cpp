// File manager search speed: "Buscar" marking every hit without stopping, then "Marcar todos", over 100 000
// entries, against one pass that reads each entry's text and mark and applies the same match test.
//
//   QUORVEL_BENCH_DIR=/var/tmp/qbench build-rel/bench/bench_search
// Prints "ratio search_mark_time/one_pass = X" (goal <= 3.0). Times are processor times, the shortest of several
// runs; the tree (100 folders of 1 000 files) is written under QUORVEL_BENCH_DIR (else a temporary folder) and
// loaded before anything is timed, and removed at the end.

#include "bench/support/BenchTiming.h"
#include "filemanager/uContainerModel.h"
#include "filemanager/uContainerSearch.h"
#include "filemanager/ufrmFileManager.h"
#include "util/Util.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

constexpr int kFolders = 100;
constexpr int kFiles = 1000;
constexpr int kRuns = 5;

void MakeTree(const QString& aBase) {
  for (int d = 0; d < kFolders; ++d) {
    const QString folder = aBase + QStringLiteral("/Pasta%1").arg(d);
    QDir().mkpath(folder);
    for (int f = 0; f < kFiles; ++f) {
      QFile file(folder + QStringLiteral("/arquivo%1.txt").arg(f));
      if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    }
  }
}

// The baseline: each entry's text and mark read once, and the search's match test applied.
int OnePass(const TContainerModel& aModel, const ContainerSearch::TSearchMatch& aMatch) {
  int found = 0;
  for (int i = 0; i < aModel.Count(); ++i) {
    const TContainerItem* item = aModel.Item(i);
    const QString text = item ? item->p_Text() : aModel.Text(i);
    const bool folder = aModel.IconIndex(i) == TContainerItem::kFolderIcon;
    if (aMatch.Matches(item, text, folder) && !aModel.Checked(i))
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
  QString where = qEnvironmentVariable("QUORVEL_BENCH_DIR");
  if (where.isEmpty())
    where = QDir::tempPath();
  QDir().mkpath(where);
  auto work = std::make_unique<QTemporaryDir>(where + QStringLiteral("/bench_search-XXXXXX"));
  Util::DataFolder = work->path() + QLatin1Char('/');
  const QString base = work->path() + QStringLiteral("/arvore");
  MakeTree(base);

  auto form = std::make_unique<TfrmFileManager>();
  form->resize(1000, 800);
  form->show();
  if (!form->DropItem(base))
    qFatal("load failed");
  auto box = [&form](const char* aName) { return form->findChild<QCheckBox*>(QString::fromLatin1(aName)); };
  box("cxCheckBoxSearchMarkFounded")->setChecked(true);
  box("cxCheckBoxSearchMarkNoStop")->setChecked(true);
  box("cxCheckBoxSearchMarkFilesOnly")->setChecked(false);
  form->findChild<QLineEdit*>(QStringLiteral("cxTextEditSearchWord"))->setText(QStringLiteral("arquivo"));
  form->findChild<QComboBox*>(QStringLiteral("cxComboBoxOnde"))->setCurrentIndex(ContainerSearch::swFileName);
  QAction* markAll = form->findChild<QAction*>(QStringLiteral("pmMarcarTodos"));
  const TContainerModel& model = *form->Container();

  const ContainerSearch::TSearchMatch match(QStringLiteral("arquivo"), ContainerSearch::swFileName, false,
                                            form->SearchFoldersText(), false);
  int found = 0;
  const double pass = Shortest([] {}, [&] { found = OnePass(model, match); });
  const double search = Shortest([&] { form->MarkAll(false); },
                                 [&] {
                                   form->cxBtnContainerSearchClick(QStringLiteral("Buscar"));
                                   markAll->trigger();
                                 });
  std::printf("ratio search_mark_time/one_pass = %.2f\n", search / pass);
  std::fprintf(stderr,
               "(%d entries, %d found by the pass, %d files and %d folders marked; pass %.4f s, search %.4f s)\n",
               model.Count(), found, form->p_FileChecked(), form->p_FolderChecked(), pass, search);
  form.reset();
  work.reset();
  return 0;
}
