/*
 * Writes a WAV file by hand, header fields first and then the samples, so tests need no stored
 * sound file.
 */
#include "tests/support/MediaFixtures.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>

namespace TestSupport {

QString WriteSilentWav(const QString& aPath, int aMs) {
  // Unsigned 8-bit samples rest at 128, not 0. At one byte per sample, 250 ms gives 2000 bytes.
  QByteArray samples(8000 * aMs / 1000, char(128));
  QByteArray wav;
  QDataStream out(&wav, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + samples.size());
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
  out.writeRawData("data", 4);
  out << quint32(samples.size());
  out.writeRawData(samples.constData(), int(samples.size()));
  QFile file(aPath);
  if (file.open(QIODevice::WriteOnly))
    file.write(wav);
  return aPath;
}

} // namespace TestSupport
