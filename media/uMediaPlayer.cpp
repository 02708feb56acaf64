/*
 * Wraps a libVLC media player as a Qt object whose events and video frames arrive as signals.
 * libVLC calls the static functions of TPrivate on its own threads; they copy what they need and
 * queue the signal to the owner's thread through Post. Players created with the same arguments
 * share one libVLC instance. If the instance or the player cannot be made, Player stays null and
 * each operation does nothing or returns false or 0.
 */
#include "media/uMediaPlayer.h"

#include <QFile>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <vector>
#include <vlc/vlc.h>

namespace Media {

namespace {
QStringList& Arguments() {
  static QStringList arguments = {QStringLiteral("--quiet"), QStringLiteral("--no-video-title-show")};
  return arguments;
}

// One libVLC instance per argument list, made on first use and kept until the program ends: libVLC asks for one
// instance per process, and a new play bar then starts without loading the plugins again. The list is never
// destroyed, so the instances stay reachable while static objects are torn down at exit.
libvlc_instance_t* SharedInstance() {
  static QMutex lock;
  static auto* instances = new QList<QPair<QStringList, libvlc_instance_t*>>;
  QMutexLocker locker(&lock);
  const QStringList arguments = Arguments();
  // The comparison includes order, so the same options in another order create a further instance.
  for (const auto& made : *instances)
    if (made.first == arguments)
      return made.second;
  // These arrays own the text that argv points to, so they must live until libvlc_new returns.
  std::vector<QByteArray> bytes;
  for (const QString& argument : arguments)
    bytes.push_back(argument.toLocal8Bit());
  std::vector<const char*> argv;
  for (const QByteArray& b : bytes)
    argv.push_back(b.constData());
  libvlc_instance_t* instance = libvlc_new(int(argv.size()), argv.data());
  // A failure is not stored, so the next call tries again.
  if (instance)
    instances->append({arguments, instance});
  return instance;
}
} // namespace

// Affects only players created afterwards; an existing one keeps the instance it was built with.
void SetVlcArguments(const QStringList& aArguments) { Arguments() = aArguments; }

QStringList VlcArguments() { return Arguments(); }

// Not a mere query: the first call creates the instance and loads libVLC's plugins.
bool VlcAvailable() { return SharedInstance() != nullptr; }

} // namespace Media

// Lives as long as libVLC may call back into it: the player is stopped and released before it goes.
struct TMediaPlayer::TPrivate {
  libvlc_instance_t* Instance = nullptr;
  libvlc_media_player_t* Player = nullptr;
  QPointer<TMediaPlayer> Owner;
  // Guards Pixels, Width and Height.
  QMutex FrameLock;
  std::vector<uchar> Pixels;
  unsigned Width = 0;
  unsigned Height = 0;

  // Runs a member of the owner on the user-interface thread, if the owner still exists then.
  template <typename F> void Post(F aCall) {
    // The owner is tested twice: now, and again when the queued call runs, because it may be
    // destroyed in between. Queuing also keeps libVLC's thread from waiting for the signal's
    // handlers.
    QPointer<TMediaPlayer> owner = Owner;
    if (!owner)
      return;
    QMetaObject::invokeMethod(
        owner.data(),
        [owner, aCall] {
          if (owner)
            aCall(owner.data());
        },
        Qt::QueuedConnection);
  }

  static void OnEvent(const libvlc_event_t* aEvent, void* aOpaque) {
    auto* self = static_cast<TPrivate*>(aOpaque);
    switch (aEvent->type) {
    case libvlc_MediaPlayerPlaying:
      self->Post([](TMediaPlayer* p) { emit p->Playing(); });
      break;
    case libvlc_MediaPlayerPaused:
      self->Post([](TMediaPlayer* p) { emit p->Paused(); });
      break;
    case libvlc_MediaPlayerStopped:
      self->Post([](TMediaPlayer* p) { emit p->Stopped(); });
      break;
    case libvlc_MediaPlayerEndReached:
      self->Post([](TMediaPlayer* p) { emit p->EndReached(); });
      break;
    case libvlc_MediaPlayerTimeChanged: {
      // Read out before posting, because the event is valid only during this callback.
      const qint64 ms = aEvent->u.media_player_time_changed.new_time;
      self->Post([ms](TMediaPlayer* p) { emit p->TimeChanged(ms); });
      break;
    }
    case libvlc_MediaPlayerLengthChanged: {
      const qint64 ms = aEvent->u.media_player_length_changed.new_length;
      self->Post([ms](TMediaPlayer* p) { emit p->LengthChanged(ms); });
      break;
    }
    default:
      break;
    }
  }

  // Drives both attaching and detaching. A new event needs an entry here, the larger array size
  // and a case in OnEvent.
  static const libvlc_event_type_t kEvents[6];

