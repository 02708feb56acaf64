#include "tests/support/FakeNetworkBrowser.h"

namespace TestSupport {

TFakeNetworkBrowser::TFakeNetworkBrowser() : FPrevious(&Platform::NetworkBrowser()) {
  Platform::SetNetworkBrowser(this);
}

// Puts back whatever was installed before, so a test may nest a fake inside the fixture's own.
TFakeNetworkBrowser::~TFakeNetworkBrowser() { Platform::SetNetworkBrowser(FPrevious); }

QList<Platform::TNetResource> TFakeNetworkBrowser::Children(const QString& container, QString* error) {
  Requests.append(container);
  if (error)
    *error = Error;
  return Containers.value(container);
}

} // namespace TestSupport
