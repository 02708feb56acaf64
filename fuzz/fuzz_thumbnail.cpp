// The thumbnail reader on arbitrary bytes, as it reads a file of the thumbnail cache that other programs share: the
// picture and its texts ("Thumb::URI", "Thumb::MTime"). A thumbnail it reads is written again the way the cache
// keeps it and must read back with the same texts and size.

#include "FuzzSupport.h"
#include "media/uPictures.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::EnsureApplication();
  QByteArray bytes = FuzzSupport::Bytes(data, size);
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  const QImage image = Pictures::ReadThumbnailPng(&in);
  if (image.isNull())
    return 0;
  // The cache writes back its own "Thumb::" keys, as Latin-1 texts.
  const auto cacheTexts = [](const QImage& aImage) {
    QStringList texts;
    for (const QString& key : aImage.textKeys()) {
      const QString text = aImage.text(key);
      if (key.startsWith(QLatin1String("Thumb::")) && QString::fromLatin1(text.toLatin1()) == text &&
          QString::fromLatin1(key.toLatin1()) == key && !text.contains(QChar(0)) && key.size() < 80)
        texts << key << text;
    }
    return texts;
  };
  const QStringList texts = cacheTexts(image);
  QByteArray written;
  QBuffer out(&written);
  out.open(QIODevice::WriteOnly);
  if (!Pictures::WriteThumbnailPng(&out, image))
    return 0; // a picture the PNG writer refuses is not kept in the cache either
  out.close();
  out.open(QIODevice::ReadOnly);
  const QImage again = Pictures::ReadThumbnailPng(&out);
  FuzzSupport::Same("size", image.size(), again.size());
  FuzzSupport::Same("texts", texts, cacheTexts(again));
  return 0;
}
