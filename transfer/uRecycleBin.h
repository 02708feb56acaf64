#pragma once
// The trash, written and read by our own code in the freedesktop.org Trash layout so that the desktop's
// file managers list and restore what the program deleted: the home trash under $XDG_DATA_HOME/Trash and, for
// files on other mounts, $topdir/.Trash/$uid (a real folder with the sticky bit) or $topdir/.Trash-$uid. Each
// entry is files/NAME plus info/NAME.trashinfo ("[Trash Info]", Path= percent-encoded, DeletionDate= local time).
// With the environment variable QUORVEL_HOME_TRASH_ONLY set (tests set it) only the home trash is used.

#include <QString>
#include <QStringList>

class QByteArray;
class QDateTime;
class QWidget;

// Moves one file (or link) to the trash, without questions. False, with the reason, when it stays in place.
bool RecycleFile(const QString& aPath, QString* aReason = nullptr);
// Puts back the trashed entry whose original path is aPath (exactly, else ignoring case; the newest when several
// match), creating missing folders and never over an existing entry, and drops its information file.
bool RestoreRecycledFile(const QString& aPath, QString* aReason = nullptr);
// The file in a trash's files/ that a restore of exactly aPath would take (the newest entry of that original path
// whose file is there, its information file written at aWrittenSince or later when that is valid); empty when none.
QString TrashedFileOf(const QString& aPath, const QDateTime& aWrittenSince);
// Removes a trashed file (as TrashedFileOf names it) and then its information file.
bool DropTrashedFile(const QString& aTrashedFile, QString* aReason = nullptr);
// Removes the information files naming exactly aPath whose file is not in files/ (a move into or out of the trash
// cut short leaves one), and the empty ones under the names a move of aPath to the trash gives (cut short right
// after making it); how many went.
int DropStrayTrashInfo(const QString& aPath);
// Bytes and number of the entries of one trash folder (as RecycleBinFolders lists it), or of every trash when
// aTrashFolder is empty. False when a trash exists but cannot be read.
bool QueryRecycleBin(const QString& aTrashFolder, qint64& aSize, qint64& aCount);
// Empties every trash folder, without questions.
void EmptyRecycleBin(QWidget* aOwner);
// The trash folders of this user: the home trash first (listed even before it exists), then the existing trash
// folders of other mounts.
QStringList RecycleBinFolders();
// The home trash folder ($XDG_DATA_HOME/Trash).
QString HomeTrashFolder();

// What the text of a ".trashinfo" file says: the decoded "Path=" (as stored: relative to the top of the trash's
// volume when it does not start with "/") and "DeletionDate=" (invalid when missing or garbled), each the first of
// its "[Trash Info]" group. False when it names no path.
bool ParseTrashInfo(const QByteArray& aText, QString& aPath, QDateTime& aDeleted);
// The text of a ".trashinfo" file for aPath deleted at aDeleted (local time, to the second).
QByteArray TrashInfoText(const QString& aPath, const QDateTime& aDeleted);
