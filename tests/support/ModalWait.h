#pragma once
// Works a modal window from inside its own loop: aStep runs a step that opens it (a click, a handler), and once the
// widget aWhich gives is the active modal widget, aThen runs once with it. True when aThen ran.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace TestSupport {

inline bool WhileModal(const std::function<QWidget*()>& aWhich, const std::function<void(QWidget*)>& aThen,
                       const std::function<void()>& aStep, int aEveryMs = 10) {
  bool ran = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // Only once it is shown modally: the step itself may let events run before that.
    QWidget* modal = aWhich();
    if (!modal || QApplication::activeModalWidget() != modal)
      return;
    timer.stop();
    ran = true;
    aThen(modal);
  });
  timer.start(aEveryMs);
  aStep();
  timer.stop();
  return ran;
}

} // namespace TestSupport
