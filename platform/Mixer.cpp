/*
 * Reads and sets the speaker volume and mute switch through ALSA's simple mixer. Each operation
 * builds a short-lived object that opens the mixer, picks a playback element and closes the mixer
 * when it goes out of scope. Volumes are converted between the 0 to 65535 scale of the callers and
 * the element's own range. When no element is found, reads return false and writes do nothing.
 */
#include "platform/Mixer.h"

#include <alsa/asoundlib.h>
#include <memory>

namespace Platform {

namespace {

// Opens the default card's simple mixer for one call and closes it after, so a card plugged in or removed
// meanwhile is seen, and nothing stays open between calls.
class TAlsaElement {
public:
  TAlsaElement() {
    if (snd_mixer_open(&FHandle, 0) < 0) {
      FHandle = nullptr;
      return;
    }
    // The order is fixed by ALSA: attach the card, register the simple element class, then load
    // the elements. A failure leaves FElement null, and the destructor still closes the handle.
    if (snd_mixer_attach(FHandle, "default") < 0 || snd_mixer_selem_register(FHandle, nullptr, nullptr) < 0 ||
        snd_mixer_load(FHandle) < 0)
      return;
    for (const char* name : {"Master", "Speaker", "PCM"}) {
      snd_mixer_selem_id_t* id = nullptr;
      snd_mixer_selem_id_alloca(&id);
      snd_mixer_selem_id_set_index(id, 0);
      snd_mixer_selem_id_set_name(id, name);
      FElement = snd_mixer_find_selem(FHandle, id);
      // An element of the right name may lack a playback volume. It is passed over and the pointer
      // cleared, so a rejected last candidate is not taken for a match.
      if (FElement && snd_mixer_selem_has_playback_volume(FElement))
        break;
      FElement = nullptr;
    }
    if (FElement)
      snd_mixer_selem_get_playback_volume_range(FElement, &FMin, &FMax);
  }
  ~TAlsaElement() {
    if (FHandle)
      snd_mixer_close(FHandle);
  }
  // A copy would close the same handle a second time.
  TAlsaElement(const TAlsaElement&) = delete;
  TAlsaElement& operator=(const TAlsaElement&) = delete;

  snd_mixer_elem_t* Element() const { return FElement; }
  // 0..65535 onto the element's range and back, linearly.
  long ToRaw(int aValue) const { return FMin + (long long)(FMax - FMin) * qBoundValue(aValue) / 65535; }
  // Both directions round down, so a value can come back slightly lower. On a range of 0 to 87,
  // 32768 is written as 43, and 43 reads back as 32390. An empty range reads as 0 and avoids
  // dividing by zero.
  int FromRaw(long aRaw) const {
    if (FMax <= FMin)
      return 0;
    return int((long long)(aRaw - FMin) * 65535 / (FMax - FMin));
  }

private:
  static int qBoundValue(int aValue) { return aValue < 0 ? 0 : aValue > 65535 ? 65535 : aValue; }
  snd_mixer_t* FHandle = nullptr;
  snd_mixer_elem_t* FElement = nullptr;
  long FMin = 0;
  long FMax = 0;
};

class TAlsaMixer final : public IMixer {
public:
  bool Available() override { return TAlsaElement().Element() != nullptr; }
  bool ReadChannels(int& aLeft, int& aRight) override {
    TAlsaElement mixer;
    snd_mixer_elem_t* element = mixer.Element();
    if (!element)
      return false;
    long left = 0;
    long right = 0;
    if (snd_mixer_selem_get_playback_volume(element, SND_MIXER_SCHN_FRONT_LEFT, &left) < 0)
      return false;
    // With one channel, or a right channel that cannot be read, both sides report the left value.
    if (snd_mixer_selem_is_playback_mono(element) ||
        snd_mixer_selem_get_playback_volume(element, SND_MIXER_SCHN_FRONT_RIGHT, &right) < 0)
      right = left;
    aLeft = mixer.FromRaw(left);
    aRight = mixer.FromRaw(right);
    return true;
  }
  void WriteChannels(int aLeft, int aRight) override {
    TAlsaElement mixer;
    snd_mixer_elem_t* element = mixer.Element();
    if (!element)
      return;
    // One channel cannot hold two levels, so the louder side is used.
    if (snd_mixer_selem_is_playback_mono(element)) {
      snd_mixer_selem_set_playback_volume_all(element, mixer.ToRaw(aLeft > aRight ? aLeft : aRight));
      return;
    }
    snd_mixer_selem_set_playback_volume(element, SND_MIXER_SCHN_FRONT_LEFT, mixer.ToRaw(aLeft));
    snd_mixer_selem_set_playback_volume(element, SND_MIXER_SCHN_FRONT_RIGHT, mixer.ToRaw(aRight));
  }
  bool ReadMute() override {
    TAlsaElement mixer;
    snd_mixer_elem_t* element = mixer.Element();
    if (!element || !snd_mixer_selem_has_playback_switch(element))
      return false;
    // Starts as "on", so a switch that cannot be read counts as not muted.
    int on = 1;
    snd_mixer_selem_get_playback_switch(element, SND_MIXER_SCHN_FRONT_LEFT, &on);
    return on == 0; // the playback switch is on when sound plays
  }
  void WriteMute(bool aMute) override {
    TAlsaElement mixer;
    snd_mixer_elem_t* element = mixer.Element();
    if (element && snd_mixer_selem_has_playback_switch(element))
      snd_mixer_selem_set_playback_switch_all(element, aMute ? 0 : 1);
  }
};

IMixer* gInstalled = nullptr;

} // namespace

IMixer& Mixer() {
  static TAlsaMixer alsa;
  return gInstalled ? *gInstalled : alsa;
}

void SetMixer(IMixer* aMixer) { gInstalled = aMixer; }

} // namespace Platform
