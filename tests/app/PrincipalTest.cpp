// Main window start-up and close: folders, crash detection, the single start-up log entry, settings bounds,
// the browser runtime files, the control panel and the window's own rules (closing, hot key, edge panels).

#include "app/uMainPanels.h"
#include "app/ufrmLeftBarA.h"
#include "app/ufrmPrincipalA.h"
#include "app/ufrmVendasA.h"
#include "filemanager/ufrmFileManager.h"
#include "images/ufrmApresenta.h"
#include "images/ufrmVideoMan.h"
#include "mail/ufrmNotes.h"
#include "mail/ufrmSMTPConfig.h"
#include "mail/ufrmSobre.h"
#include "mail/ufrmSugestoes.h"
#include "platform/Folders.h"
#include "platform/GlobalHotKey.h"
#include "rename/ufrmFileRenameA.h"
#include "shell/uFrameTop.h"
#include "shell/uWinSession.h"
#include "shell/ufrmBasic.h"
#include "storage/uManager.h"
#include "tests/support/FakeShell.h"
#include "tests/support/QuorvelTest.h"
#include "users/uUsersState.h"
#include "util/Util.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

// Tests here build a main window from MakeSetup and judge it mostly by the files it leaves in
// DataFolder: Log.log, Crash.ini and AppPrinc.iniEx. Whatever a test seeds must be on disk before
// Start, because the window does its start-up work while it is being constructed. Values written
// at close are read after CloseWindow.
class PrincipalTest : public TestSupport::QuorvelTest {
protected:
  // The install settings are put in place before a window can read them. The program folder is
  // created here, but DataFolder is only named, because the first-run test checks that the window
  // makes it.
  void SetUp() override {
    QuorvelTest::SetUp();
    // Every address the program could reach stays on the loopback address.
    UseInstallSettings("[Install]\nInternetProbeURL=http://127.0.0.1:9\nSmtpHost=127.0.0.1\n"
                       "ProductURL=http://127.0.0.1:9/produtos\nSuggestionsEmail=sugestoes@zenva.test\n");
    ExeFolder = TempPath("program/");
    QDir().mkpath(ExeFolder);
    Documents = Home() + "/Documents";
    DataFolder = Documents + "/Zenva/Apps/Quorvel/";
    CommonFolder = Platform::CommonFilesFolder() + "/Zenva";
  }
  // The window goes first, so its destructor still runs with the shared state and the temporary
  // folders in place. Resetting an empty pointer does nothing, which covers tests that already
  // closed their window.
  void TearDown() override {
    Window.reset();
    Util::ResetUsersState();
    QuorvelTest::TearDown();
  }

  // The two callbacks stand in for things a test cannot let happen: a modal crash form that waits
  // for a user, and the end of the process. They write into the fixture, so a window built from
  // this setup must not outlive it.
  TPrincipalSetup MakeSetup() {
    TPrincipalSetup setup;
    setup.ExeFolder = ExeFolder;
    setup.ShowSplash = false;
    setup.ShowModal = [this](QDialog* dialog) { CrashCaptions << dialog->windowTitle(); };
    setup.Terminate = [this](int code) { ExitCodes << code; };
    return setup;
  }
  // make_unique builds the new window before the assignment frees the old one, so a test that
  // starts twice calls CloseWindow in between. The returned reference is dead once the window is
  // closed that way.
  TfrmPrincipalA& Start() {
    Window = std::make_unique<TfrmPrincipalA>(MakeSetup());
    return *Window;
  }
  // Closes the window the way the user does and frees it.
  void CloseWindow() {
    // Destroying a QWidget sends no close event. Without close() first, the work done at an
    // orderly close, such as setting Crashed to 0 and saving the bounds, would not take place.
    ASSERT_TRUE(Window->close());
    Window.reset();
  }

