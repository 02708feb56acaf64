#pragma once
// A key combination grabbed for the whole desktop, so that it reaches the program while another window has the
// keyboard (the main window's Ctrl+F10). On X11 the key is grabbed on the root window; where the desktop gives
// no such grab (Wayland, no display) Grab fails with the reason and the caller keeps an application shortcut.

#include <QString>
#include <functional>

namespace Platform {

class IGlobalHotKey {
public:
  virtual ~IGlobalHotKey() = default;
  // Grabs Ctrl+F10 for the whole desktop; aPressed runs on the user-interface thread at each press. False, with
  // the reason in aReason, when the grab is not possible or another program holds the key.
  virtual bool GrabCtrlF10(std::function<void()> aPressed, QString* aReason) = 0;
  // Lets the key go again (nothing when it was not grabbed).
  virtual void Release() = 0;
};

// The desktop's grab (X11 when the program runs on it); a test installs its own with SetGlobalHotKey.
IGlobalHotKey& GlobalHotKey();
// Installs a grab (not owned); nullptr restores the desktop's.
void SetGlobalHotKey(IGlobalHotKey* aHotKey);

} // namespace Platform
