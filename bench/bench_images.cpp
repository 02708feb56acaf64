// Image manager speed, each against a baseline measured in the same run:
//
//   build-rel/bench/bench_images            (Release; offscreen; HOME and the thumbnail cache are private)
//
// Prints:
//   ratio folder_first/folder_cached = X   showing 2,000 JPEGs of 1024 x 768 until every row has its thumbnail,
//                                          empty cache against a new list over the filled cache (goal >= 10)
//   gap event_loop_max_ms = X              longest gap between ticks of a 5 ms timer during the first showing
//                                          (goal <= 50)
//   ratio album_save/keyed_write = X       Save of a new 10,000-item album against the keyed store writing the
//                                          same document from nothing (goal <= 3)
//   ratio album_load/keyed_parse = X       Load into a new album against the keyed store reading it (goal <= 3)
// QUORVEL_BENCH_PICTURES sets another number of pictures (for a quick look).

#include "bench/support/BenchTiming.h"
#include "images/uAlbum.h"
#include "media/uThumbModel.h"
#include "storage/uManager.h"
#include "util/Util.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kItems = 10000;

QStringList MakePictures(const QString& aFolder, int aCount) {
  QDir().mkpath(aFolder);
  QImage image(1024, 768, QImage::Format_RGB32);
  QStringList paths;
  for (int i = 0; i < aCount; ++i) {
    // A picture with some detail, so decoding costs what a photograph's does.
    for (int y = 0; y < image.height(); y += 8)
      for (int x = 0; x < image.width(); x += 8)
        image.setPixel(x, y, qRgb((x * 7 + i) & 255, (y * 3 + i) & 255, (x ^ y) & 255));
    const QString path = aFolder + QStringLiteral("/foto%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    image.save(path, "JPG", 85);
    paths << path;
  }
  return paths;
}

// Shows the list until every row has its thumbnail; returns wall milliseconds and the longest timer gap.
double ShowAll(const QStringList& aPaths, double* aMaxGap) {
  QStandardItemModel files;
  for (const QString& path : aPaths) {
    auto* row = new QStandardItem(QFileInfo(path).fileName());
    row->setData(path, QFileSystemModel::FilePathRole);
    files.appendRow(row);
  }
  TThumbnailModel thumbs;
  thumbs.setSourceModel(&files);
  QElapsedTimer tick;
  double maxGap = 0;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    maxGap = qMax(maxGap, tick.nsecsElapsed() / 1e6);
    tick.restart();
  });
  QElapsedTimer clock;
  clock.start();
  tick.start();
  timer.start(5);
  thumbs.RequestAll();
  while (thumbs.ArrivedCount() < aPaths.size())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  const double ms = clock.nsecsElapsed() / 1e6;
  if (aMaxGap != nullptr)
    *aMaxGap = maxGap;
  return ms;
}

void FillAlbum(TAlbum& aAlbum, const QString& aFolder) {
  aAlbum.p_Name(QStringLiteral("Grande"));
  aAlbum.p_Path(aFolder);
  aAlbum.p_FolderOrigem(aFolder + QLatin1Char('/'));
  aAlbum.p_Oper(QStringLiteral("Nada"));
  aAlbum.DescAdd({QStringLiteral("Album grande"), QStringLiteral("segunda linha")});
  aAlbum.CategAdd(QStringLiteral("Viagem"));
  for (int i = 0; i < kItems; ++i) {
    TAlbumItem* item = aAlbum.ItemAdd(aFolder + QStringLiteral("/foto%1.jpg").arg(i), QStringLiteral("Nada"));
    item->p_DisplayName(QStringLiteral("foto%1.jpg").arg(i));
    item->p_Folder(aFolder);
    item->p_FileName(QStringLiteral("foto%1.jpg").arg(i));
    item->DescAdd({QStringLiteral("Descrição da foto %1").arg(i)});
    item->CategAdd(QStringLiteral("Praia"));
  }
}