  // The log is decoded as Latin-1, so the accented texts searched for in these tests match only
  // when the program writes one byte per character.
  QString Log() const { return QString::fromLatin1(ReadFile(DataFolder + "Log.log")); }
  // Start-up adds one such entry and an orderly close adds another, so a full run counts 1 while
  // the window is open and 2 afterwards.
  int OkEntries() const { return Log().count("-OK=Inicialização de aplicativo"); }
  // A missing file or key gives -1, which keeps "never written" apart from the meaningful values 0
  // and 1.
  int Crash(const QString& key) const {
    QSettings crash(DataFolder + "Crash.ini", QSettings::IniFormat);
    return crash.value("Crash/" + key, -1).toInt();
  }
  // Seeds the settings file in the window's own format, in section "Principal". The folder is made
  // first because no window has run yet, and the manager is gone by the time Start opens the same
  // file.
  void WriteBounds(const QList<QPair<QString, int>>& keys) {
    QDir().mkpath(DataFolder);
    TIniManager ini(DataFolder, "AppPrinc", ".iniEx");
    for (const auto& [key, value] : keys)
      ini.WriteKey("Principal", key, value, ktInt, "None");
    ini.Save("Form principal INI");
  }
  // Reads the file afresh instead of asking the window, so it shows what was really saved. A key
  // that is not there comes back from ReadKey as null and is reported as -1.
  int SavedKey(const QString& key) const {
    TIniManager ini(DataFolder, "AppPrinc", ".iniEx");
    TIniKey* found = ini.ReadKey("Principal", key, "None");
    return found ? found->p_Value().toInt() : -1;
  }

  QString ExeFolder, Documents, DataFolder, CommonFolder;
  QStringList CrashCaptions;
  QList<int> ExitCodes;
  // Declared last and therefore destroyed first, while the lists that the setup's callbacks write
  // to still exist.
  std::unique_ptr<TfrmPrincipalA> Window;

private:
};

// Walks through one whole run on an empty profile: what start-up creates, how the window is laid
// out, and what the close writes.
TEST_F(PrincipalTest, FirstRunCreatesTheFoldersTheSessionAndOneStartupEntry) {
  TfrmPrincipalA& window = Start();

  EXPECT_TRUE(window.StartupCompleted());
  for (const QString& folder : {DataFolder, Documents + "/Zenva/Quorvel/Mess", Documents + "/Zenva/Quorvel/Email"})
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  EXPECT_EQ(Crash("First"), 1);
  // Crashed is 1 for as long as the program runs, and an orderly close sets it to 0. A run that
  // ends in another way leaves the 1 behind for the next start to find.
  EXPECT_EQ(Crash("Crashed"), 1);
  EXPECT_TRUE(CrashCaptions.isEmpty());
  EXPECT_EQ(OkEntries(), 1);
  const QString log = Log();
  EXPECT_LT(log.indexOf("Inicialização do procedimento"), log.indexOf("Tratamento de Crash"));
  EXPECT_EQ(Util::SkinName, "LiquidSky");

  EXPECT_EQ(window.windowTitle(), "Zenva - Quorvel");
  EXPECT_EQ(window.CanClose(), "Can");
  EXPECT_LE(window.minimumWidth(), 1024) << "the user may shrink the window to fit a short screen";
  EXPECT_LE(window.minimumHeight(), 540);
  ASSERT_EQ(window.SessionBar->count(), 1);
  EXPECT_EQ(window.SessionBar->tabText(0), "Principal");
  ASSERT_NE(window.Apresenta(), nullptr);
  EXPECT_EQ(window.Apresenta()->parentWidget(), window.DockPanelWorks);
  // Position 0 of the "Principal" session belongs to the welcome screen, which is why forms opened
  // later are looked for from position 1.
  EXPECT_EQ(window.SessionManager()->FindButtonByID("Principal", 0), "Apresentação");
  EXPECT_TRUE(window.LeftBarA()->IsDocked("Vendas"));
  EXPECT_TRUE(window.LeftBarA()->IsDocked("Configuração básica"));
  EXPECT_EQ(window.p_NavSplitWidthCustom(), 350) << "the sales page sets the navigation widths";
  EXPECT_EQ(window.p_NavSplitWidthMin(), 150);

  // From here on the reference to the window is no longer valid, so the remaining checks read
  // files.
  CloseWindow();
  EXPECT_EQ(Crash("Crashed"), 0);
  EXPECT_EQ(OkEntries(), 2);
  EXPECT_EQ(SavedKey("DockUtilWidthMin"), 220);
  EXPECT_EQ(SavedKey("NavSplitWidthCustom"), 350);
  // The text handed to Save is stored in the file, which shows that the window wrote it through
  // the same kind of save as WriteBounds.
  EXPECT_TRUE(ReadFile(DataFolder + "AppPrinc.iniEx").contains("Form principal INI"));
}

