// Runs one journaled run over a prepared tree, as the program runs it, and waits to be killed:
//   journal_kill_driver <kind> <tree> <data folder>
// kind: move, copy, tree (the copy/move queue) or chain, cycle (the renamer). The test prepares the tree and
// knows each kind's end state.

#include "rename/uRenameJournal.h"
#include "rename/uRenameRun.h"
#include "transfer/ufrmCopyMove.h"
#include "util/Util.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 4)
    return 2;
  const QString kind = QString::fromLocal8Bit(argv[1]);
  const QString tree = QString::fromLocal8Bit(argv[2]);
  Util::DataFolder = QString::fromLocal8Bit(argv[3]) + QLatin1Char('/');
  Util::LogFileName = Util::DataFolder + QStringLiteral("Log.log");
  const QString src = tree + QStringLiteral("/src");
  const QStringList names = QDir(src).entryList(QDir::Files, QDir::Name);

  if (kind == QLatin1String("chain") || kind == QLatin1String("cycle")) {
    // chain: groups of ten, each file taking the next one's name and the last a new one; cycle: groups of three
    // turning round.
    const int group = kind == QLatin1String("chain") ? 10 : 3;
    QList<TRowDecision> decisions;
    for (int i = 0; i + group <= names.size(); i += group)
      for (int k = 0; k < group; ++k) {
        const QString to = k + 1 < group ? names[i + k + 1]
                           : group == 3  ? names[i]
                                         : names[i + k] + QStringLiteral(".novo");
        decisions.append({raMove, src + QLatin1Char('/') + names[i + k], src + QLatin1Char('/') + to});
      }
    TRenameFiles files;
    TJournaledRenameFiles journaled(files);
    journaled.BeginRun(decisions);
    const TRunResult result = CarryOutRun(journaled, decisions);
    journaled.End();
    return result.AllDone() ? 0 : 1;
  }
  TfrmCopyMove queue;
  queue.p_Destino(tree + QStringLiteral("/dst"));
  const bool byFolder = kind == QLatin1String("tree");
  queue.setOperation(kind == QLatin1String("move") ? TSetCopyOperation{coMove}
                     : byFolder                    ? TSetCopyOperation{coCopy, coTree}
                                                   : TSetCopyOperation{coCopy});
  QStringList lines;
  for (const QString& name : names) {
    // tree: every ten files go to a folder of their own below the destination
    const QString shortFolder = byFolder ? QStringLiteral("p%1/").arg(lines.size() / 10) : QStringLiteral("Raiz");
    lines.append(src + QLatin1Char('/') + name + QLatin1Char('\t') + shortFolder +
                 (byFolder ? QString() : QStringLiteral("\tsrc")));
  }
  queue.addItens(lines);
  queue.hide();
  queue.Start();
  return queue.p_HasFailed() ? 1 : 0;
}
