#pragma once
// The program's application object: every exception that escapes an event handler (a click, a timer, a queued
// call) is handed to the installed exception logger instead of ending the program.

#include <QApplication>
#include <functional>

class TQuorvelApplication : public QApplication {
  Q_OBJECT
public:
  TQuorvelApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Runs a delivery; an exception escaping it goes to TMyException::Installed() (when there is one) and the
  // delivery counts as not handled. Nothing escapes from here, not even a failure of the logger itself.
  static bool DeliverGuarded(QObject* receiver, const std::function<bool()>& deliver);

  // Loads Qt's own Brazilian Portuguese texts (standard buttons "Sim", "Não", "Cancelar", file dialogs) into the
  // running application, once. False when the translation files are not installed.
  static bool LoadQtTranslations();
};
