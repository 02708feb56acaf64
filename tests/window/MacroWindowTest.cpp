// Replaying a macro on screen: its load, its marking search and its copy run one after another, the copy's queue
// window is mapped while it holds the main window, and the always-on-top macro window's "Pausar" and "Abortar"
// answer the mouse all the while.

#include "filemanager/uMacro.h"
#include "filemanager/ufrmFileManager.h"
#include "filemanager/ufrmMacro.h"
#include "tests/support/ModalWait.h"
#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"
#include "transfer/ufrmCopyMove.h"
#include "util/Util.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

class MacroWindowTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    Util::PersonalFolder = Home() + "/Docs";
    QDir().mkpath(Util::PersonalFolder);
    Base = TempPath("fotos");
    Dest = TempPath("copia");
    QDir().mkpath(Dest);
    for (int i = 0; i < 40; ++i)
      WriteFile(Base + QStringLiteral("/praia%1.jpg").arg(i), "x");
    WriteFile(Base + "/leia.txt", "l");
    WriteMacro();
    // The folder changed after the recording: the replay works on what is there now.
    WriteFile(Base + "/Novas/praia-nova.jpg", "y");

    form = std::make_unique<TfrmFileManager>();
    form->resize(1000, 700);
    form->move(360, 60); // beside the macro window, which sits at the top left
    form->show();
    ASSERT_TRUE(WindowTest::WaitMapped(form.get()));
  }
  void TearDown() override {
    form.reset();
    QuorvelTest::TearDown();
  }

  // Load + "Buscar" marking every "praia" + copy to Dest, as a recording saves it, listed in "MacroList.List".
  void WriteMacro() {
    TMacroManager macro(QStringLiteral("Copia"));
    TMacroActionX* load = macro.ActionAdd(maDrop, -1);
    load->p_Drop()->p_Folder(Base);
    load->p_Drop()->p_Recursive(true);
    load->p_DisplayName("Usar itens: " + Base);
    TMacroActionX* search = macro.ActionAdd(maSearch, 0);
    search->p_Search()->p_What("praia");
    search->p_Search()->p_Marcar(true);
    search->p_Search()->p_SemParar(true);
    search->p_Search()->p_SoArquivos(true);
    search->p_Search()->p_Onde("Nome do arquivo");
    search->p_Search()->p_Folder("Todas");
    search->p_DisplayName("Procurar: praia");
    TMacroActionX* copy = macro.ActionAdd(maOperationCopy, 1);
    copy->p_Operation()->p_Destino(Dest);
    copy->p_Operation()->p_MesmaPasta(true);
    copy->p_DisplayName("Copiar para: " + Dest);
    ASSERT_TRUE(macro.Save());
    Util::ForceFolders(Util::DefaultPersonalFolder);
    WriteFile(Util::DefaultPersonalFolder + "/MacroList.List", "Copia\r\n");
  }

  template <typename T> static T* Child(QWidget* aParent, const char* aName) {
    T* child = aParent->findChild<T*>(QString::fromLatin1(aName));
    EXPECT_NE(child, nullptr) << aName;
    return child;
  }

  // Opens the "Macro" page by its tab, picks the macro with the keyboard and presses "Executar macro". Once the
  // replay's queue holds the main window, aWhileQueued runs with it; returns whether that moment came.
  bool Replay(const std::function<void(TfrmCopyMove*, TfrmMacro*)>& aWhileQueued) {
    auto* pages = Child<QTabWidget>(form.get(), "cxpgcntrlContainerCtrl");
    for (int i = 0; i < pages->count(); ++i)
      if (pages->tabText(i) == QLatin1String("Macro"))
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(i).center());
    auto* list = Child<QComboBox>(form.get(), "cxComboBoxMacroList");
    list->setFocus();
    if (list->currentIndex() < 0)
      QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentText(), "Copia");
    return TestSupport::WhileModal(
        [this]() -> QWidget* { return form->p_CopyMove(); },
        [&](QWidget* aQueue) {
          auto* queue = static_cast<TfrmCopyMove*>(aQueue);
          aWhileQueued(queue, form->frmMacro());
          if (form->p_CopyMove() == queue && queue->isVisible()) // whatever happened, the queue's loop ends
            queue->findChild<QPushButton*>("cxBtnCancelar")->click();
        },
        [&] { QTest::mouseClick(Child<QPushButton>(form.get(), "cxBtnMacroExec"), Qt::LeftButton); });
  }

  // A click of the X server's own pointer in the middle of the widget: unlike an event handed to the widget, it
  // reaches it only when no modal window holds the widget's window.
  static void ClickOnScreen(QWidget* aWidget) {
    const QPoint at = aWidget->mapToGlobal(aWidget->rect().center());
    const int done = QProcess::execute(QStringLiteral("xdotool"),
                                       {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                        QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_EQ(done, 0) << "xdotool";
  }

  static QString StatusOf(TfrmMacro* aWindow) { return aWindow->findChild<QLabel*>("lblStatus")->text(); }

  static bool WaitFor(const std::function<bool()>& aCondition, int aMs = 20000) {
    QDeadlineTimer deadline(aMs);
    while (!aCondition() && !deadline.hasExpired())
      QTest::qWait(20);
    return aCondition();
  }

  std::unique_ptr<TfrmFileManager> form;
  QString Base;
  QString Dest;
};

TEST_F(MacroWindowTest, AReplayedCopyShowsItsQueueEndsAndTheMacroWindowAnswersMeanwhile) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  enum TEnd { eRunToTheEnd, eAbort };
  for (TEnd end : {eRunToTheEnd, eAbort}) {
    SCOPED_TRACE(end == eRunToTheEnd ? "run to the end" : "aborted");
    QDir(Dest).removeRecursively();
    QDir().mkpath(Dest);
    bool queueMapped = false, macroMapped = false, paused = false, resumed = false, aborted = false;
    bool runEnded = false;
    int rows = 0;
    const bool held = Replay([&](TfrmCopyMove* aQueue, TfrmMacro* aMacro) {
      queueMapped = WindowTest::WaitMapped(aQueue, 20000);
      macroMapped = aMacro && WindowTest::IsMapped(aMacro);
      rows = aQueue->Rows()->Count();
      if (!queueMapped || !macroMapped)
        return;
      // The macro window is not held by the queue: its buttons take the mouse.
      auto* pause = Child<QPushButton>(aMacro, "cxBtnMacroPause");
      ClickOnScreen(pause);
      paused =
          WaitFor([aMacro] { return aMacro->p_MacroStatus() == msPausada; }, 10000) && StatusOf(aMacro) == "Pausada...";
      if (end == eRunToTheEnd) {
        QTest::qWait(200); // the new status is drawn before the screen is taken
        WindowTest::Screenshot(QStringLiteral("macro-replay-queue-paused"));
        ClickOnScreen(pause);
        resumed = WaitFor([aMacro] { return aMacro->p_MacroStatus() == msExecutando; }, 10000) &&
                  StatusOf(aMacro) == "Executando...";
        QTest::mouseClick(aQueue->findChild<QPushButton*>("cxBtnPlayPause"), Qt::LeftButton);
        runEnded = WaitFor([aQueue] { return aQueue->p_Processed() && aQueue->p_PlayStatus() == plStoped; });
      } else {
        auto* abort = Child<QPushButton>(aMacro, "cxBtnMacroAbort");
        QSignalSpy pressed(abort, &QPushButton::clicked);
        ClickOnScreen(abort);
        aborted = WaitFor([&pressed] { return pressed.count() == 1; }, 10000) &&
                  aMacro->p_Replaying(); // the abort waits for the queue the user still sees
      }
      QTest::mouseClick(aQueue->findChild<QPushButton*>("cxBtnCancelar"), Qt::LeftButton);
    });
    ASSERT_TRUE(held) << "the replay never reached its queue";
    EXPECT_TRUE(queueMapped) << "the queue held the program with no window on screen";
    EXPECT_TRUE(macroMapped);
    EXPECT_EQ(rows, 41) << "every marked file of the folder as it is now";
    EXPECT_TRUE(paused) << "\"Pausar\" did not answer while the queue was open";
    TfrmMacro* window = form->frmMacro();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->p_Replaying()) << "the replay ended";
    if (end == eRunToTheEnd) {
      EXPECT_TRUE(resumed) << "a second \"Pausar\" resumes";
      EXPECT_TRUE(runEnded);
      EXPECT_EQ(window->p_MacroStatus(), msFinalizada);
      EXPECT_EQ(StatusOf(window), "Finalizada...");
      EXPECT_EQ(QDir(Dest).entryList(QDir::Files).size(), 41);
      QTest::qWait(300); // the closed queue leaves the screen and the final status is drawn
      WindowTest::Screenshot(QStringLiteral("macro-replay-finished"));
    } else {
      EXPECT_TRUE(aborted);
      EXPECT_EQ(window->p_MacroStatus(), msAbortada);
      EXPECT_EQ(StatusOf(window), "Abortada...");
      EXPECT_TRUE(QDir(Dest).entryList(QDir::Files).isEmpty());
    }
    EXPECT_EQ(form->p_CopyMove(), nullptr);
    EXPECT_TRUE(Child<QPushButton>(form.get(), "cxBtnMacroExec")->isEnabled()) << "ready for the next replay";
  }
}

} // namespace
