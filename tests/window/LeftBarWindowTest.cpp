// The left bar on screen at its default width: every caption, text and button of the basic configuration, login,
// registration and recovery pages is shown whole (the page scrolls where its height runs out), and every page's tab
// shows its whole caption.

#include "app/uMainPanels.h"
#include "app/ufrmLeftBarA.h"
#include "app/ufrmPrincipalA.h"
#include "tests/support/QuietPrincipal.h"
#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"
#include "users/uUsersState.h"
#include "util/Util.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

class LeftBarWindowTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    // The password system may be chosen, and "Básico" is stored: the login page is on the bar.
    UseInstallSettings("[Install]\nInternetProbeURL=http://127.0.0.1:9\nSmtpHost=127.0.0.1\n"
                       "ProductURL=http://127.0.0.1:9/produtos\nCipherKey=JanelaVerdeTorta\n"
                       "PasswordSystemLocked=0\n");
    const QString data = Home() + "/Documents/Zenva/Apps/Quorvel/";
    QDir().mkpath(data);
    QSettings(data + "BasicConfig.ini", QSettings::IniFormat).setValue("BasicConfig/SSenha", 0);
    QDir().mkpath(TempPath("program/"));
    window = std::make_unique<TfrmPrincipalA>(TestSupport::QuietPrincipalSetup(TempPath("program/")));
    window->resize(1024, 700);
    window->show();
    ASSERT_TRUE(WindowTest::WaitMapped(window.get()));
  }
  void TearDown() override {
    window.reset();
    Util::ResetUsersState();
    QuorvelTest::TearDown();
  }

  // Walks the bar's tabs with the arrow keys, as a keyboard user does, to the page of that caption.
  void GoToPage(QTabWidget* aPages, const QString& aCaption) {
    int target = -1;
    for (int i = 0; i < aPages->count(); ++i)
      if (aPages->tabText(i) == aCaption)
        target = i;
    ASSERT_GE(target, 0) << aCaption.toStdString();
    QTabBar* tabs = aPages->tabBar();
    tabs->setFocus(Qt::TabFocusReason);
    const Qt::Key key = aPages->currentIndex() < target ? Qt::Key_Right : Qt::Key_Left;
    for (int i = 0; i < aPages->count() && aPages->currentIndex() != target; ++i)
      QTest::keyClick(tabs, key);
    ASSERT_EQ(aPages->currentIndex(), target);
  }

  // What of aWidget cannot be seen whole: empty when nothing.
  static QString Clipped(QWidget* aWidget) {
    QString why;
    const QSize size = aWidget->size();
    const auto* label = qobject_cast<QLabel*>(aWidget);
    if (label && label->wordWrap()) {
      if (size.height() < label->heightForWidth(size.width()))
        why += QStringLiteral(" wrapped text taller than its %1 px").arg(size.height());
    } else {
      const QSize wanted = qobject_cast<QGroupBox*>(aWidget) ? aWidget->minimumSizeHint() : aWidget->sizeHint();
      if (size.width() < wanted.width() || size.height() < wanted.height())
        why += QStringLiteral(" %1x%2 smaller than its %3x%4")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(wanted.width())
                   .arg(wanted.height());
    }
    // A group taller than the page cannot show whole at once: its title can.
    QRect shown = aWidget->rect();
    if (qobject_cast<QGroupBox*>(aWidget))
      shown.setHeight(qMin(shown.height(), aWidget->fontMetrics().height() + 4));
    if (!(QRegion(shown) - aWidget->visibleRegion()).isEmpty())
      why += QStringLiteral(" partly outside what its page shows (%1 of %2)")
                 .arg(QString::number(aWidget->visibleRegion().rectCount()) + " rects, bounds " +
                          QString::number(aWidget->visibleRegion().boundingRect().width()) + "x" +
                          QString::number(aWidget->visibleRegion().boundingRect().height()),
                      QString::number(aWidget->width()) + "x" + QString::number(aWidget->height()));
    return why;
  }

  static QString Text(QWidget* aWidget) {
    if (auto* label = qobject_cast<QLabel*>(aWidget))
      return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(aWidget))
      return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(aWidget))
      return box->title();
    return QString();
  }

  std::unique_ptr<TfrmPrincipalA> window;
};

