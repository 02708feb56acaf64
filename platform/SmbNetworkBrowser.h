#pragma once
// The network neighbourhood over libsmbclient, and a wrapper that bounds any browser by a hard deadline so that a
// missing or silent network never keeps the caller waiting.

#include "platform/NetworkBrowser.h"

#include <memory>

namespace Platform {

// Lists workgroups ("smb://"), the computers of a workgroup ("smb://WORKGROUP") and the shares of a computer
// ("smb://COMPUTER") as a guest. Each call uses its own libsmbclient context with a short time-out; calls may block
// for that long, so the program reaches this browser only through TDeadlineNetworkBrowser.
class TSmbNetworkBrowser final : public INetworkBrowser {
public:
  explicit TSmbNetworkBrowser(int timeoutMs = 2000) : FTimeoutMs(timeoutMs) {}
  QList<TNetResource> Children(const QString& container, QString* error = nullptr) override;
  // Failures are errno values; those libsmbclient gives while opening or reading a container are network-specific.
  QList<TNetResource> Enumerate(const QString& container, TNetError* error) override;

  // The smb:// address of a container: empty = the whole network; leading backslashes are dropped; the name is
  // percent-encoded so that it stays one component of the address.
  static QByteArray ContainerUrl(const QString& container);

private:
  int FTimeoutMs;
};

// Runs another browser on a worker thread and waits for it at most deadlineMs. A call that overruns gives an
// empty list and ETIMEDOUT; its worker finishes on its own and its result is dropped. While that worker has not
// come back, every further call fails at once with EBUSY, so calls into the inner browser never overlap
// (libsmbclient is not safe to use concurrently) and no threads pile up behind a hung one.
class TDeadlineNetworkBrowser final : public INetworkBrowser {
public:
  TDeadlineNetworkBrowser(std::shared_ptr<INetworkBrowser> inner, int deadlineMs);
  ~TDeadlineNetworkBrowser() override;
  QList<TNetResource> Children(const QString& container, QString* error = nullptr) override;
  QList<TNetResource> Enumerate(const QString& container, TNetError* error) override;

private:
  struct TState;
  std::shared_ptr<INetworkBrowser> FInner;
  int FDeadlineMs;
  std::shared_ptr<TState> FState; // shared with the workers, which may outlive this browser
};

} // namespace Platform
