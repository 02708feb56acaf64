// The one main() of every test program: a QApplication on the offscreen platform (on the private X display of
// scripts/with-xvfb for real-window tests), created once, with a private
// HOME so that nothing a test does can reach the real user's folders.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Real-window tests run on a private X display (scripts/with-xvfb), all others off screen.
  if (qEnvironmentVariable("QUORVEL_REAL_WINDOW") != QStringLiteral("1"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // A process-wide private home; each test's fixture then gives it fresh folders of its own.
  static QTemporaryDir processHome(QDir::tempPath() + QStringLiteral("/quorvel-test-XXXXXX"));
  qputenv("HOME", processHome.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (processHome.path() + QStringLiteral("/.config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", (processHome.path() + QStringLiteral("/.local/share")).toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (processHome.path() + QStringLiteral("/.cache")).toLocal8Bit());
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
