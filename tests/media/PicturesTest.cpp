// Pictures: every kind the program shows opens, and thumbnails follow the shared cache's rules (name, size,
// texts, modes, stale and foreign ones, unreadable files).

#include "media/uPictures.h"
#include "media/uThumbModel.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/QuorvelTest.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QImageReader>
#include <QImageWriter>
#include <QMap>
#include <QProcess>
#include <QStandardItemModel>
#include <QtEndian>

namespace {

using Pictures::TThumbSize;
using TestSupport::QuorvelTest;

class PicturesTest : public QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    Cache = TempPath("cache/x").chopped(2);
    qputenv("XDG_CACHE_HOME", Cache.toUtf8());
  }
  QString Picture(const QString& aName, int aWidth, int aHeight, const char* aFormat = "JPG") {
    QImage image(aWidth, aHeight, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    const QString path = TempPath("pics/" + aName);
    EXPECT_TRUE(image.save(path, aFormat)) << aName.toStdString();
    return path;
  }
  QString Cache;
};

// A 2 × 2 PCX of 8 bits with palette: red, green / blue, blue.
QByteArray SmallPcx() {
  QByteArray data(128, '\0');
  data[0] = 0x0A;
  data[1] = 5;
  data[2] = 1;
  data[3] = 8;
  data[8] = 1;  // xmax
  data[10] = 1; // ymax
  data[65] = 1;
  data[66] = 2; // bytes per line
  data.append("\x01\x02\xC2\x03", 4);
  data.append('\x0C');
  QByteArray palette(768, '\0');
  palette[3] = char(255);         // 1: red
  palette[7] = char(255);         // 2: green
  palette[3 * 3 + 2] = char(255); // 3: blue
  data.append(palette);
  return data;
}

