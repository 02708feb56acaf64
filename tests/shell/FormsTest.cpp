// Work-form base, left bar pages, the floating play-bar host, styles and desktop alerts.

#include "shell/uFrameTop.h"
#include "shell/ufrmAlert.h"
#include "shell/ufrmBasic.h"
#include "shell/ufrmDockPayer.h"
#include "shell/ufrmLeftBar.h"
#include "shell/ufrmStyle.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Exercises the shell's forms as real widgets: titles, docking, skins, stored settings and stacked
// alerts. Docking hands a widget to a new parent, which by Qt's rule then frees it, so docked
// widgets are made with new and their sites are declared first. The style and the alert settings
// live outside the forms, in the application's style sheet and in Alertas.ini, so one form's
// change reaches further than the form itself. Alerts are made by TfrmAlert and placed by its
// AlertStack, which moves them when one closes.
class FormsTest : public TestSupport::QuorvelTest {};

TEST_F(FormsTest, WorkFormHasItsTitleFrameAndRemembersItsSize) {
  QWidget site; // outlives the form docked into it
  site.resize(900, 700);
  TformBasic& form = *new TformBasic();
  auto* frame = form.findChild<QWidget*>("frameTopBasic");
  ASSERT_NE(frame, nullptr);
  auto* close = frame->findChild<QPushButton*>("btnCloseForm");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), "X");
  EXPECT_EQ(close->size(), QSize(36, 23));
  EXPECT_EQ(frame->height(), 23);
  EXPECT_EQ(form.windowTitle(), "Zenva -");
  EXPECT_EQ(form.p_BasicFrmStatus(), aModified);

  form.p_FrameTopTitle("Zenva - Configuração do sistema de alertas");
  EXPECT_EQ(form.frameTopBasic()->FrameTopTitle()->text(), "Zenva - Configuração do sistema de alertas");
  EXPECT_EQ(form.frameTopBasic()->FrameTopTitle()->palette().color(QPalette::WindowText), QColor(Qt::white));

  form.MostraForm(640, 480);
  EXPECT_EQ(form.size(), QSize(640, 480));
  EXPECT_EQ(form.p_Width(), 640);
  EXPECT_EQ(form.p_Height(), 480);

  form.MostraDocked(&site);
  site.show();
  EXPECT_EQ(form.parentWidget(), &site);
  EXPECT_EQ(form.geometry(), site.rect()) << "a docked form fills its site";
}

TEST_F(FormsTest, LeftBarPagesAreDockedOncePerExactName) {
  TfrmLeftBar bar;
  QWidget* login = new QWidget();
  bar.FTabs->Docar("Login", login);
  // The name is taken, so this widget gets no page; the bar is given as its parent so that
  // something still frees it.
  bar.FTabs->Docar("Login", new QWidget(&bar));
  EXPECT_EQ(bar.pgcUtilities()->count(), 1);
  EXPECT_TRUE(bar.IsDocked("Login"));
  EXPECT_FALSE(bar.IsDocked("login"));

  bar.FTabs->Docar("Vendas", new QWidget());
  bar.FTabs->Docar("LOGIN", new QWidget());
  EXPECT_EQ(bar.pgcUtilities()->count(), 3) << "another letter case is another page";
  EXPECT_EQ(bar.FTabs->Index(), 2);

  // Docar and IsDocked compare names exactly, ShowTab does not: LOGIN has page 2 of its own, yet
  // page 0, Login, matches first.
  bar.ShowTab("LOGIN", true);
  EXPECT_EQ(bar.pgcUtilities()->currentIndex(), 0) << "the first page with that caption, ignoring case";
  bar.ShowTab("Vendas", false);
  EXPECT_FALSE(bar.pgcUtilities()->isTabVisible(1));
  EXPECT_TRUE(bar.pgcUtilities()->widget(0)->isAncestorOf(login)) << "the form is on its page";
}

