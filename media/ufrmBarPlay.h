#pragma once
// The play bar: plays one audio or video file with play, pause and stop, a position bar, time labels and a volume
// bar. Its owner docks it into one of its pages; "float" moves it into the program's one floating host and back.
// Video is drawn inside the bar; for audio a decorative spectrum moves while playback runs.

#include "util/SharedTypes.h"

#include <QImage>
#include <QPointer>
#include <QSlider>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class TMediaPlayer;
class TfrmDockPayer;
class TssVolumeController;

// Columns of bars, each with a height from 0 to its maximum.
class TSpectrumView final : public QWidget {
  Q_OBJECT
public:
  explicit TSpectrumView(QWidget* parent = nullptr);
  static constexpr int kColumns = 32;
  static constexpr int kMaximum = 100;
  void SetColumn(int aColumn, int aHeight);
  int Column(int aColumn) const { return FHeights[aColumn]; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int FHeights[kColumns] = {};
};

// Shows the frames the player draws, scaled with proportions kept.
class TVideoView final : public QWidget {
  Q_OBJECT
public:
  explicit TVideoView(QWidget* parent = nullptr);
  void SetFrame(const QImage& aFrame);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage FFrame;
};

// The position bar: a left click puts the handle where it was clicked and holds it there like a drag, so the
// release seeks to that point; dragging works as on any slider.
class TTrackSlider final : public QSlider {
  Q_OBJECT
public:
  explicit TTrackSlider(QWidget* parent = nullptr);

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class TfrmBarPlay : public QWidget {
  Q_OBJECT
public:
  explicit TfrmBarPlay(QWidget* parent = nullptr);
  ~TfrmBarPlay() override;

  QString p_FileName() const { return FFileName; }
  // Takes the file (nothing starts playing) and shows the "Audio" or "Video" page; a file other than the one
  // before stops that one, playing or paused.
  void p_FileName(const QString& aFileName);
  TPlayStatus p_PlayStatus() const { return FPlayStatus; }
  bool p_Docked() const { return FDocked; }
  void p_Docked(bool aDocked) { FDocked = aDocked; }
  QWidget* p_DockSite() const { return FDockSite; }
  void p_DockSite(QWidget* aSite) { FDockSite = aSite; }
  TssVolumeController* volCtrl1() const { return FVolume; }
  // The program's floating host, while a bar floats in it.
  static TfrmDockPayer* DockHost();

  void btnPlayClick();
  void btnPauseClick();
  void btnStopClick();
  void btnFLoatClick();
  void advTrackBarVolumeChange();
  void advTrackBarMediaTrackClick();
  void tmrSpectroTimer();

private:
  void PlayerPlaying();
  void PlayerEnded();
  void PlayerLength(qint64 aMs);
  void PlayerTime(qint64 aMs);
  bool PlayerReady();

  QString FFileName;
  bool FIsAudio = false;
  TPlayStatus FPlayStatus = plStoped;
  bool FDocked = true;
  QPointer<QWidget> FDockSite;
  qint64 FPendingPosition = -1;
  bool FPlayerMissingLogged = false;

  TMediaPlayer* FPlayer = nullptr;
  TssVolumeController* FVolume = nullptr;
  QTabWidget* pgcAudioVideo = nullptr;
  TVideoView* FVideo = nullptr;
  TSpectrumView* vrSpectro1 = nullptr;
  QSlider* advTrackBarMediaTrack = nullptr;
  QSlider* advTrackBarVolume = nullptr;
  QLabel* lblTrackBeginTime = nullptr;
  QLabel* lblTrackPositionTime = nullptr;
  QLabel* lblTrackFinalTime = nullptr;
  QTimer* tmrSpectro = nullptr;
};
