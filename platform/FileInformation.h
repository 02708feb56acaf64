#pragma once
// What the desktop tells about a file: its icon, the name it shows and the description of its type.

#include <QIcon>
#include <QList>
#include <QString>

namespace Platform {

struct TShellFileInfo {
  QIcon Icon;
  int ImageIndex = -1; // index of Icon in SystemImageList()
  QString DisplayName;
  QString TypeName;
};

// Icon, display name and type description of a file or folder (which need not exist: then the type comes from
// the name alone).
TShellFileInfo ShellFileInfo(const QString& path);

// The program's list of file icons, one per kind of file met so far, in the order first met; ImageIndex points into
// it. Used only on the user-interface thread.
const QList<QIcon>& SystemImageList();

// The description of a file's type ("PNG image", "folder", ...).
QString FileTypeName(const QString& path);

} // namespace Platform
