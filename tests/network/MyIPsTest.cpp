// The local network address picker: the workgroup list, the network tree and the address they give.

#include "network/uMyNetRes.h"
#include "network/ufrmMyIPs.h"
#include "tests/network/MyIPsFakeBrowser.h"
#include "tests/support/QuorvelTest.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using TestSupport::TMyIPsFakeBrowser;
using TKind = Platform::TNetResource::TKind;

// A control of a form by its object name.
template <class T> T* Child(const QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

QListWidget* List(const TfrmMyIPs& form) { return Child<QListWidget>(form, "cxCheckListBox1"); }
QRadioButton* Mode(const TfrmMyIPs& form, const char* item) { return Child<QRadioButton>(form, item); }
QLineEdit* Edit(const TfrmMyIPs& form, const char* name) { return Child<QLineEdit>(form, name); }

class MyIPsTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
  }

  static QStringList ListTexts(const TfrmMyIPs& form) {
    QStringList texts;
    for (int i = 0; i < List(form)->count(); ++i)
      texts << List(form)->item(i)->text();
    return texts;
  }

  // Node texts in order, each indented by two spaces per level.
  static QStringList TreeTexts(QTreeWidget* tree) {
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      int depth = 0;
      for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
        ++depth;
      texts << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0);
    }
    return texts;
  }

  static QTreeWidgetItem* Node(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }

  TMyIPsFakeBrowser browser;
};

TEST_F(MyIPsTest, ListShowsWorkgroupComputersAndCheckingOneChoosesItsAddress) {
  browser.Add("GRUPO", "localhost", TKind::nrServer);
  browser.Add("GRUPO", "127.0.0.1", TKind::nrServer);
  TfrmMyIPs form;
  EXPECT_EQ(form.p_FrameTopTitle(), "Zenva - Busca de IPS");
  EXPECT_EQ(form.size(), QSize(544, 462));
  EXPECT_TRUE(Mode(form, "rgModeLista")->isChecked());
  EXPECT_EQ(form.MyNetRes(), nullptr);

  Edit(form, "cxtextedtDominio")->setText("GRUPO");
  form.cxbtnRefreshClick();
  ASSERT_EQ(ListTexts(form), QStringList({"localhost (127.0.0.1)", "127.0.0.1 (127.0.0.1)"}));
  EXPECT_TRUE(form.p_IP().isEmpty());

  QListWidget* list = List(form);
  list->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(form.p_IP(), "127.0.0.1");
  EXPECT_EQ(Edit(form, "cxtextedtIP")->text(), "127.0.0.1");
  list->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
}

TEST_F(MyIPsTest, NoNetworkGivesAnEmptyListAndAnEmptyTreeWithItsMessage) {
  browser.FailEverything("A rede não respondeu a tempo");
  TfrmMyIPs form;
  Edit(form, "cxtextedtDominio")->setText("GRUPO");
  form.cxbtnRefreshClick();
  EXPECT_TRUE(ListTexts(form).isEmpty());
  EXPECT_TRUE(form.p_IP().isEmpty());

  Mode(form, "rgModeArvore")->setChecked(true);
  ASSERT_NE(form.MyNetRes(), nullptr);
  EXPECT_EQ(form.MyNetRes()->FTreeIP->topLevelItemCount(), 0);
  EXPECT_TRUE(form.MyNetRes()->IPs().isEmpty());
  EXPECT_EQ(dialogs.Texts(), QStringList({"Unable to Enumerate the Network.\nA network-specific error occurred."}));
}

TEST_F(MyIPsTest, TreeShowsTheNeighbourhoodAndClickingANodeChoosesItsAddress) {
  browser.Add("", "WORKGROUP", TKind::nrDomain, "Grupo de trabalho", true);
  browser.Add("", "FECHADO", TKind::nrDomain, QString(), true);
  browser.Add("WORKGROUP", "localhost", TKind::nrServer, "Servidor");
  browser.Add("WORKGROUP", "SUB", TKind::nrDomain, QString(), true);
  browser.Add("WORKGROUP", "impressora", TKind::nrOther);
  browser.Add("WORKGROUP", " docs ", TKind::nrShare);
  browser.Add("SUB", "127.0.0.1", TKind::nrServer);
  browser.Fail("FECHADO", "Acesso negado");

  TfrmMyIPs form;
  Mode(form, "rgModeArvore")->setChecked(true);
  ASSERT_NE(form.MyNetRes(), nullptr);
  QTreeWidget* tree = form.MyNetRes()->FTreeIP;
  EXPECT_TRUE(List(form)->isHidden());
  EXPECT_FALSE(tree->isHidden());
  EXPECT_EQ(TreeTexts(tree), QStringList({"WORKGROUP  (Grupo de trabalho)", "  localhost (127.0.0.1)  (Servidor)",
                                          "  SUB", "    127.0.0.1 (127.0.0.1)", "  docs", "FECHADO",
                                          "  <Couldn't Enumerate Resources(Error #Acesso negado>"}));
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
    QTreeWidgetItem* node = Node(tree, QString::fromUtf8(click.Node).trimmed());
    ASSERT_NE(node, nullptr) << click.Node;
    form.TreeIPClick(node);
    EXPECT_EQ(form.p_IP(), click.Address) << click.Node;
    EXPECT_EQ(Edit(form, "cxtextedtIP")->text(), click.Address);
  }

  // Back to the list and to the tree again: the same tree is rebuilt, not a second one made.
  TMyNetRes* first = form.MyNetRes();
  const int callsBefore = browser.Calls.size();
  Mode(form, "rgModeLista")->setChecked(true);
  EXPECT_TRUE(tree->isHidden());
  EXPECT_FALSE(List(form)->isHidden());
  Mode(form, "rgModeArvore")->setChecked(true);
  EXPECT_EQ(form.MyNetRes(), first);
  EXPECT_EQ(Child<QWidget>(form, "pnlBase")->findChildren<QTreeWidget*>().size(), 1);
  EXPECT_GT(browser.Calls.size(), callsBefore);
  EXPECT_EQ(tree->topLevelItemCount(), 2);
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
  for (const auto& c : cases) {
    const QString conf = WriteFile(TempPath("smb.conf"), c.Conf);
    EXPECT_EQ(TfrmMyIPs::LocalWorkgroup(conf), c.Workgroup) << c.Conf;
  }
  EXPECT_EQ(TfrmMyIPs::LocalWorkgroup(TempPath("missing/smb.conf")), "WORKGROUP");
}

} // namespace
