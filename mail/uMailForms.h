#pragma once
// Pieces the suggestions, notes and about forms share: opening one of their keyed documents so that a damaged
// file never stops the form, the title rules that keep a title a plain file or header name, and the short pause
// after an "Adicionar" during which a second click is ignored.

#include <QString>
#include <memory>

class QBoxLayout;
class QPushButton;
class QWidget;
class TIniManager;

namespace MailForms {

// Length of the pause after adding a piece, a note or a to-do, in milliseconds (tests set 0).
extern int PauseMs;
// Lets the form repaint, then waits PauseMs with events running.
void Pause();

// Opens aFolder + aName + aExt. A file that cannot be read is copied to its name + ".bak", the user is told
// "Não foi possível ler o arquivo <file>. Uma cópia foi guardada em <file>.bak." and the document starts empty
// (still saving to the same file).
std::unique_ptr<TIniManager> OpenDocument(const QString& aFolder, const QString& aName, const QString& aExt);
// Tells the user that the file could not be read and keeps a copy of it beside it.
void KeepUnreadable(const QString& aFile);

// A message title names its own file: no "/", "\", ".." or quotation mark, and not empty once trimmed.
bool ValidMessageTitle(const QString& aTitle);
// A note title names a header: not empty, not "None", no quotation mark.
bool ValidNoteTitle(const QString& aTitle);
// "Título inválido: " + the title, shown as a warning.
void RefuseTitle(const QString& aTitle);

// The panel "pnl1" with its "OK" button "cxbtnOK" at the right, added hidden at the end of aRoot (the forms show
// it only when they stand alone as a window).
QWidget* AddOkPanel(QWidget* aContent, QBoxLayout* aRoot, QPushButton*& aOk);

} // namespace MailForms
