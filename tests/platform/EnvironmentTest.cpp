// The per-user environment file and name resolution.

#include "platform/Environment.h"
#include "tests/support/QuorvelTest.h"

#include <QDir>
#include <QStandardPaths>

// Checks appending to the per-user environment.d file below the fixture's home, including the
// refusals that must leave no file behind, and the answers for numeric and blank host names.
class EnvironmentTest : public TestSupport::QuorvelTest {};

TEST_F(EnvironmentTest, AddsEachFolderOnceInsideTheConfigurationFolder) {
  const QString file = Platform::UserEnvironmentFile();
  ASSERT_TRUE(file.startsWith(Home())) << file.toStdString();
  EXPECT_TRUE(file.endsWith("/environment.d/60-quorvel-path.conf"));
  ASSERT_TRUE(Platform::AppendToUserEnvironment("Path", "/opt/Zenva Common"));
  // The name differs only in case and the folder is already listed, so this call succeeds yet adds
  // nothing: a single PATH line, in capitals, is expected.
  ASSERT_TRUE(Platform::AppendToUserEnvironment("path", "/opt/Zenva Common"));
  ASSERT_TRUE(Platform::AppendToUserEnvironment("LD_LIBRARY_PATH", "/opt/zenva/lib"));
  EXPECT_EQ(ReadFile(file),
            "PATH=\"${PATH}:/opt/Zenva Common\"\nLD_LIBRARY_PATH=\"${LD_LIBRARY_PATH}:/opt/zenva/lib\"\n");
}

TEST_F(EnvironmentTest, RefusesWhatTheFileCannotCarryAndReportsWriteFailures) {
  QString error;
  // Inside the quoted value a line break would start a second assignment, and $, a quote or a
  // backslash would change its meaning.
  for (const char* folder : {"/a\nPATH=/evil", "/a$HOME", "/a\"b", "/a\\b", ""}) {
    EXPECT_FALSE(Platform::AppendToUserEnvironment("Path", folder, &error)) << folder;
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_FALSE(Platform::AppendToUserEnvironment("PATH=x", "/a", &error));
  EXPECT_FALSE(QFile::exists(Platform::UserEnvironmentFile()));

  // A file where the folder should be: the environment file cannot be written.
  WriteFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/environment.d", "x");
  // Emptied because the refusals above left text in it, which would satisfy the last check.
  error.clear();
  EXPECT_FALSE(Platform::AppendToUserEnvironment("Path", "/opt/zenva", &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(Resolve, NumericAndEmptyHosts) {
  EXPECT_EQ(Platform::ResolveIPv4("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(Platform::ResolveIPv4(""), "");
  EXPECT_EQ(Platform::ResolveIPv4("  "), "");
}
