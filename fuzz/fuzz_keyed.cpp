// Feeds arbitrary bytes to the keyed document reader. Every input must end in a document (which can also be
// written again and looked up) or in a conversion error; anything else is a finding.

#include "storage/StorageText.h"
#include "storage/uManager.h"
#include "util/Exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QStringList lines = StorageText::SplitLines(StorageText::Decode(bytes));
  try {
    TIniManager doc(QStringLiteral("/nonexistent-fuzz-folder"), lines, QStringLiteral("Fuzz"),
                    QStringLiteral(".iniEx"));
    doc.GetBody(QStringLiteral("fuzz"));
    doc.GetSectionList();
    for (const auto& section : doc.p_Sections()) {
      section->GetHeaderList();
      for (const auto& key : section->p_Keys()) {
        key->AsString();
        key->AsInt();
        key->AsFloat();
        key->AsBool();
        doc.ReadKey(section->p_Nome(), key->p_Nome(), QStringLiteral("None"));
      }
    }
    // What was written is read again without surprises.
    TIniManager again(QStringLiteral("/nonexistent-fuzz-folder"), doc.p_Body(), QStringLiteral("Fuzz"),
                      QStringLiteral(".iniEx"));
  } catch (const Util::EConvertError&) {
  }
  return 0;
}
