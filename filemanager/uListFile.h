#pragma once
// The list files of macros and catalogues ("MacroList.List", "CatalogoList.List"): one name per line. Each name
// also becomes a file name beside the list, so a name that could leave that folder is refused.

#include <QString>
#include <QStringList>

namespace ListFile {

// A trimmed, non-empty name without "/", "\", "..", a control character or one of : * ? " < > |.
bool ValidName(const QString& aName);
// The valid names of a list file (trimmed; a byte-order mark and LF lines are honoured); a missing file is empty.
// A file that cannot be read is set aside as its name + ".bak", the user is told "Não foi possível ler o arquivo
// <file>. Uma cópia foi guardada em <file>.bak." and the list starts empty.
QStringList ReadNames(const QString& aPath);
// Replaces the list file at once (UTF-8 without byte-order mark, CR LF after each line); raises Util::EInOutError.
void WriteNames(const QString& aPath, const QStringList& aNames);

} // namespace ListFile
