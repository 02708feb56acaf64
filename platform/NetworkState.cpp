#include "platform/NetworkState.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QUrl>

namespace Platform {

namespace {

// Any interface other than the loopback that is up, running and holds an address.
bool AnyInterfaceUp() {
  const auto interfaces = QNetworkInterface::allInterfaces();
  for (const QNetworkInterface& iface : interfaces) {
    const auto flags = iface.flags();
    if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp) ||
        !flags.testFlag(QNetworkInterface::IsRunning))
      continue;
    if (!iface.addressEntries().isEmpty())
      return true;
  }
  return false;
}

// The desktop's network information service when one answers, else the state of the interfaces.
class TSystemNetworkState final : public INetworkState {
public:
  bool IsConnected() override {
    if (!FTriedBackend) {
      FTriedBackend = true;
      QNetworkInformation::loadDefaultBackend();
    }
    if (QNetworkInformation* info = QNetworkInformation::instance()) {
      switch (info->reachability()) {
      case QNetworkInformation::Reachability::Disconnected:
        return false;
      case QNetworkInformation::Reachability::Local:
      case QNetworkInformation::Reachability::Site:
      case QNetworkInformation::Reachability::Online:
        return true;
      case QNetworkInformation::Reachability::Unknown:
        break;
      }
    }
    return AnyInterfaceUp();
  }

private:
  bool FTriedBackend = false;
};

TSystemNetworkState& SystemNetworkState() {
  static TSystemNetworkState state;
  return state;
}

INetworkState* gNetworkState = nullptr;

quint16 DefaultPort(const QString& scheme) {
  const QString s = scheme.toLower();
  if (s == QLatin1String("https"))
    return 443;
  if (s == QLatin1String("ftp"))
    return 21;
  return 80;
}

} // namespace

INetworkState& NetworkState() { return gNetworkState ? *gNetworkState : SystemNetworkState(); }

void SetNetworkState(INetworkState* state) { gNetworkState = state; }

TProbeTarget ProbeTarget(const QString& address) {
  TProbeTarget target;
  QString text = address.trimmed();
  if (text.isEmpty())
    return target;
  // "host" and "host:port" carry no scheme; read them as web addresses so the host part is found.
  if (!text.contains(QLatin1String("://")))
    text.prepend(QLatin1String("http://"));
  const QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid() || url.host().isEmpty())
    return target;
  target.Host = url.host();
  target.Port = static_cast<quint16>(url.port(DefaultPort(url.scheme())));
  return target;
}

bool CanConnect(const QString& address, int timeoutMs) {
  const TProbeTarget target = ProbeTarget(address);
  if (target.Host.isEmpty() || target.Port == 0)
    return false;
  QTcpSocket socket;
  socket.connectToHost(target.Host, target.Port);
  const bool connected = socket.waitForConnected(timeoutMs);
  socket.abort();
  return connected;
}

} // namespace Platform
