#pragma once
// Progress of long work shown on the desktop's launcher (the dock or task bar entry of the program), through the
// com.canonical.Unity.LauncherEntry "Update" signal on the session bus. Where there is no session bus, or no
// launcher listens, every call does nothing.

namespace Platform {

// What receives launcher progress; tests install a recorder instead of the session bus.
class ILauncherProgress {
public:
  virtual ~ILauncherProgress() = default;
  // aProgress from 0 to 1; aVisible false hides the launcher's progress bar.
  virtual void Update(double aProgress, bool aVisible) = 0;
};

// The launcher progress in use: the session bus one unless a test installed another.
ILauncherProgress& LauncherProgress();
// Installs a launcher progress (not owned); nullptr restores the session bus one.
void SetLauncherProgress(ILauncherProgress* aProgress);

// Shows aProgress (clamped to 0..1) on the launcher; sends at most once per event-loop turn for the same value.
void ShowLauncherProgress(double aProgress);
// Hides the launcher's progress bar.
void HideLauncherProgress();

} // namespace Platform
