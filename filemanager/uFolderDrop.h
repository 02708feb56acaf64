#pragma once
// Drops of files and folders on a folder of the folder trees: a copy, a move or a symbolic link of each dropped
// item, folders with everything in them. A name already taken in the folder (in any letter case) gets the free
// numbered name; nothing is ever replaced.

#include <QObject>
#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>

class QAbstractItemView;
class QMimeData;

// Carries the local files and folders of aData into aFolder: Qt::CopyAction copies, Qt::MoveAction moves,
// Qt::LinkAction makes symbolic links to them; any other action does nothing. Returns the number of dropped items
// carried out.
int DropIntoFolder(const QMimeData& aData, const QString& aFolder, Qt::DropAction aAction);

// The action a drop takes from the keys held: Ctrl copies, Shift moves, no key links.
Qt::DropAction FolderDropAction(Qt::KeyboardModifiers aModifiers);

// Makes a folder tree's viewport take drops of files on its folders. aFolderAt gives the folder under a point of
// the viewport (empty: no folder there). A drag made with the right button asks with a menu what to do.
class TFolderDropTarget final : public QObject {
public:
  TFolderDropTarget(QAbstractItemView* aView, std::function<QString(const QPoint&)> aFolderAt);

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
  QAbstractItemView* FView;
  std::function<QString(const QPoint&)> FFolderAt;
  bool FRightButton = false;
};
