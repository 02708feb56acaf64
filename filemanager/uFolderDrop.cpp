/*
 * Carries dropped files, links and folders into a folder, and turns the mouse and drag events of
 * item views into such drags and drops. TFolderDropTarget is the receiving end: it picks the
 * action from the keys or from a menu and calls DropIntoFolder, which checks each URL and hands it
 * to one TDropRun for the whole drop. TRightButtonDrag is the sending end and starts a drag from
 * press and move events. Both work as event filters on the viewport, where returning true keeps an
 * event from the view.
 */
#include "filemanager/uFolderDrop.h"

#include "transfer/uFileTransfer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cerrno>
#include <unistd.h>

namespace {

// A symbolic link named aTarget pointing at aPointsTo; never over an existing entry (symlink refuses one).
bool MakeLink(const QString& aPointsTo, const QString& aTarget) {
  // The encoded names are temporaries that live until the end of this statement, so the pointers
  // hold for the call.
  return ::symlink(QFile::encodeName(aPointsTo).constData(), QFile::encodeName(aTarget).constData()) == 0;
}

// The first name for aName in aFolder that is not taken in any letter case; empty when none is free.
QString FreeNameIn(const QString& aFolder, const QString& aName, Transfer::TFolderNames& aNames) {
  if (!aNames.Taken(aFolder, aName))
    return aName;
  return Transfer::FreeFileName(aName, aFolder, aNames);
}

// The work of one drop. The action applies to everything below a dropped folder as well, and the
// known names are kept through the run so that each item sees the names its forerunners took.
class TDropRun {
public:
  explicit TDropRun(Qt::DropAction aAction) : FAction(aAction) {}

  // Carries one file, link or folder into aFolder under a free name.
  bool Carry(const QString& aSource, const QString& aFolder) {
    const QFileInfo source(aSource);
    const QString name = FreeNameIn(aFolder, source.fileName(), FNames);
    // With no free name the item is left where it is and counts as not carried.
    if (name.isEmpty())
      return false;
    const QString target = Transfer::JoinPath(aFolder, name);
    bool done = false;
    // The order of these tests matters. Making links comes first, so a dropped link gets a link to
    // itself and not to its target. The link test stands before isDir because isDir follows links:
    // a link to a folder would otherwise be carried with all the folder's contents. A moved link
    // is removed only once the new one exists.
    if (FAction == Qt::LinkAction)
      done = MakeLink(source.absoluteFilePath(), target);
    else if (source.isSymLink())
      done = MakeLink(RawLinkTarget(aSource), target) && (FAction == Qt::CopyAction || QFile::remove(aSource));
    else if (source.isDir())
      done = CarryFolder(aSource, target);
    else if (FAction == Qt::MoveAction)
      done = Transfer::MoveFileNoOverwrite(aSource, target, nullptr, &FNames);
    else
      done = Transfer::CopyFileNoOverwrite(aSource, target, nullptr, &FNames);
    // Two dropped files called "a.txt" from different folders thus get different names: the second
    // finds the first one's name taken.
    if (done)
      FNames.Add(aFolder, name);
    return done;
  }

private:
  // A link is copied as the same link, whatever it points at.
  static QString RawLinkTarget(const QString& aLink) {
    QByteArray buffer(4096, '\0');
    // readlink writes no closing zero, so the returned size cuts the buffer. A failure gives an
    // empty target, which symlink refuses on Linux, so Carry reports the item as failed.
    const ssize_t size = ::readlink(QFile::encodeName(aLink).constData(), buffer.data(), size_t(buffer.size()));
    return size < 0 ? QString() : QFile::decodeName(buffer.left(size));
  }

  // Tries the quick rename for a move and otherwise rebuilds the folder: it makes the target and
  // calls Carry for each entry, which comes back here for subfolders. A failure below is passed
  // up, so the outer folders of a move stay too.
  bool CarryFolder(const QString& aSource, const QString& aTarget) {
    // Within one file system a move is one rename that never replaces.
    if (FAction == Qt::MoveAction && Transfer::RenameNoReplace(aSource, aTarget) == 0)
      return true;
    if (!Transfer::MakeFolders(aTarget))
      return false;
    bool all = true;
    // Hidden and System bring in dot files and broken links; if they were left out, a move would
    // find the folder not empty and rmdir would fail.
    const QFileInfoList entries =
        QDir(aSource).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Carry stands on the left of && so that it still runs after an earlier entry has failed.
    for (const QFileInfo& entry : entries)
      all = Carry(entry.absoluteFilePath(), aTarget) && all;
    // A moved folder goes only when everything in it went.
    if (FAction == Qt::MoveAction && all)
      all = QDir().rmdir(aSource);
    return all;
  }

