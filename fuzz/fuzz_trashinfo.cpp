// The trash's ".trashinfo" reader on arbitrary bytes; what it read is written as an information file again,
// which must name the same path and deletion time.

#include "FuzzSupport.h"
#include "transfer/uRecycleBin.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString path;
  QDateTime deleted;
  if (!ParseTrashInfo(FuzzSupport::Bytes(data, size), path, deleted))
    return 0;
  QString pathAgain;
  QDateTime deletedAgain;
  if (!ParseTrashInfo(TrashInfoText(path, deleted), pathAgain, deletedAgain))
    FuzzSupport::Same("a written file names a path", path, QString());
  FuzzSupport::Same("path", path, pathAgain);
  FuzzSupport::Same("deletion time", deleted, deletedAgain);
  return 0;
}