// Seeds the state of a run that never closed. The first start must show the crash form and drop
// the old log, and after an orderly close the second start must find nothing wrong.
TEST_F(PrincipalTest, RunThatDidNotCloseShowsTheCrashFormThenKeepsOnlyTheNewEntry) {
  WriteFile(DataFolder + "Crash.ini", "[Crash]\nFirst=1\nCrashed=1\n");
  // The old entry carries the same "-OK=" mark but another text, so OkEntries would not count it.
  // That is why its removal is checked separately.
  WriteFile(DataFolder + "Log.log", "[LogZenva]\r\n\r\n[1/7/2016]\r\n10:00:00-OK=Entrada antiga\r\n");

  Start();
  EXPECT_EQ(CrashCaptions, QStringList({"Crash!"}));
  EXPECT_FALSE(Log().contains("Entrada antiga"));
  EXPECT_EQ(OkEntries(), 1);
  // First falls from the seeded 1 to 0, since this profile has been used before, while Crashed
  // stays 1 because the new run is still open.
  EXPECT_EQ(Crash("First"), 0);
  EXPECT_EQ(Crash("Crashed"), 1);
  CloseWindow();

  Start();
  // The captions add up over both starts, so a size that is still 1 means the second start showed
  // no crash form.
  EXPECT_EQ(CrashCaptions.size(), 1) << "an orderly close leaves no crash behind";
}

// Saved sizes below 950 by 729 are raised to it and negative positions become 0. So 800 by 500 at
// left -5, top -20 opens as 950 by 729 at 0, 0, while 1010 by 760 at 40, 30 passes unchanged.
TEST_F(PrincipalTest, SavedBoundsAreHeldToTheMinimums) {
  struct Case {
    QList<QPair<QString, int>> Saved;
    QRect Expected; // left, top, width, height
  };
  // The saved keys name Top before Left, but QRect takes left first: Top 30 and Left 40 become
  // QRect(40, 30, ...).
  const Case cases[] = {
      {{{"Width", 800}, {"Height", 500}, {"Top", -20}, {"Left", -5}}, QRect(0, 0, 950, 729)},
      {{{"Width", 1010}, {"Height", 760}, {"Top", 30}, {"Left", 40}}, QRect(40, 30, 1010, 760)},
  };
  for (const Case& c : cases) {
    WriteBounds(c.Saved);
    TfrmPrincipalA& window = Start();
    window.show();
    EXPECT_EQ(QRect(window.pos(), window.size()), c.Expected);
    // The window also publishes its bounds in the shared Util variables, and these must hold the
    // corrected values and not the ones read from the file.
    EXPECT_EQ(QRect(Util::MainLeft, Util::MainTop, Util::MainWidth, Util::MainHeight), c.Expected);
    // Closing saves bounds too. The next round writes all four keys again, so nothing carries over
    // from one case to the next.
    CloseWindow();
  }
}

// Once a run has been maximized, the bounds on file are left alone at close, even if the window
// goes back to normal and is resized.
TEST_F(PrincipalTest, MaximizedRunKeepsThePreviousBounds) {
  WriteBounds({{"Width", 1000}, {"Height", 750}, {"Top", 12}, {"Left", 34}});
  TfrmPrincipalA& window = Start();
  window.show();
  window.setWindowState(Qt::WindowMaximized);
  EXPECT_TRUE(window.Maximized());
  window.setWindowState(Qt::WindowNoState);
  // These numbers differ from all four saved ones, so a close that stored the current geometry
  // would be noticed.
  window.setGeometry(100, 100, 1100, 800);
  CloseWindow();
  EXPECT_EQ(SavedKey("Width"), 1000);
  EXPECT_EQ(SavedKey("Height"), 750);
  EXPECT_EQ(SavedKey("Top"), 12);
  EXPECT_EQ(SavedKey("Left"), 34);
}

TEST_F(PrincipalTest, WithoutARuntimeFolderTheRuntimeStepTouchesNothing) {
  // The program's folder may be the system's bin/ folder: its own files are never the runtime's.
  WriteFile(ExeFolder + "engine.dll", "not ours");
  WriteFile(ExeFolder + "locales/pt-BR.pak", "not ours");
  // The runtime folder is there but holds no file. The step must take that as nothing to do, and
  // must not fall back on the program folder, where files with runtime-like names lie.
  QDir(ExeFolder + "browser-runtime").mkpath(".");

  TfrmPrincipalA& window = Start();
  EXPECT_TRUE(window.StartupCompleted());
  EXPECT_TRUE(QFileInfo::exists(ExeFolder + "engine.dll"));
  EXPECT_TRUE(QFileInfo::exists(ExeFolder + "locales/pt-BR.pak"));
  EXPECT_FALSE(QFileInfo::exists(CommonFolder)) << "no machine-wide folder is made for nothing";
  EXPECT_FALSE(QFileInfo::exists(Home() + "/.config/environment.d")) << "the login environment is left alone";
  EXPECT_TRUE(window.ResultAll().isEmpty());
}

