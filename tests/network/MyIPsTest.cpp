// The local network address picker: the workgroup list, the network tree and the address they give.

#include "network/uMyNetRes.h"
#include "network/ufrmMyIPs.h"
#include "platform/SmbNetworkBrowser.h"
#include "tests/network/MyIPsFakeBrowser.h"
#include "tests/support/QuorvelTest.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>

namespace {

using TestSupport::TMyIPsFakeBrowser;
using TKind = Platform::TNetResource::TKind;

// A control of a form by its object name.
template <class T> T* Child(const QWidget& form, const char* name) {
  // findChild matches the class and the object name together, so a renamed control or one of an
  // unrelated class gives null; the expectation then prints the name that was looked for.
  T* child = form.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// findChild is const but hands out a pointer that can be changed, so these helpers take a const
// form and the tests can still type and click through the result.
QListWidget* List(const TfrmMyIPs& form) { return Child<QListWidget>(form, "cxCheckListBox1"); }
QRadioButton* Mode(const TfrmMyIPs& form, const char* item) { return Child<QRadioButton>(form, item); }
QLineEdit* Edit(const TfrmMyIPs& form, const char* name) { return Child<QLineEdit>(form, name); }

class MyIPsTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
  }

  // Row texts from top to bottom, so comparing with a whole list checks the order and the number
  // of rows as well as their content.
  static QStringList ListTexts(const TfrmMyIPs& form) {
    QStringList texts;
    for (int i = 0; i < List(form)->count(); ++i)
      texts << List(form)->item(i)->text();
    return texts;
  }

  // Node texts in order, each indented by two spaces per level.
  static QStringList TreeTexts(QTreeWidget* tree) {
    QStringList texts;
    // The iterator goes depth first, a parent before its children, and yields null past the last
    // node, which ends the loop.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      // The level is counted by climbing to the root: a top-level node has no parent and gets no
      // indent, a server two levels down gets four spaces.
      int depth = 0;
      for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
        ++depth;
      texts << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0);
    }
    return texts;
  }

  // Searches all levels for the exact text of the first column. Null means no such node, so
  // callers must check before using the result.
  static QTreeWidgetItem* Node(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }

  // As a member the fake is installed while the fixture is constructed, before SetUp runs, and its
  // destructor puts the previous browser back after TearDown. Tests fill it before they build a
  // form or a tree.
  TMyIPsFakeBrowser browser;
};

TEST_F(MyIPsTest, ListShowsWorkgroupComputersAndCheckingOneChoosesItsAddress) {
  browser.Add("GRUPO", "localhost", TKind::nrServer);
  browser.Add("GRUPO", "127.0.0.1", TKind::nrServer);
  TfrmMyIPs form;
  EXPECT_EQ(form.p_FrameTopTitle(), "Zenva - Busca de IPS");
  EXPECT_EQ(form.size(), QSize(544, 462));
  EXPECT_TRUE(Mode(form, "rgModeLista")->isChecked());
  // The tree object does not exist while the form is in list mode; choosing the tree mode creates
  // it.
  EXPECT_EQ(form.MyNetRes(), nullptr);

  // The fake looks its children up by exact container name, so the typed domain has to equal the
  // name given to Add.
  Edit(form, "cxtextedtDominio")->setText("GRUPO");
  form.cxbtnRefreshClick();
  ASSERT_EQ(ListTexts(form), QStringList({"localhost (127.0.0.1)", "127.0.0.1 (127.0.0.1)"}));
  // Filling the list chooses nothing: the address stays empty until a row is checked.
  EXPECT_TRUE(form.p_IP().isEmpty());

  QListWidget* list = List(form);
  list->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(form.p_IP(), "127.0.0.1");
  EXPECT_EQ(Edit(form, "cxtextedtIP")->text(), "127.0.0.1");
  // The check boxes behave like radio buttons: checking the second row must clear the first, since
  // the form gives one address.
  list->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
}

