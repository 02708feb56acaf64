/*
 * Plays one file through TMediaPlayer and mirrors the player's events on the bar. p_FileName sets
 * the file and page, the buttons command the player, and its signals come back to move the slider,
 * labels, status and spectrum timer. Floating stops playback, moves the bar between its dock site
 * and a host shared by the bars, then plays again; the position waits in FPendingPosition until
 * the Playing event. A press on the track slider holds off position updates until its release
 * seeks.
 */
#include "media/ufrmBarPlay.h"

#include "media/uMediaPlayer.h"
#include "media/uVolumeController.h"
#include "shell/ufrmDockPayer.h"
#include "util/Util.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The pointer turns null when the host is destroyed, whether by btnFLoatClick or together with its
// parent window, so testing it is enough to know if a host exists.
QPointer<TfrmDockPayer> gDockHost;

// Negative times show as zero and part seconds are dropped: 61999 ms counts as 61 seconds.
QString Clock(qint64 aMs) { return Util::SecondsToTime(quint32(qMax<qint64>(0, aMs) / 1000)); }

} // namespace

TSpectrumView::TSpectrumView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("vrSpectro1"));
  setMinimumHeight(40);
}

// The column check guards the FHeights array, and heights are clamped to 0..kMaximum so that a bar
// cannot rise above the view.
void TSpectrumView::SetColumn(int aColumn, int aHeight) {
  if (aColumn < 0 || aColumn >= kColumns)
    return;
  FHeights[aColumn] = qBound(0, aHeight, kMaximum);
  update();
}

void TSpectrumView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  // At a width of 320 each column gets 10 pixels, of which the bar fills 8, leaving one free on
  // either side. In a view 40 high, a height of 50 gives a bar of 20 pixels, measured up from the
  // bottom edge.
  const double column = double(width()) / kColumns;
  for (int c = 0; c < kColumns; ++c) {
    const int h = int(double(height()) * FHeights[c] / kMaximum);
    painter.fillRect(QRectF(c * column + 1, height() - h, column - 2, h), QColor(0, 200, 80));
  }
}

TVideoView::TVideoView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PasLibVlcPlayer1"));
  setMinimumSize(32, 32);
}

void TVideoView::SetFrame(const QImage& aFrame) {
  FFrame = aFrame;
  update();
}

void TVideoView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (FFrame.isNull())
    return;
  // A 1920x1080 frame in a 400x400 view becomes 400x225 and is drawn 87 pixels down, with black
  // above and below.
  const QSize size = FFrame.size().scaled(this->size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), FFrame);
}

TTrackSlider::TTrackSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void TTrackSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && maximum() > minimum()) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QPoint at = event->position().toPoint();
    // A press on the handle itself skips the jump, so grabbing it off centre does not shift the
    // position before the drag starts.
    if (!handle.contains(at)) {
      // The handle jumps under the pointer; the press below then takes it as a press on the handle.
      const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
      // The handle's left edge can travel only the groove's width less its own. With a groove of
      // 210 and a handle of 10 the span is 200; a click 105 pixels into the groove gives x = 100,
      // the middle of the range.
      const int span = groove.width() - handle.width();
      const int x = at.x() - groove.x() - handle.width() / 2;
      setSliderPosition(QStyle::sliderValueFromPosition(minimum(), maximum(), x, span, option.upsideDown));
    }
  }
  QSlider::mousePressEvent(event);
}