  // Video: libVLC draws into our buffer in 32-bit RGB; each finished frame goes to the owner as a picture.
  static unsigned Format(void** aOpaque, char* aChroma, unsigned* aWidth, unsigned* aHeight, unsigned* aPitches,
                         unsigned* aLines) {
    auto* self = static_cast<TPrivate*>(*aOpaque);
    memcpy(aChroma, "RV32", 4);
    // A side of 0 or above 4096 falls back to the default. For 1920 x 1080 the pitch is 7680 bytes
    // and the buffer 8294400.
    const unsigned width = *aWidth > 0 && *aWidth <= 4096 ? *aWidth : 640;
    const unsigned height = *aHeight > 0 && *aHeight <= 4096 ? *aHeight : 360;
    QMutexLocker lock(&self->FrameLock);
    self->Width = width;
    self->Height = height;
    self->Pixels.assign(size_t(width) * height * 4, 0);
    *aWidth = width;
    *aHeight = height;
    *aPitches = width * 4;
    *aLines = height;
    // One picture buffer; 0 would tell libVLC that the setup failed.
    return 1;
  }
  // The mutex stays locked after returning, while libVLC draws, and is released by Unlock; a
  // scoped locker cannot span the two callbacks.
  static void* Lock(void* aOpaque, void** aPlanes) {
    auto* self = static_cast<TPrivate*>(aOpaque);
    self->FrameLock.lock();
    *aPlanes = self->Pixels.data();
    return nullptr;
  }
  static void Unlock(void* aOpaque, void*, void* const*) { static_cast<TPrivate*>(aOpaque)->FrameLock.unlock(); }
  static void Display(void* aOpaque, void*) {
    auto* self = static_cast<TPrivate*>(aOpaque);
    QImage frame;
    {
      // The image only wraps Pixels, so the deep copy has to be made under the lock; otherwise the
      // next frame would overwrite a picture still waiting in the queue.
      QMutexLocker lock(&self->FrameLock);
      frame =
          QImage(self->Pixels.data(), int(self->Width), int(self->Height), int(self->Width * 4), QImage::Format_RGB32)
              .copy();
    }
    self->Post([frame](TMediaPlayer* p) { emit p->Frame(frame); });
  }

  // Stopping comes first, so that playback has ended before the callbacks lose this object.
  // Detaching needs the same function and pointer as attaching. A second call finds Player null
  // and does nothing.
  void Release() {
    if (Player) {
      libvlc_media_player_stop(Player);
      libvlc_event_manager_t* events = libvlc_media_player_event_manager(Player);
      for (libvlc_event_type_t type : kEvents)
        libvlc_event_detach(events, type, &TPrivate::OnEvent, this);
      libvlc_media_player_release(Player);
      Player = nullptr;
    }
    Instance = nullptr; // shared, kept until the program ends
  }
};

const libvlc_event_type_t TMediaPlayer::TPrivate::kEvents[6] = {
    libvlc_MediaPlayerPlaying,    libvlc_MediaPlayerPaused,      libvlc_MediaPlayerStopped,
    libvlc_MediaPlayerEndReached, libvlc_MediaPlayerTimeChanged, libvlc_MediaPlayerLengthChanged};

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent), d(std::make_shared<TPrivate>()) {
  d->Owner = this;
  d->Instance = Media::SharedInstance();
  if (!d->Instance)
    return;
  d->Player = libvlc_media_player_new(d->Instance);
  if (!d->Player)
    return;
  // The raw pointer given to libVLC does not keep TPrivate alive; the destructor therefore calls
  // Release while d still exists.
  libvlc_video_set_callbacks(d->Player, &TPrivate::Lock, &TPrivate::Unlock, &TPrivate::Display, d.get());
  libvlc_video_set_format_callbacks(d->Player, &TPrivate::Format, nullptr);
  libvlc_event_manager_t* events = libvlc_media_player_event_manager(d->Player);
  for (libvlc_event_type_t type : TPrivate::kEvents)
    libvlc_event_attach(events, type, &TPrivate::OnEvent, d.get());
}

TMediaPlayer::~TMediaPlayer() { d->Release(); }

bool TMediaPlayer::Valid() const { return d->Player != nullptr; }

// True means only that libVLC accepted the start; the Playing signal tells when playback has
// really begun.
bool TMediaPlayer::Play(const QString& aFileName) {
  if (!d->Player)
    return false;
  libvlc_media_t* media = libvlc_media_new_path(d->Instance, QFile::encodeName(aFileName).constData());
  if (!media)
    return false;
  libvlc_media_player_set_media(d->Player, media);
  // The player holds its own reference to the media, so ours is given back at once.
  libvlc_media_release(media);
  return libvlc_media_player_play(d->Player) == 0;
}

// Sets the state instead of toggling it, so repeated calls leave it paused.
void TMediaPlayer::Pause() {
  if (d->Player)
    libvlc_media_player_set_pause(d->Player, 1);
}

void TMediaPlayer::Resume() {
  if (d->Player)
    libvlc_media_player_set_pause(d->Player, 0);
}

// The player itself is kept, so Play can be called again.
void TMediaPlayer::Stop() {
  if (d->Player)
    libvlc_media_player_stop(d->Player);
}

bool TMediaPlayer::IsPaused() const { return d->Player && libvlc_media_player_get_state(d->Player) == libvlc_Paused; }

// libVLC answers -1 when there is no media, which becomes 0 here.
qint64 TMediaPlayer::Position() const {
  return d->Player ? qMax<qint64>(0, libvlc_media_player_get_time(d->Player)) : 0;
}

void TMediaPlayer::Position(qint64 aMs) {
  if (d->Player)
    libvlc_media_player_set_time(d->Player, aMs);
}

// Also 0 while the length is not yet known; LengthChanged reports it later.
qint64 TMediaPlayer::Length() const {
  return d->Player ? qMax<qint64>(0, libvlc_media_player_get_length(d->Player)) : 0;
}
