// The renamer's file list on a real X display: pictures show their thumbnails in the icon views, and "Report" is a
// details view with columns.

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

const QColor kRed(220, 20, 30);

class RenamerWindowTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    folder = TempPath("fotos/x").chopped(2);
    QDir().mkpath(folder + "/sub");
    WriteFile(folder + "/nota.txt", "cinco");
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(kRed);
    ASSERT_TRUE(red.save(folder + "/foto.png"));
    form = std::make_unique<TfrmFileRenameA>();
    form->resize(1100, 700);
    form->show();
    ASSERT_TRUE(WindowTest::WaitMapped(form.get()));
    form->SelectFolder(folder);
    combo = form->findChild<QComboBox*>("cxComboBox1");
    ASSERT_NE(combo, nullptr);
  }
  void TearDown() override {
    form.reset();
    QuorvelTest::TearDown();
  }
  // Picks a view of "cxComboBox1" with the keyboard, as a user does.
  void PickView(const QString& text) const {
    combo->setFocus();
    const int target = combo->findText(text);
    while (combo->currentIndex() != target)
      QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  }
  // The picture's red on screen in the icon views: in a row's cell, in the middle of its icon, or anywhere.
  enum TWhere { wCell, wIconMiddle, wAnywhere };
  int RedPixels(const QString& aName, TWhere aWhere = wCell) const {
    auto* list = form->findChild<QListView*>("cxShellListView1");
    const QImage shot = WindowTest::Grab(list->viewport());
    QRect area = shot.rect();
    if (aWhere != wAnywhere) {
      QModelIndex index;
      for (int row = 0; row < list->model()->rowCount() && !index.isValid(); ++row)
        if (list->model()->index(row, 0).data().toString() == aName)
          index = list->model()->index(row, 0);
      if (!index.isValid())
        return -1;
      area = list->visualRect(index);
      const int side = list->iconSize().height();
      if (aWhere == wIconMiddle)
        area = QRect(area.center().x() - side / 4, area.top() + side / 4, side / 2, side / 2);
    }
    area = area.intersected(shot.rect());
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb pixel = shot.pixel(x, y);
        red += qRed(pixel) > 180 && qGreen(pixel) < 70 && qBlue(pixel) < 80 ? 1 : 0;
      }
    return red;
  }

  QString folder;
  std::unique_ptr<TfrmFileRenameA> form;
  QComboBox* combo = nullptr;
};

TEST_F(RenamerWindowTest, IconViewsShowThumbnailsOfPictures) {
  // The view and its icon side: the picture fills most of a square of that side, no more, inside its own cell.
  const struct {
    const char* View;
    int Side;
    const char* Shot;
  } cases[] = {{"Icon", 48, "renamer-icon-thumbnails"},
               {"List View", 24, "renamer-list-thumbnails"},
               {"Small Icons", 16, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.View);
    PickView(c.View);
    const int least = c.Side * c.Side * 7 / 10;
    const auto shown = [&] {
      const int inCell = RedPixels("foto.png");
      return inCell >= least && inCell <= c.Side * c.Side && RedPixels({}, wAnywhere) == inCell &&
             RedPixels("nota.txt", wIconMiddle) == 0;
    };
    // The thumbnail comes from a worker thread; the view repaints once it is there.
    EXPECT_TRUE(QTest::qWaitFor(shown, 20000))
        << RedPixels("foto.png") << " red pixels in the picture's cell (expected " << least << " to " << c.Side * c.Side
        << "), " << RedPixels({}, wAnywhere) << " in the view, " << RedPixels("nota.txt", wIconMiddle)
        << " on the text file's icon";
    if (c.Shot)
      WindowTest::Screenshot(c.Shot);
  }
}

TEST_F(RenamerWindowTest, ReportIsADetailsViewWithColumns) {
  PickView("Report");
  auto* report = form->findChild<QTreeView*>("cxShellListView1Report");
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->isVisible());
  EXPECT_FALSE(form->findChild<QListView*>("cxShellListView1")->isVisible());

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
  // Every column is wide enough to be read, and the rows are on screen under the header.
  for (int c = 0; c < 3; ++c)
    EXPECT_GT(report->columnWidth(c), 30) << c;
  EXPECT_TRUE(report->viewport()->rect().contains(report->visualRect(report->model()->index(2, 3)).center()));
  // A click on a row selects it, across the columns.
  QTest::mouseClick(report->viewport(), Qt::LeftButton, {}, report->visualRect(report->model()->index(2, 2)).center());
  EXPECT_TRUE(report->selectionModel()->isRowSelected(2, QModelIndex()));
  QTest::qWait(500); // drawn before the picture is taken; nothing is checked on it
  WindowTest::Screenshot("renamer-report-view");

  PickView("Icon");
  EXPECT_TRUE(form->findChild<QListView*>("cxShellListView1")->isVisible());
  EXPECT_FALSE(report->isVisible());
}

} // namespace
