#pragma once
// Master volume (0 to 100), balance (-100 to 100) and mute of the computer's speakers, over the platform mixer.
// Reads fetch the figures from the mixer; creating the controller writes nothing to it.

#include <QObject>

class TssVolumeController : public QObject {
  Q_OBJECT
public:
  explicit TssVolumeController(QObject* aOwner = nullptr);

  bool Mute() const { return m_Mute; }
  void Mute(bool aMute);
  // Volume and balance as the mixer's two channels give them.
  int Volume();
  // Values outside 0..100 are ignored; otherwise applied with the current balance.
  void Volume(int aVolume);
  int Balance();
  // Values outside -100..100 are ignored; otherwise applied with the current volume.
  void Balance(int aBalance);

private:
  void ReadBack();
  void Apply();

  bool m_Mute = false;
  int m_Volume = 0;
  int m_Balance = 0;
};
