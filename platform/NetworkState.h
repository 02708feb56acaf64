#pragma once
// Whether this computer is on a network, and the forced connection check that tells whether a host of an address
// can be reached right now.

#include <QString>

#include <functional>

namespace Platform {

// The computer's connected state as the system sees it.
class INetworkState {
public:
  virtual ~INetworkState() = default;
  // True while the computer is connected to some network (not counting the loopback interface).
  virtual bool IsConnected() = 0;
};

// The connected state in use: the system's one unless a test installed another.
INetworkState& NetworkState();
// Installs a connected state (not owned); nullptr restores the system's one.
void SetNetworkState(INetworkState* state);

// Host and port named by an address such as "http://host:8080/page", "https://host", "host:21" or "host"; the
// port comes from the scheme when the address names none (http 80, https 443, ftp 21, no scheme 80). An address
// without a host gives an empty host.
struct TProbeTarget {
  QString Host;
  quint16 Port = 0;
};
TProbeTarget ProbeTarget(const QString& address);

// Forced connection check: opens a TCP connection to the host and port of the address and closes it at once,
// nothing is sent. Blocks for at most about timeoutMs plus the name lookup; callable from any thread.
bool CanConnect(const QString& address, int timeoutMs);
// The same, giving up (false) within a tenth of a second once stop turns true; the name lookup itself cannot be
// cut short.
bool CanConnect(const QString& address, int timeoutMs, const std::function<bool()>& stop);

} // namespace Platform
