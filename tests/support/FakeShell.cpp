#include "tests/support/FakeShell.h"

namespace TestSupport {

TFakeShell::TFakeShell() : FPrevious(&Platform::Shell()) { Platform::SetShell(this); }

// Puts back whatever was installed before, so a test may nest a fake inside the fixture's own.
TFakeShell::~TFakeShell() { Platform::SetShell(FPrevious); }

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
