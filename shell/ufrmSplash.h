#pragma once
// The splash shown while the main window starts: the sky picture, the program's name and version, a hidden
// progress bar and memo, and the play buttons with which a long piece of work can be paused or stopped.

#include "shell/uSplashBase.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

enum TButtonsControl { btcPlaying, btcStoped, btcPaused };

class TformSplash : public TformSplashBase {
  Q_OBJECT
public:
  explicit TformSplash(QWidget* parent = nullptr);
  ~TformSplash() override;

  void AddInfo(const QString& aInfo);
  void ChangeWorkInfo(const QString& aInfo);
  void ShowButtons(bool aShow);
  void ShowInfo(bool aShow);
  // The progress bar, mirrored on the desktop launcher's entry of the program while it is shown.
  void ShowProgress(bool aShow);
  // The progress becomes aValue when aValue is at most 100; larger values are ignored.
  void IncProgress(int aValue);
  // Sets the state and its text; for btcPaused it then waits in DoPause.
  void DoPlay(TButtonsControl aBtControl);
  // Keeps the user interface running while the state is btcPaused, so "Pause/Play" or "Stop" can end the wait.
  void DoPause();

  TButtonsControl p_PlayStatus() const { return FButtonsControl; }

  QPlainTextEdit* SplashMemo() const { return FMemo; }
  QProgressBar* SplashProgress() const { return FProgress; }
  QLabel* SplashPlayStatus() const { return FPlayStatus; }
  QPushButton* cxbtnPause() const { return FPause; }
  QPushButton* cxbtnStop() const { return FStop; }

  void cxbtnPauseClick();
  void cxbtnStopClick();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void SetState(TButtonsControl aState);
  // Shows the progress on the launcher, or takes it away when this splash showed it.
  void MirrorOnLauncher(bool aShow);

  TButtonsControl FButtonsControl = btcPlaying;
  QPlainTextEdit* FMemo = nullptr;
  QProgressBar* FProgress = nullptr;
  QLabel* FPlayStatus = nullptr;
  QPushButton* FPause = nullptr;
  QPushButton* FStop = nullptr;
  bool FOnLauncher = false;
};