TEST_F(MyIPsTest, NoNetworkGivesAnEmptyListAndAnEmptyTreeWithItsMessage) {
  browser.FailEverything(EHOSTUNREACH);
  TfrmMyIPs form;
  Edit(form, "cxtextedtDominio")->setText("GRUPO");
  form.cxbtnRefreshClick();
  EXPECT_TRUE(ListTexts(form).isEmpty());
  EXPECT_TRUE(form.p_IP().isEmpty());

  Mode(form, "rgModeArvore")->setChecked(true);
  // An assertion rather than an expectation, because the lines below dereference the pointer.
  ASSERT_NE(form.MyNetRes(), nullptr);
  EXPECT_EQ(form.MyNetRes()->FTreeIP->topLevelItemCount(), 0);
  EXPECT_TRUE(form.MyNetRes()->IPs().isEmpty());
  // One message in all, although the list was refreshed before the tree was built: the list stays
  // silent about the failure, the tree reports it. The second line appears because the error is
  // marked as coming from the network.
  EXPECT_EQ(dialogs.Texts(), QStringList({"Unable to Enumerate the Network.\nA network-specific error occurred."}));

  // A failure of this computer rather than of the network (no answer in time) has no second line.
  dialogs.Shown.clear();
  browser.FailEverything(ETIMEDOUT, false);
  form.MyNetRes()->Update();
  EXPECT_EQ(dialogs.Texts(), QStringList({"Unable to Enumerate the Network."}));
}

TEST_F(MyIPsTest, TreeShowsTheNeighbourhoodAndClickingANodeChoosesItsAddress) {
  browser.Add("", "WORKGROUP", TKind::nrDomain, "Grupo de trabalho", true);
  browser.Add("", "FECHADO", TKind::nrDomain, QString(), true);
  browser.Add("WORKGROUP", "localhost", TKind::nrServer, "Servidor");
  browser.Add("WORKGROUP", "SUB", TKind::nrDomain, QString(), true);
  browser.Add("WORKGROUP", "impressora", TKind::nrOther);
  browser.Add("WORKGROUP", " docs ", TKind::nrShare);
  browser.Add("SUB", "127.0.0.1", TKind::nrServer);
  // FECHADO has no children, so its error becomes a node below it, with EACCES shown as 13, and no
  // dialog opens.
  browser.Fail("FECHADO", EACCES);

  TfrmMyIPs form;
  Mode(form, "rgModeArvore")->setChecked(true);
  ASSERT_NE(form.MyNetRes(), nullptr);
  QTreeWidget* tree = form.MyNetRes()->FTreeIP;
  EXPECT_TRUE(List(form)->isHidden());
  EXPECT_FALSE(tree->isHidden());
  // A comment follows the name after two spaces, a server also carries its address, the blanks
  // around docs are gone, and impressora is left out because of its kind.
  EXPECT_EQ(TreeTexts(tree), QStringList({"WORKGROUP  (Grupo de trabalho)", "  localhost (127.0.0.1)  (Servidor)",
                                          "  SUB", "    127.0.0.1 (127.0.0.1)", "  docs", "FECHADO",
                                          "  <Couldn't Enumerate Resources(Error #13>"}));
  // Two servers share the address and it is listed once; its base is the address without the last
  // number.
  EXPECT_EQ(form.MyNetRes()->IPs(), QStringList({"127.0.0.1"}));
  EXPECT_EQ(form.MyNetRes()->IPBases(), QStringList({"127.0.0"}));
  EXPECT_EQ(form.MyNetRes()->NamesAndIPs(), QStringList({"WORKGROUP", "localhost", "127.0.0.1"}));
  EXPECT_TRUE(dialogs.Shown.isEmpty());

  // A node without an address is this machine; a comment in parentheses reads as the address.
  const struct {
    const char* Node;
    const char* Address;
  } clicks[] = {{"  localhost (127.0.0.1)  (Servidor)", "127.0.0.1"},
                {"SUB", "localhost"},
                {"WORKGROUP  (Grupo de trabalho)", "Grupo de trabalho"}};
  for (const auto& click : clicks) {
    // The table writes the text as TreeTexts shows it, with the indent; the node itself has none,
    // so it is trimmed before the search. With two parts in parentheses, the first is taken as the
    // address.
    QTreeWidgetItem* node = Node(tree, QString::fromUtf8(click.Node).trimmed());
    ASSERT_NE(node, nullptr) << click.Node;
    form.TreeIPClick(node);
    EXPECT_EQ(form.p_IP(), click.Address) << click.Node;
    EXPECT_EQ(Edit(form, "cxtextedtIP")->text(), click.Address);
  }

  // Back to the list and to the tree again: the same tree is rebuilt, not a second one made.
  TMyNetRes* first = form.MyNetRes();
  // A higher count later proves that the return to the tree asked the network again instead of
  // showing the old nodes.
  const int callsBefore = browser.Calls.size();
  Mode(form, "rgModeLista")->setChecked(true);
  EXPECT_TRUE(tree->isHidden());
  EXPECT_FALSE(List(form)->isHidden());
  Mode(form, "rgModeArvore")->setChecked(true);
  EXPECT_EQ(form.MyNetRes(), first);
  EXPECT_EQ(Child<QWidget>(form, "pnlBase")->findChildren<QTreeWidget*>().size(), 1);
  EXPECT_GT(browser.Calls.size(), callsBefore);
  // Still WORKGROUP and FECHADO: a rebuild that did not clear the tree first would give four
  // top-level nodes.
  EXPECT_EQ(tree->topLevelItemCount(), 2);
}

