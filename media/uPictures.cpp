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

#include <array>
#include <utility>

namespace Pictures {

namespace {

const char kUriKey[] = "Thumb::URI";
const char kMTimeKey[] = "Thumb::MTime";
const char kSizeKey[] = "Thumb::Size";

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

quint32 Crc32(const QByteArray& aBytes) {
  static const auto table = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : aBytes)
    crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void AppendBigEndian(QByteArray& aOut, quint32 aValue) {
  for (int shift = 24; shift >= 0; shift -= 8)
    aOut.append(char((aValue >> shift) & 0xFF));
}

QByteArray TextChunk(const QByteArray& aKey, const QByteArray& aText) {
  const QByteArray body = QByteArrayLiteral("tEXt") + aKey + '\0' + aText;
  QByteArray chunk;
  AppendBigEndian(chunk, quint32(body.size() - 4));
  chunk.append(body);
  AppendBigEndian(chunk, Crc32(body));
  return chunk;
}

// The PNG of the picture carrying exactly the given texts, each a plain tEXt chunk right after the header: Qt's
// writer would compress long texts into zTXt chunks (which thumbnail readers of other programs pass over) and adds
// every text the decoded picture brought from its file.
QByteArray PngWithTexts(const QImage& aImage, const QList<std::pair<QByteArray, QByteArray>>& aTexts) {
  // A picture with a colour table would lose it in the bare copy below.
  const QImage source =
      aImage.colorCount() > 0
          ? aImage.convertToFormat(aImage.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
          : aImage;
  const QImage bare(source.constBits(), source.width(), source.height(), source.bytesPerLine(), source.format());
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!QImageWriter(&buffer, "png").write(bare))
    return {};
  constexpr qsizetype kAfterHeader = 8 + 4 + 4 + 13 + 4; // signature, then IHDR's length, type, data and CRC
  if (png.size() <= kAfterHeader || png.mid(12, 4) != "IHDR")
    return {};
  QByteArray texts;
  for (const auto& [key, text] : aTexts)
    texts.append(TextChunk(key, text));
  return png.insert(kAfterHeader, texts);
}

bool WritePng(const QString& aPath, const QImage& aImage, const QList<std::pair<QByteArray, QByteArray>>& aTexts) {
  const QByteArray png = PngWithTexts(aImage, aTexts);
  if (png.isEmpty() || !MakePrivateFolder(QFileInfo(aPath).path()))
    return false;
  QSaveFile file(aPath); // a temporary file beside it, renamed over it on commit
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (file.write(png) != png.size()) {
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

  const QList<std::pair<QByteArray, QByteArray>> texts = {
      {kUriKey, uri.toLatin1()}, {kMTimeKey, mtime.toLatin1()}, {kSizeKey, QByteArray::number(info.size())}};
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
    WritePng(FailFolder() + QLatin1Char('/') + Md5Name(uri.toLatin1()), note, texts);
    return {};
  }
  if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  WritePng(thumbPath, image, texts);
  // The picture handed back carries the same texts as the one read back from the cache, nothing of its source.
  image = QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format()).copy();
  image.setText(QString::fromLatin1(kUriKey), uri);
  image.setText(QString::fromLatin1(kMTimeKey), mtime);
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
  // Only the cache's own keys, each a plain tEXt chunk, as readers of the shared cache expect.
  QList<std::pair<QByteArray, QByteArray>> texts;
  for (const QString& key : aImage.textKeys()) {
    const QString text = aImage.text(key);
    const bool plain = QString::fromLatin1(key.toLatin1()) == key && QString::fromLatin1(text.toLatin1()) == text &&
                       !key.contains(QChar(0)) && !text.contains(QChar(0)) && key.size() < 80;
    if (key.startsWith(QLatin1String("Thumb::")) && plain)
      texts.append({key.toLatin1(), text.toLatin1()});
  }
  const QByteArray png = PngWithTexts(aImage, texts);
  return !png.isEmpty() && aDevice->write(png) == png.size();
}

} // namespace Pictures
