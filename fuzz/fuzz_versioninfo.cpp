// The version-resource reader of program files on arbitrary bytes, both as a whole program file and as a bare
// VS_VERSIONINFO block. Whatever string tables were read are built into a block again, which must read the same.

#include "FuzzSupport.h"
#include "platform/VersionResource.h"

using namespace Platform;

namespace {

void RoundTrip(const TVersionResource& aRead) {
  const QByteArray block = BuildVersionInfoBlock(aRead.Tables);
  const std::optional<TVersionResource> again = ParseVersionInfoBlock(block.constData(), block.size());
  if (!again)
    FuzzSupport::Same("a built block reads", QByteArray("yes"), QByteArray("no"));
  for (qsizetype t = 0; t < aRead.Tables.size() && t < again->Tables.size(); ++t) {
    FuzzSupport::Same("language and code page", aRead.Tables[t].LanguageCodePage, again->Tables[t].LanguageCodePage);
    FuzzSupport::Same("strings", aRead.Tables[t].Strings, again->Tables[t].Strings);
  }
  FuzzSupport::Same("table count", aRead.Tables.size(), again->Tables.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  if (const std::optional<TVersionResource> program = ParseProgramFile(bytes, qsizetype(size)))
    RoundTrip(*program);
  if (const std::optional<TVersionResource> block = ParseVersionInfoBlock(bytes, qsizetype(size))) {
    for (const TVersionStringTable& table : block->Tables)
      for (const auto& [key, value] : table.Strings)
        block->Value(table.LanguageCodePage, key);
    RoundTrip(*block);
  }
  return 0;
}
