#include "shell/uQuorvelApplication.h"

#include "shell/uMyException.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

bool TQuorvelApplication::LoadQtTranslations() {
  static QTranslator* installed = nullptr;
  if (installed)
    return true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  // The interface is in Brazilian Portuguese whatever the desktop's language, so the standard texts are too.
  if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}