// The same document written by the keyed store directly.
void KeyedWrite(const TAlbum& aAlbum, const QString& aFolder) {
  const QString none = QStringLiteral("None");
  const QString info = QStringLiteral("AlbumInfo");
  TIniManager doc(aFolder + QLatin1Char('/'), QStringLiteral("_Grande"), QStringLiteral(".Album"));
  doc.WriteKey(info, QStringLiteral("Nome"), aAlbum.p_Name(), ktString, none);
  doc.WriteKey(info, QStringLiteral("FolderOrigem"), aAlbum.p_FolderOrigem(), ktString, none);
  doc.WriteKey(info, QStringLiteral("Path"), aAlbum.p_Path(), ktString, none);
  doc.WriteKey(info, QStringLiteral("Oper"), aAlbum.p_Oper(), ktString, none);
  doc.WriteKey(info, QStringLiteral("CreateFolder"), aAlbum.p_CreateFolder(), ktBool, none);
  doc.WriteKey(info, QStringLiteral("Pic"), aAlbum.p_Image(), ktString, none);
  doc.WriteMult(info, QStringLiteral("Desc"), aAlbum.p_Desc(), none);
  doc.WriteMult(info, QStringLiteral("Categ"), aAlbum.p_Categ(), none);
  for (int p = 0; p < aAlbum.p_Count(); ++p) {
    const TAlbumItem* item = aAlbum.p_Item(p);
    const QString section = QStringLiteral("Item00000") + QString::number(p);
    doc.WriteKey(section, QStringLiteral("ID"), item->p_ID(), ktInt, none);
    doc.WriteKey(section, QStringLiteral("Album"), item->p_Album(), ktString, none);
    doc.WriteKey(section, QStringLiteral("Path"), item->p_Path(), ktString, none);
    doc.WriteKey(section, QStringLiteral("DisplayName"), item->p_DisplayName(), ktString, none);
    doc.WriteKey(section, QStringLiteral("FolderOrigem"), item->p_FolderOrigem(), ktString, none);
    doc.WriteKey(section, QStringLiteral("FileNameOrigem"), item->p_FileNameOrigem(), ktString, none);
    doc.WriteKey(section, QStringLiteral("Folder"), item->p_Folder(), ktString, none);
    doc.WriteKey(section, QStringLiteral("FileName"), item->p_FileName(), ktString, none);
    doc.WriteMult(section, QStringLiteral("Desc"), item->p_Desc(), none);
    doc.WriteMult(section, QStringLiteral("Categ"), item->p_Categ(), none);
  }
  doc.Save(QStringLiteral("Album e itens"));
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
  QApplication app(argc, argv);

  // Thumbnails of a folder: empty cache, then a new list over the filled cache.
  const int pictures = qEnvironmentVariableIsSet("QUORVEL_BENCH_PICTURES")
                           ? qEnvironmentVariableIntValue("QUORVEL_BENCH_PICTURES")
                           : 2000;
  const QStringList paths = MakePictures(home.path() + QStringLiteral("/fotos"), pictures);
  double gap = 0;
  const double first = ShowAll(paths, &gap);
  const double cached = ShowAll(paths, nullptr);
  std::printf("ratio folder_first/folder_cached = %.2f\n", first / cached);
  std::printf("gap event_loop_max_ms = %.1f\n", gap);
  std::fflush(stdout);

  // Album documents against the keyed store doing the same work.
  const QString folder = home.path() + QStringLiteral("/album");
  QDir().mkpath(folder);
  const QString file = folder + QStringLiteral("/_Grande.Album");
  TAlbum album;
  FillAlbum(album, folder);
  const auto times = BenchTiming::ShortestOfEach(5, {[&] {
                                                       QFile::remove(file);
                                                       KeyedWrite(album, folder);
                                                     },
                                                     [&] {
                                                       QFile::remove(file);
                                                       album.Save();
                                                     }});
  std::printf("ratio album_save/keyed_write = %.2f\n", times[1] / times[0]);
  std::fflush(stdout);
  const auto reads = BenchTiming::ShortestOfEach(
      5, {[&] {
            TIniManager doc(folder + QLatin1Char('/'), QStringLiteral("_Grande"), QStringLiteral(".Album"));
            benchmark::DoNotOptimize(doc.p_SecCount());
          },
          [&] {
            TAlbum loaded;
            loaded.p_Path(folder);
            loaded.p_Name(QStringLiteral("Grande"));
            loaded.Load();
            benchmark::DoNotOptimize(loaded.p_Count());
          }});
  std::printf("ratio album_load/keyed_parse = %.2f\n", reads[1] / reads[0]);
  return 0;
}
