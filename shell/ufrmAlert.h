#pragma once
// Desktop alerts and their settings form. An alert is a small frameless window at the bottom right of the
// screen that stays for its duration and then closes; all alerts of the program sit on one stack, so a new one
// goes above the others and none covers another. The form keeps how long alerts stay and the name shown in
// their header in "Alertas.ini".

#include "shell/ufrmBasic.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QSettings;
class QSpinBox;
class TAlertStack;

enum TAlertTypes { talBasic, talWarning, talHelp, talInformation };

// One desktop alert.
class TAlert : public QWidget {
  Q_OBJECT
public:
  TAlert(TAlertTypes aTipo, TAlertStack* aStack, QWidget* parent = nullptr);
  ~TAlert() override;

  QString Header() const;
  void SetHeader(const QString& aHeader);
  QString Message() const;
  void SetMessage(const QString& aMessage);
  int p_Duration() const { return FDuration; }
  void p_Duration(int aMilliseconds) { FDuration = aMilliseconds; }
  TAlertTypes Tipo() const { return FTipo; }
  QTimer* DurationTimer() { return &FTimer; }

  // Shows the alert on the stack (aOver, the window it announces something to, is not covered by it any more
  // than by another desktop alert) and starts its duration.
  void Show(QWidget* aOver = nullptr);
  // The end of the duration (the timer's handler): the alert closes and the others close the gap.
  void DurationElapsed();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  TAlertTypes FTipo;
  QPointer<TAlertStack> FStack;
  int FDuration = 9400;
  QTimer FTimer;
  class QLabel* FHeader = nullptr;
  class QLabel* FMessage = nullptr;
};

// The place of every shown alert: bottom right of the screen's free area, stacked upwards in the order shown.
class TAlertStack : public QObject {
  Q_OBJECT
public:
  explicit TAlertStack(QObject* parent = nullptr);

  void Push(TAlert* aAlert);
  void Remove(TAlert* aAlert);
  // Moves every alert to its place; the oldest lies lowest.
  void Restack();
  QList<TAlert*> Alerts() const;

  static constexpr int kMargin = 12;
  static constexpr int kGap = 8;

private:
  QList<QPointer<TAlert>> FAlerts;
};

class TfrmAlert : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmAlert(QWidget* parent = nullptr);
  ~TfrmAlert() override;

  void Inicializar(const QString& aPath);
  void ReadIni();
  void writeIni();
  // A new alert owned by this form, its header the name of edtHeaderText and the type's suffix, its duration
  // that of spinDuration; the caller sets the message, may replace the header, and shows it.
  TAlert* CreateAlerta(TAlertTypes aTipo);

  QString p_Path() const { return FPath; }
  QString HeaderText() const;
  TAlertStack* AlertStack() const { return FAlertStack; }

  QLineEdit* edtHeaderText() const { return FHeaderText; }
  QSpinBox* spinDuration() const { return FDuration; }
  QPushButton* cxBtnAceitar() const { return FAceitar; }
  QGroupBox* GroupBox() const { return FGroup; }

  void cxBtnAceitarClick();

private:
  std::unique_ptr<QSettings> FIni;
  QString FPath;
  QString FInifileName;
  bool FInitiated = false;
  QLineEdit* FHeaderText = nullptr;
  QSpinBox* FDuration = nullptr;
  QPushButton* FAceitar = nullptr;
  QGroupBox* FGroup = nullptr;
  TAlertStack* FAlertStack = nullptr;
};
