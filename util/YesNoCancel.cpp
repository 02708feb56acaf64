/*
 * Chooses at run time, from the concrete type of the current dialogs object, how a three-way
 * question gets asked.
 */
#include "util/YesNoCancel.h"

#include "util/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace Util {

TAnswer AskYesNoCancel(const QString& text, const QString& caption) {
  IDialogs& dialogs = Dialogs();
  // This cross-cast needs no link between the two interfaces; coming first, it lets a TQtDialogs
  // subclass replace the message box.
  if (auto* three = dynamic_cast<IYesNoCancel*>(&dialogs))
    return three->YesNoCancel(text, caption);
  if (!dynamic_cast<TQtDialogs*>(&dialogs))
    return dialogs.Question(text, caption) ? anYes : anNo;
  // Escape and the window's close button cancel.
  const auto answer = QMessageBox::question(QApplication::activeWindow(),
                                            caption.isEmpty() ? QApplication::applicationDisplayName() : caption, text,
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  // Any result besides Yes or No counts as anCancel.
  return answer == QMessageBox::Yes ? anYes : answer == QMessageBox::No ? anNo : anCancel;
}

} // namespace Util
