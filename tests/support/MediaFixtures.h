#pragma once
// Media files made by the tests themselves.

#include <QString>

namespace TestSupport {

// Writes a silent WAV (8 kHz, 8-bit mono) of aMs milliseconds; returns aPath.
QString WriteSilentWav(const QString& aPath, int aMs);

} // namespace TestSupport
