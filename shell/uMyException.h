#pragma once
// The exception logger: turns every exception that no code handled into a Portuguese sentence, writes it to the
// log and tells the main window. The exact kind of the exception selects the sentence; a kind derived from a
// known one is logged as an unknown kind with its own type name.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <typeinfo>

using TOnExceptionDO = std::function<void(const QString& aException)>;

class TMyException : public QObject {
  Q_OBJECT
public:
  explicit TMyException(QObject* parent = nullptr);
  ~TMyException() override;

  // The handler of unhandled exceptions: logs the sentence of the exception's kind, then tells p_OnException.
  void AppException(QObject* Sender, const std::exception& E);
  // The same for an exception caught as (...): the exception in flight is examined.
  void AppException(QObject* Sender, std::exception_ptr E);

  QString iLogString() const { return FLogString; }
  // Logs aText as an entry "Ocorreu uma exceção" with status "Exception"; a failure of the log propagates.
  void iLogString(const QString& aText);

  TOnExceptionDO p_OnException() const { return FOnException; }
  void p_OnException(TOnExceptionDO aEvent) { FOnException = std::move(aEvent); }

  // The sentence for an exception of exactly this kind, empty when the kind is not in the table.
  static QString KnownKindText(const std::type_info& aKind);
  // Type name of a kind as written for unknown kinds: the class name without namespaces.
  static QString KindName(const std::type_info& aKind);

  // The logger that receives exceptions escaping event handlers (see TQuorvelApplication): the one installed
  // last; nullptr uninstalls. A logger uninstalls itself when destroyed.
  static void Install(TMyException* aLogger);
  static TMyException* Installed();
  // Hands a failure sentence to the installed logger; without one (a form used on its own) the log gets the same
  // "Ocorreu uma exceção" entry directly. A failure of the log itself reaches the caller.
  static void LogText(const QString& aText);

private:
  void Handle(const std::type_info& aKind, const QString& aMessage, bool aSilent);

  QString FLogString;
  TOnExceptionDO FOnException;
};
