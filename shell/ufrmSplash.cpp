/*
 * Shows progress and lets the user hold or stop a piece of work through one shared state,
 * FButtonsControl. The buttons only change that state; DoPause, run by the caller through DoPlay,
 * processes events until the state is no longer btcPaused. The progress value is kept in the bar
 * alone, and MirrorOnLauncher copies it to the desktop launcher as the bar and the window are
 * shown or hidden.
 */
#include "shell/ufrmSplash.h"

#include "platform/LauncherProgress.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>

namespace {

const QString kPlaying = QStringLiteral("Trabalhando...");
const QString kStopped = QStringLiteral("Parado.");
const QString kPaused = QStringLiteral("Pausado...");

const char* const kButtonSheet =
    "QPushButton { color: #0b4f63; background: rgba(255,255,255,200); border: 1px solid rgba(255,255,255,230);"
    " border-radius: 11px; padding: 3px 14px; font-weight: bold; }"
    "QPushButton:hover { background: white; }";

} // namespace

TformSplash::TformSplash(QWidget* parent) : TformSplashBase(parent) {
  setObjectName(QStringLiteral("formSplash"));
  setWindowTitle(QStringLiteral("SPLASH"));

  FProgress = new QProgressBar(HeaderBar());
  FProgress->setObjectName(QStringLiteral("SplashProgress"));
  FProgress->setRange(0, 100);
  FProgress->setValue(0);
  FProgress->setFixedSize(220, 14);
  FProgress->setTextVisible(false);
  // The cast is unchecked: the base class must already have given the header bar a QHBoxLayout.
  static_cast<QHBoxLayout*>(HeaderBar()->layout())->addWidget(FProgress);
  FProgress->hide();

  FMemo = new QPlainTextEdit(this);
  FMemo->setObjectName(QStringLiteral("SplashMemo"));
  FMemo->setReadOnly(true);
  FMemo->setGeometry(40, 170, 632, 150);
  FMemo->setStyleSheet(QStringLiteral(
      "QPlainTextEdit { background: rgba(255,255,255,190); border: 1px solid white; border-radius: 6px; }"));
  FMemo->hide();

  FPlayStatus = new QLabel(kPlaying, this);
  FPlayStatus->setObjectName(QStringLiteral("SplashPlayStatus"));
  FPlayStatus->setGeometry(40, 414, 300, 24);
  FPlayStatus->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14px;"));
  FPlayStatus->hide();

  FPause = new QPushButton(QStringLiteral("Pause/Play"), this);
  FPause->setObjectName(QStringLiteral("cxbtnPause"));
  FPause->setGeometry(480, 412, 100, 26);
  FPause->setStyleSheet(QString::fromLatin1(kButtonSheet));
  connect(FPause, &QPushButton::clicked, this, &TformSplash::cxbtnPauseClick);

  FStop = new QPushButton(QStringLiteral("Stop"), this);
  FStop->setObjectName(QStringLiteral("cxbtnStop"));
  FStop->setGeometry(590, 412, 80, 26);
  FStop->setStyleSheet(QString::fromLatin1(kButtonSheet));
  connect(FStop, &QPushButton::clicked, this, &TformSplash::cxbtnStopClick);

  ShowIcon(false);
  ShowWelcome(false);
}

// The newest line goes on top: "A" followed by "B" reads "B", then "A". The first line gets no
// line break, so no empty line is left at the bottom.
void TformSplash::AddInfo(const QString& aInfo) {
  QTextCursor cursor(FMemo->document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(FMemo->document()->isEmpty() ? aInfo : aInfo + QLatin1Char('\n'));
}

void TformSplash::ChangeWorkInfo(const QString& aInfo) { FPlayStatus->setText(aInfo); }

void TformSplash::ShowButtons(bool aShow) {
  FPause->setVisible(aShow);
  FStop->setVisible(aShow);
  FPlayStatus->setVisible(aShow);
}

void TformSplash::ShowInfo(bool aShow) { FMemo->setVisible(aShow); }

// The launcher's entry is outside this window and would otherwise keep showing the progress.
TformSplash::~TformSplash() { MirrorOnLauncher(false); }

void TformSplash::ShowProgress(bool aShow) {
  FProgress->setVisible(aShow);
  // While the splash is not on screen only the bar's own setting changes; showEvent brings the
  // launcher up to date later.
  MirrorOnLauncher(aShow && isVisible());
}

void TformSplash::IncProgress(int aValue) {
  if (aValue <= 100)
    FProgress->setValue(aValue);
  // The launcher gets the bar's value, not aValue, as a fraction: 40 gives 0.4, and an ignored 150
  // repeats the previous value.
  if (FOnLauncher)
    Platform::ShowLauncherProgress(FProgress->value() / 100.0);
}

// FOnLauncher remembers that this splash put the progress there, so hiding does nothing when it
// did not.
void TformSplash::MirrorOnLauncher(bool aShow) {
  if (aShow)
    Platform::ShowLauncherProgress(FProgress->value() / 100.0);
  else if (FOnLauncher)
    Platform::HideLauncherProgress();
  FOnLauncher = aShow;
}

void TformSplash::showEvent(QShowEvent* event) {
  TformSplashBase::showEvent(event);
  MirrorOnLauncher(!FProgress->isHidden());
}

void TformSplash::hideEvent(QHideEvent* event) {
  TformSplashBase::hideEvent(event);
  MirrorOnLauncher(false);
}

// Changes state and text without waiting. The pause button calls this and not DoPlay, which would
// start the waiting loop inside the click itself.
void TformSplash::SetState(TButtonsControl aState) {
  FButtonsControl = aState;
  switch (aState) {
  case btcPlaying:
    FPlayStatus->setText(kPlaying);
    break;
  case btcStoped:
    FPlayStatus->setText(kStopped);
    break;
  case btcPaused:
    FPlayStatus->setText(kPaused);
    break;
  }
}

void TformSplash::DoPlay(TButtonsControl aBtControl) {
  SetState(aBtControl);
  if (aBtControl == btcPaused)
    DoPause();
}

void TformSplash::DoPause() {
  // The events handled in the loop may delete the splash; the guarded pointer then turns null and
  // the loop ends without touching a member.
  QPointer<TformSplash> self(this);
  while (self && self->FButtonsControl == btcPaused)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Once stopped, this button has no effect; only DoPlay can set another state.
void TformSplash::cxbtnPauseClick() {
  if (FButtonsControl == btcPlaying)
    SetState(btcPaused);
  else if (FButtonsControl == btcPaused)
    SetState(btcPlaying);
}

void TformSplash::cxbtnStopClick() {
  SetState(btcStoped);
  close();
}
