// The exception logger: exact kinds to sentences, unknown and derived kinds, silent kinds, and exceptions that
// escape an event handler.

#include "shell/uMyException.h"
#include "shell/uQuorvelApplication.h"
#include "storage/StorageText.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QFileInfo>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

// Raises exceptions of many kinds into the exception logger and compares its sentence, its log
// file and the text told to its listener. The fixture gives each test a fresh logger, whose
// callback collects the told texts. RaiseInto really throws and catches, so the logger works from
// a std::exception_ptr, while the later tests go through DeliverGuarded, which reaches a logger
// only once it is installed. The installed logger is shared by the whole program, so the pointer
// to it must not outlive the test.
class EDerivedConvert : public Util::EConvertError {
public:
  using EConvertError::EConvertError;
};

// Hands an exception in flight to the logger, as the guarded event delivery does.
template <typename E> void RaiseInto(TMyException& logger, const E& e) {
  try {
    // Throws a copy with the static type E, so the kind the logger sees is exactly the template's
    // type.
    throw e;
  } catch (...) {
    logger.AppException(nullptr, std::current_exception());
  }
}

class ExceptionTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    logger.p_OnException([this](const QString& text) { told.append(text); });
  }
  QString Log() const {
    return QFileInfo::exists(Util::LogFileName) ? StorageText::Decode(ReadFile(Util::LogFileName)) : QString();
  }
  template <typename E> void Raise(const E& e) { RaiseInto(logger, e); }

  TMyException logger;
  QStringList told;
};

struct KindCase {
  // A function rather than a stored exception, since the kinds share no one type that could hold
  // them in the table without losing the exact kind.
  std::function<void(TMyException&)> raise;
  QString text;
};

TEST_F(ExceptionTest, ExactKindsGiveTheirSentences) {
  const KindCase cases[] = {
      {[](TMyException& t) { RaiseInto(t, Util::EConvertError("x")); }, "Erro de Conversão de tipos."},
      {[](TMyException& t) { RaiseInto(t, Util::EInvalidPointer("x")); }, "Erro de Ponteiro."},
      {[](TMyException& t) { RaiseInto(t, Util::EFileNotFound("x")); }, "Arquivo não encontrado"},
      {[](TMyException& t) { RaiseInto(t, Util::EOSError("x")); }, "Erro do Sistem Operacional."},
      {[](TMyException& t) { RaiseInto(t, Util::ENotImplemented("x")); }, "Não implementado."},
      {[](TMyException& t) { RaiseInto(t, std::bad_alloc()); }, "Memória insuficiente."},
      {[](TMyException& t) { RaiseInto(t, std::out_of_range("x")); }, "Erro de argumento Limite fora do permitido."},
      {[](TMyException& t) { RaiseInto(t, std::system_error(std::make_error_code(std::errc::io_error))); },
       "Erro do Sistem Operacional."},
  };
  for (const KindCase& c : cases) {
    told.clear();
    c.raise(logger);
    EXPECT_EQ(logger.iLogString(), c.text);
    EXPECT_EQ(told, QStringList{c.text});
  }
}

TEST_F(ExceptionTest, ConversionErrorIsLoggedAsAnExceptionEntry) {
  logger.AppException(nullptr, Util::EConvertError("'abc' is not a valid integer"));
  const QString log = Log();
  EXPECT_TRUE(log.startsWith("[LogZenva]")) << log.toStdString();
  EXPECT_TRUE(log.contains("-Exception=Ocorreu uma exceção")) << log.toStdString();
  EXPECT_TRUE(log.contains("Erro de Conversão de tipos.")) << log.toStdString();
}

TEST_F(ExceptionTest, DerivedAndUnknownKindsNameTheirType) {
  // Derives from EConvertError but does not get its sentence, as only an exact kind matches. The
  // int further down carries no message, so the text ends after "Mess: ".
  Raise(EDerivedConvert("boom"));
  EXPECT_EQ(logger.iLogString(), "Exceção desconhecida. ClassType:EDerivedConvert Mess: boom");
  Raise(std::runtime_error("falhou"));
  EXPECT_EQ(logger.iLogString(), "Exceção desconhecida. ClassType:runtime_error Mess: falhou");
  Raise(42);
  EXPECT_EQ(logger.iLogString(), "Exceção desconhecida. ClassType:int Mess: ");
  EXPECT_TRUE(Log().contains("ClassType:EDerivedConvert Mess: boom"));
}

TEST_F(ExceptionTest, AccessViolationAndThreadErrorsLogNothing) {
  Raise(Util::EAccessViolation("Access violation at address 0"));
  Raise(Util::EThread("x"));
  // Silent because of its text: a runtime_error with another message is logged as unknown, as with
  // "falhou" above.
  Raise(std::runtime_error("Thread Error: Identificador inválido (6)"));
  EXPECT_FALSE(QFileInfo::exists(Util::LogFileName));
  // The listener is called for silent kinds too; it gets the current sentence, which is still
  // empty here.
  EXPECT_EQ(told, (QStringList{"", "", ""}));

  Raise(Util::EAbort("x"));
  Raise(Util::EAccessViolation("x"));
  EXPECT_EQ(told.last(), "Abort exception.") << "the previous text is told again";
}

TEST_F(ExceptionTest, WritingTheLogStringLogsIt) {
  logger.iLogString("Exceção ao mover arquivos para common");
  EXPECT_EQ(logger.iLogString(), "Exceção ao mover arquivos para common");
  EXPECT_TRUE(Log().contains("Exceção ao mover arquivos para common"));
  EXPECT_TRUE(told.isEmpty()) << "only handled exceptions are told";
}

TEST_F(ExceptionTest, EscapingExceptionsReachTheInstalledLogger) {
  auto throwing = []() -> bool { throw Util::EDivByZero("x"); };
  EXPECT_FALSE(TQuorvelApplication::DeliverGuarded(nullptr, throwing)) << "no logger installed: still contained";
  EXPECT_TRUE(told.isEmpty());

  TMyException::Install(&logger);
  EXPECT_FALSE(TQuorvelApplication::DeliverGuarded(nullptr, throwing));
  EXPECT_EQ(told, QStringList{"Divisão por zero."});
  EXPECT_TRUE(TQuorvelApplication::DeliverGuarded(nullptr, [] { return true; }));

  // A log that cannot be written does not escape either.
  Util::LogFileName = TempPath("no-such-folder-file") + "/sub/Log.log";
  // A plain file stands where the log path needs a folder, so Log.log cannot be created below it.
  QFile blocker(TempPath("no-such-folder-file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(TQuorvelApplication::DeliverGuarded(nullptr, throwing));
  // Clears the program-wide pointer before the fixture's logger goes away with the test.
  TMyException::Install(nullptr);
}

TEST_F(ExceptionTest, DestroyedLoggerUninstallsItself) {
  {
    TMyException temporary;
    TMyException::Install(&temporary);
    EXPECT_EQ(TMyException::Installed(), &temporary);
  }
  // If the pointer stayed set, it would dangle after the block and the next guarded delivery would
  // use a dead logger.
  EXPECT_EQ(TMyException::Installed(), nullptr);
}

} // namespace
