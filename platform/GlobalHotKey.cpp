/*
 * Grabs Ctrl+F10 from the X server and calls a function when the key arrives. A grab looks up the
 * keycode, asks the server for the key under several modifier states, and only when all are
 * granted stores the callback and starts filtering native events. Key presses then come through
 * Qt's event dispatch to the filter, which picks out the grabbed key. Releasing undoes these steps
 * and is also the clean-up for a grab that was granted only in part.
 */
#include "platform/GlobalHotKey.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Platform {
namespace {

// A keysym names the symbol on the key. Grabs and events use keycodes, which depend on the
// keyboard mapping, so KeycodeOf translates it.
constexpr xcb_keysym_t kKeysymF10 = 0xFFC7;

// Ctrl+F10 on the X11 root window. The grab is made for Ctrl alone and with Caps Lock and Num Lock, which X
// counts as modifiers too, so the key works whatever state those locks are in.
class TX11HotKey final : public IGlobalHotKey, public QAbstractNativeEventFilter {
public:
  ~TX11HotKey() override { Release(); }

  bool GrabCtrlF10(std::function<void()> aPressed, QString* aReason) override {
    // A new call drops the earlier grab and callback first, even if the new attempt then fails.
    Release();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
      SetReason(aReason, QStringLiteral("a área de trabalho não permite teclas de atalho globais (%1)")
                             .arg(QGuiApplication::platformName()));
      return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem) {
      SetReason(aReason, QStringLiteral("nenhuma tela X11"));
      return false;
    }
    const xcb_keycode_t keycode = KeycodeOf(connection, setup, kKeysymF10);
    if (keycode == 0) {
      SetReason(aReason, QStringLiteral("o teclado não tem a tecla F10"));
      return false;
    }
    // Stored before the first grab, because Release needs these fields to undo the grabs if a
    // later one is refused.
    FConnection = connection;
    FRoot = screens.data->root;
    FKeycode = keycode;
    // The server matches the modifier state exactly, so each lock combination needs its own grab.
    // With Control 4, Lock 2 and Mod2 16, the masks grabbed are 4, 6, 20 and 22.
    const uint16_t lockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
    bool refused = false;
    for (uint16_t lock : lockMasks) {
      const uint16_t modifiers = XCB_MOD_MASK_CONTROL | lock;
      xcb_void_cookie_t cookie =
          xcb_grab_key_checked(connection, 1, FRoot, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
      // Waits for the server's answer to this one request. The error is allocated by xcb and must
      // be freed here.
      if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        refused = true;
        std::free(error);
      } else {
        FGrabbed.push_back(modifiers);
      }
    }
    if (refused) {
      Release();
      SetReason(aReason, QStringLiteral("outro programa já usa Ctrl+F10"));
      return false;
    }
    // Set last, so the filter is installed only once the key is fully held.
    FPressed = std::move(aPressed);
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
  }

  // May be called repeatedly or with nothing grabbed. The ungrab requests use Qt's own X
  // connection, so it must still be open while a key is held.
  void Release() override {
    if (QCoreApplication::instance())
      QCoreApplication::instance()->removeNativeEventFilter(this);
    if (FConnection) {
      for (uint16_t modifiers : FGrabbed)
        xcb_ungrab_key(FConnection, FKeycode, FRoot, modifiers);
      // xcb buffers requests; without the flush the key could stay grabbed until something else is
      // sent.
      xcb_flush(FConnection);
    }
    FGrabbed.clear();
    FConnection = nullptr;
    FPressed = nullptr;
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t" || !FPressed)
      return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing
    // the type.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
      return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // Tests just the Control bit, because state also carries Caps Lock and Num Lock when they are
    // on.
    if (key->detail != FKeycode || !(key->state & XCB_MOD_MASK_CONTROL) || key->event != FRoot)
      return false;
    FPressed();
    return true;
  }

private:
  static void SetReason(QString* aReason, const QString& aText) {
    if (aReason)
      *aReason = aText;
  }

  static xcb_keycode_t KeycodeOf(xcb_connection_t* aConnection, const xcb_setup_t* aSetup, xcb_keysym_t aKeysym) {
    const int count = aSetup->max_keycode - aSetup->min_keycode + 1;
    xcb_get_keyboard_mapping_cookie_t cookie =
        xcb_get_keyboard_mapping(aConnection, aSetup->min_keycode, static_cast<uint8_t>(count));
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(aConnection, cookie, nullptr), &std::free);
    if (!reply)
      return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perKeycode = reply->keysyms_per_keycode;
    // The reply is a flat table with perKeycode symbols for each keycode. With min_keycode 8 and 7
    // symbols per key, a match at index 476 has i = 68 and gives keycode 76. Zero can mean "not
    // found" because X keycodes start at 8.
    for (int i = 0; i < count; ++i)
      for (int j = 0; j < perKeycode; ++j)
        if (keysyms[i * perKeycode + j] == aKeysym)
          return static_cast<xcb_keycode_t>(aSetup->min_keycode + i);
    return 0;
  }

  xcb_connection_t* FConnection = nullptr;
  xcb_window_t FRoot = 0;
  xcb_keycode_t FKeycode = 0;
  std::vector<uint16_t> FGrabbed;
  std::function<void()> FPressed;
};

IGlobalHotKey* gInstalled = nullptr;

} // namespace

IGlobalHotKey& GlobalHotKey() {
  static TX11HotKey desktop;
  return gInstalled ? *gInstalled : desktop;
}

void SetGlobalHotKey(IGlobalHotKey* aHotKey) { gInstalled = aHotKey; }

} // namespace Platform
