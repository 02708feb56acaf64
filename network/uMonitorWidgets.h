#pragma once
// Small painted controls of the internet monitor: an animated picture that turns while a connection is up, a LED,
// an analog clock and the digital clock that drives it.

#include <QLabel>
#include <QTime>
#include <QWidget>

class QTimer;

// A globe with a travelling signal arc; it moves while Animate is on and stands grey while off.
class TAnimatedPicture : public QWidget {
  Q_OBJECT
public:
  explicit TAnimatedPicture(QWidget* parent = nullptr);
  bool Animate() const { return FAnimate; }
  void Animate(bool aAnimate);
  QSize sizeHint() const override { return {64, 64}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool FAnimate = false;
  int FFrame = 0;
  QTimer* FTimer = nullptr;
};

// A round lamp: green when on, dark when off; while busy an amber ring around it says that a check is running,
// so the lamp itself keeps showing the last result.
class TLed : public QWidget {
  Q_OBJECT
public:
  explicit TLed(QWidget* parent = nullptr);
  bool Status() const { return FStatus; }
  void Status(bool aOn);
  bool Busy() const { return FBusy; }
  void Busy(bool aBusy);
  QSize sizeHint() const override { return {18, 18}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool FStatus = true;
  bool FBusy = false;
};

// A clock face showing the time it was last given.
class TAnalogClock : public QWidget {
  Q_OBJECT
public:
  explicit TAnalogClock(QWidget* parent = nullptr);
  QTime Time() const { return FTime; }
  void Time(const QTime& aTime);
  QSize sizeHint() const override { return {110, 110}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QTime FTime;
};

// A digital clock ticking every second; each tick announces the time so that other clocks can follow it.
class TDigitalClock : public QLabel {
  Q_OBJECT
public:
  explicit TDigitalClock(QWidget* parent = nullptr);
  bool Active() const;
  void Active(bool aActive);

signals:
  void TimeChanged(const QTime& aTime);

private:
  void Tick();
  QTimer* FTimer = nullptr;
};
