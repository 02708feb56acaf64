#pragma once
// Browsing the network neighbourhood: workgroups, the servers of a workgroup, the shares of a server.

#include <QList>
#include <QString>

namespace Platform {

// One entry of the network neighbourhood. RemoteName is the bare name the network gives (a workgroup, a computer,
// a share), without leading backslashes.
struct TNetResource {
  QString RemoteName;
  QString Comment;
  enum TKind { nrDomain, nrServer, nrShare, nrOther } Kind = nrOther;
  bool Container = false;
};

// Lists what a container of the network neighbourhood holds.
class INetworkBrowser {
public:
  virtual ~INetworkBrowser() = default;
  // Children of a container (a workgroup or domain, or a computer for its shares); an empty container means the
  // whole network (its workgroups). On failure the list holds what was enumerated before it and, when given, error
  // receives a text saying why; error is left empty on success.
  virtual QList<TNetResource> Children(const QString& container, QString* error = nullptr) = 0;
};

// The browser in use: the libsmbclient one, bounded by a hard deadline, unless a test installed another.
INetworkBrowser& NetworkBrowser();
// Installs a browser (not owned); nullptr restores the libsmbclient one.
void SetNetworkBrowser(INetworkBrowser* browser);

} // namespace Platform
