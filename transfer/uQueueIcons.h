#pragma once
// The eight status icons of the copy/move queue rows and their legend: done, will not run or went wrong, passed
// over, failed, and the four operations waiting (copy, move, delete, folder tree).

#include <QIcon>
#include <QString>

inline constexpr int kQueueIconCount = 8;

// The icon of a status index (0-7); a null icon for any other index.
QIcon QueueStatusIcon(int aIndex);
// The legend name ("OK Icone", …) and text of a status index; empty for any other index.
QString QueueIconName(int aIndex);
QString QueueIconText(int aIndex);
