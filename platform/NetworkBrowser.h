#pragma once
// Browsing the network neighbourhood: workgroups, the servers of a workgroup, the shares of a server.

#include <QList>
#include <QString>

#include <cerrno>

namespace Platform {

// One entry of the network neighbourhood. RemoteName is the bare name the network gives (a workgroup, a computer,
// a share), without leading backslashes.
struct TNetResource {
  QString RemoteName;
  QString Comment;
  enum TKind { nrDomain, nrServer, nrShare, nrOther } Kind = nrOther;
  bool Container = false;
};

// Why an enumeration failed: a number (an errno value), its text, and whether the network itself reported the
// failure (a network-specific error) rather than this computer (no answer in time, a call still hung, no client).
struct TNetError {
  int Code = 0;
  QString Text;
  bool Extended = false;
  bool Failed() const { return Code != 0 || !Text.isEmpty(); }
};

// Number given to a failure that a browser reports as text only.
constexpr int kNetErrorUnnumbered = EIO;

// Lists what a container of the network neighbourhood holds.
class INetworkBrowser {
public:
  virtual ~INetworkBrowser() = default;
  // Children of a container (a workgroup or domain, or a computer for its shares); an empty container means the
  // whole network (its workgroups). On failure the list holds what was enumerated before it and, when given, error
  // receives a text saying why; error is left empty on success.
  virtual QList<TNetResource> Children(const QString& container, QString* error = nullptr) = 0;
  // The same with the failure's number. A browser that does not override it reports every failure as a
  // network-specific error numbered kNetErrorUnnumbered.
  virtual QList<TNetResource> Enumerate(const QString& container, TNetError* error) {
    QString text;
    QList<TNetResource> children = Children(container, &text);
    if (error)
      *error = text.isEmpty() ? TNetError() : TNetError{kNetErrorUnnumbered, text, true};
    return children;
  }
};

// The browser in use: the libsmbclient one, bounded by a hard deadline, unless a test installed another.
INetworkBrowser& NetworkBrowser();
// Installs a browser (not owned); nullptr restores the libsmbclient one.
void SetNetworkBrowser(INetworkBrowser* browser);

} // namespace Platform