// Covers the cases a move can meet: a different file already in the shared folder, an identical
// one, files that are not there yet, one of them in a subfolder, and a text file that does not
// belong to the runtime.
TEST_F(PrincipalTest, RuntimeFilesMoveButADifferingSharedCopyNeverCostsOurs) {
  const QString runtime = ExeFolder + "browser-runtime/";
  WriteFile(CommonFolder + "/engine.dll", "older shared copy");
  WriteFile(CommonFolder + "/same.dat", "identical");
  WriteFile(runtime + "engine.dll", "ours");
  WriteFile(runtime + "same.dat", "identical");
  WriteFile(runtime + "extra.dll", "ours");
  WriteFile(runtime + "locales/pt-BR.pak", "locale");
  WriteFile(runtime + "readme.txt", "stays");

  TfrmPrincipalA& window = Start();
  // ExcludeLocal is true although engine.dll stayed behind, so one file held back does not cancel
  // the removal of the others.
  EXPECT_TRUE(window.ExcludeLocal());
  EXPECT_EQ(ReadFile(runtime + "engine.dll"), "ours") << "its copy failed and the shared one differs";
  EXPECT_EQ(ReadFile(CommonFolder + "/engine.dll"), "older shared copy");
  EXPECT_FALSE(QFileInfo::exists(runtime + "same.dat")) << "the shared folder holds the very same file";
  EXPECT_FALSE(QFileInfo::exists(runtime + "extra.dll"));
  EXPECT_EQ(ReadFile(CommonFolder + "/extra.dll"), "ours");
  EXPECT_EQ(ReadFile(CommonFolder + "/locales/pt-BR.pak"), "locale");
  EXPECT_TRUE(QFileInfo::exists(runtime + "readme.txt"));
  const QString log = Log();
  EXPECT_TRUE(log.contains("extra.dll Excluido localmente."));
  EXPECT_TRUE(log.contains("same.dat Excluido localmente."));
  // The log must agree with the disk: a removal is recorded for the two files that went and not
  // for the one that was kept.
  EXPECT_FALSE(log.contains("engine.dll Excluido localmente."));
  EXPECT_TRUE(log.contains("Arquivos locais excluidos."));
  EXPECT_TRUE(log.contains("Erro ao copiar "));
}

