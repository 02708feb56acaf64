/*
 * Turns a volume and a balance into two channel levels for the platform mixer, and back again. The
 * getters for both go through ReadBack first, while their setters store one figure and let Apply
 * write both channels with the other figure as last read or set.
 */
#include "media/uVolumeController.h"

#include "platform/Mixer.h"

#include <algorithm>

namespace {
constexpr int kChannelMax = 65535;
}

TssVolumeController::TssVolumeController(QObject* aOwner) : QObject(aOwner) {
  setObjectName(QStringLiteral("volCtrl1"));
  // The user's mute and volume stay as they were: the controller only reads them.
  m_Mute = Platform::Mixer().ReadMute();
  ReadBack();
}

void TssVolumeController::Mute(bool aMute) {
  m_Mute = aMute;
  Platform::Mixer().WriteMute(aMute);
}

int TssVolumeController::Volume() {
  ReadBack();
  return m_Volume;
}

void TssVolumeController::Volume(int aVolume) {
  if (aVolume < 0 || aVolume > 100)
    return;
  m_Volume = aVolume;
  Apply();
}

int TssVolumeController::Balance() {
  ReadBack();
  return m_Balance;
}

void TssVolumeController::Balance(int aBalance) {
  if (aBalance < -100 || aBalance > 100)
    return;
  m_Balance = aBalance;
  Apply();
}

// A failed read keeps the last figures. Left 65535 and right 32767 give volume 100 and balance
// -32768 * 100 / 65535 = -50; a loudest channel below 656 counts as volume 0 and balance 0.
void TssVolumeController::ReadBack() {
  int left = 0;
  int right = 0;
  if (!Platform::Mixer().ReadChannels(left, right))
    return;
  const int loudest = std::max(left, right);
  m_Volume = loudest * 100 / kChannelMax;
  // Integer division truncates toward zero, so a balance to the left stays negative.
  m_Balance = m_Volume == 0 ? 0 : (right - left) * 100 / loudest;
}

void TssVolumeController::Apply() {
  const int x = m_Volume * kChannelMax / 100;
  int left = x;
  int right = x;
  if (m_Balance < 0)
    right = x * (m_Balance + 100) / 100;
  else
    left = x * (100 - m_Balance) / 100;
  Platform::Mixer().WriteChannels(left, right);
}
