#pragma once
// A network neighbourhood for tests: answers from a table of containers, records every request, touches no
// network. It installs itself as the browser in use for as long as it lives.

#include "platform/NetworkBrowser.h"

#include <QHash>
#include <QStringList>

namespace TestSupport {

class TFakeNetworkBrowser final : public Platform::INetworkBrowser {
public:
  TFakeNetworkBrowser();
  ~TFakeNetworkBrowser() override;
  TFakeNetworkBrowser(const TFakeNetworkBrowser&) = delete;
  TFakeNetworkBrowser& operator=(const TFakeNetworkBrowser&) = delete;

  QList<Platform::TNetResource> Children(const QString& container, QString* error = nullptr) override;

  // Children by container name ("" = the whole network); a container missing here has no children.
  QHash<QString, QList<Platform::TNetResource>> Containers;
  // Error text reported for every request (after the listed children, as a broken enumeration reports).
  QString Error;
  QStringList Requests;

private:
  Platform::INetworkBrowser* FPrevious;
};

} // namespace TestSupport
