// The image manager on a real X display: the picture list draws each picture whole above its name and a click
// anywhere in a cell selects it; a delete of an album's pictures with "Iniciar operação automáticamente" asks the
// trash question before it starts, runs once however the user clicks meanwhile, and its queue window is on screen.

#include "images/ufrmImageMan.h"
#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"
#include "transfer/frmCopyMoveA.h"
#include "transfer/uRecycleBin.h"
#include "util/Util.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <functional>

namespace {

class ImageManWindowTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    qputenv("QUORVEL_HOME_TRASH_ONLY", "1");
    Util::PersonalFolder = TempPath("personal/x").chopped(2);
    QDir().mkpath(Util::PersonalFolder);
    F = TempPath("fotos/x").chopped(2);
    QDir().mkpath(F);
  }
  void TearDown() override {
    form.reset();
    qunsetenv("QUORVEL_HOME_TRASH_ONLY");
    QuorvelTest::TearDown();
  }
  // The image manager open on the test's picture folder.
  void ShowForm() {
    form = std::make_unique<TfrmImageMan>();
    form->p_ShellFolder(F);
    form->resize(1200, 820);
    form->show();
    ASSERT_TRUE(WindowTest::WaitMapped(form.get()));
  }
  QString Solid(const QString& aName, QSize aSize, QColor aColor) const {
    QImage image(aSize, QImage::Format_RGB32);
    image.fill(aColor);
    const QString path = F + "/" + aName;
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    return path;
  }
  template <class T> T* W(const char* aName) const {
    T* w = form->findChild<T*>(QString::fromLatin1(aName));
    EXPECT_NE(w, nullptr) << aName;
    return w;
  }
  void ClickTab(const char* aPages, const QString& aText) const {
    auto* pages = W<QTabWidget>(aPages);
    for (int i = 0; i < pages->count(); ++i)
      if (pages->tabText(i) == aText)
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(i).center());
    ASSERT_EQ(pages->tabText(pages->currentIndex()), aText);
  }
  // A right click as the window system delivers it: to whatever widget is under the point, as a context menu
  // event (none reaches a disabled widget).
  static void RightClick(QWidget* aWidget, QPoint aAt) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, aAt, aWidget->mapToGlobal(aAt));
    QApplication::sendEvent(aWidget, &event);
  }
  // Chooses aCaption in the popup menu that the next step opens.
  static void ChooseInNextMenu(const QString& aCaption) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, aCaption] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu)
        return;
      timer->stop();
      timer->deleteLater();
      for (QAction* action : menu->actions())
        if (action->text() == aCaption)
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      if (menu->isVisible())
        menu->close();
    });
    timer->start(10);
  }
  static qint64 TrashCount() {
    qint64 size = 0, count = 0;
    QueryRecycleBin(QString(), size, count);
    return count;
  }

  QString F;
  std::unique_ptr<TfrmImageMan> form;
};

// Lets events run in short turns until aCondition holds or the time runs out. (A single long turn of
// processEvents can keep dispatching for all of its time while the list's folder is being read.)
bool WaitUntil(const std::function<bool()>& aCondition, int aTimeoutMs) {
  QDeadlineTimer deadline(aTimeoutMs);
  while (!aCondition()) {
    if (deadline.hasExpired())
      return false;
    QTest::qWait(50);
  }
  return true;
}

bool Near(QRgb aPixel, QColor aColor) {
  const int tolerance = 40;
  return qAbs(qRed(aPixel) - aColor.red()) < tolerance && qAbs(qGreen(aPixel) - aColor.green()) < tolerance &&
         qAbs(qBlue(aPixel) - aColor.blue()) < tolerance;
}

// How far the colour runs from aFrom in steps of aStep (both ways added), on the screen's pixels.
int ColorRun(const QImage& aShot, QPoint aFrom, QPoint aStep, QColor aColor) {
  int length = 0;
  for (const QPoint step : {aStep, -aStep})
    for (QPoint at = aFrom + step; aShot.rect().contains(at) && Near(aShot.pixel(at), aColor); at += step)
      ++length;
  return Near(aShot.pixel(aFrom), aColor) ? length + 1 : 0;
}

