// Feeds arbitrary bytes to the run journal's reader (a journal a killed process left half-written, or damaged);
// a crash, a leak or a huge allocation is a finding. What it reads must hold together.

#include "transfer/uRunJournal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<Transfer::TJournalInfo> info = Transfer::ReadJournal(bytes);
  if (info) {
    if (info->StepsDone < 0 || info->StepsDone > info->StepsTotal || !info->Started.isValid())
      __builtin_trap();
    // Bytes cut anywhere are a journal that lost its last lines, or none at all; never a crash.
    const std::optional<Transfer::TJournalInfo> cut = Transfer::ReadJournal(bytes.left(bytes.size() / 2));
    if (cut && cut->Kind != info->Kind)
      __builtin_trap();
  }
  return 0;
}
