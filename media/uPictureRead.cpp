#include "media/uPictureRead.h"

#include <Magick++.h>
#include <QFile>
#include <QImageReader>
#include <mutex>

namespace Media {

namespace {

// Kinds that Qt's readers lack (ZSoft PCX, Windows metafiles) are read by ImageMagick. Its coder is named by the
// extension and the bytes are handed over as a blob, so neither the file's content nor its name (which ImageMagick
// would otherwise read as "coder:file[frames]") can choose another coder or a delegate program.
const char* MagickCoder(const QString& aPath) {
  if (aPath.endsWith(QLatin1String(".pcx"), Qt::CaseInsensitive))
    return "PCX";
  if (aPath.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive))
    return "WMF";
  return nullptr;
}

void InitMagick() {
  static std::once_flag once;
  std::call_once(once, [] {
    Magick::InitializeMagick(nullptr);
    // Pictures are read on several workers at once already; one thread each keeps a core for the interface.
    Magick::ResourceLimits::thread(1);
  });
}

QImage ReadWithCoder(const QString& aPath, const char* aCoder) {
  QFile file(aPath);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray data = file.readAll();
  if (data.isEmpty())
    return {};
  InitMagick();
  try {
    Magick::Image image;
    image.quiet(true); // warnings do not throw; errors still do
    image.magick(aCoder);
    image.read(Magick::Blob(data.constData(), size_t(data.size())));
    const int width = int(image.columns());
    const int height = int(image.rows());
    if (width <= 0 || height <= 0)
      return {};
    QImage out(width, height, QImage::Format_ARGB32);
    if (out.isNull())
      return {};
    // ARGB32 lies in memory as B, G, R, A on the little-endian machines the program runs on.
    image.write(0, 0, size_t(width), size_t(height), "BGRA", Magick::CharPixel, out.bits());
    return image.matte() ? out : out.convertToFormat(QImage::Format_RGB32);
  } catch (const std::exception&) {
    return {};
  }
}

} // namespace

bool NeedsMagick(const QString& aPath) { return MagickCoder(aPath) != nullptr; }

QImage ReadMagick(const QString& aPath) {
  const char* coder = MagickCoder(aPath);
  return coder ? ReadWithCoder(aPath, coder) : QImage();
}

QImage ReadPicture(const QString& aPath, QString* aError) {
  if (NeedsMagick(aPath)) {
    QImage image = ReadMagick(aPath);
    if (image.isNull() && aError)
      *aError = QStringLiteral("formato não reconhecido");
    return image;
  }
  QImageReader reader(aPath);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull() && aError)
    *aError = reader.errorString();
  return image;
}

} // namespace Media
