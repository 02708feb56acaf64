// Notes form speed: opening the notes of a project and deleting one note, against reading and saving the same
// document with the keyed store alone (the baseline, measured in the same run).
//
//   build-rel/bench/bench_notes
// Counter: ratio notes_load_save/keyed_parse_save (goal <= 3). The ".Notes" of 10 000 notes is made by the store
// before anything is timed; times are processor times, the shortest of several runs of each.

#include "bench/support/BenchTiming.h"
#include "mail/ufrmNotes.h"
#include "storage/uManager.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kNotes = 10000;

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

QString Path() { return Folder().path() + "/"; }

// The project "Bench": notes of two to four lines each, written by the store itself.
void MakeNotes() {
  TIniManager doc(Path(), QStringLiteral("Bench"), QStringLiteral(".Notes"));
  for (int n = 0; n < kNotes; ++n) {
    const QString title = QStringLiteral("Anotação número %1").arg(n);
    doc.WriteKey(QStringLiteral("Notas"), QStringLiteral("Project"), QStringLiteral("Bench"), ktString, title);
    doc.WriteKey(QStringLiteral("Notas"), QStringLiteral("Usuario"), QStringLiteral("ana"), ktString, title);
    QStringList lines{QStringLiteral("Primeira linha da nota %1").arg(n), QStringLiteral("  recuada")};
    for (int extra = 0; extra < n % 3; ++extra)
      lines.append(QStringLiteral("mais uma linha"));
    doc.WriteMult(QStringLiteral("Notas"), QStringLiteral("Nota"), lines, title);
  }
  doc.Save(QStringLiteral("Anotações de projeto"));
}

void KeyedParseSave() {
  TIniManager doc(Path(), QStringLiteral("Bench"), QStringLiteral(".Notes"));
  doc.Save(QStringLiteral("Anotações de projeto"));
  benchmark::DoNotOptimize(doc.p_SecCount());
}

void NotesLoadDelete() {
  TfrmNotesA form;
  form.Inicializar(Path(), QStringLiteral("Bench"), QStringLiteral("ana"));
  QListWidgetItem* first = form.cxListBoxNotesList->item(0);
  form.cxListBoxNotesList->setCurrentItem(first);
  first->setSelected(true);
  form.ApagarAnotacaoClick();
  benchmark::DoNotOptimize(form.cxListBoxNotesList->count());
}

void BM_NotesLoadSaveVsKeyedParseSave(benchmark::State& state) {
  MakeNotes();
  BenchTiming::ReportRatio(
      state, 10, [] { KeyedParseSave(); }, [] { NotesLoadDelete(); }, "ratio", "keyed_ms", "notes_ms");
  std::printf("ratio notes_load_save/keyed_parse_save = %.2f\n", state.counters["ratio"].value);
}
BENCHMARK(BM_NotesLoadSaveVsKeyedParseSave)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  BenchTiming::KeepFreedMemory();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
