/*
 * Gives each test case a private folder tree and points the home, temporary and XDG variables into
 * it. SetUp saves the old environment before changing it, then resets the shared state and
 * installs the test's dialogs; TearDown undoes this and deletes the tree. The path and file
 * helpers depend on that folder, so those that build paths work only between the two calls. The
 * printers at the end let GoogleTest show Qt strings as readable text in failure messages.
 */
#include "tests/support/QuorvelTest.h"

#include "util/Dialogs.h"
#include "util/Util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <ostream>
#include <sys/stat.h>

namespace TestSupport {

namespace {
const char* const kIsolatedVariables[] = {"HOME",
                                          "TMPDIR",
                                          "XDG_CONFIG_HOME",
                                          "XDG_DATA_HOME",
                                          "XDG_CACHE_HOME",
                                          "XDG_RUNTIME_DIR",
                                          "XDG_DATA_DIRS",
                                          "XDG_CONFIG_DIRS",
                                          "QUORVEL_INSTALL_SETTINGS",
                                          "QUORVEL_HOME_TRASH_ONLY"};
}

void QuorvelTest::SetUp() {
  // The temporary folder is looked up here, before TMPDIR is redirected into the tree being
  // created.
  FRoot = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvel-case-XXXXXX"));
  ASSERT_TRUE(FRoot->isValid());
  const QString root = FRoot->path();
  // Records whether each variable was set, because qgetenv gives the same empty value for an unset
  // variable and an empty one. A variable changed by any test helper must be in this list to be
  // restored.
  for (const char* name : kIsolatedVariables)
    FSavedEnv.append({QByteArray(name), qgetenv(name), qEnvironmentVariableIsSet(name)});
  const QStringList folders = {"home",    "tmp",   "home/.config", "home/.local/share", "home/.cache",
                               "runtime", "share", "etc-xdg",      "home/Documents"};
  for (const QString& folder : folders)
    QDir().mkpath(root + "/" + folder);
  // The XDG rules require the runtime folder to be accessible to its owner alone.
  QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("HOME", (root + "/home").toLocal8Bit());
  qputenv("TMPDIR", (root + "/tmp").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (root + "/home/.local/share").toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (root + "/home/.cache").toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toLocal8Bit());
  qputenv("XDG_DATA_DIRS", (root + "/share").toLocal8Bit());
  qputenv("XDG_CONFIG_DIRS", (root + "/etc-xdg").toLocal8Bit());
  // Only the trash under the case's own data folder: never another mount's trash of the machine.
  qputenv("QUORVEL_HOME_TRASH_ONLY", "1");
  Util::ResetSharedState();
  Util::SetDialogs(&dialogs);
}

void QuorvelTest::TearDown() {
  // Withdraws the pointer to this object's dialogs before the test object goes away.
  Util::SetDialogs(nullptr);
  Util::ResetSharedState();
  for (const auto& saved : FSavedEnv) {
    if (saved.WasSet)
      qputenv(saved.Name.constData(), saved.Value);
    else
      qunsetenv(saved.Name.constData());
  }
  FSavedEnv.clear();
  FRoot.reset();
}

// The data folder's path is read after the shared state is initialised, then created if it does
// not exist.
void QuorvelTest::InitSharedState() {
  Util::InitSharedState();
  QDir().mkpath(Util::DataFolder);
}

QString QuorvelTest::Home() const { return FRoot->path() + "/home"; }

// Creates the parent folders but not the file: "install/a.ini" makes tmp/install and returns the
// path inside it.
QString QuorvelTest::TempPath(const QString& relative) const {
  const QString path = FRoot->path() + "/tmp/" + relative;
  QDir().mkpath(QFileInfo(path).absolutePath());
  return path;
}

QString QuorvelTest::WriteFile(const QString& path, const QByteArray& bytes) const {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
  return path;
}

QString QuorvelTest::UseInstallSettings(const QByteArray& iniText) {
  const QString path = WriteFile(TempPath(QStringLiteral("install/quorvel-install.ini")), iniText);
  qputenv("QUORVEL_INSTALL_SETTINGS", path.toLocal8Bit());
  return path;
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray QuorvelTest::ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.readAll();
}

// Follows symbolic links, so the mode is the target's. The mask drops the file type: 0100644
// becomes 0644; -1 means stat failed.
int QuorvelTest::FileMode(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0)
    return -1;
  return int(info.st_mode & 07777);
}

} // namespace TestSupport

// Stays outside TestSupport because GoogleTest finds PrintTo through the namespace of the
// argument's type, and QString lives in the global one.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '[';
  for (qsizetype i = 0; i < list.size(); ++i)
    *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
  *os << ']';
}