TEST_F(LeftBarWindowTest, EveryPageReadsWholeAtTheDefaultWidth) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  TfrmLeftBarA* bar = window->LeftBarA();
  ASSERT_NE(bar, nullptr);
  // The two pages that open on request (a link of the login page) are docked the way those links dock them.
  bar->Docar(QStringLiteral("Registro de usuário"), QString());
  bar->Docar(QStringLiteral("Recuperação de senha"), QString());
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 20000));
  QTest::mouseClick(window->DockPanelUtilsTab, Qt::LeftButton); // "Começe aqui"
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && window->DockPanelUtils->isVisible(); }, 20000));
  // The pointer rests on the bar while the user reads it, so the bar stays out.
  QCursor::setPos(window->DockPanelUtils->mapToGlobal(window->DockPanelUtils->rect().center()));
  EXPECT_EQ(window->DockPanelUtils->width(), window->p_DockUtilWidthMin()) << "the bar at its default width";

  QTabWidget* pages = bar->pgcUtilities();
  QTabBar* tabs = pages->tabBar();
  const struct {
    const char* Caption;
    const char* Shot;
  } cases[] = {{"Configuração básica", "leftbar-configuracao-basica"},
               {"Login", "leftbar-login"},
               {"Registro de usuário", "leftbar-registro"},
               {"Recuperação de senha", "leftbar-recuperacao"}};
  for (const auto& page : cases) {
    const QString caption = QString::fromUtf8(page.Caption);
    SCOPED_TRACE(page.Caption);
    GoToPage(pages, caption);
    const int index = pages->currentIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->tabRect(index).isValid(); }, 10000));
    EXPECT_GT(tabs->tabRect(index).width(), tabs->fontMetrics().horizontalAdvance(caption))
        << "the tab's caption is cut short";
    auto* scroll = pages->currentWidget()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr) << "the page scrolls where its height runs out";
    QWidget* form = scroll->widget();
    ASSERT_NE(form, nullptr);
    QTest::qWait(50);
    WindowTest::Screenshot(QString::fromUtf8(page.Shot));

    QStringList clipped;
    int seen = 0;
    QList<QWidget*> shown;
    for (QWidget* child : form->findChildren<QWidget*>())
      if ((qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) || qobject_cast<QGroupBox*>(child)) &&
          child->isVisible() && !Text(child).trimmed().isEmpty())
        shown << child;
    for (QWidget* child : shown) {
      if (qobject_cast<QGroupBox*>(child)) { // its title, at its top
        const QPoint top = child->mapTo(form, QPoint(0, 0));
        const int title = child->fontMetrics().height() + 4;
        scroll->ensureVisible(top.x(), top.y() + title / 2, 0, title);
      } else {
        scroll->ensureWidgetVisible(child, 0, 0);
      }
      QCoreApplication::processEvents();
      ++seen;
      if (const QString why = Clipped(child); !why.isEmpty())
        clipped << QStringLiteral("\"%1\" (%2):%3").arg(Text(child), child->objectName(), why);
    }
    EXPECT_GT(seen, 3);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("\n")).toStdString();
    QStringList wide; // what holds the page wider than the bar
    for (QWidget* child : form->findChildren<QWidget*>())
      if (child->isVisible() &&
          child->mapTo(form, QPoint(child->minimumSizeHint().width(), 0)).x() > scroll->viewport()->width())
        wide << QStringLiteral("%1 (%2)").arg(child->objectName(), Text(child));
    EXPECT_LE(form->width(), scroll->viewport()->width())
        << "nothing runs off the right edge: " << wide.join(QStringLiteral(", ")).toStdString();
  }
}

} // namespace
