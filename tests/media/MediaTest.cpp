// Volume figures on a fake mixer, the play bar's pages, float and dock through the one floating host, and a
// short generated WAV played to its end with libVLC's dummy outputs (skipped where libVLC cannot start).

#include "media/uMediaPlayer.h"
#include "media/uVolumeController.h"
#include "media/ufrmBarPlay.h"
#include "platform/Mixer.h"
#include "shell/ufrmDockPayer.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/QuorvelTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

namespace {

// A mixer for tests: remembers the channels and mute, and counts the writes.
class TFakeMixer final : public Platform::IMixer {
public:
  // Installs itself as the program's mixer and withdraws when destroyed, so just one may exist at
  // a time. As a fixture member it outlives the controllers and bars made inside a test body.
  TFakeMixer() { Platform::SetMixer(this); }
  ~TFakeMixer() override { Platform::SetMixer(nullptr); }
  bool Available() override { return true; }
  bool ReadChannels(int& aLeft, int& aRight) override {
    aLeft = Left;
    aRight = Right;
    return true;
  }
  void WriteChannels(int aLeft, int aRight) override {
    Left = aLeft;
    Right = aRight;
    // Channel and mute writes share this counter, so an unchanged value proves that neither was
    // touched.
    ++Writes;
  }
  bool ReadMute() override { return Muted; }
  void WriteMute(bool aMute) override {
    Muted = aMute;
    ++Writes;
  }
  int Left = 0;
  int Right = 0;
  bool Muted = false;
  int Writes = 0;
};

class MediaTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    // Set before a test body can start libVLC; the dummy outputs need neither sound device nor
    // window.
    Media::SetVlcArguments({"--quiet", "--aout=dummy", "--vout=dummy", "--no-video-title-show"});
  }
  TFakeMixer mixer;
};

TEST_F(MediaTest, VolumeAndBalanceFollowTheChannelArithmetic) {
  mixer.Left = 65535;
  mixer.Right = 0;
  mixer.Muted = true;
  TssVolumeController volume;
  EXPECT_EQ(mixer.Writes, 0) << "a new controller writes nothing";
  EXPECT_TRUE(volume.Mute());
  EXPECT_EQ(volume.Volume(), 100);
  EXPECT_EQ(volume.Balance(), -100);

  volume.Balance(-50);
  volume.Volume(50);
  // The louder channel carries the volume: 65535 * 50 / 100 is 32767. The other is reduced by the
  // balance: 32767 * 50 / 100 is 16383. Read back, 32767 * 100 / 65535 gives 49.
  EXPECT_EQ(mixer.Left, 32767);
  EXPECT_EQ(mixer.Right, 16383);
  EXPECT_EQ(volume.Volume(), 49) << "integer division";
  EXPECT_EQ(volume.Balance(), -50) << "truncated toward zero";

  const struct {
    int Volume;
    int Balance;
    int Left;
    int Right;
  } cases[] = {{100, 0, 65535, 65535}, {100, 100, 0, 65535}, {10, 30, 4587, 6553}, {0, -100, 0, 0}};
  for (const auto& c : cases) {
    volume.Volume(c.Volume);
    volume.Balance(c.Balance);
    EXPECT_EQ(mixer.Left, c.Left) << c.Volume << "/" << c.Balance;
    EXPECT_EQ(mixer.Right, c.Right) << c.Volume << "/" << c.Balance;
  }
  // Volume 0 reads balance 0 whatever the channels hold.
  mixer.Left = 100;
  // 300 * 100 / 65535 is 0, although the channels by themselves would give a balance of 200 * 100
  // / 300, or 66.
  mixer.Right = 300;
  EXPECT_EQ(volume.Volume(), 0);
  EXPECT_EQ(volume.Balance(), 0);

  const int writes = mixer.Writes;
  volume.Volume(101);
  volume.Volume(-1);
  volume.Balance(150);
  volume.Balance(-101);
  EXPECT_EQ(mixer.Writes, writes) << "out-of-range values are ignored";
  volume.Mute(false);
  EXPECT_FALSE(mixer.Muted);
}

TEST_F(MediaTest, PlayBarStartsAtTheMixerVolumeAndChoosesItsPage) {
  // This is 19660, which reads as 29. Placing the slider there must not write back to the mixer,
  // since 29 percent would lower the channels to 19005.
  mixer.Left = mixer.Right = 65535 * 3 / 10;
  TfrmBarPlay bar;
  EXPECT_EQ(mixer.Writes, 0);
  EXPECT_EQ(bar.findChild<QSlider*>("advTrackBarVolume")->value(), 29);
  EXPECT_EQ(bar.findChild<QSlider*>("advTrackBarVolume")->toolTip(), "Controle de volume");
  EXPECT_EQ(bar.findChild<QSlider*>("advTrackBarMediaTrack")->toolTip(), "Controle do ponto de execução");
  auto* pages = bar.findChild<QTabWidget*>("pgcAudioVideo");
  const struct {
    const char* File;
    const char* Page;
  } cases[] = {{"/m/a.mp3", "Audio"}, {"/m/a.mkv", "Video"}, {"/m/a.txt", "Video"}, {"/m/b.WAV", "Audio"}};
  for (const auto& c : cases) {
    bar.p_FileName(c.File);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), c.Page) << c.File;
  }
  EXPECT_EQ(bar.p_PlayStatus(), plStoped) << "taking a file plays nothing";
  bar.btnPauseClick();
  EXPECT_EQ(bar.p_PlayStatus(), plStoped) << "pause on a stopped bar changes nothing";
  bar.findChild<QSlider*>("advTrackBarVolume")->setValue(80);
  // Moving the slider does write: 65535 * 80 / 100 is 52428.
  EXPECT_EQ(mixer.Left, 52428);
}

