#pragma once
// A shell for tests: records every open, run and properties call and never starts anything. It installs itself
// as the shell in use for as long as it lives.

#include "platform/Shell.h"

#include <QList>
#include <QString>

namespace TestSupport {

struct TShellCall {
  QString Kind; // "Open", "Run" or "ShowProperties"
  QString Target;
  QString Parameters;
  QString Verb;
  QString WorkingFolder;
  bool operator==(const TShellCall&) const = default;
};

class TFakeShell final : public Platform::IShell {
public:
  TFakeShell();
  ~TFakeShell() override;
  TFakeShell(const TFakeShell&) = delete;
  TFakeShell& operator=(const TFakeShell&) = delete;

  bool Open(const QString& target, const QString& parameters) override;
  bool Run(const QString& program, const QString& parameters, const QString& verb,
           const QString& workingFolder) override;
  void ShowProperties(const QString& path, QWidget* owner) override;

  QList<TShellCall> Calls;
  bool Result = true; // what Open and Run answer

private:
  Platform::IShell* FPrevious;
};

} // namespace TestSupport
