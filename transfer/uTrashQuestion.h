#pragma once
// The question a delete run asks about the trash: when a trash is not empty, whether to empty it now, so that
// what the run puts there is easy to find and restore. It is asked, and answered, before the run starts, so that
// "Sim" can never destroy what the run itself has just sent to the trash.

#include <QString>

class QWidget;

namespace Transfer {

// Asks aQuestion once for the trash when any trash folder holds entries, and empties the trash on "Sim".
// Returns whether it was emptied. Call it before the run's Start().
bool AskEmptyTrashBeforeDelete(QWidget* aOwner, const QString& aQuestion);

} // namespace Transfer