TEST_F(MediaTest, FloatAndDockShareOneHostFreedWithItsLastBar) {
  QWidget owner;
  QWidget siteA(&owner);
  QWidget siteB(&owner);
  // The bars are children of the sites but live on the stack. Declared last, they are destroyed
  // first and leave their parents, which would otherwise delete them.
  TfrmBarPlay a(&siteA);
  TfrmBarPlay b(&siteB);
  a.p_DockSite(&siteA);
  b.p_DockSite(&siteB);
  a.p_FileName(TempPath("um.mp3"));
  b.p_FileName(TempPath("dois.mp3"));
  EXPECT_EQ(TfrmBarPlay::DockHost(), nullptr);

  a.btnFLoatClick();
  TfrmDockPayer* host = TfrmBarPlay::DockHost();
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(a.p_Docked());
  b.btnFLoatClick();
  EXPECT_EQ(TfrmBarPlay::DockHost(), host) << "one host for the whole program";
  EXPECT_EQ(host->p_DockCount(), 2);
  // The tab shows the file name without its folder.
  EXPECT_EQ(host->pgcDock()->tabText(0), "um.mp3");

  a.btnFLoatClick();
  EXPECT_TRUE(a.p_Docked());
  EXPECT_TRUE(siteA.isAncestorOf(&a));
  EXPECT_EQ(TfrmBarPlay::DockHost(), host);
  b.btnFLoatClick();
  // The pointer host dangles from here on and must not be used again.
  EXPECT_EQ(TfrmBarPlay::DockHost(), nullptr) << "freed when its last bar leaves";
  a.btnFLoatClick();
  EXPECT_NE(TfrmBarPlay::DockHost(), nullptr) << "a bar floated later makes a new host";
  // Docking the last bar frees the host, so none is left over for the next test.
  a.btnFLoatClick();
}

TEST_F(MediaTest, GeneratedWavPlaysToItsEnd) {
  if (!Media::VlcAvailable())
    GTEST_SKIP() << "libVLC cannot start here";
  TfrmBarPlay bar;
  bar.p_FileName(TestSupport::WriteSilentWav(TempPath("som.wav"), 300));
  bar.btnPlayClick();
  EXPECT_EQ(bar.p_PlayStatus(), plPlaying) << "no wait after Play";
  // Play returns at once and the end of the file arrives through the event loop, so events must be
  // processed while waiting. The deadline turns a hang into a failed check after 15 seconds.
  QDeadlineTimer deadline(15000);
  while (bar.p_PlayStatus() != plStoped && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(bar.p_PlayStatus(), plStoped) << "the end of the file stops the bar";
  EXPECT_FALSE(bar.findChild<QTimer*>("tmrSpectro")->isActive());

  bar.p_FileName(TempPath("nao-existe.wav"));
  bar.btnPlayClick();
  EXPECT_EQ(bar.p_PlayStatus(), plStoped) << "a missing file does nothing";
}

// The viewer presses Pause before it hands the bar the next file: play A, choose B (A pauses), choose C. The
// second Pause must not resume A while the bar shows C.
TEST_F(MediaTest, ANewFileStopsThePausedOneBefore) {
  if (!Media::VlcAvailable())
    GTEST_SKIP() << "libVLC cannot start here";
  TfrmBarPlay bar;
  auto* pause = bar.findChild<QPushButton*>("btnPause");
  bar.p_FileName(TestSupport::WriteSilentWav(TempPath("a.wav"), 5000));
  bar.findChild<QPushButton*>("btnPlay")->click();
  ASSERT_EQ(bar.p_PlayStatus(), plPlaying);
  // In the first round Pause holds a.wav, and taking b.wav must stop it. In the second the bar is
  // already stopped, so Pause must change nothing.
  for (const char* next : {"b.wav", "c.wav"}) {
    SCOPED_TRACE(next);
    pause->click();
    bar.p_FileName(TestSupport::WriteSilentWav(TempPath(next), 5000));
    EXPECT_EQ(bar.p_PlayStatus(), plStoped);
  }
  // Gives late player events 300 ms to arrive before the final check.
  QDeadlineTimer settle(300);
  while (!settle.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(bar.p_PlayStatus(), plStoped) << "nothing plays on behind the bar";
  EXPECT_FALSE(bar.findChild<QTimer*>("tmrSpectro")->isActive());
}

} // namespace
