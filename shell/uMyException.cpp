/*
 * Turns an exception into a log entry and a notification. Both AppException overloads end in
 * Handle, which looks up the exception's dynamic type in a table of fixed sentences and falls back
 * to the type name plus message when there is no row. The text then goes through iLogString, which
 * remembers it and writes the log, and last the p_OnException callback receives the remembered
 * text. One process-wide pointer names the installed logger; LogText uses it and writes to the log
 * directly when it is null.
 */
#include "shell/uMyException.h"

#include "util/Exceptions.h"
#include "util/Util.h"

#include <any>
#include <cxxabi.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>
#include <typeindex>
#include <unordered_map>
#include <variant>

namespace {

// Not owned: Install only stores the address, and the logger's destructor clears it.
TMyException* gInstalled = nullptr;

// Kind can be a reference because type_info objects live until the program ends. Text is UTF-8 and
// is decoded when the lookup map is built.
struct TKindText {
  const std::type_info& Kind;
  const char* Text;
};

// The program's own kinds, one per failure the logger distinguishes, then the standard library's kinds that
// mean the same failure.
const TKindText kKindTexts[] = {
    {typeid(Util::EInvalidPointer), "Erro de Ponteiro."},
    {typeid(Util::EAbort), "Abort exception."},
    {typeid(Util::EConvertError), "Erro de Conversão de tipos."},
    {typeid(Util::EDivByZero), "Divisão por zero."},
    {typeid(Util::EInOutError), "Erro de entrada e saída."},
    {typeid(Util::EIntOverflow), "Overflow em inteiro."},
    {typeid(Util::EInvalidCast), "TypeCast inválido."},
    {typeid(Util::EInvalidOp), "Operação de ponto flutuante inválida."},
    {typeid(Util::EOutOfMemory), "Memória insuficiente."},
    {typeid(Util::EOverflow), "Resultado de um cálculo com número real excedeu o limite."},
    {typeid(Util::ERangeError), "Valor excede o limite do tipo inteiro ao qual foi atribuída"},
    {typeid(Util::EUnderflow), "Resultado de um cálculo com número real é menor que a faixa válida"},
    {typeid(Util::EVariantError), "Erro em operação com variant"},
    {typeid(Util::EZeroDivide), "Divisão de real por zero"},
    {typeid(Util::EArgumentException), "Erro de argumento."},
    {typeid(Util::EArgumentOutOfRange), "Erro de argumento Limite fora do permitido."},
    {typeid(Util::EArgumentNil), "Argumento nulo não permitido"},
    {typeid(Util::EPathTooLong), "Caminho muito longo."},
    {typeid(Util::ENotSupported), "Não suportado."},
    {typeid(Util::EDirectoryNotFound), "Pasta não encontrada"},
    {typeid(Util::EFileNotFound), "Arquivo não encontrado"},
    {typeid(Util::EListError), "Erro de listagem."},
    {typeid(Util::EInvalidOperation), "Operação inválida."},
    {typeid(Util::ENoConstructor), "Sem construtor."},
    {typeid(Util::EHeapException), "Erro no heap."},
    {typeid(Util::EExternal), "Erro externo."},
    {typeid(Util::EExternalException), "Erro externo."},
    {typeid(Util::EMathError), "Erro de comparação."},
    {typeid(Util::EPrivilege), "Privilégio requerido."},
    {typeid(Util::EStackOverflow), "Stack Overflow."},
    {typeid(Util::EControlC), "Erro de Controle."},
    {typeid(Util::EPropReadOnly), "Erro de leitura de propriedade."},
    {typeid(Util::EPropWriteOnly), "Erro de escrita em propiedade."},
    {typeid(Util::EAssertionFailed), "Assertion Falhou."},
    {typeid(Util::EAbstractError), "Erro abstrato."},
    {typeid(Util::EIntfCastError), "IntF Cast Error."},
    {typeid(Util::EInvalidContainer), "Container inválido."},
    {typeid(Util::EInvalidInsert), "Inserção inválida."},
    {typeid(Util::EPackageError), "Erro de Pacote."},
    {typeid(Util::EOSError), "Erro do Sistem Operacional."},
    {typeid(Util::EWin32Error), "Erro em Win32."},
    {typeid(Util::ESafecallException), "SafeCall Error."},
    {typeid(Util::EMonitor), "Monitor Error."},
    {typeid(Util::EMonitorLockException), "Erro de trancamento de Monitor."},
    {typeid(Util::ENoMonitorSupportException), "Monitor não suportado."},
    {typeid(Util::EProgrammerNotFound), "Programmer não encontrado."},
    {typeid(Util::ENotImplemented), "Não implementado."},
    // Standard kinds. Only the exact kinds: a filesystem_error (derived from system_error) stays unknown, so a
    // file failure does not end the program the way an operating-system error does.
    {typeid(std::bad_alloc), "Memória insuficiente."},
    {typeid(std::bad_array_new_length), "Memória insuficiente."},
    {typeid(std::bad_cast), "TypeCast inválido."},
    {typeid(std::bad_any_cast), "TypeCast inválido."},
    {typeid(std::bad_variant_access), "Erro em operação com variant"},
    {typeid(std::invalid_argument), "Erro de argumento."},
    {typeid(std::out_of_range), "Erro de argumento Limite fora do permitido."},
    {typeid(std::length_error), "Erro de listagem."},
    {typeid(std::overflow_error), "Overflow em inteiro."},
    {typeid(std::underflow_error), "Resultado de um cálculo com número real é menor que a faixa válida"},
    {typeid(std::range_error), "Valor excede o limite do tipo inteiro ao qual foi atribuída"},
    {typeid(std::system_error), "Erro do Sistem Operacional."},
};

// Builds the lookup map on first use and never frees it, so it can still be read while static
// objects are being destroyed. emplace keeps the first entry for a key, so if two rows ever named
// the same type, the upper one would win.
const std::unordered_map<std::type_index, QString>& KindTexts() {
  static const auto* map = [] {
    auto* m = new std::unordered_map<std::type_index, QString>();
    for (const TKindText& entry : kKindTexts)
      m->emplace(std::type_index(entry.Kind), QString::fromUtf8(entry.Text));
    return m;
  }();
  return *map;
}

// The program's own exceptions carry a QString, which is taken as it is; for others what() is
// decoded as UTF-8.
QString MessageOf(const std::exception& E) {
  if (const auto* own = dynamic_cast<const Util::EQuorvelError*>(&E))
    return own->Message();
  return QString::fromUtf8(E.what());
}

// Access violations and thread errors are never logged; the thread-handle text marks the latter when it comes
// wrapped in another kind.
bool IsSilent(const std::exception* E, const QString& aMessage) {
  // dynamic_cast also accepts kinds derived from these two, unlike the table's exact match.
  // Neither has a row in kKindTexts; giving them one would make Handle log them, since it asks the
  // table first.
  if (E && (dynamic_cast<const Util::EAccessViolation*>(E) || dynamic_cast<const Util::EThread*>(E)))
    return true;
  return aMessage.contains(QStringLiteral("Thread Error: Identificador inválido"));
}

} // namespace