TEST_F(MyIPsTest, AContainerThatBreaksOffKeepsItsEntriesAndNamesTheError) {
  browser.Add("", "WORKGROUP", TKind::nrDomain, QString(), true);
  browser.Add("WORKGROUP", "localhost", TKind::nrServer);
  browser.Fail("WORKGROUP", ECONNRESET);
  // With false the constructor walks the network itself, so the tree is full without a call to
  // Update. The tests that pass true call Update when they are ready.
  TMyNetRes tree(nullptr, false);
  EXPECT_EQ(TreeTexts(tree.FTreeIP), QStringList({"WORKGROUP", "  localhost (127.0.0.1)"}));
  // Unlike a container that fails with nothing to show, one that fails after some entries keeps
  // them, gets no error node and reports through a dialog.
  EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Error #%1 Walking Resources.").arg(ECONNRESET)});
}

// A neighbourhood that hangs on one container until released, as a silent libsmbclient does.
class THangingBrowser final : public Platform::INetworkBrowser {
public:
  QList<Platform::TNetResource> Children(const QString& container, QString* error = nullptr) override {
    // Counted before the wait, so a call that hangs is included. The count is atomic because the
    // test reads it while a call may still be blocked on another thread.
    Calls.fetch_add(1);
    if (container == "MUDO") {
      std::unique_lock<std::mutex> guard(Lock);
      // The predicate covers both a spurious wake-up and a release that came before the wait
      // began.
      Released.wait(guard, [this] { return Free; });
    }
    if (error)
      error->clear();
    if (container.isEmpty())
      return {{"MUDO", QString(), TKind::nrDomain, true},
              {"CASA", QString(), TKind::nrDomain, true},
              {"TRABALHO", QString(), TKind::nrDomain, true}};
    return {{"localhost", QString(), TKind::nrServer, false}};
  }
  void Release() {
    // Free changes under the same lock the waiter holds while it tests the predicate, so the
    // notification cannot fall between that test and the wait.
    std::lock_guard<std::mutex> guard(Lock);
    Free = true;
    Released.notify_all();
  }
  std::atomic<int> Calls{0};

private:
  std::mutex Lock;
  std::condition_variable Released;
  bool Free = false;
};