TEST_F(ImageManWindowTest, CellsShowTheWholePictureAboveItsNameAndSelectWhereClicked) {
  struct Case {
    const char* Name;
    QSize Size;
    QColor Color;
    int MinWidth;  // of the picture's colour across the cell's middle: the whole picture, not a strip
    int MinHeight; // down the cell's middle
  };
  const Case cases[] = {
      {"largo.png", {240, 120}, QColor(220, 30, 30), 100, 40},
      {"alto.png", {90, 180}, QColor(30, 40, 210), 35, 80},
      {"quadro.png", {96, 96}, QColor(30, 170, 60), 80, 80},
  };
  for (const Case& c : cases)
    Solid(c.Name, c.Size, c.Color);
  ShowForm();
  auto* view = W<QListView>("cxShellListView1");
  const auto indexOf = [view](const QString& aName) {
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
      const QModelIndex index = view->model()->index(row, 0, root);
      if (index.data().toString() == aName)
        return index;
    }
    return QModelIndex();
  };
  // Brings a cell into view as a user scrolls to it; its rectangle on the viewport.
  const auto showCell = [&](const QString& aName) {
    const QModelIndex index = indexOf(aName);
    if (!index.isValid())
      return QRect();
    view->scrollTo(index);
    QTest::qWait(30);
    return view->visualRect(index);
  };
  // The thumbnails are made on worker threads; each cell shows its picture once it has come.
  const auto allDrawn = [&] {
    for (const Case& c : cases) {
      const QRect cell = showCell(c.Name);
      if (cell.isEmpty() || !Near(WindowTest::Grab(view->viewport()).pixel(cell.center()), c.Color))
        return false;
    }
    return true;
  };
  const bool drawn = WaitUntil(allDrawn, 20000);
  WindowTest::Screenshot(QStringLiteral("image-manager-thumbnails"));
  ASSERT_TRUE(drawn) << "the cells never showed their pictures; folder " << form->p_ShellFolder().toStdString()
                     << " rows " << view->model()->rowCount(view->rootIndex()) << " root "
                     << view->rootIndex().data().toString().toStdString();

  const int textHeight = view->fontMetrics().height();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QRect cell = showCell(c.Name);
    const QImage shot = WindowTest::Grab(view->viewport());
    EXPECT_GE(ColorRun(shot, cell.center(), {1, 0}, c.Color), c.MinWidth);
    EXPECT_GE(ColorRun(shot, cell.center(), {0, 1}, c.Color), c.MinHeight);
    // The name is written under the picture: text-coloured pixels in the cell's lowest line.
    int ink = 0;
    for (int y = cell.bottom() - textHeight - 2; y < cell.bottom() - 1; ++y)
      for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
        ink += qGray(shot.pixel(x, y)) < 110 ? 1 : 0;
    EXPECT_GT(ink, 15) << "no file name under the picture";
  }

  // A click on the picture, on the blank beside a tall picture or above a wide one, or on the name selects the
  // cell's row. Each point is taken from the cell's top left corner.
  const struct {
    const char* Name;
    std::function<QPoint(QRect)> At;
  } clicks[] = {
      {"largo.png", [](QRect aCell) { return aCell.center(); }},
      {"alto.png", [](QRect aCell) { return aCell.topLeft() + QPoint(6, 6); }},
      {"largo.png", [](QRect aCell) { return aCell.topLeft() + QPoint(aCell.width() / 2, 8); }},
      {"quadro.png", [](QRect aCell) { return QPoint(aCell.center().x(), aCell.bottom() - 6); }},
      {"alto.png", [](QRect aCell) { return QPoint(aCell.right() - 5, aCell.center().y()); }},
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.Name);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, click.At(showCell(click.Name)));
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().data().toString(), click.Name);
  }
  QTest::qWait(300); // the selection drawn before the picture is taken; nothing is checked on it
  WindowTest::Screenshot(QStringLiteral("image-manager-thumbnail-selected"));
}

