#include "tests/support/FakeShell.h"

namespace TestSupport {

TFakeShell::TFakeShell() { Platform::SetShell(this); }

TFakeShell::~TFakeShell() { Platform::SetShell(nullptr); }

bool TFakeShell::Open(const QString& target, const QString& parameters) {
  Calls.append({QStringLiteral("Open"), target, parameters, QString(), QString()});
  return Result;
}

bool TFakeShell::Run(const QString& program, const QString& parameters, const QString& verb,
                     const QString& workingFolder) {
  Calls.append({QStringLiteral("Run"), program, parameters, verb, workingFolder});
  return Result;
}

void TFakeShell::ShowProperties(const QString& path, QWidget* owner) {
  Q_UNUSED(owner);
  Calls.append({QStringLiteral("ShowProperties"), path, QString(), QString(), QString()});
}

} // namespace TestSupport
