// Shell calls through the platform's shell, the environment, the network neighbourhood and page controls.

#include "platform/Environment.h"
#include "tests/support/FakeNetworkBrowser.h"
#include "tests/support/FakeShell.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QStandardPaths>
#include <QTabWidget>

using Platform::TNetResource;
using TestSupport::TShellCall;

// Checks the Util functions that reach outside the program, with fakes in place of the desktop
// shell and the network. The fakes are members, so each test starts with new ones; they record the
// calls and return what the test has set. The environment is real, so the test that changes PATH
// puts it back. The last test works on a tab widget alone.
class ShellEnvironmentTest : public TestSupport::QuorvelTest {
protected:
  TestSupport::TFakeShell shell;
  TestSupport::TFakeNetworkBrowser network;
};

TEST_F(ShellEnvironmentTest, ShellOpenPassesTheKindAsQuotedParameters) {
  // An empty kind and the web and mail kinds add no parameters, whatever case they are written in
  // here. Other kinds are passed on in single quotes.
  const struct {
    const char* Kind;
    const char* Parameters;
  } cases[] = {{"", ""}, {"www", ""}, {"EMAIL", ""}, {"Url", ""}, {"Folder", "'Folder'"}, {"x y", "'x y'"}};
  for (const auto& c : cases)
    EXPECT_TRUE(Util::ShellOpen(nullptr, "/alvo", c.Kind));
  // This has to stop the test on a wrong count, since the loop below indexes the list up to 5.
  ASSERT_EQ(shell.Calls.size(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(shell.Calls[i], (TShellCall{"Open", "/alvo", cases[i].Parameters, "", ""})) << cases[i].Kind;
}

TEST_F(ShellEnvironmentTest, ShellRunAndPropertiesGoToTheShell) {
  // The fake's refusal must come back as the result of ShellRun.
  shell.Result = false;
  EXPECT_FALSE(Util::ShellRun(nullptr, "/bin/prog", "-a b", "open", "/work"));
  Util::ShowFileProperties("/a/b.txt");
  EXPECT_EQ(shell.Calls, (QList<TShellCall>{{"Run", "/bin/prog", "-a b", "open", "/work"},
                                            {"ShowProperties", "/a/b.txt", "", "", ""}}));
}

TEST_F(ShellEnvironmentTest, SystemPathFromTheProcessAndTheEnvironmentFile) {
  const QByteArray saved = qgetenv("PATH");
  // Both ":" and ";" separate entries, and case is ignored when comparing. "/usr" is only the
  // beginning of an entry, so it must not match.
  qputenv("PATH", "/usr/bin:/Opt/Zenva;/extra");
  EXPECT_TRUE(Util::IsInSystemPath("/opt/zenva"));
  EXPECT_TRUE(Util::IsInSystemPath("/extra"));
  EXPECT_FALSE(Util::IsInSystemPath("/usr"));
  EXPECT_EQ(Util::GetEnvVar("PATH"), "/usr/bin:/Opt/Zenva;/extra");
  EXPECT_EQ(Util::GetEnvVar("QUORVEL_SURELY_UNSET"), "");

  Util::AddToSystemPath("Path", "/opt/zenva"); // already there: nothing written
  EXPECT_FALSE(QFile::exists(Platform::UserEnvironmentFile()));
  Util::AddToSystemPath("Path", "/opt/Zenva Common");
  // The repeated call must leave a single line in the file. The name is written as "PATH" although
  // "Path" was given, and "${PATH}" keeps the earlier entries in front of the new one.
  Util::AddToSystemPath("Path", "/opt/Zenva Common");
  EXPECT_EQ(ReadFile(Platform::UserEnvironmentFile()), "PATH=\"${PATH}:/opt/Zenva Common\"\n");

  // A configuration folder below a file cannot be written.
  qputenv("XDG_CONFIG_HOME", (WriteFile(TempPath("blocker"), "x") + "/config").toLocal8Bit());
  EXPECT_THROW(Util::AddToSystemPath("Path", "/opt/other"), Util::EInOutError);
  // The changed PATH belongs to the whole process, so later tests would see it without this line.
  qputenv("PATH", saved);
}

TEST_F(ShellEnvironmentTest, NetworkComputersAreNamedWithTwoBackslashes) {
  // Entries of the server kind get the two backslashes, while the share keeps its plain name.
  network.Containers["GRUPO"] = {{"SERVIDOR", "Arquivos", TNetResource::nrServer, true},
                                 {"estacao", "", TNetResource::nrServer, true},
                                 {"Impressoras", "", TNetResource::nrShare, false}};
  // An error reported by the browser does not discard the entries that came with it.
  network.Error = "interrompida";
  QStringList list{"old"};
  Util::ListNetworkComputers("GRUPO", list);
  EXPECT_EQ(list, (QStringList{"\\\\SERVIDOR", "\\\\estacao", "Impressoras"}));
  // A group without entries empties the list, so no names from the previous call remain.
  Util::ListNetworkComputers("VAZIO", list);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(network.Requests, (QStringList{"GRUPO", "VAZIO"}));
}

TEST_F(ShellEnvironmentTest, HostToIP) {
  EXPECT_EQ(Util::HostToIP("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(Util::HostToIP(""), "");
}

TEST_F(ShellEnvironmentTest, PagesShownHiddenAndSelectedByCaption) {
  QTabWidget pages;
  // addTab hands each page over to the tab widget, which deletes it.
  for (const char* caption : {"Geral", "Vendas", "Configuração básica", "Sobre"})
    pages.addTab(new QWidget, caption);
  // Captions match ignoring case, and an unknown one is passed over without affecting the rest.
  Util::SetPagesVisible(&pages, {"vendas", "SOBRE", "Inexistente"}, false);
  EXPECT_TRUE(pages.isTabVisible(0));
  EXPECT_FALSE(pages.isTabVisible(1));
  EXPECT_TRUE(pages.isTabVisible(2));
  EXPECT_FALSE(pages.isTabVisible(3));
  Util::SetPagesVisible(&pages, {"Sobre"}, true);
  EXPECT_TRUE(pages.isTabVisible(3));

  Util::SelectPageByCaption(&pages, "configuração BÁSICA");
  EXPECT_EQ(pages.currentIndex(), 2);
  // An unknown caption leaves the current page selected.
  Util::SelectPageByCaption(&pages, "Inexistente");
  EXPECT_EQ(pages.currentIndex(), 2);
  // A null control is accepted by both functions; the test passes if the calls simply return.
  Util::SelectPageByCaption(nullptr, "Geral");
  Util::SetPagesVisible(nullptr, {"Geral"}, false);
}