  Qt::DropAction FAction;
  Transfer::TFolderNames FNames;
};

// Whether aFolder is aSource itself or lies inside it (a folder dropped into itself would never end).
bool IsInside(const QString& aFolder, const QString& aSource) {
  const QString folder = QDir::cleanPath(QFileInfo(aFolder).absoluteFilePath());
  const QString source = QDir::cleanPath(QFileInfo(aSource).absoluteFilePath());
  // The added "/" keeps "/a/bc" from counting as inside "/a/b".
  return folder == source || folder.startsWith(source + QLatin1Char('/'));
}

} // namespace

int DropIntoFolder(const QMimeData& aData, const QString& aFolder, Qt::DropAction aAction) {
  if (aAction != Qt::CopyAction && aAction != Qt::MoveAction && aAction != Qt::LinkAction)
    return 0;
  if (aFolder.isEmpty() || !QFileInfo(aFolder).isDir())
    return 0;
  // Brought to the absolute, cleaned form because it is compared as text with each item's own
  // folder below.
  const QString folder = QDir::cleanPath(QFileInfo(aFolder).absoluteFilePath());
  TDropRun run(aAction);
  int done = 0;
  for (const QUrl& url : aData.urls()) {
    if (!url.isLocalFile())
      continue;
    const QString source = QDir::cleanPath(url.toLocalFile());
    const QFileInfo info(source);
    // exists() is false for a link whose target is gone; the second test lets such a link be
    // carried all the same.
    if (!info.exists() && !info.isSymLink())
      continue;
    // Links are exempt, as neither making one nor carrying one walks through the folder's
    // contents.
    if (info.isDir() && !info.isSymLink() && aAction != Qt::LinkAction && IsInside(folder, source))
      continue;
    // Moving an item into the folder it already lies in leaves it where it is.
    if (aAction == Qt::MoveAction && QFileInfo(info.absolutePath()).absoluteFilePath() == folder)
      continue;
    if (run.Carry(source, folder))
      ++done;
  }
  return done;
}

Qt::DropAction FolderDropAction(Qt::KeyboardModifiers aModifiers) {
  // Ctrl is asked first, so with Ctrl and Shift both held the drop copies.
  if (aModifiers & Qt::ControlModifier)
    return Qt::CopyAction;
  if (aModifiers & Qt::ShiftModifier)
    return Qt::MoveAction;
  return Qt::LinkAction;
}

// The view becomes the parent, so the filter is destroyed along with it and needs no other owner.
TFolderDropTarget::TFolderDropTarget(QAbstractItemView* aView, std::function<QString(const QPoint&)> aFolderAt)
    : QObject(aView), FView(aView), FViewport(aView->viewport()), FFolderAt(std::move(aFolderAt)) {
  aView->setAcceptDrops(true);
  aView->viewport()->setAcceptDrops(true);
  aView->setDropIndicatorShown(true);
  aView->viewport()->installEventFilter(this);
}

bool TFolderDropTarget::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched != FViewport)
    return false;
  switch (aEvent->type()) {
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    // The enter and move events both derive from QDropEvent, so one cast serves for the two.
    auto* drag = static_cast<QDropEvent*>(aEvent);
    // The button is noted while the drag is under way, because it has been let go by the time of
    // the drop. Clearing it on entry forgets a drag that left the view without dropping.
    if (aEvent->type() == QEvent::DragEnter)
      FRightButton = false;
    if (drag->buttons() & Qt::RightButton)
      FRightButton = true;
    const QString folder = FFolderAt(drag->position().toPoint());
    if (drag->mimeData()->hasUrls() && !folder.isEmpty()) {
      drag->setDropAction(FolderDropAction(drag->modifiers()));
      drag->accept();
    } else {
      drag->ignore();
    }
    return true;
  }
  case QEvent::Drop: {
    auto* drop = static_cast<QDropEvent*>(aEvent);
    const QString folder = FFolderAt(drop->position().toPoint());
    Qt::DropAction action = FolderDropAction(drop->modifiers());
    if (FRightButton) {
      QMenu menu;
      QAction* copy = menu.addAction(QStringLiteral("Copiar aqui"));
      QAction* move = menu.addAction(QStringLiteral("Mover aqui"));
      QAction* link = menu.addAction(QStringLiteral("Criar link aqui"));
      menu.addSeparator();
      menu.addAction(QStringLiteral("Cancelar"));
      QAction* chosen = menu.exec(FViewport->mapToGlobal(drop->position().toPoint()));
      // Closing the menu without a choice returns null, which matches none of the three and so
      // ends as "Cancelar" does.
      action = chosen == copy   ? Qt::CopyAction
               : chosen == move ? Qt::MoveAction
               : chosen == link ? Qt::LinkAction
                                : Qt::IgnoreAction;
    }
    FRightButton = false;
    if (folder.isEmpty() || action == Qt::IgnoreAction) {
      drop->ignore();
      return true;
    }
    DropIntoFolder(*drop->mimeData(), folder, action);
    // The source side must not delete anything itself: the move was carried out here.
    drop->setDropAction(action == Qt::MoveAction ? Qt::CopyAction : action);
    drop->accept();
    return true;
  }
  default:
    return false;
  }
}

