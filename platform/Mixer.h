#pragma once
// The computer's speaker volume: two channels from 0 to 65535 and a mute switch. On Linux it is the ALSA simple
// mixer of the default card ("Master", else "Speaker", else "PCM"); without a card every call does nothing.
// Tests install a mixer of their own and never touch the real one.

namespace Platform {

class IMixer {
public:
  virtual ~IMixer() = default;
  virtual bool Available() = 0;
  // Left and right channels, 0 to 65535; false when there is no mixer.
  virtual bool ReadChannels(int& aLeft, int& aRight) = 0;
  virtual void WriteChannels(int aLeft, int aRight) = 0;
  virtual bool ReadMute() = 0;
  virtual void WriteMute(bool aMute) = 0;
};

// The mixer in use: the ALSA one unless a test installed another.
IMixer& Mixer();
// Installs a mixer (not owned); nullptr goes back to the ALSA one.
void SetMixer(IMixer* aMixer);

} // namespace Platform
