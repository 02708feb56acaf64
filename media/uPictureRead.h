#pragma once
// Decoding one picture file. Qt's readers serve most kinds; ZSoft PCX and Windows metafiles, which they lack, go
// through ImageMagick. Safe to call from any thread.

#include <QImage>
#include <QString>

namespace Media {

// True for the kinds read through ImageMagick (".pcx", ".wmf", any letter case).
bool NeedsMagick(const QString& aPath);
// A PCX or WMF file through ImageMagick; a null image for other kinds or when it cannot be read.
QImage ReadMagick(const QString& aPath);
// Any picture (the first page), turned upright by its orientation tag; a null image, with the reason in *aError,
// when it cannot be read.
QImage ReadPicture(const QString& aPath, QString* aError = nullptr);

} // namespace Media