TEST_F(ImageManWindowTest, AnAutomaticDeleteAsksFirstRunsOnceAndItsQueueIsOnScreen) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  // Something already in the trash, so the question is asked.
  const QString old = WriteFile(TempPath("velho.txt"), "velho");
  ASSERT_TRUE(RecycleFile(old));
  const QString a = Solid("a.png", {40, 30}, Qt::red);
  const QString b = Solid("b.png", {40, 30}, Qt::blue);
  ShowForm();

  // A new copying album named by the user, filled by a drop from another program, saved.
  ClickTab("cxpgcntrlImage", QStringLiteral("Album"));
  W<QCheckBox>("cxCheckBoxOperCopia")->click();
  auto* name = W<QLineEdit>("cxTextEditAlbumName");
  QTest::mouseClick(name, Qt::LeftButton);
  QTest::keyClicks(name, QStringLiteral("Praia"));
  QTest::mouseClick(W<QPushButton>("cxBtnAlbumCreate"), Qt::LeftButton);
  ASSERT_NE(form->p_Album(), nullptr) << dialogs.Texts().join("\n").toStdString();
  auto* list = W<QListWidget>("cxCheckListBoxAlbumFiles");
  {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    const QPoint at = list->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
  }
  QTest::mouseClick(W<QPushButton>("cxBtnAlbumSave"), Qt::LeftButton);
  ASSERT_NE(form->p_Album(), nullptr);
  ASSERT_EQ(form->p_Album()->p_Modified(), emNotModified) << dialogs.Texts().join("\n").toStdString();
  const QString kept = F + "/Praia/";
  ASSERT_TRUE(QFileInfo::exists(kept + "a.png") && QFileInfo::exists(kept + "b.png"));

  // Both rows ticked with the keyboard; the run starts by itself.
  list = W<QListWidget>("cxCheckListBoxAlbumFiles");
  ASSERT_EQ(list->count(), 2);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Home);
  QTest::keyClick(list, Qt::Key_Space);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Space);
  ASSERT_EQ(list->item(0)->checkState(), Qt::Checked);
  ASSERT_EQ(list->item(1)->checkState(), Qt::Checked);
  ClickTab("cxpgcntrlTop", QStringLiteral("Configurar operações"));
  W<QCheckBox>("cxCheckBoxAutoStart")->click();
  ASSERT_TRUE(W<QCheckBox>("cxCheckBoxAutoStart")->isChecked());
  dialogs.Answers.enqueue(true); // "Limpar agora?": yes

  // Watches the run from inside it: while the queue works, the user tries a second delete from the album list;
  // once the queue holds the program, its window must be on screen and the run must end.
  bool listEnabledDuringRun = true;
  bool secondMenuOpened = false;
  bool sawRun = false;
  int queues = 0;
  bool held = false;
  bool mapped = false;
  bool ended = false;
  qint64 trashedByTheRun = -1;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QList<TfrmCopyMoveB*> made = form->findChildren<TfrmCopyMoveB*>();
    queues = qMax(queues, int(made.size()));
    if (made.isEmpty())
      return;
    TfrmCopyMoveB* queue = made.first();
    if (!sawRun && queue->p_PlayStatus() == plPlaying && QApplication::activeModalWidget() != queue) {
      sawRun = true;
      listEnabledDuringRun = list->isEnabled();
      QTimer::singleShot(200, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
          secondMenuOpened = true;
          menu->close();
        }
      });
      RightClick(list->viewport(), list->visualItemRect(list->item(0)).center());
    }
    if (QApplication::activeModalWidget() != queue)
      return;
    watch.stop();
    held = true;
    mapped = WindowTest::WaitMapped(queue, 15000);
    ended = QTest::qWaitFor([queue] { return queue->p_Processed() && queue->p_PlayStatus() == plStoped; }, 20000);
    trashedByTheRun = TrashCount();
    WindowTest::Screenshot(QStringLiteral("image-manager-delete-queue"));
    if (mapped)
      QTest::mouseClick(queue->findChild<QPushButton*>("cxBtnCancelar"), Qt::LeftButton);
    if (!queue->p_CanClose()) // whatever happened, the modal loop ends
      queue->findChild<QPushButton*>("cxBtnCancelar")->click();
  });
  watch.start(0);
  ChooseInNextMenu(QStringLiteral("Apagar na fonte..."));
  RightClick(list->viewport(), list->visualItemRect(list->item(1)).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return held; }, 30000)) << "the queue never held the program";
  watch.stop();

  EXPECT_TRUE(mapped) << "the queue's modal loop held the program with no window on screen";
  EXPECT_TRUE(ended) << "the run did not end";
  EXPECT_TRUE(sawRun);
  EXPECT_FALSE(listEnabledDuringRun) << "the album list stayed usable while the run let events run";
  EXPECT_FALSE(secondMenuOpened) << "a second delete could be started inside the first";
  EXPECT_EQ(queues, 1);
  EXPECT_EQ(dialogs.Texts("Question").size(), 1);
  EXPECT_EQ(trashedByTheRun, 2) << "the old entry went before the run; the two pictures the run trashed stay";
  EXPECT_FALSE(QFileInfo::exists(old));
  EXPECT_FALSE(QFileInfo::exists(kept + "a.png"));
  EXPECT_FALSE(QFileInfo::exists(kept + "b.png"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->findChildren<TfrmCopyMoveB*>().isEmpty(); }, 10000));
  EXPECT_TRUE(W<QListWidget>("cxCheckListBoxAlbumFiles")->isEnabled()) << "the controls come back after the run";
}

} // namespace

