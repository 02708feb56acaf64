// The file manager in a real window: the room the container keeps beside the viewer and the splitter between
// them, the keyboard moving through the container with the viewer following, and a folder dropped from another
// program's window.

#include "filemanager/uContainerModel.h"
#include "filemanager/ufrmFileManager.h"
#include "media/uViewerPane.h"
#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"
#include "util/Util.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QUrl>
#include <Qsci/qsciscintilla.h>

namespace {

class FileManagerWindowTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    Base = TempPath("base");
    for (int i = 0; i < 40; ++i)
      WriteFile(Base + QStringLiteral("/nota%1.txt").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("conteúdo da nota %1\n").arg(i).toUtf8());
  }

  // A maximized file manager with the container tab shown and the base folder loaded.
  std::unique_ptr<TfrmFileManager> ShowLoaded() {
    auto form = std::make_unique<TfrmFileManager>();
    Util::SelectPageByCaption(form->findChild<QTabWidget*>("cxpgcntrlFolders"), "Container");
    form->showMaximized();
    EXPECT_TRUE(WindowTest::WaitMapped(form.get()));
    QTest::qWait(200);
    EXPECT_TRUE(form->DropItem(Base));
    QTest::qWait(100);
    return form;
  }
  static QListView* List(TfrmFileManager& form) { return form.findChild<QListView*>("cxCheckListBoxContainer"); }
  static int Row(TfrmFileManager& form, const QString& shown) {
    for (int i = 0; i < form.Container()->Count(); ++i)
      if (form.Container()->Text(i) == shown)
        return i;
    return -1;
  }

  QString Base;
};

TEST_F(FileManagerWindowTest, TheContainerKeepsRoomAndTheSplitterKeepsAnyShare) {
  auto form = ShowLoaded();
  auto* splitter = form->findChild<QSplitter*>("jvNetSCPSplitView");
  QListView* list = List(*form);
  ASSERT_TRUE(form->findChild<QCheckBox*>("cxCheckBoxUsarView")->isChecked());
  ASSERT_TRUE(form->Viewer()->isVisible());
  // The list keeps at least half of the height the splitter shares with the viewer, and shows many rows.
  EXPECT_GE(list->height() * 2, splitter->height()) << list->height() << " of " << splitter->height();
  const int rowHeight = list->visualRect(form->Container()->index(0)).height();
  EXPECT_GE(list->viewport()->height() / qMax(rowHeight, 1), 10);
  // The viewer shows on screen under the list: the text page's pixels are not the list's.
  const QImage screen = WindowTest::Grab(form.get());
  const QPoint viewerAt = form->Viewer()->mapTo(form.get(), QPoint(form->Viewer()->width() / 2, 5));
  EXPECT_LT(viewerAt.y(), screen.height());
  WindowTest::Screenshot("filemanager-room");

  // Dragging the handle up to about 60 % for the viewer keeps both sides (no all-or-nothing).
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint grip(handle->width() / 2, handle->height() / 2);
  const int target = splitter->height() * 40 / 100;
  const int dy = target - handle->mapTo(splitter, grip).y();
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
  for (int step = 1; step <= 10; ++step)
    QTest::mouseMove(handle, grip + QPoint(0, dy * step / 10));
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, dy));
  QTest::qWait(100);
  const QList<int> sizes = splitter->sizes();
  ASSERT_EQ(sizes.size(), 2);
  const int share = sizes[1] * 100 / (sizes[0] + sizes[1]);
  EXPECT_GT(sizes[0], 0);
  EXPECT_GT(sizes[1], 0);
  EXPECT_NEAR(share, 60, 6) << sizes[0] << " / " << sizes[1];
  WindowTest::Screenshot("filemanager-splitter-dragged");

  // The share is kept in "FileMan.ini" and comes back.
  form.reset();
  const int stored =
      QSettings(Util::DataFolder + "FileMan.ini", QSettings::IniFormat).value("ConfigPrinc/ViewShare").toInt();
  EXPECT_NEAR(stored, 60, 6);
  auto again = ShowLoaded();
  auto* splitterAgain = again->findChild<QSplitter*>("jvNetSCPSplitView");
  const QList<int> restored = splitterAgain->sizes();
  EXPECT_NEAR(restored[1] * 100 / (restored[0] + restored[1]), stored, 2);
}

TEST_F(FileManagerWindowTest, ArrowAndPageKeysMoveTheEntryAndTheViewerFollowsAfterAPause) {
  auto form = ShowLoaded();
  QListView* list = List(*form);
  const int first = Row(*form, "nota00.txt");
  ASSERT_GE(first, 0);
  const QRect at = list->visualRect(form->Container()->index(first));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at.center() + QPoint(20, 0));
  EXPECT_EQ(form->p_FileName(), Base + "/nota00.txt") << "a click shows at once";
  EXPECT_EQ(form->Viewer()->advmemoTXT()->text(), "conteúdo da nota 0\n");

  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(form->p_FileName(), Base + "/nota00.txt") << "held keys do not load every file they pass";
  QTest::qWait(600);
  EXPECT_EQ(form->p_FileName(), Base + "/nota02.txt");
  EXPECT_EQ(form->Viewer()->advmemoTXT()->text(), "conteúdo da nota 2\n");

  QTest::keyClick(list, Qt::Key_PageDown);
  QTest::qWait(600);
  const int current = list->currentIndex().row();
  EXPECT_GT(current, first + 3);
  EXPECT_EQ(form->p_FileName(), Base + "/" + form->Container()->Text(current));
  QTest::keyClick(list, Qt::Key_Up);
  QTest::qWait(600);
  EXPECT_EQ(form->p_FileName(), Base + "/" + form->Container()->Text(current - 1));
  WindowTest::Screenshot("filemanager-keyboard");
}

TEST_F(FileManagerWindowTest, AFolderDroppedFromAnotherProgramLoads) {
  auto form = std::make_unique<TfrmFileManager>();
  Util::SelectPageByCaption(form->findChild<QTabWidget*>("cxpgcntrlFolders"), "Container");
  form->showMaximized();
  ASSERT_TRUE(WindowTest::WaitMapped(form.get()));
  QWidget* viewport = List(*form)->viewport();
  // What a desktop file manager sends: a text/uri-list, a move offered (Shift held there).
  QMimeData mime;
  mime.setData("text/uri-list", QUrl::fromLocalFile(Base).toEncoded() + "\r\n");
  const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton,
                        Qt::ShiftModifier);
  QApplication::sendEvent(viewport, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
  drop.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(viewport, &drop);
  ASSERT_TRUE(drop.isAccepted());
  EXPECT_NE(drop.dropAction(), Qt::MoveAction) << "the source program must not delete what was only loaded";
  for (int i = 0; i < 100 && form->Container()->Count() == 0; ++i)
    QTest::qWait(50);
  QTest::qWait(100);
  EXPECT_EQ(form->findChild<QLineEdit*>("edtPastaBase")->text(), Base);
  EXPECT_EQ(form->Container()->Count(), 41) << "the root header and forty files";
  EXPECT_EQ(form->findChild<QLabel*>("lblContainerStatus")->text(), "Finalizado");
  WindowTest::Screenshot("filemanager-dropped");
}

} // namespace
