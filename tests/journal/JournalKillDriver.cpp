// Runs one journaled run over a prepared tree, as the program runs it, and waits to be killed:
//   journal_kill_driver <kind> <tree> <data folder>
// kind: move, copy, tree, delete (the copy/move queue; delete sends to the trash of $XDG_DATA_HOME), chain, cycle,
// rename-copy (the renamer), or copy-named, move-named: the queue's copy and move taking the path of a file system
// without nameless files (a hidden temporary name), the move as across file systems. The test prepares the tree
// and knows each kind's end state. With QUORVEL_KILL_AT=<step>:<n> the driver kills itself when the file step of
// that name is about to happen for the n-th time.

#include "rename/uRenameJournal.h"
#include "rename/uRenameRun.h"
#include "transfer/uFileTransfer.h"
#include "transfer/ufrmCopyMove.h"
#include "util/Util.h"

#include <QApplication>
#include <QDir>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

using Transfer::TFileStep;

// The steps a kill can be aimed at.
const std::pair<const char*, TFileStep> kSteps[] = {{"journal", TFileStep::fsJournalWrite},
                                                    {"create", TFileStep::fsCreateTarget},
                                                    {"write", TFileStep::fsWriteData},
                                                    {"place", TFileStep::fsPlaceTarget},
                                                    {"delete-source", TFileStep::fsDeleteSource},
                                                    {"recycle", TFileStep::fsRecycle}};

struct TKillAt {
  bool Armed = false;
  TFileStep Step = TFileStep::fsJournalWrite;
  int Count = 0;
};

TKillAt KillAtFromEnvironment() {
  TKillAt at;
  const QStringList parts = qEnvironmentVariable("QUORVEL_KILL_AT").split(QLatin1Char(':'));
  if (parts.size() != 2)
    return at;
  for (const auto& [name, step] : kSteps)
    if (parts[0] == QLatin1String(name)) {
      at.Armed = true;
      at.Step = step;
    }
  at.Count = parts[1].toInt();
  return at;
}

// One journaled renamer run, as the renamer's window carries it out.
int RunRenamer(const QList<TRowDecision>& aDecisions) {
  TRenameFiles files;
  TJournaledRenameFiles journaled(files);
  journaled.BeginRun(aDecisions);
  const TRunResult result = CarryOutRun(journaled, aDecisions);
  journaled.End();
  return result.AllDone() ? 0 : 1;
}

} // namespace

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

  const TKillAt killAt = KillAtFromEnvironment();
  const bool named = kind.endsWith(QLatin1String("-named"));
  std::atomic<int> asked = 0;
  Transfer::TFaultScope faults([&](TFileStep aStep, const QString&, qint64) {
    if (killAt.Armed && aStep == killAt.Step && ++asked == killAt.Count)
      ::raise(SIGKILL);
    if (named && aStep == TFileStep::fsCreateNameless)
      return EOPNOTSUPP;
    if (named && aStep == TFileStep::fsRenameSource)
      return EXDEV;
    return 0;
  });

  if (kind == QLatin1String("rename-copy")) {
    // Every file copied to a new name beside it.
    QList<TRowDecision> decisions;
    for (const QString& name : names)
      decisions.append(
          {raCopy, src + QLatin1Char('/') + name, src + QLatin1Char('/') + name + QStringLiteral(".copia")});
    return RunRenamer(decisions);
  }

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
    return RunRenamer(decisions);
  }
  TfrmCopyMove queue;
  queue.p_Destino(tree + QStringLiteral("/dst"));
  const bool byFolder = kind == QLatin1String("tree");
  queue.setOperation(kind.startsWith(QLatin1String("move")) ? TSetCopyOperation{coMove}
                     : kind == QLatin1String("delete")      ? TSetCopyOperation{coDelete}
                     : byFolder                             ? TSetCopyOperation{coCopy, coTree}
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
