// Feeds arbitrary bytes to the renamer's work-file reader; a crash, a leak or a huge allocation is a finding.

#include "rename/uWorkFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QStringList titles = {"CMD",       "Pasta Velha",       "Pasta Nova",      "Nome Velho",
                                     "Nome Novo", "Prefix individual", "Sufix individual"};
  TWorkFileContent content;
  if (ReadWorkFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), titles, content)) {
    // What was read writes back and reads again.
    TWorkGrid grid{titles, content.Widths, {}};
    for (int r = 0; r < content.DataRows && r < 64; ++r)
      grid.Rows.append(QStringList(titles.size()));
    for (const TWorkCell& cell : content.Cells)
      if (cell.Row < grid.Rows.size())
        grid.Rows[cell.Row][cell.Column] = cell.Text;
    TWorkFileContent again;
    if (!ReadWorkFile(WriteWorkFile(grid), titles, again))
      __builtin_trap();
  }
  return 0;
}