// An unreadable settings file must cost the user neither the window nor the file. Start-up is
// logged as failed, the damaged bytes are set aside, and the close writes a good file for the next
// start.
TEST_F(PrincipalTest, DamagedSettingsAreKeptAsideAndTheWindowStillWorks) {
  WriteFile(DataFolder + "AppPrinc.iniEx", "");
  {
    // A key of type Int whose value is not a number.
    TIniManager ini(DataFolder, "AppPrinc", ".iniEx");
    ini.WriteKey("Principal", "Width", "muito largo", ktString, "None");
    ini.Save("Form principal INI");
  }
  // The file is first saved properly and then only its type name is swapped, so its structure
  // stays intact and the reading fails on the value "muito largo" alone.
  QByteArray damaged = ReadFile(DataFolder + "AppPrinc.iniEx");
  damaged.replace("Tipo=\"String\"", "Tipo=\"Integer\"");
  // Without this check, a change in how types are written would leave the file undamaged and the
  // test would exercise nothing.
  ASSERT_TRUE(damaged.contains("Tipo=\"Integer\""));
  WriteFile(DataFolder + "AppPrinc.iniEx", damaged);

  TfrmPrincipalA& window = Start();
  EXPECT_FALSE(window.StartupCompleted());
  EXPECT_EQ(Log().count("-Exception=Inicialização de aplicativo"), 1);
  EXPECT_EQ(OkEntries(), 0);
  EXPECT_TRUE(Log().contains("Configurações da janela principal ilegíveis"));
  // Start-up did not complete, yet the parts that the rest of the window relies on must exist.
  ASSERT_NE(window.SessionManager(), nullptr);
  EXPECT_EQ(window.SessionBar->count(), 1);
  EXPECT_NE(window.AlertForm(), nullptr);
  EXPECT_NE(window.NetConnection(), nullptr);
  EXPECT_EQ(Crash("Crashed"), 1);
  const QStringList kept = QDir(DataFolder).entryList({"AppPrinc-*.iniBKP"}, QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(ReadFile(DataFolder + kept.first()), damaged);

  CloseWindow();
  EXPECT_EQ(Crash("Crashed"), 0);
  // 950 is the minimum width, so a missing key, read as -1, or a text that is no number, read as
  // 0, would both fail here.
  EXPECT_GE(SavedKey("Width"), 950) << "a sound file is written at close";
  Start();
  // Uses the fixture's pointer because the reference taken above belonged to the first window.
  EXPECT_TRUE(Window->StartupCompleted());
}

// The first call builds the session with six buttons. The second must reuse the same session and
// forms, show them again and pass on the user who has logged in meanwhile.
TEST_F(PrincipalTest, ControlPanelTwiceCreatesNoDoubles) {
  TfrmPrincipalA& window = Start();
  window.show();
  window.dockControlPanel();
  TWinSession* panel = window.SessionManager()->Session();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->Button(2)->iForm()->isVisible()) << "the panel's forms start minimized";
  EXPECT_FALSE(panel->Button(3)->iForm()->isVisible());
  EXPECT_FALSE(panel->Button(4)->iForm()->isVisible());
  EXPECT_TRUE(panel->Button(5)->iForm()->isVisible()) << "the suggestions start shown";
  EXPECT_TRUE(window.NotesA()->p_User().isEmpty());
  Util::CurrentUser = QStringLiteral("ana");
  window.dockControlPanel();

  EXPECT_EQ(window.SessionBar->count(), 2);
  EXPECT_EQ(window.SessionManager()->Session(), panel);
  EXPECT_EQ(panel->SessionName(), "Painel de Controle");
  EXPECT_EQ(panel->SessionHint(), "Sessão de configuração");
  ASSERT_EQ(panel->ButtonCount(), 6);
  EXPECT_EQ(window.findChildren<TfrmSMTPConfig*>().size(), 1);
  EXPECT_EQ(window.findChildren<TfrmSobreA*>().size(), 1);
  EXPECT_EQ(window.findChildren<TfrmNotesA*>().size(), 1);
  EXPECT_EQ(window.findChildren<TfrmSugestoes*>().size(), 1);
  // The order matters: the button numbers used in this test, such as 2 for the SMTP form and 5 for
  // the suggestions, are positions in this list.
  const char* const captions[] = {"Alertas", "Conexão", "SMTP Config", "Sobre", "Anotações", "Sugestões"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(panel->Button(i)->Name(), QString::fromUtf8(captions[i]));
    EXPECT_FALSE(panel->Button(i)->iCanClose());
  }
  // The second call shows the windows again; the last one shown lies on top and alone is shown.
  EXPECT_EQ(panel->Button(2)->WinState(), winMaximized) << "the second call shows the windows again";
  EXPECT_TRUE(panel->Button(5)->iForm()->isVisible());
  EXPECT_FALSE(panel->Button(2)->iForm()->isVisible()) << "a form under another is not shown";
  EXPECT_EQ(window.Sugestoes()->p_SMTPConfig(), window.SMTPConfig());
  EXPECT_EQ(window.NotesA()->p_SMTPConfig(), window.SMTPConfig());
  EXPECT_EQ(window.NotesA()->p_User(), "ana") << "the notes follow the user logged in at each call";
  EXPECT_EQ(window.NotesA()->p_Path(), Util::SetTrailingChar(Util::PersonalFolder, '/', true));
  EXPECT_EQ(window.Sugestoes()->p_To(), QStringLiteral("sugestoes@zenva.test"));
}

// A port that is not a number must not spoil the rest of the file. Host and CC are still taken
// from it, while the port field shows 26 in place of "vinte".
TEST_F(PrincipalTest, ADamagedSmtpFileStillGivesTheControlPanelItsSmtpForm) {
  QDir().mkpath(DataFolder);
  QFile ini(DataFolder + "SMTPConfig.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Geral]\nCC=copia@exemplo.test\n[SMTP]\nHost=smtp.exemplo.test\nPorta=vinte\nSenha=ZZ\n");
  ini.close();
  TfrmPrincipalA& window = Start();
  window.dockControlPanel();
  TWinSession* panel = window.SessionManager()->Session();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->ButtonCount(), 6);
  EXPECT_EQ(panel->Button(2)->Name(), "SMTP Config");
  ASSERT_NE(window.SMTPConfig(), nullptr);
  EXPECT_EQ(window.SMTPConfig()->cxtxtdtHost->text(), "smtp.exemplo.test");
  EXPECT_EQ(window.SMTPConfig()->edtCC->text(), "copia@exemplo.test");
  EXPECT_EQ(window.SMTPConfig()->cxtxtdtporta->text(), "26");
}

