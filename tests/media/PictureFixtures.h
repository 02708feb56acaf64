#pragma once
// Small pictures of the kinds Qt's writers cannot make, built here so that no sample file comes from elsewhere: a
// Windows metafile written record by record, and PCX and multi-page TIFF files written through Magick++.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <Magick++.h>
#include <initializer_list>
#include <vector>

namespace PictureFixtures {

// A placeable Windows metafile of aWidth × aHeight logical units at 96 units per inch: a window of that size and
// one rectangle over all of it, filled with a solid red brush.
inline QByteArray RedRectangleWmf(int aWidth = 40, int aHeight = 30) {
  QByteArray records;
  const auto word = [](QByteArray& aOut, quint16 aValue) {
    aOut.append(char(aValue & 0xFF));
    aOut.append(char(aValue >> 8));
  };
  const auto record = [&](quint16 aFunction, std::initializer_list<quint16> aParams) {
    const quint32 size = 3 + quint32(aParams.size()); // in 16-bit words, the size and function included
    word(records, quint16(size & 0xFFFF));
    word(records, quint16(size >> 16));
    word(records, aFunction);
    for (quint16 param : aParams)
      word(records, param);
  };
  record(0x020B, {0, 0});                                    // META_SETWINDOWORG y, x
  record(0x020C, {quint16(aHeight), quint16(aWidth)});       // META_SETWINDOWEXT y, x
  record(0x02FC, {0, 0x00FF, 0x0000, 0});                    // META_CREATEBRUSHINDIRECT solid, COLORREF red
  record(0x012D, {0});                                       // META_SELECTOBJECT 0
  record(0x041B, {quint16(aHeight), quint16(aWidth), 0, 0}); // META_RECTANGLE bottom, right, top, left
  record(0x0000, {});                                        // META_EOF

  QByteArray header; // META_HEADER: in memory, 9 words, version 3.0
  word(header, 1);
  word(header, 9);
  word(header, 0x0300);
  const quint32 fileWords = quint32(18 + records.size()) / 2;
  word(header, quint16(fileWords & 0xFFFF));
  word(header, quint16(fileWords >> 16));
  word(header, 1); // objects
  word(header, 7); // largest record, in words
  word(header, 0);
  word(header, 0);

  QByteArray placeable; // key, handle, bounding box, units per inch, reserved, checksum of the ten words before
  word(placeable, 0xCDD7);
  word(placeable, 0x9AC6);
  for (quint16 value :
       {quint16(0), quint16(0), quint16(0), quint16(aWidth), quint16(aHeight), quint16(96), quint16(0), quint16(0)})
    word(placeable, value);
  quint16 checksum = 0;
  for (int i = 0; i < 10; ++i)
    checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
  word(placeable, checksum);
  return placeable + header + records;
}

inline void InitMagick() { Magick::InitializeMagick(nullptr); }

// A plain picture of one colour in the format ImageMagick names by aCoder ("PCX", "TIFF", ...).
inline void WriteMagick(const QString& aPath, const char* aCoder, QSize aSize, const char* aColour) {
  InitMagick();
  Magick::Image image(Magick::Geometry(size_t(aSize.width()), size_t(aSize.height())), Magick::Color(aColour));
  image.type(Magick::TrueColorType);
  image.write(std::string(aCoder) + ":" + aPath.toStdString());
}

// A multi-page TIFF, one page per size, each of its own colour.
inline void WriteTiffPages(const QString& aPath, const QList<QSize>& aSizes) {
  InitMagick();
  static const char* const colours[] = {"red", "lime", "blue", "yellow"};
  std::vector<Magick::Image> pages;
  for (qsizetype i = 0; i < aSizes.size(); ++i)
    pages.emplace_back(Magick::Geometry(size_t(aSizes[i].width()), size_t(aSizes[i].height())),
                       Magick::Color(colours[i % 4]));
  Magick::writeImages(pages.begin(), pages.end(), "TIFF:" + aPath.toStdString());
}

} // namespace PictureFixtures