TfrmBarPlay::TfrmBarPlay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmBarPlay"));
  setWindowTitle(QStringLiteral("Player em barra"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pgcAudioVideo = new QTabWidget(this);
  pgcAudioVideo->setObjectName(QStringLiteral("pgcAudioVideo"));
  FVideo = new TVideoView();
  pgcAudioVideo->addTab(FVideo, QStringLiteral("Video"));
  vrSpectro1 = new TSpectrumView();
  pgcAudioVideo->addTab(vrSpectro1, QStringLiteral("Audio"));
  // With the tab bar hidden the user cannot switch pages; p_FileName does it by caption, so the
  // captions given above must match the ones it asks for.
  pgcAudioVideo->tabBar()->hide();
  layout->addWidget(pgcAudioVideo, 1);

  auto button = [this](const char* aName, const QString& aCaption) {
    auto* b = new QPushButton(aCaption, this);
    b->setObjectName(QString::fromLatin1(aName));
    return b;
  };
  auto label = [this](const char* aName, const QString& aText) {
    auto* l = new QLabel(aText, this);
    l->setObjectName(QString::fromLatin1(aName));
    return l;
  };
  advTrackBarMediaTrack = new TTrackSlider(this);
  advTrackBarMediaTrack->setObjectName(QStringLiteral("advTrackBarMediaTrack"));
  advTrackBarMediaTrack->setAccessibleName(QStringLiteral("Ponto de execução"));
  advTrackBarMediaTrack->setToolTip(QStringLiteral("Controle do ponto de execução"));
  // The range stays empty until PlayerLength sets the maximum in milliseconds; until then a click
  // does not move the handle.
  advTrackBarMediaTrack->setRange(0, 0);
  lblTrackBeginTime = label("lblTrackBeginTime", QStringLiteral("00:00:00"));
  lblTrackPositionTime = label("lblTrackPositionTime", QStringLiteral("00:00:00"));
  lblTrackFinalTime = label("lblTrackFinalTime", QStringLiteral("00:00:00"));
  auto* track = new QHBoxLayout();
  track->addWidget(lblTrackBeginTime);
  track->addWidget(advTrackBarMediaTrack, 1);
  track->addWidget(lblTrackPositionTime);
  track->addWidget(lblTrackFinalTime);
  layout->addLayout(track);

  auto* controls = new QHBoxLayout();
  QPushButton* play = button("btnPlay", QStringLiteral("Play"));
  QPushButton* pause = button("btnPause", QStringLiteral("Pause"));
  QPushButton* stop = button("btnStop", QStringLiteral("Stop"));
  QPushButton* floating = button("btnFLoat", QStringLiteral("Float"));
  controls->addWidget(play);
  controls->addWidget(pause);
  controls->addWidget(stop);
  controls->addWidget(floating);
  // Present on the bar, with no action.
  controls->addWidget(button("btnLoad", QStringLiteral("Carregar")));
  controls->addWidget(button("btnLimpar", QStringLiteral("Limpar")));
  controls->addWidget(button("btnPrior", QStringLiteral("<<")));
  controls->addWidget(button("btnNext", QStringLiteral(">>")));
  controls->addStretch();
  controls->addWidget(label("lblVolume", QStringLiteral("Volume")));
  advTrackBarVolume = new QSlider(Qt::Horizontal, this);
  advTrackBarVolume->setObjectName(QStringLiteral("advTrackBarVolume"));
  advTrackBarVolume->setAccessibleName(QStringLiteral("Volume"));
  advTrackBarVolume->setToolTip(QStringLiteral("Controle de volume"));
  advTrackBarVolume->setRange(0, 100);
  advTrackBarVolume->setMaximumWidth(120);
  controls->addWidget(advTrackBarVolume);
  layout->addLayout(controls);

  tmrSpectro = new QTimer(this);
  tmrSpectro->setObjectName(QStringLiteral("tmrSpectro"));
  tmrSpectro->setInterval(60);
  FVolume = new TssVolumeController(this);
  // The bar starts at the mixer's volume; nothing is written to the mixer until the user moves it.
  advTrackBarVolume->setValue(FVolume->Volume());

  FPlayer = new TMediaPlayer(this);
  connect(FPlayer, &TMediaPlayer::Playing, this, &TfrmBarPlay::PlayerPlaying);
  connect(FPlayer, &TMediaPlayer::Paused, tmrSpectro, &QTimer::stop);
  connect(FPlayer, &TMediaPlayer::Stopped, tmrSpectro, &QTimer::stop);
  connect(FPlayer, &TMediaPlayer::EndReached, this, &TfrmBarPlay::PlayerEnded);
  connect(FPlayer, &TMediaPlayer::LengthChanged, this, &TfrmBarPlay::PlayerLength);
  connect(FPlayer, &TMediaPlayer::TimeChanged, this, &TfrmBarPlay::PlayerTime);
  connect(FPlayer, &TMediaPlayer::Frame, FVideo, &TVideoView::SetFrame);
  connect(play, &QPushButton::clicked, this, &TfrmBarPlay::btnPlayClick);
  connect(pause, &QPushButton::clicked, this, &TfrmBarPlay::btnPauseClick);
  connect(stop, &QPushButton::clicked, this, &TfrmBarPlay::btnStopClick);
  connect(floating, &QPushButton::clicked, this, &TfrmBarPlay::btnFLoatClick);
  // Connected only after the starting value is set above; connected earlier, that setValue would
  // write to the mixer.
  connect(advTrackBarVolume, &QSlider::valueChanged, this, &TfrmBarPlay::advTrackBarVolumeChange);
  // Seeking hangs on the release, not on valueChanged, so a drag seeks once, at its end.
  connect(advTrackBarMediaTrack, &QSlider::sliderReleased, this, &TfrmBarPlay::advTrackBarMediaTrackClick);
  connect(tmrSpectro, &QTimer::timeout, this, &TfrmBarPlay::tmrSpectroTimer);
}

TfrmBarPlay::~TfrmBarPlay() {
  // The player stops and lets go of its events before it is freed.
  tmrSpectro->stop();
  // As a child the player would otherwise live on into the base destructor, where the widgets its
  // signals reach are being freed too.
  delete FPlayer;
  FPlayer = nullptr;
}

TfrmDockPayer* TfrmBarPlay::DockHost() { return gDockHost; }

void TfrmBarPlay::p_FileName(const QString& aFileName) {
  // A paused file left behind would be resumed by the next Pause while the bar shows another file.
  if (aFileName != FFileName && FPlayStatus != plStoped)
    btnStopClick();
  FFileName = aFileName;
  // Only a floating bar passes its file name on to the host; a docked one leaves the host's name
  // alone.
  if (!FDocked && gDockHost)
    gDockHost->setName(aFileName, this);
  FIsAudio = Util::IsAudioFile(aFileName);
  Util::SelectPageByCaption(pgcAudioVideo, FIsAudio ? QStringLiteral("Audio") : QStringLiteral("Video"));
}

// Play, pause and stop all pass through here and do nothing when the player is not valid. Floating
// still moves the bar then, since its stop and play steps simply return. The log entry is tried
// once for each bar.
bool TfrmBarPlay::PlayerReady() {
  if (FPlayer->Valid())
    return true;
  if (!FPlayerMissingLogged) {
    FPlayerMissingLogged = true;
    try {
      if (!Util::LogFileName.isEmpty())
        Util::WriteLog(QStringLiteral("Player indisponível: a biblioteca libVLC não pôde ser iniciada"), {},
                       Util::LogFileName, QStringLiteral("Exception"));
    } catch (...) {
      // The log is only told once; a log that cannot be written changes nothing here.
    }
  }
  return false;
}

void TfrmBarPlay::btnPlayClick() {
  if (!PlayerReady() || FFileName.isEmpty() || !QFileInfo(FFileName).isFile())
    return;
  // PlayerPlaying drops events while the status is plStoped, so the status has to be plPlaying by
  // the time the Playing event is handled.
  if (FPlayer->Play(FFileName))
    FPlayStatus = plPlaying; // the player's events keep it current from here
}

void TfrmBarPlay::btnPauseClick() {
  if (!PlayerReady() || FPlayStatus == plStoped)
    return;
  // The player's own state counts as well as the stored status, so a click resumes if either says
  // paused. After the end of a file the status is plStoped and this point is not reached.
  if (FPlayStatus == plPaused || FPlayer->IsPaused()) {
    FPlayer->Resume();
    FPlayStatus = plPlaying;
  } else {
    FPlayer->Pause();
    FPlayStatus = plPaused;
  }
}

void TfrmBarPlay::btnStopClick() {
  if (!PlayerReady())
    return;
  FPlayer->Stop();
  FPlayStatus = plStoped;
  tmrSpectro->stop();
}

void TfrmBarPlay::btnFLoatClick() {
  // Read before btnStopClick, which resets the status this depends on. A paused or stopped bar
  // gives 0, and so plays from the beginning after the move.
  const qint64 position = FPlayStatus == plPlaying ? FPlayer->Position() : 0;
  btnStopClick();
  if (FDocked) {
    // The first bar to float creates the host, owned by the window the bar is docked in at that
    // moment; bars that float later join the same host.
    if (!gDockHost)
      gDockHost = new TfrmDockPayer(window());
    gDockHost->Dockar(FFileName, this);
    gDockHost->show();
    FDocked = false;
  } else {
    if (gDockHost)
      gDockHost->UnDock(this, FDockSite);
    // The count is taken after UnDock, so the last bar to leave removes the host. Deleting it
    // clears gDockHost, and the next float creates a new one.
    if (gDockHost && gDockHost->p_DockCount() == 0)
      delete gDockHost.data();
    FDocked = true;
  }
  // Playback starts again after each move, from where it was.
  FPendingPosition = position;
  // FPendingPosition must be set before this call, because PlayerPlaying uses it up once playback
  // has begun.
  btnPlayClick();
}

void TfrmBarPlay::advTrackBarVolumeChange() { FVolume->Volume(advTrackBarVolume->value()); }

// Slider values are milliseconds, the unit PlayerTime and PlayerLength put into it, so no
// conversion is needed.
void TfrmBarPlay::advTrackBarMediaTrackClick() { FPlayer->Position(advTrackBarMediaTrack->value()); }

void TfrmBarPlay::tmrSpectroTimer() {
  // A decoration, not an analysis of the sound.
  QRandomGenerator* random = QRandomGenerator::global();
  // Each tick changes at most 21 of the 32 columns, since a column may be drawn twice; the rest
  // keep their height. The upper limit of bounded is excluded, hence the + 1 to reach kMaximum.
  for (int i = 0; i < 21; ++i)
    vrSpectro1->SetColumn(random->bounded(TSpectrumView::kColumns), random->bounded(TSpectrumView::kMaximum + 1));
}

void TfrmBarPlay::PlayerPlaying() {
  if (FPlayStatus == plStoped)
    return; // a late event of a playback already stopped
  FPlayStatus = plPlaying;
  // Zero and -1 both mean no seek. The reset to -1 below keeps a later resume from jumping back to
  // the old position.
  if (FPendingPosition > 0)
    FPlayer->Position(FPendingPosition);
  FPendingPosition = -1;
  if (!tmrSpectro->isActive())
    tmrSpectro->start();
}

void TfrmBarPlay::PlayerEnded() {
  tmrSpectro->stop();
  FPlayStatus = plStoped;
}

void TfrmBarPlay::PlayerLength(qint64 aMs) {
  // The slider holds an int, so lengths above 2147483647 ms (nearly 25 days) are capped there,
  // while the label gets the full value.
  advTrackBarMediaTrack->setMaximum(int(qMin<qint64>(aMs, INT_MAX)));
  lblTrackFinalTime->setText(Clock(aMs));
}

void TfrmBarPlay::PlayerTime(qint64 aMs) {
  lblTrackPositionTime->setText(Clock(aMs));
  // While the user holds the handle only the label follows playback; moving the slider as well
  // would pull it from under the pointer and spoil the seek on release.
  if (!advTrackBarMediaTrack->isSliderDown()) {
    const QSignalBlocker block(advTrackBarMediaTrack);
    advTrackBarMediaTrack->setValue(int(qMin<qint64>(aMs, INT_MAX)));
  }
}
