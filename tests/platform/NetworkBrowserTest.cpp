// The network neighbourhood: smb addresses, the hard deadline, and one real enumeration bounded by it.

#include "platform/SmbNetworkBrowser.h"
#include "tests/support/QuorvelTest.h"

#include <QElapsedTimer>
#include <atomic>
#include <cerrno>
#include <thread>

using Platform::TNetResource;

TEST(NetworkBrowser, ContainersBecomeSmbAddresses) {
  const struct {
    const char* Container;
    const char* Url;
  } cases[] = {
      {"", "smb://"},
      {"WORKGROUP", "smb://WORKGROUP"},
      {"\\\\SERVIDOR", "smb://SERVIDOR"},
      {"smb://Casa/", "smb://Casa"},
      {"a/../b", "smb://a%2F..%2Fb"},
      {"Escritório", "smb://Escrit%C3%B3rio"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Platform::TSmbNetworkBrowser::ContainerUrl(c.Container), QByteArray(c.Url)) << c.Container;
}

namespace {

// Answers after the test releases it (or at once when not held).
class THeldBrowser final : public Platform::INetworkBrowser {
public:
  std::atomic<bool> Held{false};
  QList<TNetResource> Children(const QString& container, QString* error) override {
    while (Held)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (error)
      *error = "partial";
    return {{container + "-child", "comment", TNetResource::nrServer, true}};
  }
};

} // namespace

TEST(NetworkBrowser, DeadlineGivesTheInnerAnswerOrGivesUp) {
  auto inner = std::make_shared<THeldBrowser>();
  Platform::TDeadlineNetworkBrowser browser(inner, 300);
  QString error;
  const auto quick = browser.Children("WG", &error);
  ASSERT_EQ(quick.size(), 1);
  EXPECT_EQ(quick[0].RemoteName, "WG-child");
  EXPECT_EQ(error, "partial");

  inner->Held = true;
  QElapsedTimer clock;
  clock.start();
  Platform::TNetError failure;
  EXPECT_TRUE(browser.Enumerate("WG", &failure).isEmpty());
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(failure.Code, ETIMEDOUT);
  EXPECT_FALSE(failure.Extended);

  // While that call is still hung, the next one fails at once instead of queueing behind it.
  clock.restart();
  EXPECT_TRUE(browser.Enumerate("WG", &failure).isEmpty());
  EXPECT_LT(clock.elapsed(), 100);
  EXPECT_EQ(failure.Code, EBUSY);

  inner->Held = false; // the hung call comes back; the browser answers again
  for (int i = 0; i < 200 && browser.Children("WG", &error).isEmpty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(error, "partial");
}

class RealNetworkBrowser : public TestSupport::QuorvelTest {};

TEST_F(RealNetworkBrowser, AComputerWithoutFileSharingGivesNothingQuickly) {
  // The client configuration keeps every lookup on the loopback interface.
  WriteFile(Home() + "/.smb/smb.conf", "[global]\nname resolve order = host\ninterfaces = lo\n"
                                       "bind interfaces only = yes\nclient min protocol = SMB2\n");
  Platform::SetNetworkBrowser(nullptr); // the real neighbourhood instead of the fixture's fake
  QElapsedTimer clock;
  clock.start();
  QString error;
  const auto children = Platform::NetworkBrowser().Children("127.0.0.1", &error);
  EXPECT_LT(clock.elapsed(), 6000);
  EXPECT_TRUE(children.isEmpty());
  EXPECT_FALSE(error.isEmpty());
}