TEST_F(PicturesTest, EveryKindOpens) {
  const QByteArray gif =
      QByteArray::fromHex("47494638396101000100f00000ff000000000021f90400000000002c00000000010001000002024401003b");
  PictureFixtures::WriteMagick(TempPath("j.PCX"), "PCX", QSize(6, 4), "blue");
  const struct {
    const char* Name;
    QByteArray Bytes; // empty: written by Qt in the format of the extension, or already there
    const char* Format;
  } cases[] = {
      {"a.jpg", {}, "JPG"},    {"b.JPEG", {}, "JPEG"},         {"c.png", {}, "PNG"},
      {"d.bmp", {}, "BMP"},    {"e.ico", {}, "ICO"},           {"f.tif", {}, "TIFF"},
      {"g.gif", gif, nullptr}, {"h.pcx", SmallPcx(), nullptr}, {"i.wmf", PictureFixtures::RedRectangleWmf(), nullptr},
      {"j.PCX", {}, nullptr}};
  for (const auto& c : cases) {
    const QString path = !c.Bytes.isEmpty()    ? WriteFile(TempPath(c.Name), c.Bytes)
                         : c.Format != nullptr ? Picture(c.Name, 8, 6, c.Format)
                                               : TempPath(c.Name);
    const QImage image = Pictures::ReadPicture(path);
    EXPECT_FALSE(image.isNull()) << c.Name;
    EXPECT_EQ(Pictures::ReadPages(path).size(), 1) << c.Name;
    EXPECT_FALSE(Pictures::Thumbnail(path, TThumbSize::tsNormal).isNull()) << c.Name;
  }
  // An 8-bit PCX with its palette at the end, and a true-colour one.
  const QImage pcx = Pictures::ReadPicture(TempPath("h.pcx"));
  ASSERT_EQ(pcx.size(), QSize(2, 2));
  EXPECT_EQ(pcx.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(pcx.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(pcx.pixel(1, 1), qRgb(0, 0, 255));
  const QImage pcx24 = Pictures::ReadPicture(TempPath("j.PCX"));
  ASSERT_EQ(pcx24.size(), QSize(6, 4));
  EXPECT_EQ(pcx24.pixel(5, 3), qRgb(0, 0, 255));
  // The metafile's rectangle is drawn: red inside its black outline.
  const QImage wmf = Pictures::ReadPicture(TempPath("i.wmf"));
  ASSERT_GT(wmf.width(), 4);
  EXPECT_EQ(wmf.pixel(wmf.width() / 2, wmf.height() / 2), qRgb(255, 0, 0));

  // Broken or foreign bytes give a null picture, never a crash; a PNG named .pcx or .wmf is not read as PNG.
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
  }
  for (const QByteArray& bad : {QByteArray("not a picture"), SmallPcx().left(130), QByteArray(), png,
                                PictureFixtures::RedRectangleWmf().left(40)}) {
    for (const char* name : {"bad.pcx", "bad.jpg", "bad.wmf"}) {
      if (bad == png && QByteArray(name) == "bad.jpg")
        continue; // Qt's readers go by content
      WriteFile(TempPath(name), bad);
      EXPECT_TRUE(Pictures::ReadPicture(TempPath(name)).isNull()) << name << " " << bad.left(8).toHex().constData();
    }
  }
}

TEST_F(PicturesTest, MultiPageTiffGivesEveryPage) {
  const QString path = TempPath("pages.tif");
  PictureFixtures::WriteTiffPages(path, {QSize(8, 6), QSize(10, 4), QSize(12, 2)});
  const QList<QImage> pages = Pictures::ReadPages(path);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[0].size(), QSize(8, 6));
  EXPECT_EQ(pages[1].size(), QSize(10, 4));
  EXPECT_EQ(pages[2].size(), QSize(12, 2));
  EXPECT_EQ(pages[2].pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(Pictures::ReadPicture(path).size(), QSize(8, 6)) << "the first page";
}

TEST_F(PicturesTest, ThumbnailFollowsTheSharedCache) {
  const QString path = Picture("Férias/praia 1.jpg", 1024, 768);
  const QByteArray uri = Pictures::ThumbnailUri(path);
  EXPECT_TRUE(uri.startsWith("file:///"));
  EXPECT_TRUE(uri.endsWith("/F%C3%A9rias/praia%201.jpg")) << uri.constData();
  const QString md5 = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
  EXPECT_EQ(Pictures::ThumbnailPath(path, TThumbSize::tsNormal), Cache + "/thumbnails/normal/" + md5 + ".png");
  EXPECT_EQ(Pictures::ThumbnailPath(path, TThumbSize::tsLarge), Cache + "/thumbnails/large/" + md5 + ".png");

  for (const auto& [size, side] : {std::pair{TThumbSize::tsNormal, 128}, std::pair{TThumbSize::tsLarge, 256}}) {
    bool made = false;
    const QImage thumb = Pictures::Thumbnail(path, size, &made);
    EXPECT_TRUE(made);
    EXPECT_EQ(thumb.size(), QSize(side, side * 3 / 4));
    const QString file = Pictures::ThumbnailPath(path, size);
    const QImage stored(file);
    EXPECT_EQ(stored.text("Thumb::URI"), QString::fromLatin1(uri));
    EXPECT_EQ(stored.text("Thumb::MTime"), QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
    // Owner only: 0600 for the file, 0700 for its folders.
    const auto owner = [](const QString& p) { return int(QFile::permissions(p)) & 0x7077; };
    EXPECT_EQ(owner(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(owner(QFileInfo(file).path()), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(owner(Cache + "/thumbnails"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Cached: read back, not made again.
    Pictures::Thumbnail(path, size, &made);
    EXPECT_FALSE(made);
  }
  EXPECT_EQ(QDir(Cache + "/thumbnails/normal").entryList(QDir::Files).size(), 1) << "no temporary file left";

  // A picture smaller than the thumbnail keeps its size.
  const QImage small = Pictures::Thumbnail(Picture("small.png", 40, 20, "PNG"), TThumbSize::tsNormal);
  EXPECT_EQ(small.size(), QSize(40, 20));
}

TEST_F(PicturesTest, StaleForeignAndUnreadable) {
  const QString path = Picture("p.jpg", 300, 300);
  const QString file = Pictures::ThumbnailPath(path, TThumbSize::tsNormal);
  bool made = false;

  // A thumbnail written by another program with matching texts is used as it is.
  QImage foreign(10, 10, QImage::Format_RGB32);
  foreign.fill(Qt::blue);
  foreign.setText("Thumb::URI", QString::fromLatin1(Pictures::ThumbnailUri(path)));
  foreign.setText("Thumb::MTime", QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
  QDir().mkpath(QFileInfo(file).path());
  QImageWriter writer(file, "png");
  writer.setText("Thumb::URI", foreign.text("Thumb::URI"));
  writer.setText("Thumb::MTime", foreign.text("Thumb::MTime"));
  ASSERT_TRUE(writer.write(foreign));
  EXPECT_EQ(Pictures::Thumbnail(path, TThumbSize::tsNormal, &made).size(), QSize(10, 10));
  EXPECT_FALSE(made);

  // The picture changed later: the thumbnail is stale and made again.
  QFile touch(path);
  ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
  touch.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  touch.close();
  EXPECT_EQ(Pictures::Thumbnail(path, TThumbSize::tsNormal, &made).size(), QSize(128, 128));
  EXPECT_TRUE(made);

  // An unreadable file: null, no thumbnail, a failure note.
  const QString bad = WriteFile(TempPath("pics/bad.jpg"), "nada");
  EXPECT_TRUE(Pictures::Thumbnail(bad, TThumbSize::tsNormal, &made).isNull());
  EXPECT_FALSE(made);
  EXPECT_FALSE(QFile::exists(Pictures::ThumbnailPath(bad, TThumbSize::tsNormal)));
  EXPECT_EQ(QDir(Cache + "/thumbnails/fail").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
  EXPECT_TRUE(Pictures::Thumbnail(TempPath("pics/missing.jpg"), TThumbSize::tsNormal).isNull());
}

// The chunks of a PNG file in order: type and data.
QList<std::pair<QByteArray, QByteArray>> PngChunks(const QByteArray& aPng) {
  QList<std::pair<QByteArray, QByteArray>> chunks;
  for (qsizetype at = 8; at + 12 <= aPng.size();) {
    const quint32 length = qFromBigEndian<quint32>(aPng.constData() + at);
    chunks.append({aPng.mid(at + 4, 4), aPng.mid(at + 8, length)});
    at += 12 + qsizetype(length);
  }
  return chunks;
}

TEST_F(PicturesTest, ThumbnailsCarryPlainTextsOtherProgramsAccept) {
  // A picture with texts of its own and a long path, so the URI is far longer than a short text.
  QImage source(300, 200, QImage::Format_RGB32);
  source.fill(QColor(20, 160, 60));
  source.setText("Author", "Ana");
  source.setText("Copyright", "Ana, todos os direitos");
  const QString path = TempPath("pics/uma pasta de nome comprido/outra pasta ainda mais comprida/foto.png");
  ASSERT_TRUE(source.save(path, "PNG"));
  bool made = false;
  ASSERT_FALSE(Pictures::Thumbnail(path, TThumbSize::tsNormal, &made).isNull());
  ASSERT_TRUE(made);
  const QString file = Pictures::ThumbnailPath(path, TThumbSize::tsNormal);

  QMap<QByteArray, QByteArray> texts;
  for (const auto& [type, data] : PngChunks(ReadFile(file))) {
    EXPECT_NE(type, "zTXt");
    EXPECT_NE(type, "iTXt");
    if (type == "tEXt")
      texts.insert(data.left(data.indexOf('\0')), data.mid(data.indexOf('\0') + 1));
  }
  const QMap<QByteArray, QByteArray> expected = {
      {"Thumb::URI", Pictures::ThumbnailUri(path)},
      {"Thumb::MTime", QByteArray::number(QFileInfo(path).lastModified().toSecsSinceEpoch())},
      {"Thumb::Size", QByteArray::number(QFileInfo(path).size())}};
  EXPECT_EQ(texts, expected);

  // GLib, which the desktop's file manager and file dialogs use, takes it as valid for the picture.
  QProcess gio;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CACHE_HOME", Cache);
  gio.setProcessEnvironment(env);
  gio.start("gio", {"info", "-a", "thumbnail::path,thumbnail::is-valid", path});
  ASSERT_TRUE(gio.waitForFinished(20000));
  const QString said = QString::fromUtf8(gio.readAllStandardOutput());
  EXPECT_TRUE(said.contains("thumbnail::is-valid: TRUE")) << said.toStdString();
  EXPECT_TRUE(said.contains(file)) << said.toStdString();

  // And the program reads it back instead of making it again.
  EXPECT_EQ(Pictures::Thumbnail(path, TThumbSize::tsNormal, &made).size(), QSize(128, 85));
  EXPECT_FALSE(made);
}

TEST_F(PicturesTest, FileListGetsEveryThumbnailOffTheInterfaceThread) {
  QStandardItemModel files;
  for (int i = 0; i < 6; ++i) {
    auto* row = new QStandardItem(QString("p%1.jpg").arg(i));
    row->setData(Picture(QString("list/p%1.jpg").arg(i), 400, 300), QFileSystemModel::FilePathRole);
    files.appendRow(row);
  }
  auto* text = new QStandardItem("notes.txt");
  text->setData(WriteFile(TempPath("list/notes.txt"), "x"), QFileSystemModel::FilePathRole);
  files.appendRow(text);
  QElapsedTimer clock;
  clock.start();
  {
    TThumbnailModel thumbs;
    thumbs.setSourceModel(&files);
    QList<int> changed;
    QObject::connect(&thumbs, &QAbstractItemModel::dataChanged, [&](const QModelIndex& at) { changed << at.row(); });
    thumbs.RequestAll();
    EXPECT_EQ(thumbs.PendingCount(), 6);
    EXPECT_EQ(thumbs.ArrivedCount(), 0) << "nothing is made on the interface thread";
    while (thumbs.ArrivedCount() < 6 && clock.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(thumbs.ArrivedCount(), 6);
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(thumbs.data(thumbs.index(0, 0), Qt::DecorationRole).value<QPixmap>().size(), QSize(128, 96));
  }
  // Freed while work is queued: no crash, nothing left running.
  for (int i = 0; i < 6; ++i)
    QFile::remove(Pictures::ThumbnailPath(TempPath(QString("list/p%1.jpg").arg(i)), TThumbSize::tsNormal));
  auto early = std::make_unique<TThumbnailModel>();
  early->setSourceModel(&files);
  early->RequestAll();
  early.reset();
  QCoreApplication::processEvents();
}

} // namespace
