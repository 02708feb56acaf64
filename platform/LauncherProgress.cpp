/*
 * Sends the progress of long work to the desktop's launcher as a D-Bus signal. The show and hide
 * functions remember what was last sent and drop calls that would change nothing visible; the rest
 * go to the installed receiver or, without one, to the session bus. That memory has no lock, so
 * calls must come from one thread.
 */
#include "platform/LauncherProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// The desktop entry the launcher knows the program by.
const char* const kAppUri = "application://quorvel.desktop";

class TSessionBusLauncher final : public ILauncherProgress {
public:
  void Update(double aProgress, bool aVisible) override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
      return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/quorvel"),
                                   QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), aProgress);
    properties.insert(QStringLiteral("progress-visible"), aVisible);
    signal << QString::fromLatin1(kAppUri) << properties;
    bus.send(signal);
  }
};

ILauncherProgress* gInstalled = nullptr;
// -1 means that nothing was sent yet to the current receiver.
double gLastProgress = -1;
bool gLastVisible = false;

} // namespace

ILauncherProgress& LauncherProgress() {
  static TSessionBusLauncher sessionBus;
  return gInstalled ? *gInstalled : sessionBus;
}

void SetLauncherProgress(ILauncherProgress* aProgress) {
  gInstalled = aProgress;
  gLastProgress = -1;
  gLastVisible = false;
}

void ShowLauncherProgress(double aProgress) {
  // NaN and both infinities become 0, so even positive infinity shows an empty bar.
  const double value = std::clamp(std::isfinite(aProgress) ? aProgress : 0.0, 0.0, 1.0);
  // Launchers draw a few hundred pixels at most: a change below a thousandth is not worth a message.
  if (gLastVisible && std::abs(value - gLastProgress) < 0.001)
    return;
  // Changes only when a value is sent, so small steps add up: after 0.5, the values 0.5004 and
  // 0.5008 are dropped and 0.5012 goes out.
  gLastProgress = value;
  gLastVisible = true;
  LauncherProgress().Update(value, true);
}

void HideLauncherProgress() {
  // The first hide is sent even if nothing was shown, which clears a bar left on the launcher;
  // further hides stop here.
  if (!gLastVisible && gLastProgress >= 0)
    return;
  gLastVisible = false;
  gLastProgress = 0;
  LauncherProgress().Update(0, false);
}

} // namespace Platform
