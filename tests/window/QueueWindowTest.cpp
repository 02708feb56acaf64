// The copy/move queue as a user meets it on screen: started from the file manager's "Apagar na fonte", its window
// is mapped whenever its modal loop holds the program, and the trash question asked before a delete run never
// empties what that run puts in the trash.

#include "filemanager/uContainerModel.h"
#include "filemanager/ufrmFileManager.h"
#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"
#include "transfer/uRecycleBin.h"
#include "transfer/ufrmCopyMove.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

class QueueWindowTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    qputenv("QUORVEL_HOME_TRASH_ONLY", "1");
    Base = TempPath("base");
    QDir().mkpath(Base);
    form = std::make_unique<TfrmFileManager>();
    form->findChild<QCheckBox*>(QStringLiteral("cxCheckBoxMarcarSubs"))->setChecked(false);
    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(WindowTest::WaitMapped(form.get()));
  }
  void TearDown() override {
    form.reset();
    qunsetenv("QUORVEL_HOME_TRASH_ONLY");
    QuorvelTest::TearDown();
  }

  template <typename T> T* Child(QWidget* aParent, const char* aName) const {
    T* child = aParent->findChild<T*>(QString::fromLatin1(aName));
    EXPECT_NE(child, nullptr) << aName;
    return child;
  }

  // Loads the base folder and marks the named entries with the keyboard, as a user ticks them.
  void LoadAndMark(const QStringList& aShown) {
    ASSERT_TRUE(form->DropItem(Base));
    auto* list = Child<QAbstractItemView>(form.get(), "cxCheckListBoxContainer");
    for (const QString& shown : aShown) {
      int row = -1;
      for (int i = 0; i < form->Container()->Count() && row < 0; ++i)
        if (form->Container()->Text(i) == shown)
          row = i;
      ASSERT_GE(row, 0) << shown.toStdString();
      list->setCurrentIndex(form->Container()->index(row));
      QTest::keyClick(list, Qt::Key_Space);
      ASSERT_TRUE(form->Container()->Checked(row)) << shown.toStdString();
    }
    // To the container, then its "Operações" page, by their tabs.
    ClickTab("cxpgcntrlFolders", QStringLiteral("Container"));
    ClickTab("cxpgcntrlContainerCtrl", QStringLiteral("Operações"));
    ASSERT_TRUE(Child<QPushButton>(form.get(), "cxBtnApagar")->isVisible());
  }

  void ClickTab(const char* aPages, const QString& aText) {
    auto* pages = Child<QTabWidget>(form.get(), aPages);
    for (int i = 0; i < pages->count(); ++i)
      if (pages->tabText(i) == aText)
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(i).center());
  }

  void SetAutoStart(bool aOn) {
    auto* box = Child<QCheckBox>(form.get(), "cxCheckBoxAutoStart");
    if (box->isChecked() != aOn)
      box->click();
  }

  // Presses "Apagar na fonte"; once the queue holds the program in its modal loop, aWhileModal runs with it.
  // Returns whether that moment came.
  bool DeleteWithQueue(const std::function<void(TfrmCopyMove*)>& aWhileModal) {
    bool held = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* queue = qobject_cast<TfrmCopyMove*>(QApplication::activeModalWidget());
      if (!queue)
        return;
      timer.stop();
      held = true;
      aWhileModal(queue);
      if (!queue->p_CanClose()) // whatever happened, the modal loop ends
        queue->cxBtnCancelarClick();
    });
    timer.start(5);
    QTest::mouseClick(Child<QPushButton>(form.get(), "cxBtnApagar"), Qt::LeftButton);
    timer.stop();
    return held;
  }

  // Whether the queue's run came to its end (within a generous time).
  static bool WaitRunEnded(TfrmCopyMove* aQueue) {
    auto ended = [aQueue] { return aQueue->p_Processed() && aQueue->p_PlayStatus() == plStoped; };
    QDeadlineTimer deadline(10000);
    while (!ended() && !deadline.hasExpired())
      QTest::qWait(10);
    return ended();
  }

  static qint64 TrashCount() {
    qint64 size = 0, count = 0;
    QueryRecycleBin(QString(), size, count);
    return count;
  }

  std::unique_ptr<TfrmFileManager> form;
  QString Base;
};

