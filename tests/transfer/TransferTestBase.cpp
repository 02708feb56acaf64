/*
 * Prepares and restores the environment of the transfer tests and turns file trees and queue rows
 * into plain lists and strings to compare. SetUp saves the trash variable before overriding it,
 * and TearDown relies on that saved state. The other helpers keep no state of their own.
 */
#include "tests/transfer/TransferTestBase.h"

#include "transfer/ufrmCopyMove.h"

#include <QDir>
#include <QDirIterator>

namespace TestSupport {

void TransferTest::SetUp() {
  QuorvelTest::SetUp();
  // Recorded apart from the value, because qgetenv returns an empty array both for an unset
  // variable and for an empty one.
  FHadHomeOnly = qEnvironmentVariableIsSet("QUORVEL_HOME_TRASH_ONLY");
  FSavedHomeOnly = qgetenv("QUORVEL_HOME_TRASH_ONLY");
  qputenv("QUORVEL_HOME_TRASH_ONLY", "1");
}

void TransferTest::TearDown() {
  if (FHadHomeOnly)
    qputenv("QUORVEL_HOME_TRASH_ONLY", FSavedHomeOnly);
  else
    qunsetenv("QUORVEL_HOME_TRASH_ONLY");
  QuorvelTest::TearDown();
}

QString TransferTest::Folder(const QString& aRelative) const {
  // Folder("fp") requests "fp/.x", then drops the three characters of "/.x".
  const QString path = TempPath(aRelative + QStringLiteral("/.x")).chopped(3);
  QDir().mkpath(path);
  return path;
}

QStringList TransferTest::FilesBelow(const QString& aFolder) {
  QStringList result;
  QDirIterator it(aFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext())
    result.append(QDir(aFolder).relativeFilePath(it.next()));
  // QDirIterator promises no order, so sorting keeps comparisons stable.
  result.sort();
  return result;
}

QString TransferTest::HomeTrash() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"); }

QList<int> TransferTest::Icons(const TCopyMoveQueue& aQueue) {
  QList<int> icons;
  for (int row = 0; row < aQueue.Rows()->Count(); ++row)
    icons.append(aQueue.Rows()->index(row).data(kRowIconRole).toInt());
  return icons;
}

QString TransferTest::Tip(const TCopyMoveQueue& aQueue, int aRow) {
  // The tooltip ends with the row's folder; what comes before it is the reason.
  QStringList lines = aQueue.Rows()->index(aRow).data(Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().startsWith(QStringLiteral("Pasta: ")))
    lines.removeLast();
  return lines.join(QLatin1Char('\n'));
}

} // namespace TestSupport
