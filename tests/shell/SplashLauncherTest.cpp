// The splash's progress bar is mirrored on the desktop launcher while it is shown, and taken away with it.

#include "platform/LauncherProgress.h"
#include "shell/ufrmSplash.h"
#include "tests/support/QuorvelTest.h"

#include <QList>
#include <memory>
#include <utility>

namespace {

// Records each progress report that reaches the launcher interface, so a test can compare the
// whole sequence of value and visibility pairs with what it did to the splash. The fixture
// registers the recorder before a test body runs and unregisters it afterwards; the bodies drive a
// splash and read the list.
class TLauncherRecorder final : public Platform::ILauncherProgress {
public:
  void Update(double aProgress, bool aVisible) override { Updates.append({aProgress, aVisible}); }
  QList<std::pair<double, bool>> Updates;
};

class SplashLauncherTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    Platform::SetLauncherProgress(&launcher);
  }
  void TearDown() override {
    // The registered pointer refers to a fixture member, so it is cleared before the fixture is
    // destroyed.
    Platform::SetLauncherProgress(nullptr);
    QuorvelTest::TearDown();
  }
  TLauncherRecorder launcher;
};

using TUpdates = QList<std::pair<double, bool>>;

TEST_F(SplashLauncherTest, ShownProgressIsMirroredUntilTheSplashGoes) {
  auto splash = std::make_unique<TformSplash>();
  splash->IncProgress(20);
  splash->ShowProgress(true);
  EXPECT_EQ(launcher.Updates, TUpdates()) << "nothing while the splash itself is not shown";
  splash->show();
  splash->IncProgress(40);
  splash->IncProgress(150);
  // The 20 set before the show arrives as 0.2 once the splash appears, 40 gives 0.4, and 150 adds
  // no entry.
  EXPECT_EQ(launcher.Updates, TUpdates({{0.2, true}, {0.4, true}}));
  splash.reset();
  EXPECT_EQ(launcher.Updates.last(), std::make_pair(0.0, false));
}

TEST_F(SplashLauncherTest, AHiddenProgressBarOrSplashTakesTheLauncherProgressAway) {
  TformSplash splash;
  splash.show();
  splash.IncProgress(30);
  EXPECT_EQ(launcher.Updates, TUpdates()) << "the progress bar is hidden until asked for";
  splash.ShowProgress(true);
  splash.ShowProgress(false);
  // Not reported while the bar is hidden, but kept: the next ShowProgress(true) reports 0.6.
  splash.IncProgress(60);
  EXPECT_EQ(launcher.Updates, TUpdates({{0.3, true}, {0.0, false}}));

  launcher.Updates.clear();
  splash.ShowProgress(true);
  splash.cxbtnStopClick(); // "Stop" closes the splash
  EXPECT_EQ(launcher.Updates, TUpdates({{0.6, true}, {0.0, false}}));
}

} // namespace
