/*
 * Limits event processing by a shared timer: calls within kSliceMs of the last run return at once.
 */
#include "util/LetEventsRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace Util {

namespace {
constexpr qint64 kSliceMs = 10;
QElapsedTimer gSinceLast;
} // namespace

void LetEventsRun() {
  if (gSinceLast.isValid() && gSinceLast.elapsed() < kSliceMs)
    return;
  LetEventsRunNow();
}

void LetEventsRunNow() {
  QCoreApplication::processEvents();
  // Restarted after the events ran, so their duration is not counted.
  gSinceLast.start();
}

} // namespace Util
