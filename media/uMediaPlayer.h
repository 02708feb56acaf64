#pragma once
// Playback of one media file over libVLC 3. The player's events and video frames arrive on libVLC's threads and
// are handed to the user-interface thread; video is drawn from libVLC's frame callbacks, so it shows the same on
// X11, Wayland and the offscreen platform.

#include <QImage>
#include <QObject>
#include <QStringList>
#include <memory>

namespace Media {

// Arguments of every libVLC instance made from now on (tests: "--aout=dummy", "--vout=dummy").
void SetVlcArguments(const QStringList& aArguments);
QStringList VlcArguments();
// Whether a libVLC instance can be made with the current arguments.
bool VlcAvailable();

} // namespace Media

class TMediaPlayer final : public QObject {
  Q_OBJECT
public:
  explicit TMediaPlayer(QObject* parent = nullptr);
  ~TMediaPlayer() override;

  // False when libVLC could not be started: then every call does nothing.
  bool Valid() const;
  // Plays a file from its start; false when it could not be started.
  bool Play(const QString& aFileName);
  void Pause();
  void Resume();
  void Stop();
  bool IsPaused() const;
  qint64 Position() const;
  void Position(qint64 aMs);
  qint64 Length() const;

signals:
  void Playing();
  void Paused();
  void Stopped();
  void EndReached();
  void TimeChanged(qint64 aMs);
  void LengthChanged(qint64 aMs);
  void Frame(const QImage& aFrame);

private:
  struct TPrivate;
  std::shared_ptr<TPrivate> d;
};
