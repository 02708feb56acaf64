// Catalogue speed on a tree of 1 000 folders of 100 empty files each (101 000 entries), against the keyed
// document store and a plain walk of the same tree, each measured in the same run:
//
//   build-rel/bench/bench_catalogue        (QUORVEL_BENCH_DIR chooses where the tree is made; removed after)
// Prints "ratio catalogue_save/keyed_write = X" (TCatalogo filled with the entries and saved, against a keyed
// document given the same keys and saved; goal <= 3), "ratio catalogue_load/keyed_parse = X" (TCatalogo made
// from the file, items and their item objects included, against reading the file into a keyed document; goal
// <= 3) and "ratio catalogue_update/dir_walk = X" ("Atualizar catálogo" after one file was added to every
// folder, against a plain recursive walk of the tree; goal <= 2.5). Times are processor times, the shortest of
// several runs.

#include "bench/support/BenchTiming.h"
#include "filemanager/uCatalogo.h"
#include "filemanager/uContainerModel.h"
#include "filemanager/ufrmFileManager.h"
#include "storage/uManager.h"
#include "util/Dialogs.h"
#include "util/Util.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int kFolders = 1000;
constexpr int kFiles = 100;
constexpr int kRuns = 5;
const QString kNone = QStringLiteral("None");

// No dialog may wait for an answer during a measurement.
class TSilentDialogs final : public Util::IDialogs {
public:
  void Information(const QString& text, const QString&) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
  void Warning(const QString& text, const QString&) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
  void Error(const QString& text, const QString&) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
  bool Question(const QString&, const QString&, bool) override { return false; }
  QString OpenFile(const QString&, const QString&, const QString&) override { return {}; }
  QStringList OpenFiles(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFile(const QString&, const QString&, const QString&) override { return {}; }
  QString BrowseFolder(const QString&, const QString&) override { return {}; }
};

void MakeTree(const QString& aBase) {
  for (int d = 0; d < kFolders; ++d) {
    const QString folder = aBase + QStringLiteral("/Pasta%1").arg(d);
    QDir().mkpath(folder);
    for (int f = 0; f < kFiles; ++f) {
      QFile file(folder + QStringLiteral("/arquivo%1.txt").arg(f));
      file.open(QIODevice::WriteOnly);
    }
  }
}

void AddOneFilePerFolder(const QString& aBase) {
  for (int d = 0; d < kFolders; ++d) {
    QFile file(aBase + QStringLiteral("/Pasta%1/novo.txt").arg(d));
    file.open(QIODevice::WriteOnly);
  }
}

qsizetype DirWalk(const QString& aBase) {
  qsizetype count = 0;
  QDirIterator it(aBase, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    benchmark::DoNotOptimize(it.next());
    ++count;
  }
  return count;
}

struct TEntry {
  QString Text;
  int Icon;
  std::shared_ptr<TContainerItem> Item;
};

// The baseline of a save: the same keys written into an empty keyed document, then saved.
void KeyedWrite(const QString& aFolder, const QString& aBase, const std::vector<TEntry>& aEntries) {
  TIniManager doc(aFolder, QStringList(), QStringLiteral("Baseline"), QStringLiteral(".catalogo"));
  doc.WriteKey(QStringLiteral("Base"), QStringLiteral("PastaBase"), aBase, ktString, kNone);
  for (size_t i = 0; i < aEntries.size(); ++i) {
    const TEntry& entry = aEntries[i];
    const TContainerItem& item = *entry.Item;
    const QString section = QStringLiteral("Item00000") + QString::number(i);
    const QString header = item.p_DisplayName();
    doc.WriteKey(section, QStringLiteral("DisplayName"), entry.Text, ktString, kNone);
    doc.WriteKey(section, QStringLiteral("Icon"), entry.Icon, ktInt, kNone);
    doc.WriteKey(section, QStringLiteral("Exist"), true, ktBool, kNone);
    doc.WriteKey(section, QStringLiteral("DisplayName"), item.p_DisplayName(), ktString, header);
    doc.WriteKey(section, QStringLiteral("HasDoc"), item.p_HasDoc(), ktBool, header);
    doc.WriteKey(section, QStringLiteral("FileName"), item.p_FileName(), ktString, header);
    doc.WriteKey(section, QStringLiteral("Text"), item.p_Text(), ktString, header);
    doc.WriteKey(section, QStringLiteral("Folder"), item.p_Folder(), ktString, header);
    doc.WriteKey(section, QStringLiteral("ShortFolder"), item.p_ShortFolder(), ktString, header);
    doc.WriteKey(section, QStringLiteral("Type"),
                 item.p_Type() == citFolder ? QStringLiteral("Folder") : QStringLiteral("File"), ktString, header);
  }
  doc.Save(QStringLiteral("Itens"));
}

void CatalogueSave(const QString& aBase, const std::vector<TEntry>& aEntries) {
  TCatalogo catalogo(QStringLiteral("Medida"), aBase, false);
  for (const TEntry& entry : aEntries) {
    catalogo.ItemAdd(entry.Text);
    TCatalogoItem* item = catalogo.p_ItemAtu();
    item->p_Icon(entry.Icon);
    item->p_Exist(true);
    item->p_Doc(entry.Item);
    catalogo.ItemUpd();
  }
  catalogo.Save();
}

double Shortest(const std::function<void()>& aPrepare, const std::function<void()>& aWork) {
  return BenchTiming::ShortestCpuSeconds(kRuns, aPrepare, aWork);
}

} // namespace