TEST_F(PrincipalTest, WelcomeButtonOpensTheRenamerOnce) {
  TfrmPrincipalA& window = Start();
  window.Apresenta()->advGlassBtnFileRename()->click();
  window.Apresenta()->advGlassBtnFileRename()->click();

  ASSERT_EQ(window.findChildren<TfrmFileRenameA*>().size(), 1);
  auto* renamer = qobject_cast<TfrmFileRenameA*>(window.Apresenta()->OpenedForm(TWelcomeTarget::wtFileRename));
  ASSERT_NE(renamer, nullptr);
  EXPECT_EQ(renamer->parentWidget(), window.DockPanelWorks);
  EXPECT_EQ(window.SessionManager()->FindButtonByID("Principal", 1), "File Rename");
  EXPECT_TRUE(window.findChildren<TfrmVideoMan*>().isEmpty()) << "no placeholder for this button";
}

// Two different buttons share one placeholder form, so the second click adds neither a form nor a
// session button; position 2 therefore gives an empty name.
TEST_F(PrincipalTest, WelcomeButtonOpensThePlaceholderInTheWorkArea) {
  TfrmPrincipalA& window = Start();
  window.Apresenta()->advGlassBtnPlayer()->click();
  window.Apresenta()->advGlassBtnSlideShow()->click();

  const QList<TfrmVideoMan*> placeholders = window.findChildren<TfrmVideoMan*>();
  ASSERT_EQ(placeholders.size(), 1);
  EXPECT_EQ(placeholders.first()->parentWidget(), window.DockPanelWorks);
  EXPECT_EQ(window.SessionManager()->FindButtonByID("Principal", 1), "Temp Manager");
  EXPECT_EQ(window.SessionManager()->FindButtonByID("Principal", 2), "");
}

TEST_F(PrincipalTest, OrganizeFilesOpensTheFileManagerOnceAndAnnouncesItAgain) {
  TfrmPrincipalA& window = Start();
  window.Apresenta()->advGlassBtnFileOrganize()->click();
  window.Apresenta()->advGlassBtnFileOrganize()->click();

  const QList<TfrmFileManager*> forms = window.findChildren<TfrmFileManager*>();
  ASSERT_EQ(forms.size(), 1);
  EXPECT_EQ(forms.first()->parentWidget(), window.DockPanelWorks);
  EXPECT_EQ(window.SessionManager()->FindButtonByID("Principal", 1), "File Manager");
  EXPECT_TRUE(window.findChildren<TfrmVideoMan*>().isEmpty()) << "not the placeholder";
}

// Works on the base class, whose answer stays "No", where the derived window answers "Can" after
// start-up. It is a local object, so the fixture's pointer stays empty.
TEST_F(PrincipalTest, WindowRefusesToCloseUntilStartupAllowsIt) {
  TfrmPrincipal base(MakeSetup());
  EXPECT_EQ(base.CanClose(), "No");
  EXPECT_FALSE(base.close());
}

// The handler decides by the message text. The conversion error neither shows a dialog nor ends
// the program, while the operating system error does both, ending with code 0.
TEST_F(PrincipalTest, OperatingSystemErrorEndsTheProgramAfterItsMessage) {
  TfrmPrincipalA& window = Start();
  window.AppExceptionHandler("Erro de Conversão de tipos.");
  EXPECT_TRUE(ExitCodes.isEmpty());
  EXPECT_TRUE(dialogs.Shown.isEmpty());

  window.AppExceptionHandler("Erro do Sistem Operacional.");
  EXPECT_EQ(ExitCodes, QList<int>({0}));
  EXPECT_EQ(dialogs.Texts(), QStringList({"Ocorreu um erro inesperado no Sistema Operacional\n"
                                          "Por favor! Reinicie o aplicativo para corrigir o problema.\n"
                                          "O sistema será abortado agora.\n"
                                          "Obrigado pela compreensão!"}));
}

TEST_F(PrincipalTest, HotKeyPutsTheWindowBackAtItsRememberedBounds) {
  WriteBounds({{"Width", 1000}, {"Height", 750}, {"Top", 12}, {"Left", 34}});
  TfrmPrincipalA& window = Start();
  window.show();
  ASSERT_NE(window.HotKeyRestore, nullptr);
  EXPECT_EQ(window.HotKeyRestore->key(), QKeySequence(Qt::CTRL | Qt::Key_F10));
  EXPECT_EQ(window.HotKeyRestore->context(), Qt::ApplicationShortcut);

  // 960 by 740 lies above the minimum size, so the window really takes this geometry and the
  // restore has something to undo.
  window.setGeometry(300, 200, 960, 740);
  emit window.HotKeyRestore->activated();
  EXPECT_EQ(QRect(window.pos(), window.size()), QRect(34, 12, 1000, 750));
}

