// The left bar ("Começe aqui") of the real main window at its default width: every page's name, label, check box
// and button shows its whole text, the pages scroll where the height runs out, and the two lists of the login page are
// labelled.

#include "app/uMainPanels.h"
#include "app/ufrmPrincipalA.h"
#include "shell/ufrmLeftBar.h"
#include "tests/support/QuorvelTest.h"
#include "tests/window/WindowTestSupport.h"
#include "users/uUsersState.h"
#include "util/Util.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class LeftBarWindowTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    // Nothing leaves the machine; the password system may be chosen, and "Básico" is stored, so "Login" docks too.
    UseInstallSettings("[Install]\nInternetProbeURL=http://127.0.0.1:9\nSmtpHost=127.0.0.1\n"
                       "ProductURL=http://127.0.0.1:9/produtos\nPasswordSystemLocked=0\n");
    const QString data = Home() + "/Documents/Zenva/Apps/Quorvel/";
    QDir().mkpath(data);
    QSettings(data + "BasicConfig.ini", QSettings::IniFormat).setValue("BasicConfig/SSenha", 0);
    QDir().mkpath(TempPath("program"));
  }
  void TearDown() override {
    Window.reset();
    Util::ResetUsersState();
    QuorvelTest::TearDown();
  }

  // Whether the widget's text shows whole where it stands: one line as wide as its text, or wrapped text that
  // fits its height; and its left and right edges inside the page's visible width.
  static QString Cut(QWidget* aWidget, QWidget* aViewport) {
    const QSize hint = aWidget->sizeHint();
    bool whole;
    if (aWidget->hasHeightForWidth())
      whole = aWidget->heightForWidth(aWidget->width()) <= aWidget->height();
    else
      whole = hint.width() <= aWidget->width() && hint.height() <= aWidget->height();
    const QRect shown(aWidget->mapTo(aViewport, QPoint(0, 0)), aWidget->size());
    if (shown.left() < 0 || shown.right() >= aViewport->width())
      whole = false;
    if (whole)
      return QString();
    QString text;
    if (auto* label = qobject_cast<QLabel*>(aWidget))
      text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(aWidget))
      text = button->text();
    return QStringLiteral("%1 \"%2\": hint %3x%4, shown %5x%6 at %7 (page %8 wide)")
        .arg(aWidget->objectName(), text)
        .arg(hint.width())
        .arg(hint.height())
        .arg(aWidget->width())
        .arg(aWidget->height())
        .arg(shown.left())
        .arg(aViewport->width());
  }

  std::unique_ptr<TfrmPrincipalA> Window;
};

TEST_F(LeftBarWindowTest, EveryPageReadsWholeAtTheDefaultWidth) {
  TPrincipalSetup setup;
  setup.ExeFolder = TempPath("program/");
  setup.ShowSplash = false;
  setup.ShowModal = [](QDialog*) {};
  setup.Terminate = [](int) {};
  Window = std::make_unique<TfrmPrincipalA>(setup);
  Window->resize(1024, 700);
  Window->show();
  ASSERT_TRUE(WindowTest::WaitMapped(Window.get()));

  // The user opens "Começe aqui".
  QTest::mouseClick(Window->DockPanelUtilsTab, Qt::LeftButton);
  QTest::qWait(300);
  ASSERT_TRUE(Window->DockPanelUtils->isVisible());
  EXPECT_EQ(Window->DockPanelUtils->width(), Window->p_DockUtilWidthMin()) << "the bar shows at its default width";

  TfrmLeftBar* bar = Window->LeftBar();
  ASSERT_NE(bar, nullptr);
  QTabWidget* pages = bar->pgcUtilities();
  ASSERT_EQ(pages->count(), 3) << "Vendas, Configuração básica and Login";
  // The page names are buttons in rows that wrap: each lies wholly inside the bar and shows its whole name.
  QWidget* names = bar->findChild<QWidget*>("pgcUtilitiesButtons");
  ASSERT_NE(names, nullptr);
  QList<QToolButton*> buttons;
  for (int i = 0; i < pages->count(); ++i) {
    auto* button = names->findChild<QToolButton*>("btnPage" + pages->tabText(i));
    ASSERT_NE(button, nullptr) << pages->tabText(i).toStdString();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), pages->tabText(i));
    EXPECT_TRUE(names->rect().contains(button->geometry())) << pages->tabText(i).toStdString();
    EXPECT_GE(button->width(), button->sizeHint().width()) << pages->tabText(i).toStdString();
    buttons << button;
  }
  const char* const shots[] = {"leftbar-vendas", "leftbar-configuracao-basica", "leftbar-login"};
  for (int i = 0; i < pages->count(); ++i) {
    const QString caption = pages->tabText(i);
    QTest::mouseClick(buttons[i], Qt::LeftButton);
    QTest::qWait(200);
    ASSERT_EQ(pages->currentIndex(), i) << caption.toStdString();
    auto* scroll = pages->currentWidget()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr) << caption.toStdString();
    QWidget* viewport = scroll->viewport();
    QStringList cut;
    for (QWidget* widget : scroll->widget()->findChildren<QWidget*>()) {
      if (!widget->isVisible() || !(qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)))
        continue;
      if (qobject_cast<QLabel*>(widget) && static_cast<QLabel*>(widget)->text().isEmpty())
        continue;
      if (const QString why = Cut(widget, viewport); !why.isEmpty())
        cut << why;
    }
    EXPECT_TRUE(cut.isEmpty()) << caption.toStdString() << ":\n" << cut.join("\n").toStdString();
    // Whatever does not fit in the height is reached by scrolling, down to the last button.
    if (auto* aceitar = scroll->widget()->findChild<QAbstractButton*>("btn1")) {
      scroll->ensureWidgetVisible(aceitar);
      QTest::qWait(100);
      const QRect shown(aceitar->mapTo(viewport, QPoint(0, 0)), aceitar->size());
      EXPECT_TRUE(viewport->rect().contains(shown)) << "\"Aceitar\" scrolls into view";
    }
    WindowTest::Screenshot(QString::fromLatin1(shots[i]));
  }

  // The login page names its two lists.
  QWidget* login = pages->widget(2);
  for (const char* list : {"cxLstBoxListaUltimosUsrs", "cxLstBoxListaUsuario"}) {
    auto* box = login->findChild<QListWidget*>(list);
    ASSERT_NE(box, nullptr) << list;
    const QLabel* named = nullptr;
    for (const QLabel* label : login->findChildren<QLabel*>())
      if (label->buddy() == box)
        named = label;
    ASSERT_NE(named, nullptr) << list;
    EXPECT_TRUE(named->isVisible());
    EXPECT_EQ(box->accessibleName(), named->text());
  }
}

} // namespace
