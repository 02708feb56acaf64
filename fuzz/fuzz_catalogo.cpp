// The catalogue's entries as they are read from its document, on arbitrary bytes. A catalogue that was read is
// saved (into a folder of this run) and read again: the same base folder and entries, field by field.

#include "FuzzSupport.h"
#include "filemanager/uCatalogo.h"
#include "util/Util.h"

#include <memory>

namespace {

const QString kName = QStringLiteral("fuzz");

QStringList Entries(TCatalogo& aCatalogo) {
  QStringList out{aCatalogo.p_PastaBase()};
  const auto flag = [](bool a) { return a ? QStringLiteral("1") : QStringLiteral("0"); };
  for (int i = 0; i < aCatalogo.p_Count(); ++i) {
    const TCatalogoItem* item = aCatalogo.Item(i);
    QStringList fields{item->p_Name(), QString::number(item->p_Icon()), flag(item->p_Exist())};
    if (const TContainerItem* doc = item->p_Doc().get()) {
      fields << doc->p_DisplayName() << flag(doc->p_HasDoc()) << doc->p_FileName() << doc->p_Text() << doc->p_Folder()
             << doc->p_ShortFolder() << QString::number(doc->p_Type());
      if (const TContainerItemDoc* itemDoc = doc->p_ItemDoc())
        fields << itemDoc->p_Tiitulo() << itemDoc->p_Link() << itemDoc->p_Desc();
    }
    out << fields.join(QLatin1Char('|'));
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::EnsureApplication();
  Util::PersonalFolder = FuzzSupport::Folder();
  FuzzSupport::SaveAndReadAgain(
      FuzzSupport::Bytes(data, size),
      [](const QStringList& aLines) { return std::make_unique<TCatalogo>(kName, QStringLiteral("/base"), aLines); },
      Entries);
  return 0;
}
