#pragma once
// Where the per-user and machine-wide folders of the program live on this system.

#include <QString>

namespace Platform {

// The user's documents folder (the desktop's XDG documents folder, usually ~/Documents); no trailing separator.
QString DocumentsFolder();
// Folder for files shared by every program of the maker: the first writable machine-wide data folder of
// XDG_DATA_DIRS, else the per-user data folder (~/.local/share); no trailing separator.
QString CommonFilesFolder();
// Folder holding the running program file, with a trailing separator.
QString ProgramFolder();

} // namespace Platform
