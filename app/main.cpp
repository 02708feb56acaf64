// Program entry: the application titled "Quorvel"; creating the main window runs the whole start-up, then the
// message loop runs until the main window closes.

#include "app/ufrmPrincipalA.h"
#include "shell/uQuorvelApplication.h"

int main(int argc, char** argv) {
  TQuorvelApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  TQuorvelApplication::LoadQtTranslations();
  TfrmPrincipalA window;
  window.show();
  return TQuorvelApplication::exec();
}