TMyException::TMyException(QObject* parent) : QObject(parent) {}

TMyException::~TMyException() {
  // Only the installed logger clears the pointer, so destroying an older one leaves its successor
  // in place.
  if (gInstalled == this)
    gInstalled = nullptr;
}

void TMyException::Install(TMyException* aLogger) { gInstalled = aLogger; }

TMyException* TMyException::Installed() { return gInstalled; }

// The key is the exact type, so a class derived from a listed one gives an empty string. Handle
// takes that empty result as "unknown kind", so a row's text must not be empty.
QString TMyException::KnownKindText(const std::type_info& aKind) {
  const auto& texts = KindTexts();
  const auto found = texts.find(std::type_index(aKind));
  return found == texts.end() ? QString() : found->second;
}

QString TMyException::KindName(const std::type_info& aKind) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling
  // fails, the raw name() is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(aKind.name(), nullptr, nullptr, &status),
                                                   std::free);
  QString name = status == 0 && demangled ? QString::fromUtf8(demangled.get()) : QString::fromUtf8(aKind.name());
  // "Util::EConvertError" -> "EConvertError"; template arguments keep their own qualifiers.
  const int templateStart = name.indexOf(QLatin1Char('<'));
  // The search runs backwards from the first '<', or from the end when there is none. For
  // "std::vector<Util::X>" the '<' is at 11 and the "::" found is at 3, so the result is
  // "vector<Util::X>"; searching from the end would have cut inside the argument and left "X>".
  const int lastScope = name.lastIndexOf(QStringLiteral("::"), templateStart < 0 ? -1 : templateStart);
  if (lastScope >= 0)
    name = name.mid(lastScope + 2);
  return name;
}

