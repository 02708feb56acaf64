#pragma once
// Lets pending user-interface events run from inside a long loop, so that pause, stop and close buttons act
// between two entries. Events are processed at most every ~10 ms, which keeps a 100 000-entry loop fast.

namespace Util {

void LetEventsRun();
// Processes pending events now, whatever the time since the last call.
void LetEventsRunNow();

} // namespace Util
