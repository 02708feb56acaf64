#pragma once
// The network neighbourhood as a tree view (workgroups or domains, their computers with their IPv4 addresses, and
// shares), plus the addresses, network prefixes and names collected from that tree. The tree lives inside the
// parent given on creation and fills it.

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

class QWidget;

namespace Platform {
struct TNetResource;
}

class TMyNetRes {
public:
  // Creates the tree inside aParent (visible, filling it); unless aSuspended, builds it at once.
  TMyNetRes(QWidget* aParent, bool aSuspended);
  ~TMyNetRes();
  TMyNetRes(const TMyNetRes&) = delete;
  TMyNetRes& operator=(const TMyNetRes&) = delete;

  // Rebuilds the tree from the network and collects addresses and names from it; failures are swallowed.
  void Update();

  // The longest a whole rebuild may walk the network; when it runs out, the tree keeps what was enumerated by
  // then and one "Error #... Walking Resources." says so.
  static constexpr int kWalkDeadlineMs = 15000;
  int p_WalkDeadlineMs() const { return FWalkDeadlineMs; }
  void p_WalkDeadlineMs(int aMs) { FWalkDeadlineMs = aMs; }

  const QStringList& IPs() const { return FIPs; }
  const QStringList& IPBases() const { return FIPBases; }
  const QStringList& Names() const { return FNames; }
  const QStringList& NamesAndIPs() const { return FNamesAndIPs; }

  // Texts of the tree nodes, kept apart so the list and the tree agree on them.
  static QString ProviderText(const Platform::TNetResource& aResource);
  static QString ServerText(const Platform::TNetResource& aResource);
  static QString ResourceText(const Platform::TNetResource& aResource);
  // The remote name of a computer without its leading two backslashes (or slashes).
  static QString StripComputerPrefix(const QString& aRemoteName);

  QPointer<QTreeWidget> FTreeIP; // the network tree, owned through its parent widget and freed here

private:
  QStringList FIPs;
  QStringList FIPBases;
  QStringList FNames;
  QStringList FNamesAndIPs;
  bool FUpdating = false; // a rebuild asked for while one runs (events run between entries) is ignored
  int FWalkDeadlineMs = kWalkDeadlineMs;
  QDeadlineTimer FWalk;
  bool FWalkExpired = false;

  bool OutOfTime();

  void BuildTree();
  void EnumerateContainer(const QString& aContainer, QTreeWidgetItem* aNode);
  void CollectFromTree();
};