TEST_F(FormsTest, PlayBarHostTakesTwoBarsAndRefusesToClose) {
  QWidget owner, newSite; // every bar ends up in newSite, which frees them
  TfrmDockPayer host(&owner);
  EXPECT_EQ(host.windowTitle(), "Player em Barra Floating");
  QWidget& first = *new QWidget();
  QWidget& second = *new QWidget();
  QWidget& third = *new QWidget();
  host.Dockar("/musica/a.mp3", &first);
  // The tab shows the part after the last slash or backslash, whatever separator the platform
  // itself uses.
  host.Dockar("C:\\videos\\b.avi", &second);
  host.Dockar("/c.ogg", &third);
  EXPECT_EQ(host.p_DockCount(), 2);
  ASSERT_EQ(host.pgcDock()->count(), 2);
  EXPECT_EQ(host.pgcDock()->tabText(0), "a.mp3");
  EXPECT_EQ(host.pgcDock()->tabText(1), "b.avi");
  // With two pages taken, the third bar is refused and gets no parent, so the test still has to
  // place it.
  EXPECT_EQ(third.parentWidget(), nullptr);

  host.setName("/outra.mp3", &second);
  EXPECT_EQ(host.pgcDock()->tabText(1), "outra.mp3");

  host.UnDock(&first, &newSite);
  EXPECT_EQ(host.p_DockCount(), 1);
  EXPECT_EQ(first.parentWidget(), &newSite);
  EXPECT_EQ(host.pgcDock()->count(), 1);
  host.UnDock(&third, &newSite);
  EXPECT_EQ(host.p_DockCount(), 1) << "a control from elsewhere frees no page";

  host.Dockar("/d.mp3", &third);
  // The page freed by first is used again: TS1 returns in front of the page that still holds
  // second.
  EXPECT_EQ(host.pgcDock()->widget(0)->objectName(), "TS1");
  EXPECT_EQ(host.pgcDock()->tabText(0), "d.mp3");
  host.UnDock(&first, &newSite);
  host.UnDock(&second, &newSite);
  host.UnDock(&third, &newSite);

  host.show();
  host.close();
  EXPECT_TRUE(host.isVisible());
}

TEST_F(FormsTest, StyleAppliesTheSkinAndExactNavThemes) {
  TfrmStyle style;
  EXPECT_EQ(style.windowTitle(), "Definição de Estilos");
  EXPECT_TRUE(style.isHidden());
  // Theme names are matched with their letter case, and this unknown spelling leaves XPBlue in
  // force.
  style.setNavPaneStyle("xpsilver");
  EXPECT_EQ(style.p_NavPaneStyle(), "XPBlue");
  style.setNavPaneStyle("XPSilver");
  EXPECT_EQ(style.p_NavPaneStyle(), "XPSilver");

  for (const char* skin : {"LiquidSky", "Office2010Blue"}) {
    Util::SkinName = skin;
    style.setStyle();
    EXPECT_EQ(style.p_SkinName(), skin);
    // Office2010Blue keeps its name in p_SkinName but draws with the LiquidSky sheet.
    EXPECT_EQ(qApp->styleSheet(), TfrmStyle::StyleSheetFor("LiquidSky", "XPSilver"));
  }
  style.setNavPaneStyle("XPOlive");
  EXPECT_EQ(qApp->styleSheet(), TfrmStyle::StyleSheetFor("LiquidSky", "XPOlive")) << "a new theme shows at once";
  // The pictures the sheet draws arrows and check marks with are in the program.
  for (const char* picture : {":/skin/arrow-up.png", ":/skin/arrow-down.png", ":/skin/check.png"})
    EXPECT_FALSE(QImage(picture).isNull()) << picture;
  // The sheet belongs to the whole application and would otherwise dress the widgets of later
  // tests.
  qApp->setStyleSheet(QString());
}

class AlertTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
  }
};

