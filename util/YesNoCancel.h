#pragma once
// A question with "Sim", "Não" and "Cancelar", asked through the dialog seam (util/Dialogs.h). Dialogs that can ask
// it implement IYesNoCancel besides IDialogs; the program's own dialogs show a message box with the three buttons,
// and dialogs that know only Yes/No answer through Question and never cancel.

#include <QString>

namespace Util {

enum TAnswer { anYes, anNo, anCancel };

class IYesNoCancel {
public:
  virtual ~IYesNoCancel() = default;
  virtual TAnswer YesNoCancel(const QString& text, const QString& caption) = 0;
};

// Asks through the dialogs in use.
TAnswer AskYesNoCancel(const QString& text, const QString& caption = QString());

} // namespace Util