TRightButtonDrag::TRightButtonDrag(QAbstractItemView* aView, std::function<bool()> aEnabled)
    : QObject(aView), FView(aView), FViewport(aView->viewport()), FEnabled(std::move(aEnabled)) {
  aView->viewport()->installEventFilter(this);
}

bool TRightButtonDrag::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched != FViewport)
    return false;
  switch (aEvent->type()) {
  case QEvent::MouseButtonPress: {
    auto* press = static_cast<QMouseEvent*>(aEvent);
    if (press->button() != Qt::RightButton)
      return false;
    // The press is only noted and still reaches the view. What it means is settled later: a move
    // far enough makes it a drag, a release makes it a click.
    FPressed = true;
    FMenuPending = false;
    FPressedAt = press->position().toPoint();
    const QModelIndex index = FView->indexAt(FPressedAt);
    // The pressed item joins the selection, as a left press would make it the dragged one.
    if (index.isValid() && !FView->selectionModel()->isSelected(index))
      FView->setCurrentIndex(index);
    return false;
  }
  case QEvent::ContextMenu:
    // The desktop opens menus on the press; here the menu waits for the release, so the press can start a drag.
    if (FPressed && static_cast<QContextMenuEvent*>(aEvent)->reason() == QContextMenuEvent::Mouse) {
      FMenuPending = true;
      return true;
    }
    // Menus asked for by the keyboard pass, and so does the one sent on release, since FPressed is
    // false by then.
    return false;
  case QEvent::MouseMove: {
    auto* move = static_cast<QMouseEvent*>(aEvent);
    if (!FPressed || !(move->buttons() & Qt::RightButton))
      return false;
    // Movement is counted as the sum of both directions, so 3 across and 4 down make 7. Until the
    // start distance is reached the move is kept from the view and the press stays open.
    if ((move->position().toPoint() - FPressedAt).manhattanLength() < QApplication::startDragDistance())
      return true;
    // Both flags are cleared before the drag, which runs its own event loop and may take the
    // release with it. A flag left set would start a second drag or open a menu afterwards.
    FPressed = false;
    FMenuPending = false;
    if (!FEnabled || FEnabled())
      StartDrag();
    return true;
  }
  case QEvent::MouseButtonRelease: {
    auto* release = static_cast<QMouseEvent*>(aEvent);
    if (release->button() != Qt::RightButton || !FPressed)
      return false;
    // Must be cleared before the menu event is sent, or the ContextMenu case above would hold that
    // one back as well.
    FPressed = false;
    if (FMenuPending) {
      FMenuPending = false;
      QContextMenuEvent menu(QContextMenuEvent::Mouse, release->position().toPoint(),
                             release->globalPosition().toPoint(), release->modifiers());
      QApplication::sendEvent(FViewport, &menu);
    }
    return false;
  }
  default:
    return false;
  }
}

void TRightButtonDrag::StartDrag() {
  const QModelIndexList selected = FView->selectionModel()->selectedIndexes();
  QModelIndexList items;
  // The selection lists every selected cell; keeping column 0 leaves one index per row, so a row
  // of three columns is dragged once.
  for (const QModelIndex& index : selected)
    if (index.column() == 0)
      items.append(index);
  if (items.isEmpty())
    return;
  QMimeData* data = FView->model()->mimeData(items);
  // The model hands over ownership of the data, so it is deleted here unless a drag takes it.
  if (!data || !data->hasUrls()) {
    delete data;
    return;
  }
  auto* drag = new QDrag(FView);
  drag->setMimeData(data);
  // The link is the proposed action, in line with what FolderDropAction gives when no key is held.
  drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::LinkAction);
}
