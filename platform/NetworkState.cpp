/*
 * Tells whether the computer has a network and whether a given address accepts TCP connections.
 * The first answer comes from Qt's network information backend, with the state of the interfaces
 * as fallback, unless another state object is installed. The second is worked out separately: the
 * address text is split into host and port, the name is resolved, and its addresses are tried in
 * turn until one accepts, the caller asks to stop or the list ends. No data is sent over the probe
 * connection.
 */
#include "platform/NetworkState.h"

#include <QElapsedTimer>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QUrl>

#include <cerrno>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

namespace {

// Any interface other than the loopback that is up, running and holds an address.
bool AnyInterfaceUp() {
  const auto interfaces = QNetworkInterface::allInterfaces();
  for (const QNetworkInterface& iface : interfaces) {
    const auto flags = iface.flags();
    // Up means switched on by the system, while running means that the link works; a cable pulled
    // out can leave an interface up but not running.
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
    // Loading is tried once per object, even if it fails; after that only instance() is asked,
    // which is null without a backend.
    if (!FTriedBackend) {
      FTriedBackend = true;
      QNetworkInformation::loadDefaultBackend();
    }
    if (QNetworkInformation* info = QNetworkInformation::instance()) {
      switch (info->reachability()) {
      case QNetworkInformation::Reachability::Disconnected:
        return false;
      // A local network without internet access counts as connected.
      case QNetworkInformation::Reachability::Local:
      case QNetworkInformation::Reachability::Site:
      case QNetworkInformation::Reachability::Online:
        return true;
      // The backend has no opinion, so the interfaces decide below.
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

// Any scheme other than https and ftp gets the web port, 80.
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

bool CanConnect(const QString& address, int timeoutMs) { return CanConnect(address, timeoutMs, {}); }

bool CanConnect(const QString& address, int timeoutMs, const std::function<bool()>& stop) {
  // Each address the name gives, in turn; waits in short steps so that a caller asking to stop is heard soon.
  const auto stopped = [&stop] { return stop && stop(); };
  const TProbeTarget target = ProbeTarget(address);
  if (target.Host.isEmpty() || target.Port == 0)
    return false;
  addrinfo hints{};
  // Accepts IPv4 and IPv6 addresses alike.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const QByteArray host = target.Host.toUtf8();
  const QByteArray port = QByteArray::number(target.Port);
  if (getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
    return false;
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
  // Started after the name lookup and shared by the addresses, so timeoutMs is the budget for the
  // connection attempts together. Once it is spent, a further address counts only if connect
  // succeeds at once.
  QElapsedTimer clock;
  clock.start();
  constexpr int kStepMs = 100;
  for (const addrinfo* candidate = found; candidate && !stopped(); candidate = candidate->ai_next) {
    // Non-blocking, so connect returns at once and the wait happens in poll, where the stop
    // request and the clock can be checked.
    const int fd =
        ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, candidate->ai_protocol);
    if (fd < 0)
      continue;
    bool connected = ::connect(fd, candidate->ai_addr, candidate->ai_addrlen) == 0;
    // EINPROGRESS means the attempt is under way; another error ends this address and the loop
    // moves to the next.
    bool pending = !connected && errno == EINPROGRESS;
    while (pending && !stopped() && clock.elapsed() < timeoutMs) {
      pollfd waiting{fd, POLLOUT, 0};
      const int ready = ::poll(&waiting, 1, int(qMin<qint64>(kStepMs, timeoutMs - clock.elapsed())));
      // A wait cut short by a signal is repeated; other poll errors give up on this address.
      if (ready < 0 && errno != EINTR)
        break;
      if (ready > 0) {
        // Readiness only says that the attempt is over, and a refused connection is reported as
        // ready too. SO_ERROR holds the outcome, with 0 for success.
        int error = 0;
        socklen_t length = sizeof(error);
        connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        pending = false;
      }
    }
    ::close(fd);
    if (connected)
      return true;
  }
  return false;
}

} // namespace Platform