// Stands in for the desktop-wide key service for as long as it lives. Create it before Start,
// because the window asks for the key during its construction, and let it go out of scope to
// unregister it.
class TFakeHotKey : public Platform::IGlobalHotKey {
public:
  explicit TFakeHotKey(bool aGrabs) : FGrabs(aGrabs) { Platform::SetGlobalHotKey(this); }
  ~TFakeHotKey() override { Platform::SetGlobalHotKey(nullptr); }
  // When told to refuse, it gives a reason and drops the callback. Otherwise it keeps the callback
  // in Pressed, so a test can play the key press by calling it.
  bool GrabCtrlF10(std::function<void()> aPressed, QString* aReason) override {
    if (!FGrabs) {
      *aReason = "outro programa já usa Ctrl+F10";
      return false;
    }
    Pressed = std::move(aPressed);
    return true;
  }
  void Release() override { ++Releases; }
  std::function<void()> Pressed;
  int Releases = 0;

private:
  bool FGrabs;
};

TEST_F(PrincipalTest, DesktopWideHotKeyRestoresTheBoundsAndIsReleasedAtClose) {
  TFakeHotKey hotKey(true);
  WriteBounds({{"Width", 1000}, {"Height", 750}, {"Top", 12}, {"Left", 34}});
  TfrmPrincipalA& window = Start();
  window.show();
  ASSERT_TRUE(hotKey.Pressed);
  window.setGeometry(300, 200, 960, 740);
  hotKey.Pressed(); // the key pressed while another program's window has the keyboard
  EXPECT_EQ(QRect(window.pos(), window.size()), QRect(34, 12, 1000, 750));
  EXPECT_FALSE(Log().contains("Exceção ao registrar hootkey F10"));
  CloseWindow();
  EXPECT_EQ(hotKey.Releases, 1);
}

// A refused grab is logged once with the reason the service gave. The shortcut inside the
// application still works, and nothing is released at close because nothing was held.
TEST_F(PrincipalTest, HotKeyHeldByAnotherProgramIsLoggedAndTheShortcutStays) {
  TFakeHotKey hotKey(false);
  TfrmPrincipalA& window = Start();
  const QString log = Log();
  EXPECT_EQ(log.count("Exceção ao registrar hootkey F10"), 1);
  EXPECT_TRUE(log.contains("outro programa já usa Ctrl+F10"));
  ASSERT_NE(window.HotKeyRestore, nullptr);
  EXPECT_EQ(window.HotKeyRestore->context(), Qt::ApplicationShortcut);
  CloseWindow();
  EXPECT_EQ(hotKey.Releases, 0) << "nothing was grabbed";
}

// Panels appear by mouse position: y = 1 brings the menu, while y = 30 and a point just below the
// strip do not, and x = 30 brings the left bar. The second half follows a custom bar width through
// a restart.
TEST_F(PrincipalTest, EdgePanelsShowNearTheirEdgeAndTheLeftWidthIsRemembered) {
  TfrmPrincipalA& window = Start();
  window.show();
  EXPECT_FALSE(window.DockPanelMenu->isVisible());
  EXPECT_FALSE(window.DockPanelUtils->isVisible());

  // Over a docked form's title bar, just under the top strip, the menu stays away from the form's "X".
  window.dxDockSite1MouseMove(QPoint(400, window.MenuStripHeight() + 2));
  window.dxDockSite1MouseMove(QPoint(400, 30));
  EXPECT_FALSE(window.DockPanelMenu->isVisible());
  window.dxDockSite1MouseMove(QPoint(400, 1));
  EXPECT_TRUE(window.DockPanelMenu->isVisible());
  EXPECT_FALSE(window.DockPanelUtils->isVisible());
  window.dxDockSite1MouseMove(QPoint(30, 300));
  EXPECT_TRUE(window.DockPanelUtils->isVisible());

  window.DockPanelUtilsResized(300);
  EXPECT_EQ(window.p_DockUtilWidthCustom(), 300);
  CloseWindow();
  EXPECT_EQ(SavedKey("DockUtilWidthCustom"), 300);

  TfrmPrincipalA& again = Start();
  EXPECT_EQ(again.DockPanelUtils->width(), 300);
  again.DockPanelUtilsResized(220);
  // 220 is the bar's minimum width. Going back to it clears the custom value to 0, which means
  // that no custom width is set.
  EXPECT_EQ(again.p_DockUtilWidthCustom(), 0);
}