TEST_F(QueueWindowTest, EveryDeleteRunShowsAMappedQueueAndEnds) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  const int runs = 50;
  int mapped = 0;
  int ended = 0;
  for (int run = 0; run < runs; ++run) {
    const QString a = QStringLiteral("run%1-a.txt").arg(run);
    const QString b = QStringLiteral("run%1-b.txt").arg(run);
    WriteFile(Base + "/" + a, "a");
    WriteFile(Base + "/" + b, "b");
    LoadAndMark({a, b});
    // Every other run starts by itself before the window shows; the others wait for "Iniciar/Pausar".
    const bool automatic = run % 2 == 0;
    SetAutoStart(automatic);
    if (run > 0)
      dialogs.Answers.enqueue(false); // "Limpar agora?": no, the trash keeps the earlier runs' files
    bool isMapped = false;
    bool finished = false;
    const bool held = DeleteWithQueue([&](TfrmCopyMove* aQueue) {
      isMapped = WindowTest::WaitMapped(aQueue, 5000);
      if (!automatic && isMapped)
        QTest::mouseClick(aQueue->findChild<QPushButton*>("cxBtnPlayPause"), Qt::LeftButton);
      finished = WaitRunEnded(aQueue);
      if (run == 1 && isMapped)
        WindowTest::Screenshot(QStringLiteral("queue-delete-run"));
      if (isMapped)
        QTest::mouseClick(aQueue->findChild<QPushButton*>("cxBtnCancelar"), Qt::LeftButton);
    });
    EXPECT_TRUE(held) << "run " << run;
    EXPECT_TRUE(isMapped) << "run " << run << ": the queue's modal loop held the program with no window on screen";
    mapped += isMapped ? 1 : 0;
    ended +=
        finished && form->p_CopyMove() == nullptr && !QFile::exists(Base + "/" + a) && !QFile::exists(Base + "/" + b)
            ? 1
            : 0;
  }
  EXPECT_EQ(mapped, runs);
  EXPECT_EQ(ended, runs);
  EXPECT_EQ(TrashCount(), 2 * runs);
}

TEST_F(QueueWindowTest, EmptyingTheTrashFirstKeepsWhatTheAutomaticDeleteRunTrashed) {
  // Something already in the trash, so the question is asked.
  const QString old = WriteFile(TempPath("old.txt"), "old");
  ASSERT_TRUE(RecycleFile(old));
  WriteFile(Base + "/a.txt", "a");
  WriteFile(Base + "/b.txt", "b");
  LoadAndMark({"a.txt", "b.txt"});
  SetAutoStart(true);
  dialogs.Answers.enqueue(true); // "Sim": empty the trash now

  qint64 trashedByTheRun = -1;
  bool restored = false;
  const bool held = DeleteWithQueue([&](TfrmCopyMove* aQueue) {
    ASSERT_TRUE(WindowTest::WaitMapped(aQueue));
    trashedByTheRun = TrashCount();
    QTest::mouseClick(aQueue->findChild<QPushButton*>("cxBtnDesfazer"), Qt::LeftButton);
    restored = QFile::exists(Base + "/a.txt") && QFile::exists(Base + "/b.txt");
    QTest::mouseClick(aQueue->findChild<QPushButton*>("cxBtnCancelar"), Qt::LeftButton);
  });
  ASSERT_TRUE(held);
  EXPECT_EQ(dialogs.Texts("Question").size(), 1);
  EXPECT_EQ(trashedByTheRun, 2) << "the old entry went; the two files the run trashed are there";
  EXPECT_TRUE(restored) << "the queue's undo brings them back";
  EXPECT_EQ(TrashCount(), 0);
  EXPECT_FALSE(QFile::exists(old));
}

} // namespace
