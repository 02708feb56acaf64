#pragma once
// Reading pictures and their thumbnails. Thumbnails live in the freedesktop.org cache shared with other programs
// ($XDG_CACHE_HOME/thumbnails, read from the environment on every call): a PNG named after the MD5 of the file's
// URI, carrying "Thumb::URI", "Thumb::MTime" and "Thumb::Size" as plain text chunks; one whose texts no longer match
// the file is made again. Every function here may run on any thread at the same time.

#include <QImage>
#include <QList>
#include <QString>

class QIODevice;

namespace Pictures {

// The picture (the first page of a multi-page file); a null image when the file cannot be read.
QImage ReadPicture(const QString& aPath);
// Every page or frame of the picture, in file order; empty when the file cannot be read.
QList<QImage> ReadPages(const QString& aPath);

enum class TThumbSize { tsNormal, tsLarge };

// Largest side of a thumbnail of that size: 128 or 256.
int ThumbSide(TThumbSize aSize);
// The cache file for aPath: .../thumbnails/normal|large/<md5 of the URI>.png.
QString ThumbnailPath(const QString& aPath, TThumbSize aSize);
// The file's URI as the cache names it ("file:///home/ana/F%C3%A9rias/praia%201.jpg").
QByteArray ThumbnailUri(const QString& aPath);
// The cached thumbnail when its URI and MTime match the file; otherwise one is made (decoded at reduced size),
// written (temporary file, then rename; mode 0600, folders 0700) and returned, with *aMade true. A file that cannot
// be read gives a null image, no thumbnail, and a failure note under fail/quorvel-<version>/.
QImage Thumbnail(const QString& aPath, TThumbSize aSize, bool* aMade = nullptr);

// A thumbnail file of the cache read from aDevice, carrying its texts (QImage::text: "Thumb::URI", "Thumb::MTime",
// ...); a null image when it is not a readable PNG.
QImage ReadThumbnailPng(QIODevice* aDevice);
// Writes aImage to aDevice as the cache keeps thumbnails: a PNG whose only texts are the image's "Thumb::" keys,
// each a plain tEXt chunk; false when it cannot.
bool WriteThumbnailPng(QIODevice* aDevice, const QImage& aImage);

} // namespace Pictures
