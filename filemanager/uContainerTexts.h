#pragma once
// The texts of container entries, built from the base folder and a path, and read back. The file manager's
// MakeItemText, GetFileIcon and GetItemFullPath call these with the text of its base-folder field.

#include <QString>

namespace ContainerTexts {

enum class TPathKind { pkFolder, pkFile, pkLink };

// What follows a folder entry's text: a folder without files, and a folder whose contents could not be read.
inline const QString kEmptyMark = QStringLiteral("; (Vazio) ");
inline const QString kUnreadableMark = QStringLiteral("; (Sem acesso) ");

// A folder entry's text with its mark whole again: a stored text comes back without the mark's trailing space.
QString WithWholeMark(const QString& aText);
// A folder entry's text without its mark (and without trailing spaces): two entries of the same folder have the
// same one, whether or not the folder was empty or unreadable when each was made.
QString WithoutMark(const QString& aText);

// The base folder as the texts use it: without a trailing "/" (the root folder stays "/").
QString NormalBase(const QString& aBase);
// aPath after the base-folder prefix (removed once, exact case), without a leading "/".
QString RelativePath(const QString& aBase, const QString& aPath);
// The relative folder with one trailing "/"; the base folder's own name and "/" when it is the base itself.
QString RelativeFolderText(const QString& aBase, const QString& aFolder);

// Entry text of a folder or a file; the link test is made on the file system.
QString MakeItemText(const QString& aBase, const QString& aPath, bool aIsFolder);
// Entry text when the kind is already known (a load reads it from the folder listing).
QString MakeItemText(const QString& aBase, const QString& aPath, TPathKind aKind);
// Entry text of a file or link from its folder and name, without taking the path apart.
QString MakeFileText(const QString& aBase, const QString& aFolder, const QString& aName, bool aLink);

// A symbolic link, or an existing file with the ".lnk" extension; a file beside a same-named ".lnk" is plain.
bool IsLink(const QString& aPath);

// Icon index of a file from its extension (first rule that applies, ignoring case).
int GetFileIcon(const QString& aFileName);

// Full path of an entry text: kind 0 the text when it is an existing (absolute) folder, else the base; any other
// kind the folder of part 3 (the base when it is not an existing folder) joined with the name of part 2.
QString GetItemFullPath(const QString& aBase, const QString& aText, int aKind);

} // namespace ContainerTexts
