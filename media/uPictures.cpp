#include "media/uPictures.h"

#include "media/uPictureRead.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QUrl>
#include <QtEndian>

namespace Pictures {

namespace {

const char kUriKey[] = "Thumb::URI";
const char kMTimeKey[] = "Thumb::MTime";

QString CacheFolder() {
  QString base = qEnvironmentVariable("XDG_CACHE_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base))
    base = qEnvironmentVariable("HOME") + QStringLiteral("/.cache");
  return base + QStringLiteral("/thumbnails");
}

// Creates the folder and its missing parents below the cache with mode 0700.
bool MakePrivateFolder(const QString& aFolder) {
  if (!QDir().mkpath(aFolder))
    return false;
  const QString top = CacheFolder();
  for (QString folder = aFolder; folder.startsWith(top) && folder.size() >= top.size();
       folder = QFileInfo(folder).path())
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return true;
}

bool WritePng(const QString& aPath, const QImage& aImage) {
  if (!MakePrivateFolder(QFileInfo(aPath).path()))
    return false;
  QSaveFile file(aPath); // a temporary file beside it, renamed over it on commit
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!WriteThumbnailPng(&file, aImage)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

constexpr qsizetype kMaxThumbnailFile = 16 * 1024 * 1024;

// True when aBytes start with the PNG signature and every chunk up to "IEND" (length, type, data, CRC) lies within
// them; bytes after "IEND" are left to the decoder, which ignores them.
bool ChunksFit(const QByteArray& aBytes) {
  static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
  if (!aBytes.startsWith(signature))
    return false;
  qsizetype at = signature.size();
  while (at + 12 <= aBytes.size()) {
    const quint32 length = qFromBigEndian<quint32>(aBytes.constData() + at);
    if (length > quint64(aBytes.size() - at - 12))
      return false;
    const bool end = QByteArrayView(aBytes).sliced(at + 4, 4) == "IEND";
    at += 12 + qsizetype(length);
    if (end)
      return true;
  }
  return false;
}

QString FailFolder() {
  QString version = QCoreApplication::applicationVersion();
  if (version.isEmpty())
    version = QStringLiteral("1");
  return CacheFolder() + QStringLiteral("/fail/quorvel-") + version;
}

QString Md5Name(const QByteArray& aUri) {
  return QString::fromLatin1(QCryptographicHash::hash(aUri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
}

} // namespace

QList<QImage> ReadPages(const QString& aPath) {
  if (Media::NeedsMagick(aPath)) {
    const QImage image = Media::ReadMagick(aPath);
    return image.isNull() ? QList<QImage>() : QList<QImage>{image};
  }
  QImageReader reader(aPath);
  reader.setDecideFormatFromContent(true);
  QList<QImage> pages;
  const int count = reader.imageCount();
  for (int i = 0; i < qMax(1, count); ++i) {
    if (i > 0 && !reader.jumpToNextImage())
      break;
    QImage image = reader.read();
    if (image.isNull())
      break;
    pages.append(image);
  }
  return pages;
}

QImage ReadPicture(const QString& aPath) {
  if (Media::NeedsMagick(aPath))
    return Media::ReadMagick(aPath);
  QImageReader reader(aPath);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  return reader.read();
}

int ThumbSide(TThumbSize aSize) { return aSize == TThumbSize::tsLarge ? 256 : 128; }

QByteArray ThumbnailUri(const QString& aPath) {
  return QUrl::fromLocalFile(QFileInfo(aPath).absoluteFilePath()).toEncoded();
}

QString ThumbnailPath(const QString& aPath, TThumbSize aSize) {
  return CacheFolder() + (aSize == TThumbSize::tsLarge ? QStringLiteral("/large/") : QStringLiteral("/normal/")) +
         Md5Name(ThumbnailUri(aPath));
}

QImage Thumbnail(const QString& aPath, TThumbSize aSize, bool* aMade) {
  if (aMade != nullptr)
    *aMade = false;
  const QFileInfo info(aPath);
  if (!info.isFile())
    return {};
  const QString uri = QString::fromLatin1(ThumbnailUri(aPath));
  const QString mtime = QString::number(info.lastModified().toSecsSinceEpoch());
  const QString thumbPath = ThumbnailPath(aPath, aSize);
  {
    // The texts are taken from the read image: the reader's own text lookup splits keys at their first colon.
    QFile cached(thumbPath);
    const QImage image = cached.open(QIODevice::ReadOnly) ? ReadThumbnailPng(&cached) : QImage();
    if (!image.isNull() && image.text(QString::fromLatin1(kUriKey)) == uri &&
        image.text(QString::fromLatin1(kMTimeKey)) == mtime)
      return image;
  }

  const int side = ThumbSide(aSize);
  QImage image;
  if (Media::NeedsMagick(aPath)) {
    image = Media::ReadMagick(aPath);
    if (!image.isNull() && (image.width() > side || image.height() > side))
      image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  } else {
    QImageReader reader(aPath);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > side || size.height() > side))
      reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio)); // decoded at reduced size
    image = reader.read();
    if (!image.isNull() && (image.width() > side || image.height() > side))
      image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  if (image.isNull()) {
    QImage note(1, 1, QImage::Format_ARGB32);
    note.fill(Qt::transparent);
    note.setText(QString::fromLatin1(kUriKey), uri);
    note.setText(QString::fromLatin1(kMTimeKey), mtime);
    WritePng(FailFolder() + QLatin1Char('/') + Md5Name(uri.toLatin1()), note);
    return {};
  }
  if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  image.setText(QString::fromLatin1(kUriKey), uri);
  image.setText(QString::fromLatin1(kMTimeKey), mtime);
  image.setText(QStringLiteral("Software"), QStringLiteral("Quorvel"));
  WritePng(thumbPath, image);
  if (aMade != nullptr)
    *aMade = true;
  return image;
}

QImage ReadThumbnailPng(QIODevice* aDevice) {
  // The decoder is given only a PNG whose chunks all lie inside the file: libpng sets aside the length a chunk
  // claims before it finds the file too short, so a damaged cache file of a few bytes could cost a gigabyte and
  // seconds. A thumbnail is small; anything past kMaxThumbnailFile is no thumbnail of the cache either.
  QByteArray bytes = aDevice->read(kMaxThumbnailFile + 1);
  if (bytes.size() > kMaxThumbnailFile || !ChunksFit(bytes))
    return {};
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  return reader.canRead() ? reader.read() : QImage();
}

bool WriteThumbnailPng(QIODevice* aDevice, const QImage& aImage) {
  // The PNG writer stores the image's own texts. Handing them to QImageWriter::setText as well would add, for each,
  // a text "Thumb" cut at the key's first colon ("Thumb" = ":URI: file:///...") to the shared cache's file.
  QImageWriter writer(aDevice, "png");
  return writer.write(aImage);
}

} // namespace Pictures
