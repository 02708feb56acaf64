/*
 * Walks the network through the platform's browser into a tree widget, then reads addresses and
 * names back out of the finished node texts. Update runs these two phases in order, BuildTree and
 * then CollectFromTree, so the texts made by ProviderText, ServerText and ResourceText are also
 * the input of the collection, and a change of their format must suit both. One deadline, set when
 * a walk starts, is shared by all levels of the recursion. Events run between enumerations, so the
 * tree widget can go away during a walk, which is why it is held through a QPointer.
 */
#include "network/uMyNetRes.h"

#include "platform/NetworkBrowser.h"
#include "util/Dialogs.h"
#include "util/LetEventsRun.h"
#include "util/Util.h"

#include <QApplication>
#include <QHostAddress>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <cerrno>
#include <exception>

namespace {

// Keeps the busy cursor for as long as the tree is being built, whatever way the build ends.
class TBusyCursor {
public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  // Qt keeps override cursors on a stack, so a copy would pop one entry too many when it is
  // destroyed.
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

QString WithComment(const QString& text, const Platform::TNetResource& resource) {
  if (resource.Comment.isEmpty())
    return text;
  return text + QStringLiteral("  (") + resource.Comment + QStringLiteral(")");
}

// setAddress only parses and looks up no name; the protocol test then drops IPv6 literals such as
// ::1.
bool IsIPv4(const QString& text) {
  QHostAddress address;
  return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv4Protocol;
}

void AddOnce(QStringList& list, const QString& text) {
  if (!list.contains(text))
    list.append(text);
}

} // namespace

TMyNetRes::TMyNetRes(QWidget* aParent, bool aSuspended) {
  FTreeIP = new QTreeWidget(aParent);
  FTreeIP->setObjectName(QStringLiteral("FTreeIP"));
  FTreeIP->setHeaderHidden(true);
  if (aParent) {
    // Fills the parent: reuse its layout when it has one, otherwise give it one.
    QLayout* layout = aParent->layout();
    if (!layout) {
      layout = new QVBoxLayout(aParent);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(FTreeIP);
  }
  // A child added to a parent that is already on screen stays hidden until it is shown explicitly.
  FTreeIP->setVisible(true);
  if (!aSuspended)
    Update();
}

// The QPointer is null when the parent widget has already deleted the tree, and deleting null does
// nothing.
TMyNetRes::~TMyNetRes() { delete FTreeIP.data(); }

QString TMyNetRes::StripComputerPrefix(const QString& aRemoteName) {
  QString name = aRemoteName;
  if (name.startsWith(QStringLiteral("\\\\")) || name.startsWith(QStringLiteral("//")))
    name.remove(0, 2);
  return name;
}

QString TMyNetRes::ProviderText(const Platform::TNetResource& aResource) {
  return WithComment(aResource.RemoteName.trimmed(), aResource);
}

QString TMyNetRes::ServerText(const Platform::TNetResource& aResource) {
  const QString name = StripComputerPrefix(aResource.RemoteName).trimmed();
  const QString address = Util::HostToIP(name);
  QString text = name;
  if (!address.isEmpty())
    text += QStringLiteral(" (") + address + QStringLiteral(")");
  return WithComment(text, aResource);
}

QString TMyNetRes::ResourceText(const Platform::TNetResource& aResource) {
  return WithComment(aResource.RemoteName.trimmed(), aResource);
}

void TMyNetRes::Update() {
  // A nested rebuild would clear the tree and destroy nodes that the outer walk still holds as raw
  // pointers.
  if (!FTreeIP || FUpdating)
    return;
  FUpdating = true;
  FTreeIP->clear();
  FIPs.clear();
  FIPBases.clear();
  FNames.clear();
  FNamesAndIPs.clear();
  try {
    BuildTree();
    CollectFromTree();
  } catch (const std::exception&) {
    // A failed rebuild leaves whatever part of the tree was built; the dialog stays usable.
  }
  FUpdating = false;
}

// Expiry is noticed only when this is called, and the flag keeps it for the message in BuildTree.
// A walk whose last step overruns without a further call counts as complete.
bool TMyNetRes::OutOfTime() {
  if (FWalk.hasExpired())
    FWalkExpired = true;
  return FWalkExpired;
}

void TMyNetRes::BuildTree() {
  TBusyCursor busy;
  FWalk = QDeadlineTimer(FWalkDeadlineMs);
  FWalkExpired = false;
  Platform::TNetError error;
  const QList<Platform::TNetResource> providers = Platform::NetworkBrowser().Enumerate(QString(), &error);
  // An error can come together with results. Only a failure that lists nothing ends the build
  // here; a partial list is walked first and its error reported afterwards.
  if (providers.isEmpty() && error.Failed()) {
    QString message = QStringLiteral("Unable to Enumerate the Network.");
    if (error.Extended)
      message += QStringLiteral("\nA network-specific error occurred.");
    Util::Dialogs().Warning(message);
    return;
  }
  for (const Platform::TNetResource& provider : providers) {
    if (!FTreeIP || OutOfTime())
      break;
    auto* node = new QTreeWidgetItem(FTreeIP, QStringList(ProviderText(provider)));
    EnumerateContainer(provider.RemoteName, node);
  }
  if (error.Failed())
    Util::Dialogs().Warning(QStringLiteral("Error Walking Resources."));
  // The walk stopped at its deadline: the tree keeps what was enumerated until then.
  if (FWalkExpired)
    Util::Dialogs().Warning(QStringLiteral("Error #") + QString::number(ETIMEDOUT) +
                            QStringLiteral(" Walking Resources."));
}

// Recursion descends only through domains marked as containers; servers and shares become leaves.
// Nodes are owned by the parent item passed to their constructor.
void TMyNetRes::EnumerateContainer(const QString& aContainer, QTreeWidgetItem* aNode) {
  // Every call below is bounded by the platform layer, and the whole walk by its own deadline; between two calls
  // the window stays responsive.
  Util::LetEventsRun();
  if (!FTreeIP || OutOfTime())
    return;
  Platform::TNetError error;
  const QList<Platform::TNetResource> children = Platform::NetworkBrowser().Enumerate(aContainer, &error);
  if (!FTreeIP)
    return;
  if (children.isEmpty() && error.Failed()) {
    // The leading '<' is what CollectFromTree recognises when it skips this node while gathering
    // names.
    new QTreeWidgetItem(aNode, QStringList(QStringLiteral("<Couldn't Enumerate Resources(Error #") +
                                           QString::number(error.Code) + QStringLiteral(">")));
    return;
  }
  for (const Platform::TNetResource& child : children) {
    switch (child.Kind) {
    case Platform::TNetResource::nrServer:
      new QTreeWidgetItem(aNode, QStringList(ServerText(child)));
      break;
    case Platform::TNetResource::nrShare:
      new QTreeWidgetItem(aNode, QStringList(ResourceText(child)));
      break;
    case Platform::TNetResource::nrDomain: {
      auto* domainNode = new QTreeWidgetItem(aNode, QStringList(ResourceText(child)));
      if (child.Container)
        EnumerateContainer(child.RemoteName, domainNode);
      break;
    }
    case Platform::TNetResource::nrOther:
      break;
    }
  }
  if (error.Failed())
    Util::Dialogs().Warning(QStringLiteral("Error #") + QString::number(error.Code) +
                            QStringLiteral(" Walking Resources."));
}

void TMyNetRes::CollectFromTree() {
  FTreeIP->expandAll();
  for (QTreeWidgetItemIterator it(FTreeIP); *it; ++it) {
    const QString candidate = Util::TextInParentheses((*it)->text(0));
    // Only real addresses: a node may show a comment in parentheses, which is no address.
    if (candidate == QStringLiteral("No IP") || !IsIPv4(candidate))
      continue;
    AddOnce(FIPs, candidate);
    AddOnce(FIPBases, candidate.section(QLatin1Char('.'), 0, -2));
  }
  for (QTreeWidgetItemIterator it(FTreeIP); *it; ++it) {
    const QString text = (*it)->text(0);
    if (text.startsWith(QLatin1Char('<'))) // the mark of a container that could not be opened names nothing
      continue;
    const QString name = (text.contains(QLatin1Char('(')) ? text.left(text.indexOf(QLatin1Char('('))) : text).trimmed();
    if (text.contains(QLatin1Char('(')))
      FNamesAndIPs.append(name);
    if (!name.isEmpty())
      AddOnce(FNames, name);
  }
}
