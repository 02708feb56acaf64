#pragma once
// A network neighbourhood made of fixed answers, installed for one test over the fixture's: each container name
// maps to its children or to a failure of its own, so one container can fail while the others answer. Names are
// loopback addresses or "localhost", so resolving them never leaves the machine.

#include "platform/NetworkBrowser.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QThread>

namespace TestSupport {

class TMyIPsFakeBrowser final : public Platform::INetworkBrowser {
public:
  using TKind = Platform::TNetResource::TKind;

  TMyIPsFakeBrowser() : FPrevious(&Platform::NetworkBrowser()) { Platform::SetNetworkBrowser(this); }
  ~TMyIPsFakeBrowser() override { Platform::SetNetworkBrowser(FPrevious); }
  TMyIPsFakeBrowser(const TMyIPsFakeBrowser&) = delete;
  TMyIPsFakeBrowser& operator=(const TMyIPsFakeBrowser&) = delete;

  void Add(const QString& container, const QString& name, TKind kind, const QString& comment = QString(),
           bool isContainer = false) {
    FChildren[container].append({name, comment, kind, isContainer});
  }
  // The container fails with this errno value; extended: the network itself reported it.
  void Fail(const QString& container, int code, bool extended = true) { FErrors[container] = {code, extended}; }
  // Every container that fails when nothing else is said about it.
  void FailEverything(int code, bool extended = true) { FDefaultError = {code, extended}; }
  // Each call takes this long (the walk's own deadline is then what ends it).
  int DelayMs = 0;

  QList<Platform::TNetResource> Children(const QString& container, QString* error = nullptr) override {
    Platform::TNetError failure;
    const QList<Platform::TNetResource> children = Enumerate(container, &failure);
    if (error)
      *error = failure.Text;
    return children;
  }

  QList<Platform::TNetResource> Enumerate(const QString& container, Platform::TNetError* error) override {
    Calls.append(container);
    if (DelayMs > 0)
      QThread::msleep(DelayMs);
    const auto failure = FErrors.value(container, FChildren.contains(container) ? TFailure() : FDefaultError);
    if (error)
      *error = failure.first == 0 ? Platform::TNetError()
                                  : Platform::TNetError{failure.first, QStringLiteral("falha"), failure.second};
    // A container with children that fails broke off after them.
    return FChildren.value(container);
  }

  QStringList Calls;

private:
  Platform::INetworkBrowser* FPrevious;
  QHash<QString, QList<Platform::TNetResource>> FChildren;
  using TFailure = QPair<int, bool>; // errno value (0: none), network-specific
  QHash<QString, TFailure> FErrors;
  TFailure FDefaultError{0, false};
};

} // namespace TestSupport
