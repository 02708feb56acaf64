// "Histórico de operações" as a user meets it on screen: opened by the "Histórico" button of the copy/move queue
// and of the renamer, its window is mapped while it holds the program and lists the runs the journals keep,
// newest first, with their kind, number of files and state.

#include "rename/ufrmFileRenameA.h"
#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"
#include "transfer/uRunJournal.h"
#include "transfer/ufrmCopyMove.h"
#include "transfer/ufrmHistorico.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

class HistoryWindowTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    Src = TempPath("src");
    Dst = TempPath("dst");
    QDir().mkpath(Src);
    QDir().mkpath(Dst);
  }

  // A copy run of two files by a queue window that is closed since, then a move of three cut short: the
  // history's two records, the interrupted one newest.
  void MakeRuns() {
    {
      TfrmCopyMove queue;
      queue.p_Destino(Dst);
      queue.setOperation({coCopy});
      for (const char* name : {"a.txt", "b.txt"})
        queue.addItem(WriteFile(Src + "/" + name, name) + "\tRaiz\tsrc");
      queue.hide();
      queue.Start();
      ASSERT_FALSE(queue.p_HasFailed());
    }
    Transfer::TRunJournal cut;
    ASSERT_TRUE(cut.Begin(QStringLiteral("Movimentação"), 3));
    QList<int> steps;
    for (const char* name : {"c.txt", "d.txt", "e.txt"})
      steps.append(cut.Plan(Transfer::TJournalOp::joMove, WriteFile(Src + "/" + name, name), Dst + "/" + name));
    ASSERT_TRUE(cut.Intent(steps[0], Dst + "/c.txt"));
    // the writer goes without ending its journal, as a killed run leaves it
  }

  // Brings the page that holds aWidget to the front by clicking its tab, as a user does.
  static void ShowPageOf(QWidget* aWidget) {
    for (QWidget* page = aWidget; page && page->parentWidget(); page = page->parentWidget()) {
      auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
      const int index = tabs ? tabs->indexOf(page) : -1;
      if (index >= 0 && tabs->currentIndex() != index)
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    }
  }

  // Presses the owner's "Histórico" button; while the history holds the program, aWhileShown runs with it and
  // then "Fechar" is pressed. Whether that moment came.
  static bool OpenHistory(QWidget* aOwner, const std::function<void(TfrmHistorico*)>& aWhileShown) {
    bool held = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* history = qobject_cast<TfrmHistorico*>(QApplication::activeModalWidget());
      if (!history)
        return;
      timer.stop();
      held = true;
      aWhileShown(history);
      if (history->isVisible())
        history->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
    });
    timer.start(10);
    auto* button = aOwner->findChild<QPushButton*>(QStringLiteral("cxBtnHistorico"));
    EXPECT_NE(button, nullptr);
    if (button) {
      ShowPageOf(button);
      EXPECT_TRUE(button->isVisible());
      QTest::mouseClick(button, Qt::LeftButton);
    }
    timer.stop();
    return held;
  }

  QString Src;
  QString Dst;
};

TEST_F(HistoryWindowTest, OpensMappedFromTheQueueAndTheRenamerAndListsTheRuns) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  MakeRuns();
  const struct {
    const char* Name;
    std::function<std::unique_ptr<QWidget>()> Make;
  } owners[] = {
      {"queue", [] { return std::make_unique<TfrmCopyMove>(); }},
      {"renamer", [] { return std::make_unique<TfrmFileRenameA>(); }},
  };
  const QList<QStringList> listed = {
      {QStringLiteral("Movimentação"), QStringLiteral("3"), QStringLiteral("Interrompida")},
      {QStringLiteral("Cópia"), QStringLiteral("2"), QStringLiteral("Concluída")},
  };
  for (const auto& owner : owners) {
    SCOPED_TRACE(owner.Name);
    std::unique_ptr<QWidget> window = owner.Make();
    window->resize(900, 600);
    window->show();
    ASSERT_TRUE(WindowTest::WaitMapped(window.get(), 20000));
    bool mapped = false;
    QList<QStringList> rows;
    const bool held = OpenHistory(window.get(), [&](TfrmHistorico* aHistory) {
      mapped = WindowTest::WaitMapped(aHistory, 20000);
      EXPECT_EQ(aHistory->windowTitle(), QStringLiteral("Histórico de operações"));
      QTreeWidget* list = aHistory->List();
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.append({list->topLevelItem(i)->text(1), list->topLevelItem(i)->text(2), list->topLevelItem(i)->text(3)});
      EXPECT_FALSE(list->topLevelItem(0)->text(0).isEmpty()) << "when the run started";
      if (mapped)
        WindowTest::Screenshot(QStringLiteral("history-from-") + QString::fromLatin1(owner.Name));
    });
    EXPECT_TRUE(held) << "the history did not open";
    EXPECT_TRUE(mapped) << "the history held the program with no window on screen";
    EXPECT_EQ(rows, listed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "\"Fechar\" closes it";
  }
}

} // namespace
