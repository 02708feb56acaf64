// The file manager as the program opens it, in the maximized main window of a 1366 x 900 screen: the room the
// container keeps beside the viewer and the splitter between them (its share kept for the next start), the keyboard
// moving through the container with the viewer following after a pause, and a folder dropped from another program.

#include "app/ufrmPrincipalA.h"
#include "filemanager/uContainerModel.h"
#include "filemanager/ufrmFileManager.h"
#include "images/ufrmApresenta.h"
#include "media/uViewerPane.h"
#include "tests/support/QuietPrincipal.h"
#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"
#include "users/uUsersState.h"
#include "util/Util.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <Qsci/qsciscintilla.h>
#include <memory>

namespace {

constexpr int kWait = 20000;

class FileManagerWindowTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    UseInstallSettings(TestSupport::kLocalInstallSettings);
    Base = TempPath("base");
    for (int i = 0; i < 40; ++i)
      WriteFile(Base + QStringLiteral("/nota%1.txt").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("conteúdo da nota %1\n").arg(i).toUtf8());
  }
  void TearDown() override {
    Window.reset();
    Util::ResetUsersState();
    QuorvelTest::TearDown();
  }

  // Starts the main window as the program does, maximizes it and opens the file manager with the welcome screen's
  // "Organizar Arquivos", then shows its "Container" tab, as a user does.
  TfrmFileManager* Open() {
    Window = std::make_unique<TfrmPrincipalA>(TestSupport::QuietPrincipalSetup(TempPath("program/")));
    Window->show();
    EXPECT_TRUE(WindowTest::WaitMapped(Window.get(), kWait));
    // Maximized by the window manager, as its maximize button does.
    Window->showMaximized();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Window->frameGeometry().height() >= screen.height() - 10; }, kWait))
        << "not maximized: " << Window->frameGeometry().height() << " of " << screen.height();
    QPushButton* organize = Window->Apresenta()->advGlassBtnFileOrganize();
    EXPECT_TRUE(QTest::qWaitFor([organize] { return organize->isVisible(); }, kWait));
    QTest::mouseClick(organize, Qt::LeftButton);
    auto* form = qobject_cast<TfrmFileManager*>(Window->Apresenta()->OpenedForm(TWelcomeTarget::wtFileManager));
    if (!form)
      return nullptr;
    EXPECT_TRUE(QTest::qWaitFor([form] { return form->isVisible(); }, kWait));
    auto* folders = form->findChild<QTabWidget*>(QStringLiteral("cxpgcntrlFolders"));
    QTabBar* tabs = folders->tabBar();
    for (int i = 0; i < folders->count(); ++i)
      if (folders->tabText(i) == QLatin1String("Container"))
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    EXPECT_TRUE(QTest::qWaitFor([form] { return List(form)->isVisible() && form->Viewer()->isVisible(); }, kWait));
    return form;
  }

  static QListView* List(TfrmFileManager* aForm) {
    return aForm->findChild<QListView*>(QStringLiteral("cxCheckListBoxContainer"));
  }
  static QSplitter* Splitter(TfrmFileManager* aForm) {
    return aForm->findChild<QSplitter*>(QStringLiteral("jvNetSCPSplitView"));
  }
  static int ViewerShare(QSplitter* aSplitter) {
    const QList<int> sizes = aSplitter->sizes();
    return sizes.value(1) * 100 / qMax(1, sizes.value(0) + sizes.value(1));
  }
  static int Row(TfrmFileManager* aForm, const QString& aShown) {
    for (int i = 0; i < aForm->Container()->Count(); ++i)
      if (aForm->Container()->Text(i) == aShown)
        return i;
    return -1;
  }

  // Drops aFolder on the container as a desktop file manager does: a text/uri-list offering copy, move and link,
  // with move chosen (Shift held there). Returns the action the source program is told.
  static Qt::DropAction DropFromOutside(TfrmFileManager* aForm, const QString& aFolder) {
    QWidget* viewport = List(aForm)->viewport();
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), QUrl::fromLocalFile(aFolder).toEncoded() + "\r\n");
    const QPoint at(viewport->width() / 2, viewport->height() / 2);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(at), offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    return drop.dropAction();
  }

  // Drops the base folder and waits for its load to finish: the root header and forty files.
  void Load(TfrmFileManager* aForm) {
    DropFromOutside(aForm, Base);
    auto* status = aForm->findChild<QLabel*>(QStringLiteral("lblContainerStatus"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return aForm->Container()->Count() == 41 && status->text() == QLatin1String("Finalizado"); }, kWait))
        << aForm->Container()->Count() << " entries, " << status->text().toStdString();
  }

  // The screen once what changed has been painted (the X server shows it a moment after the widgets change).
  static void Screenshot(const QString& aName) {
    QTest::qWait(500);
    WindowTest::Screenshot(aName);
  }

  std::unique_ptr<TfrmPrincipalA> Window;
  QString Base;
};

