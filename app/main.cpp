// Program entry: the application titled "Quorvel"; creating the main window runs the whole start-up, then the
// message loop runs until the main window closes. Only one program runs per user: a second start hands over to
// the running one, which comes forward, and ends at once with status 0.

#include "app/ufrmPrincipalA.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "shell/uQuorvelApplication.h"
#include "transfer/ufrmHistorico.h"
#include "util/Dialogs.h"

#include <QIcon>
#include <QTimer>

namespace {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/quorvel-%1.png").arg(size), QSize(size, size));
  return icon;
}

// Brings the window the user works in forward: an open modal window (the crash window at start-up, a question)
// rather than the main window behind it; a minimized window is restored to the state it had.
void BringForward(QWidget& aMainWindow) {
  QWidget* window = QApplication::activeModalWidget();
  if (!window)
    window = &aMainWindow;
  window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->show();
  window->raise();
  window->activateWindow();
}

} // namespace

int main(int argc, char** argv) {
  TQuorvelApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  TQuorvelApplication::LoadQtTranslations();
  // The desktop pairs the windows with the entry quorvel.desktop (and its icon) by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("quorvel"));
  QApplication::setWindowIcon(ProgramIcon());

  // Two programs would rewrite each other's settings, log and documents: the lock lives in the data folder.
  Platform::TSingleInstance instance(Platform::DocumentsFolder() + QStringLiteral("/Zenva/Apps/") +
                                     QApplication::applicationName());
  switch (instance.Start()) {
  case Platform::TSingleInstance::srFirst:
    break;
  case Platform::TSingleInstance::srHandedOver:
    return 0;
  case Platform::TSingleInstance::srUnreachable:
    Util::Dialogs().Error(QStringLiteral("O Quorvel já está em execução, mas não respondeu."));
    return 1;
  }

  TfrmPrincipalA window;
  QObject::connect(&instance, &Platform::TSingleInstance::ActivationRequested, &window,
                   [&window] { BringForward(window); });
  window.show();
  // A run cut short by a crash is asked about once the main window is up.
  QTimer::singleShot(0, &window, [&window] { AskAboutInterruptedRuns(&window); });
  return TQuorvelApplication::exec();
}
