#include "tests/support/FakeNetworkBrowser.h"

namespace TestSupport {

TFakeNetworkBrowser::TFakeNetworkBrowser() { Platform::SetNetworkBrowser(this); }

TFakeNetworkBrowser::~TFakeNetworkBrowser() { Platform::SetNetworkBrowser(nullptr); }

QList<Platform::TNetResource> TFakeNetworkBrowser::Children(const QString& container, QString* error) {
  Requests.append(container);
  if (error)
    *error = Error;
  return Containers.value(container);
}

} // namespace TestSupport
