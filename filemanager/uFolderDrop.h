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
class QWidget;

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
  // The watched viewport, compared by address: while the view is destroyed it is no item view any more, so the
  // filter never asks it for its viewport.
  QWidget* FViewport;
  std::function<QString(const QPoint&)> FFolderAt;
  bool FRightButton = false;
};

// Lets a view's selected items be dragged with the right button as well (item views drag with the left one only),
// so that the drop asks what to do. A right click that does not move still opens the view's own menu, on release.
class TRightButtonDrag final : public QObject {
public:
  // aEnabled tells whether the view may drag at all now (the source list drags only while its option is ticked).
  TRightButtonDrag(QAbstractItemView* aView, std::function<bool()> aEnabled = {});

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
  void StartDrag();
  QAbstractItemView* FView;
  QWidget* FViewport; // as in TFolderDropTarget
  std::function<bool()> FEnabled;
  QPoint FPressedAt;
  bool FPressed = false;
  bool FMenuPending = false;
};
