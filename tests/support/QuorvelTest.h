#pragma once
// Base fixture of every suite: each test gets fresh temporary HOME, TMPDIR and XDG folders, empty shared state
// scripted dialogs and fake shell and network neighbourhood, so no test reads or writes the real user's files or shows
// a real dialog.

#include "tests/support/FakeNetworkBrowser.h"
#include "tests/support/FakeShell.h"
#include "tests/support/ScriptedDialogs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace TestSupport {

class QuorvelTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Fixes the shared folders (DataFolder, ...) inside this test's home and creates the data folder.
  void InitSharedState();

  // The temporary home of this test, without a trailing separator.
  QString Home() const;
  // A path inside the temporary folder of this test (not in HOME); its parent folders are created.
  QString TempPath(const QString& relative) const;
  // Writes bytes to a file, creating its folders; returns the full path.
  QString WriteFile(const QString& path, const QByteArray& bytes) const;
  static QByteArray ReadFile(const QString& path);
  // The permission bits of a file (0600 for owner-only), -1 when there is none.
  static int FileMode(const QString& path);
  // Makes the program read its installation settings from a file of this test holding the given INI text; the
  // previous setting comes back after the test. Returns the file's path.
  QString UseInstallSettings(const QByteArray& iniText);

  TScriptedDialogs dialogs;
  // Installed for every test so that nothing reaches a real browser, program or network neighbourhood.
  TFakeShell shell;
  TFakeNetworkBrowser network;

private:
  std::unique_ptr<QTemporaryDir> FRoot;
  struct TSavedVariable {
    QByteArray Name;
    QByteArray Value;
    bool WasSet;
  };
  QList<TSavedVariable> FSavedEnv;
};

} // namespace TestSupport

// Lets GoogleTest print Qt strings in failure messages.
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QStringList& list, std::ostream* os);