TEST_F(AlertTest, SettingsFileDefaultsAndAccept) {
  TfrmAlert form;
  EXPECT_EQ(form.p_FrameTopTitle(), "Zenva - Configuração do sistema de alertas");
  EXPECT_EQ(form.edtHeaderText()->text(), "digite seu nome aqui");
  // The section is there but holds no values, so both fields take their defaults: 9400 and the
  // text with a capital D, which differs from the one set at construction.
  WriteFile(Util::DataFolder + "Alertas.ini", "[Alerta]\r\n");
  form.Inicializar(Util::DataFolder);
  EXPECT_EQ(form.spinDuration()->value(), 9400);
  EXPECT_EQ(form.edtHeaderText()->text(), "Digite seu nome aqui");

  form.spinDuration()->setValue(3000);
  form.edtHeaderText()->setText("Ana Júlia");
  // Accepting writes the file; a second form and a separate QSettings then read the values without
  // help from this form.
  form.cxBtnAceitar()->click();
  TfrmAlert again;
  again.Inicializar(Util::SetTrailingChar(Util::DataFolder, '/', false));
  EXPECT_EQ(again.spinDuration()->value(), 3000);
  EXPECT_EQ(again.edtHeaderText()->text(), "Ana Júlia");
  QSettings ini(Util::DataFolder + "Alertas.ini", QSettings::IniFormat);
  EXPECT_EQ(ini.value("Alerta/Duracao").toInt(), 3000);
}

TEST_F(AlertTest, AlertsCarryTheNameAndTheirTypeInTheHeader) {
  TfrmAlert form;
  form.Inicializar(Util::DataFolder);
  // Changed without accepting: new alerts take their duration from the field, not from the file.
  form.spinDuration()->setValue(1234);
  const std::pair<TAlertTypes, QString> cases[] = {
      {talBasic, "Digite seu nome aqui - Alerta Basico"},
      {talWarning, "Digite seu nome aqui - Alerta vermelho"},
      {talHelp, "Digite seu nome aqui - Alerta auxiliar"},
      {talInformation, "Digite seu nome aqui - Alerta informativo"},
  };
  for (const auto& [type, header] : cases) {
    TAlert* alert = form.CreateAlerta(type);
    EXPECT_EQ(alert->Header(), header);
    EXPECT_EQ(alert->p_Duration(), 1234);
    EXPECT_EQ(alert->parent(), &form);
  }
}

TEST_F(AlertTest, AlertsStackWithoutCoveringEachOtherAndCloseTheGap) {
  TfrmAlert form;
  form.Inicializar(Util::DataFolder);
  // QPointer turns null when its alert is deleted, which lets the test see the deletion without
  // touching freed memory.
  QList<QPointer<TAlert>> alerts;
  for (int i = 0; i < 3; ++i) {
    TAlert* alert = form.CreateAlerta(talInformation);
    alert->SetMessage(QStringLiteral("Mensagem %1").arg(i));
    alert->Show();
    alerts.append(alert);
  }
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The list runs from the oldest alert to the newest. Each must lie inside the screen's available
  // area with its right edge at the margin, and with three alerts the inner loop compares the
  // pairs 0-1, 0-2 and 1-2.
  auto check = [&](const QList<TAlert*>& shown) {
    for (int i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(area.contains(shown[i]->geometry())) << i;
      EXPECT_EQ(shown[i]->geometry().right(), area.right() - TAlertStack::kMargin);
      for (int j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry())) << i << " " << j;
    }
    EXPECT_EQ(shown.first()->geometry().bottom(), area.bottom() - TAlertStack::kMargin) << "oldest lowest";
  };
  check(form.AlertStack()->Alerts());
  EXPECT_TRUE(alerts[1]->DurationTimer()->isActive());
  EXPECT_EQ(alerts[1]->DurationTimer()->interval(), 9400);

  // Kept now, since the alert is gone by the time its place is compared.
  const QRect middle = alerts[1]->geometry();
  // Called directly instead of waiting 9400 ms for the timer.
  alerts[1]->DurationElapsed();
  EXPECT_FALSE(alerts[1]->isVisible());
  // The closed alert is only marked for deletion. Deferred deletes wait for control to return to
  // an event loop, which this test does not run, so they are sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alerts[1].isNull());
  ASSERT_EQ(form.AlertStack()->Alerts().size(), 2);
  check(form.AlertStack()->Alerts());
  EXPECT_EQ(alerts[2]->geometry(), middle) << "the newer alert moves down into the gap";
}

} // namespace