// A folder chosen in the tree lists its pictures, however soon after the window opened or after the folder before
// it (a list that had to leave a folder while still reading it could stay empty for good).
TEST_F(ImageManWindowTest, AFolderChosenInTheTreeListsItsPictures) {
  enum class How { ClickAtOnce, ClickLater, ArrowKeys };
  for (const How how : {How::ClickAtOnce, How::ClickLater, How::ArrowKeys}) {
    SCOPED_TRACE(static_cast<int>(how));
    // Folders "a" to "d" hold one picture each and "e" two; the user ends on "e".
    const QString parent = TempPath(QStringLiteral("caso%1/x").arg(static_cast<int>(how))).chopped(2);
    for (const char* name : {"a", "b", "c", "d"}) {
      F = parent + "/" + name;
      QDir().mkpath(F);
      Solid("um.png", {30, 30}, Qt::green);
    }
    F = parent + "/e";
    QDir().mkpath(F);
    Solid("a.png", {50, 50}, Qt::red);
    Solid("b.png", {50, 50}, Qt::blue);
    form = std::make_unique<TfrmImageMan>();
    form->resize(1200, 820);
    form->show();
    ASSERT_TRUE(WindowTest::WaitMapped(form.get()));
    if (how == How::ClickLater)
      QTest::qWait(1000);

    auto* tree = W<QTreeView>("cxShellTreeView1");
    const auto* folders = qobject_cast<const QFileSystemModel*>(tree->model());
    ASSERT_NE(folders, nullptr);
    // Clicks aFolder's row; again while the tree still moves under the pointer (rows of other folders coming in).
    const auto click = [&](const QString& aFolder) {
      const QModelIndex folder = folders->index(aFolder);
      ASSERT_TRUE(WaitUntil(
          [&] {
            tree->scrollTo(folder); // opens the folders above it, as a user does on the way down
            const QRect row = tree->visualRect(folder);
            if (!row.isEmpty())
              QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
            return form->p_ShellFolder() == aFolder;
          },
          10000));
    };
    if (how == How::ArrowKeys) {
      click(parent + "/a");
      // Down goes through "b", "c" and "d" once the tree shows the folders in order.
      const QModelIndex above = folders->index(parent);
      ASSERT_TRUE(WaitUntil(
          [&] {
            QStringList shown;
            for (int row = 0; row < folders->rowCount(above); ++row)
              shown << folders->index(row, 0, above).data().toString();
            return shown == QStringList{"a", "b", "c", "d", "e"};
          },
          10000));
      for (int i = 0; i < 4; ++i) // quick presses: each folder is left while it is still being read
        QTest::keyClick(tree, Qt::Key_Down);
    } else {
      click(F);
    }
    ASSERT_EQ(form->p_ShellFolder(), F);

    auto* list = W<QListView>("cxShellListView1");
    EXPECT_TRUE(WaitUntil([&] { return list->model()->rowCount(list->rootIndex()) == 2; }, 10000))
        << list->model()->rowCount(list->rootIndex()) << " entries listed";
    if (how == How::ArrowKeys)
      WindowTest::Screenshot(QStringLiteral("image-manager-folder-by-keys"));
    form.reset();
  }
}
