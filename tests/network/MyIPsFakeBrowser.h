#pragma once
// A network neighbourhood made of fixed answers, installed for one test over the fixture's: each container name
// maps to its children or to a failure text of its own, so one container can fail while the others answer. Names are
// loopback addresses or "localhost", so resolving them never leaves the machine.

#include "platform/NetworkBrowser.h"

#include <QHash>
#include <QStringList>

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
  void Fail(const QString& container, const QString& error) { FErrors[container] = error; }
  // Every container that fails when nothing else is said about it.
  void FailEverything(const QString& error) { FDefaultError = error; }

  QList<Platform::TNetResource> Children(const QString& container, QString* error = nullptr) override {
    Calls.append(container);
    const QString failure = FErrors.value(container, FChildren.contains(container) ? QString() : FDefaultError);
    if (error)
      *error = failure;
    return failure.isEmpty() ? FChildren.value(container) : QList<Platform::TNetResource>();
  }

  QStringList Calls;

private:
  Platform::INetworkBrowser* FPrevious;
  QHash<QString, QList<Platform::TNetResource>> FChildren;
  QHash<QString, QString> FErrors;
  QString FDefaultError;
};

} // namespace TestSupport
