#pragma once
// The main window as tests start it: no splash, no modal crash form, no end of the process, and installation
// settings that point at 127.0.0.1 only. Header only, for the test programs that link the main window.

#include "app/ufrmPrincipal.h"

#include <QDialog>

namespace TestSupport {

// Installation settings whose addresses all lead to 127.0.0.1 (for QuorvelTest::UseInstallSettings).
inline const QByteArray kLocalInstallSettings = "[Install]\nInternetProbeURL=http://127.0.0.1:9\nSmtpHost=127.0.0.1\n"
                                                "ProductURL=http://127.0.0.1:9/produtos\n";

inline TPrincipalSetup QuietPrincipalSetup(const QString& aExeFolder) {
  TPrincipalSetup setup;
  setup.ExeFolder = aExeFolder;
  setup.ShowSplash = false;
  setup.ShowModal = [](QDialog*) {};
  setup.Terminate = [](int) {};
  return setup;
}

} // namespace TestSupport
