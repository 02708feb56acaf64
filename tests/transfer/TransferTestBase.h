#pragma once
// Fixture of the transfer suites: the common fresh home, only the home trash (under this test's own data
// folder), and small helpers for trees of files.

#include "tests/support/QuorvelTest.h"

#include <QString>
#include <QStringList>

class TCopyMoveQueue;

namespace TestSupport {

class TransferTest : public QuorvelTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // A folder in this test's temporary area, created, without a trailing separator.
  QString Folder(const QString& aRelative) const;
  // Every file below aFolder as relative paths, sorted (hidden files included), so leftovers show up.
  static QStringList FilesBelow(const QString& aFolder);
  static QString HomeTrash();
  // The status icon of every row of a queue, and the failure reason of one (its tooltip without the folder).
  static QList<int> Icons(const TCopyMoveQueue& aQueue);
  static QString Tip(const TCopyMoveQueue& aQueue, int aRow);

private:
  QByteArray FSavedHomeOnly;
  bool FHadHomeOnly = false;
};

} // namespace TestSupport