void TMyException::LogText(const QString& aText) {
  // This path also updates the logger's remembered text, but it does not call p_OnException; only
  // Handle does.
  if (TMyException* logger = Installed()) {
    logger->iLogString(aText);
    return;
  }
  Util::AddLogDetail(aText);
  Util::WriteLog(QStringLiteral("Ocorreu uma exceção"), Util::PendingLogDetails, Util::LogFileName,
                 QStringLiteral("Exception"));
}

void TMyException::iLogString(const QString& aText) {
  // Stored before the log is written, so the getter returns this text even if writing throws.
  FLogString = aText;
  Util::AddLogDetail(aText);
  Util::WriteLog(QStringLiteral("Ocorreu uma exceção"), Util::PendingLogDetails, Util::LogFileName,
                 QStringLiteral("Exception"));
}

// Shared end of both AppException overloads. aSilent matters only for a kind without a table row;
// aMessage appears only in the unknown-kind text, because a known kind logs its fixed sentence
// alone.
void TMyException::Handle(const std::type_info& aKind, const QString& aMessage, bool aSilent) {
  const QString known = KnownKindText(aKind);
  if (!known.isEmpty())
    iLogString(known);
  else if (!aSilent)
    iLogString(QStringLiteral("Exceção desconhecida. ClassType:") + KindName(aKind) + QStringLiteral(" Mess: ") +
               aMessage);
  // Comes after logging, so an exception from the log leaves Handle before the callback runs.
  if (FOnException)
    FOnException(FLogString);
}

void TMyException::AppException(QObject* Sender, const std::exception& E) {
  Q_UNUSED(Sender);
  const QString message = MessageOf(E);
  // typeid on a reference to a polymorphic class gives the type of the object actually thrown, not
  // std::exception, and the table lookup depends on that.
  Handle(typeid(E), message, IsSilent(&E, message));
}

void TMyException::AppException(QObject* Sender, std::exception_ptr E) {
  // std::rethrow_exception must not be given a null pointer, so an empty one is dropped without
  // logging.
  if (!E)
    return;
  // Rethrowing is the way to get from an exception_ptr back to a typed object, and the handling
  // stays inside the catch blocks because the exception is current there.
  try {
    std::rethrow_exception(E);
  } catch (const std::exception& e) {
    // An exception thrown from this call, such as a log failure, is not caught by the catch (...)
    // beside it and reaches the caller.
    AppException(Sender, e);
  } catch (...) {
    // Reached for thrown values not derived from std::exception, which have no message. A thrown
    // int is logged as "Exceção desconhecida. ClassType:int Mess: ". The runtime may give no type
    // for a foreign exception, and then void stands in for it.
    const std::type_info* kind = abi::__cxa_current_exception_type();
    Handle(kind ? *kind : typeid(void), QString(), false);
  }
}
