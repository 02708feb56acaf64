// The update description's parser on arbitrary bytes (the text whose signature was already checked). A
// description it accepts has every field in range.

#include "FuzzSupport.h"
#include "mail/uWebUpdate.h"

using namespace WebUpdate;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TUpdateInfo info;
  if (!ParseInf(FuzzSupport::Bytes(data, size), info))
    return 0;
  FuzzSupport::Same("plain file name", true, IsPlainFileName(info.File));
  FuzzSupport::Same("digest size", qsizetype(32), info.Sha256.size());
  FuzzSupport::Same("size in range", true, info.Size > 0 && info.Size <= TWebUpdate::kMaxPackageSize);
  CompareVersions(info.Version, QStringLiteral("1.0.0"));
  CompareVersions(QStringLiteral("99999999999999999999.1"), info.Version);
  return 0;
}