int main(int argc, char** argv) {
  BenchTiming::KeepFreedMemory();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TSilentDialogs dialogs;
  Util::SetDialogs(&dialogs);
  const QString root = qEnvironmentVariable("QUORVEL_BENCH_DIR");
  QTemporaryDir work(root.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_catalogue-XXXXXX")
                                    : root + QStringLiteral("/bench_catalogue-XXXXXX"));
  if (!work.isValid()) {
    std::fprintf(stderr, "cannot make the work folder\n");
    return 1;
  }
  Util::DataFolder = work.path() + QStringLiteral("/data/");
  Util::DefaultPersonalFolder = work.path() + QStringLiteral("/lists");
  Util::PersonalFolder = work.path() + QStringLiteral("/docs");
  QDir().mkpath(Util::DataFolder);
  QDir().mkpath(Util::PersonalFolder);
  const QString base = work.path() + QStringLiteral("/arvore");
  MakeTree(base);

  TfrmFileManager form;
  form.DropItem(base);
  std::vector<TEntry> entries;
  for (int i = 0; i < form.Container()->Count(); ++i)
    entries.push_back({form.Container()->Text(i), form.Container()->IconIndex(i), form.Container()->ItemRef(i)});

  const std::vector<double> save = BenchTiming::ShortestOfEach(
      kRuns, {[&] { KeyedWrite(Util::PersonalFolder, base, entries); }, [&] { CatalogueSave(base, entries); }});
  std::printf("ratio catalogue_save/keyed_write = %.2f\n", save[1] / save[0]);

  int loaded = 0;
  const std::vector<double> load = BenchTiming::ShortestOfEach(
      kRuns, {[&] {
                TIniManager doc(Util::PersonalFolder, QStringLiteral("Medida"), QStringLiteral(".catalogo"));
                benchmark::DoNotOptimize(doc.p_SecCount());
              },
              [&] {
                TCatalogo catalogo(QStringLiteral("Medida"), base);
                loaded = catalogo.p_Count();
              }});
  std::printf("ratio catalogue_load/keyed_parse = %.2f\n", load[1] / load[0]);

  // The catalogue of the tree as the form saves it; each update starts from it loaded afresh.
  form.findChild<QLineEdit*>(QStringLiteral("cxTextEditCatName"))->setText(QStringLiteral("Arvore"));
  form.cxBtnSaveWorkClick();
  auto* list = form.findChild<QComboBox*>(QStringLiteral("cxComboBoxCatList"));
  list->setCurrentIndex(list->findText(QStringLiteral("Arvore")));
  AddOneFilePerFolder(base);
  const double walk = Shortest([] {}, [&] { benchmark::DoNotOptimize(DirWalk(base)); });
  int before = 0;
  int after = 0;
  const double update = Shortest(
      [&] {
        form.cxBtnLoadWorkClick();
        before = form.Container()->Count();
      },
      [&] {
        form.cxBtnCatAtualizeClick();
        after = form.Container()->Count();
      });
  std::printf("ratio catalogue_update/dir_walk = %.2f\n", update / walk);
  std::fprintf(stderr,
               "(%zu entries; write %.3f s, save %.3f s; parse %.3f s, load %.3f s (%d items); walk %.3f s, update "
               "%.3f s (%d -> %d entries))\n",
               entries.size(), save[0], save[1], load[0], load[1], loaded, walk, update, before, after);
  Util::SetDialogs(nullptr);
  return 0;
}
