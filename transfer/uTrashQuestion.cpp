/*
 * Looks through the trash folders only until one reports bytes or entries, so the question comes
 * at most once; a folder whose query fails counts as empty.
 */
#include "transfer/uTrashQuestion.h"

#include "transfer/uRecycleBin.h"
#include "util/Dialogs.h"

namespace Transfer {

bool AskEmptyTrashBeforeDelete(QWidget* aOwner, const QString& aQuestion) {
  bool holdsEntries = false;
  for (const QString& trash : RecycleBinFolders()) {
    qint64 size = 0, count = 0;
    if (QueryRecycleBin(trash, size, count) && (size > 0 || count > 0)) {
      holdsEntries = true;
      break;
    }
  }
  if (!holdsEntries || !Util::Dialogs().Question(aQuestion, QString(), true))
    return false;
  EmptyRecycleBin(aOwner);
  return true;
}

} // namespace Transfer
