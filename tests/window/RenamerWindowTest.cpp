// The renamer's file list on a real X display: "Report" is a details view with columns.

#include "rename/ufrmFileRenameA.h"
#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QTest>
#include <QTreeView>

namespace {

class RenamerWindowTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    folder = TempPath("fotos/x").chopped(2);
    QDir().mkpath(folder + "/sub");
    WriteFile(folder + "/nota.txt", "cinco");
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(QColor(220, 20, 30));
    ASSERT_TRUE(red.save(folder + "/foto.png"));
  }
  // Picks a view of "cxComboBox1" with the keyboard, as a user does.
  static void PickView(QComboBox* combo, const QString& text) {
    combo->setFocus();
    const int target = combo->findText(text);
    while (combo->currentIndex() != target)
      QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  }

  QString folder;
};

TEST_F(RenamerWindowTest, ReportIsADetailsViewWithColumns) {
  TfrmFileRenameA form;
  form.resize(1100, 700);
  form.show();
  ASSERT_TRUE(WindowTest::WaitMapped(&form));
  form.SelectFolder(folder);
  auto* combo = form.findChild<QComboBox*>("cxComboBox1");
  ASSERT_NE(combo, nullptr);
  PickView(combo, "Report");
  auto* report = form.findChild<QTreeView*>("cxShellListView1Report");
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->isVisible());
  EXPECT_FALSE(form.findChild<QListView*>("cxShellListView1")->isVisible());

  QStringList headers;
  for (int c = 0; c < report->model()->columnCount(); ++c)
    headers << report->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, QStringList({"Nome", "Tamanho", "Tipo", QStringLiteral("Data de modificação")}));
  EXPECT_FALSE(report->header()->isHidden());
  // Folders first, then files by name; a folder has no size.
  const auto cell = [&](int row, int column) { return report->model()->index(row, column).data().toString(); };
  ASSERT_EQ(report->model()->rowCount(), 3);
  EXPECT_EQ(cell(0, 0), "sub");
  EXPECT_EQ(cell(0, 1), "");
  EXPECT_EQ(cell(0, 2), "Pasta");
  EXPECT_EQ(cell(2, 0), "nota.txt");
  EXPECT_EQ(cell(2, 1), "5 bytes");
  EXPECT_FALSE(cell(2, 2).isEmpty());
  EXPECT_FALSE(cell(2, 3).isEmpty());
  // Every column is wide enough to be read.
  for (int c = 0; c < 3; ++c)
    EXPECT_GT(report->columnWidth(c), 30) << c;
  WindowTest::Screenshot("renamer-report-view");

  PickView(combo, "Icon");
  EXPECT_TRUE(form.findChild<QListView*>("cxShellListView1")->isVisible());
  EXPECT_FALSE(report->isVisible());
}

} // namespace