TEST_F(FileManagerWindowTest, TheContainerKeepsRoomAndTheSplitterKeepsAnyShare) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  TfrmFileManager* form = Open();
  ASSERT_NE(form, nullptr);
  Load(form);
  QSplitter* splitter = Splitter(form);
  QListView* list = List(form);
  ASSERT_TRUE(WindowTest::IsMapped(form));
  // By default the list keeps at least half of the height it shares with the viewer, and shows many rows.
  EXPECT_GE(list->height() * 2, splitter->height()) << list->height() << " of " << splitter->height();
  const int rowHeight = qMax(1, list->visualRect(form->Container()->index(0)).height());
  EXPECT_GE(list->viewport()->height() / rowHeight, 10) << list->viewport()->height() << " / " << rowHeight;
  EXPECT_GE(form->Viewer()->height(), 48);
  // Both are on screen, the viewer under the list.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect viewerOnScreen(form->Viewer()->mapToGlobal(QPoint(0, 0)), form->Viewer()->size());
  EXPECT_TRUE(screen.contains(viewerOnScreen)) << viewerOnScreen.y() << "+" << viewerOnScreen.height();
  EXPECT_GT(viewerOnScreen.top(), list->mapToGlobal(QPoint(0, list->height())).y() - 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(form->Container()->index(1)).center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Viewer()->advmemoTXT()->text().isEmpty(); }, kWait));
  Screenshot(QStringLiteral("filemanager-room"));

  // The handle dragged up until the viewer holds about 60 %: both sides stay, at the share dragged to.
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint grip(handle->width() / 2, handle->height() / 2);
  const int dy = splitter->height() * 40 / 100 - handle->mapTo(splitter, grip).y();
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
  for (int step = 1; step <= 10; ++step)
    QTest::mouseMove(handle, grip + QPoint(0, dy * step / 10));
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, dy));
  EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(ViewerShare(splitter) - 60) <= 6; }, kWait))
      << splitter->sizes().value(0) << " / " << splitter->sizes().value(1);
  EXPECT_GT(list->height(), 0);
  EXPECT_TRUE(form->Viewer()->isVisible());
  const int dragged = ViewerShare(splitter);
  Screenshot(QStringLiteral("filemanager-splitter-dragged"));

  // The program ends; "FileMan.ini" keeps the share and the next start gives it back.
  Window.reset();
  const int stored = QSettings(Util::DataFolder + QStringLiteral("FileMan.ini"), QSettings::IniFormat)
                         .value("ConfigPrinc/ViewShare")
                         .toInt();
  EXPECT_NEAR(stored, dragged, 1);
  TfrmFileManager* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(ViewerShare(Splitter(again)) - stored) <= 2; }, kWait))
      << ViewerShare(Splitter(again)) << " against " << stored;
}

TEST_F(FileManagerWindowTest, ArrowAndPageKeysMoveTheEntryAndTheViewerFollowsAfterAPause) {
  TfrmFileManager* form = Open();
  ASSERT_NE(form, nullptr);
  Load(form);
  QListView* list = List(form);
  QsciScintilla* text = form->Viewer()->advmemoTXT();
  const int first = Row(form, QStringLiteral("nota00.txt"));
  ASSERT_GE(first, 0);
  const QRect at = list->visualRect(form->Container()->index(first));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
  EXPECT_EQ(form->p_FileName(), Base + "/nota00.txt") << "a click shows at once";
  EXPECT_EQ(text->text(), QStringLiteral("conteúdo da nota 0\n"));
  ASSERT_EQ(QApplication::focusWidget(), list);

  // Each key moves the current entry; the viewer waits until the keys pause.
  struct TMove {
    Qt::Key Key;
    int Presses;
  };
  for (const TMove& move : {TMove{Qt::Key_Down, 2}, TMove{Qt::Key_PageDown, 1}, TMove{Qt::Key_Up, 1},
                            TMove{Qt::Key_End, 1}, TMove{Qt::Key_PageUp, 1}}) {
    SCOPED_TRACE(QKeySequence(move.Key).toString().toStdString());
    const QString shown = form->p_FileName();
    const int before = list->currentIndex().row();
    for (int i = 0; i < move.Presses; ++i)
      QTest::keyClick(list, move.Key);
    const int now = list->currentIndex().row();
    EXPECT_NE(now, before);
    EXPECT_EQ(form->p_FileName(), shown) << "keys in quick succession do not load every file they pass";
    const QString expected = Base + "/" + form->Container()->Text(now);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->p_FileName() == expected; }, kWait))
        << form->p_FileName().toStdString() << " instead of " << expected.toStdString();
    EXPECT_EQ(text->text(),
              QStringLiteral("conteúdo da nota %1\n").arg(form->Container()->Text(now).mid(4, 2).toInt()));
  }
  // A page is many rows: the last page-up went back from the last entry by more than a few.
  EXPECT_LT(list->currentIndex().row(), form->Container()->Count() - 6);
  Screenshot(QStringLiteral("filemanager-keyboard"));
}

TEST_F(FileManagerWindowTest, AFolderDroppedFromAnotherProgramLoads) {
  TfrmFileManager* form = Open();
  ASSERT_NE(form, nullptr);
  // The source program is told copy, never move: loading only reads the folder, and a move would delete it there.
  EXPECT_EQ(DropFromOutside(form, Base), Qt::CopyAction);
  auto* status = form->findChild<QLabel*>(QStringLiteral("lblContainerStatus"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == QLatin1String("Finalizado"); }, kWait));
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edtPastaBase"))->text(), Base);
  EXPECT_EQ(form->Container()->Count(), 41) << "the root header and forty files";
  EXPECT_GE(Row(form, QStringLiteral("nota39.txt")), 0);
  Screenshot(QStringLiteral("filemanager-dropped"));

  // A file dropped alone is no folder to load: the list stays as it was.
  DropFromOutside(form, Base + "/nota01.txt");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.Texts("Information").isEmpty(); }, kWait));
  EXPECT_EQ(form->Container()->Count(), 41);
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edtPastaBase"))->text(), Base);
}

} // namespace