TEST_F(PrincipalTest, MenuWelcomeSelectsTheWelcomeScreensSession) {
  TfrmPrincipalA& window = Start();
  window.show();
  window.dockControlPanel();
  ASSERT_EQ(window.SessionBar->tabText(window.SessionBar->currentIndex()), "Painel de Controle");

  window.ShowWelcomeScreen();
  EXPECT_EQ(window.SessionBar->tabText(window.SessionBar->currentIndex()), "Principal");
  EXPECT_TRUE(window.Apresenta()->isVisible());
  // Only the buttons of the selected session are on the bottom bar.
  QStringList shown;
  // Goes through the buttons of all sessions, so one from the control panel that stayed visible
  // would show up in the list.
  for (int i = 0; i < window.SessionManager()->SessionCount(); ++i) {
    TWinSession* session = window.SessionManager()->SessionAt(i);
    for (int b = 0; b < session->ButtonCount(); ++b)
      if (session->Button(b)->ButtonVisible())
        shown << session->Button(b)->Name();
  }
  EXPECT_EQ(shown, QStringList({"Apresentação"}));
}

// Opens the left bar at its narrowest, 220 wide, and checks that the form's texts are not cut off
// there. The form's own close button must then hide the bar as a whole.
TEST_F(PrincipalTest, BasicConfigurationReadsWholeInTheLeftBarAndItsCloseButtonHidesTheBar) {
  TfrmPrincipalA& window = Start();
  window.show();
  window.dxDockSite1MouseMove(QPoint(2, 300));
  ASSERT_TRUE(window.DockPanelUtils->isVisible());
  ASSERT_EQ(window.DockPanelUtils->width(), 220);
  auto* config = qobject_cast<TformBasic*>(window.LeftBarA()->FormOf("Configuração básica"));
  ASSERT_NE(config, nullptr);
  // The page that holds the form (inside the page's scroll area).
  QTabWidget* pages = window.LeftBarA()->pgcUtilities();
  for (int i = 0; i < pages->count(); ++i)
    if (pages->widget(i)->isAncestorOf(config))
      pages->setCurrentIndex(i);
  // Lets the layout settle after the page change; the widths measured below would otherwise be
  // those from before it.
  QCoreApplication::processEvents();

  for (QAbstractButton* button : config->findChildren<QAbstractButton*>()) {
    if (button->objectName() == "btnCloseForm" || !button->isVisibleTo(config))
      continue;
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
  }
  for (QLabel* label : config->findChildren<QLabel*>()) {
    // A label that wraps may be narrower than its size hint and still show its whole text, so it
    // is left out together with empty and hidden ones.
    if (label->text().isEmpty() || !label->isVisibleTo(config) || label->wordWrap())
      continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
  for (QWidget* field : config->findChildren<QLineEdit*>())
    EXPECT_GE(field->width(), 100) << field->objectName().toStdString();

  config->frameTopBasic()->btnCloseForm()->click();
  EXPECT_FALSE(window.DockPanelUtils->isVisible());
}

TEST_F(PrincipalTest, SalesPageOpensTheProductAddressInTheDefaultBrowser) {
  // Created before the window, it records the request to open an address, so no browser is
  // started. The address expected below is the ProductURL set in SetUp.
  TestSupport::TFakeShell shell;
  TfrmPrincipalA& window = Start();
  auto* vendas = qobject_cast<TfrmVendasA*>(window.LeftBarA()->FormOf("Vendas"));
  ASSERT_NE(vendas, nullptr);
  vendas->btnAbrir->click();
  ASSERT_EQ(shell.Calls.size(), 1);
  EXPECT_EQ(shell.Calls.first().Kind, "Open");
  EXPECT_EQ(shell.Calls.first().Target, "http://127.0.0.1:9/produtos");
}

TEST_F(PrincipalTest, BackgroundPictureOfTheBasicConfigurationPaintsTheWorkArea) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString path = TempPath("fundo.png");
  ASSERT_TRUE(picture.save(path));
  QDir().mkpath(DataFolder);
  // Written before Start because the basic configuration reads its picture path when it is
  // created.
  WriteFile(DataFolder + "BasicConfig.ini", ("[BasicConfig]\nBGPath=" + path + "\n").toUtf8());
  TfrmPrincipalA& window = Start();
  QCoreApplication::processEvents(); // the picture read at creation is announced through a queued call
  EXPECT_TRUE(window.DockPanelWorks->HasPicture());
}

} // namespace