TEST_F(MyIPsTest, AHungNetworkCostsOneDeadlineAndLaterCallsFailAtOnce) {
  // The test keeps its own share of the browser to read the call count and to release the hung
  // call.
  auto hanging = std::make_shared<THangingBrowser>();
  Platform::TDeadlineNetworkBrowser bounded(hanging, 300);
  Platform::INetworkBrowser* previous = &Platform::NetworkBrowser();
  Platform::SetNetworkBrowser(&bounded);
  TMyNetRes tree(nullptr, true);
  QElapsedTimer clock;
  clock.start();
  tree.Update();
  EXPECT_LT(clock.elapsed(), 2000);
  // The root answers, MUDO runs into the 300 ms limit and gets ETIMEDOUT, and the two after it get
  // EBUSY at once because that call is still pending.
  EXPECT_EQ(TreeTexts(tree.FTreeIP),
            QStringList({"MUDO", QStringLiteral("  <Couldn't Enumerate Resources(Error #%1>").arg(ETIMEDOUT), "CASA",
                         QStringLiteral("  <Couldn't Enumerate Resources(Error #%1>").arg(EBUSY), "TRABALHO",
                         QStringLiteral("  <Couldn't Enumerate Resources(Error #%1>").arg(EBUSY)}));
  // The root and MUDO. Three waits of 300 ms would also pass the time check above, so it is this
  // count that shows CASA and TRABALHO were not passed on.
  EXPECT_EQ(hanging->Calls.load(), 2) << "no thread waits behind the hung one";

  // Once the hung call comes back, the neighbourhood answers again.
  hanging->Release();
  QString error;
  // The released call needs a moment to finish on its thread, so the question is repeated for
  // about a second.
  for (int i = 0; i < 100 && bounded.Children("CASA", &error).isEmpty(); ++i)
    QThread::msleep(10);
  EXPECT_TRUE(error.isEmpty());
  // The bounded browser is a local object, so the installed pointer must be put back before it
  // goes out of scope.
  Platform::SetNetworkBrowser(previous);
}

TEST_F(MyIPsTest, TheWholeWalkEndsByItsDeadlineWithWhatItFound) {
  for (const char* group : {"A", "B", "C", "D", "E", "F"}) {
    browser.Add("", group, TKind::nrDomain, QString(), true);
    browser.Add(group, "127.0.0.1", TKind::nrServer);
  }
  // The root and six groups make seven calls, 1050 ms in full. With a limit of 400 ms the root and
  // A are done at about 300 ms, and the third call passes the limit at about 450 ms.
  browser.DelayMs = 150;
  TMyNetRes tree(nullptr, true);
  // Set before Update, which is the walk being timed; the constructor was told not to start one.
  tree.p_WalkDeadlineMs(400);
  QElapsedTimer clock;
  clock.start();
  tree.Update();
  EXPECT_LT(clock.elapsed(), 1000);
  const QStringList texts = TreeTexts(tree.FTreeIP);
  ASSERT_GE(texts.size(), 2);
  // Twelve would be the complete tree: six groups with one server in each.
  EXPECT_LT(texts.size(), 12) << "the walk stopped before the last groups";
  EXPECT_EQ(texts.mid(0, 2), QStringList({"A", "  127.0.0.1 (127.0.0.1)"}));
  EXPECT_EQ(tree.IPs(), QStringList({"127.0.0.1"})) << "what was found is collected";
  EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Error #%1 Walking Resources.").arg(ETIMEDOUT)});
}

TEST_F(MyIPsTest, WorkgroupComesFromTheGlobalSectionOfTheSambaSettings) {
  const struct {
    const char* Conf;
    const char* Workgroup;
  } cases[] = {
      {"[global]\n   workgroup = ESCRITORIO\n", "ESCRITORIO"},
      {"[global]\nserver string = x\n[homes]\nworkgroup = OUTRO\n", "WORKGROUP"},
      {"; nothing\n", "WORKGROUP"},
  };
  // A workgroup key counts in the global section alone: the second file has one under homes and
  // still gives the default WORKGROUP.
  for (const auto& c : cases) {
    const QString conf = WriteFile(TempPath("smb.conf"), c.Conf);
    EXPECT_EQ(TfrmMyIPs::LocalWorkgroup(conf), c.Workgroup) << c.Conf;
  }
  // A settings file that cannot be found gives the same default as one without the key.
  EXPECT_EQ(TfrmMyIPs::LocalWorkgroup(TempPath("missing/smb.conf")), "WORKGROUP");
}

} // namespace
