#include "shell/uQuorvelApplication.h"

#include "shell/uMyException.h"

TQuorvelApplication::TQuorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQuorvelApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverGuarded(receiver, [&] { return QApplication::notify(receiver, event); });
}

bool TQuorvelApplication::DeliverGuarded(QObject* receiver, const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (...) {
    if (TMyException* logger = TMyException::Installed()) {
      try {
        logger->AppException(receiver, std::current_exception());
      } catch (...) {
        // The log itself failed; there is nowhere left to report it, and the event loop must go on.
      }
    }
    return false;
  }
}
