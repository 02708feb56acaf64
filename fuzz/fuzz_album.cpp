// The album's values and items as they are read from its document, on arbitrary bytes. An album that was read is
// saved (into a folder of this run, placing no picture) and read again: the same values and items.

#include "FuzzSupport.h"
#include "images/uAlbum.h"
#include "util/Exceptions.h"

namespace {

const QString kName = QStringLiteral("fuzz");

// Descriptions and categories are read as the file holds them, indentation included, and written re-indented;
// the program shows and compares them trimmed, line by line, so that is what must survive.
QString Lines(const QStringList& aLines) {
  QStringList trimmed;
  for (const QString& line : aLines)
    trimmed << line.trimmed();
  return trimmed.join(QLatin1Char('\n'));
}

QStringList Values(const TAlbum& aAlbum) {
  QStringList out{aAlbum.p_FolderOrigem(), aAlbum.p_Image(), aAlbum.p_Oper(), Lines(aAlbum.p_Desc()),
                  Lines(aAlbum.p_Categ())};
  for (int i = 0; i < aAlbum.p_Count(); ++i) {
    const TAlbumItem* item = aAlbum.p_Item(i);
    out << QStringList{QString::number(item->p_ID()), item->p_Album(),          item->p_Path(),   item->p_DisplayName(),
                       item->p_FolderOrigem(),        item->p_FileNameOrigem(), item->p_Folder(), item->p_FileName(),
                       Lines(item->p_Desc()),         Lines(item->p_Categ())}
               .join(QLatin1Char('|'));
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::EnsureApplication();
  const QString folder = FuzzSupport::Folder();
  try {
    TAlbum album;
    album.p_Name(kName);
    album.CriarManager(folder, kName, FuzzSupport::Lines(FuzzSupport::Bytes(data, size)));
    album.Load();
    // The document's own name and folder would send the save elsewhere, and its placing would copy or move
    // files named by the input: the round trip keeps to this run's folder.
    album.p_Name(kName);
    album.p_Path(folder);
    album.p_CreateFolder(false);
    const QStringList read = Values(album);
    album.Save();
    TAlbum again;
    again.p_Name(kName);
    again.CriarManager(folder, kName, FuzzSupport::Lines(FuzzSupport::ReadAll(album.DocumentPath())));
    again.Load();
    if (FuzzSupport::KeyedStorable(read))
      FuzzSupport::Same("values and items", read, Values(again));
  } catch (const Util::EConvertError&) {
  }
  return 0;
}
