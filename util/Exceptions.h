#pragma once
// Exception kinds the program raises. Each kind is its own class so that the exception logger can map the
// exact kind (not a kind it derives from) to its sentence; a class derived from one of these is logged as an
// unknown kind with its type name.

#include <QString>
#include <exception>

namespace Util {

// Base of every exception the program raises; carries a message in Qt's string type.
class EQuorvelError : public std::exception {
public:
  explicit EQuorvelError(const QString& message = QString());
  const char* what() const noexcept override;
  const QString& Message() const { return FMessage; }
  // Type name as written in the log for kinds the logger does not know ("EConvertError", ...).
  virtual const char* ClassName() const { return "EQuorvelError"; }

private:
  QString FMessage;
  QByteArray FWhat;
};

#define QUORVEL_EXCEPTION_KIND(Name)                                                                                   \
  class Name : public EQuorvelError {                                                                                  \
  public:                                                                                                              \
    using EQuorvelError::EQuorvelError;                                                                                \
    const char* ClassName() const override { return #Name; }                                                           \
  };

// One class for each kind of failure the exception logger distinguishes, in the order it tests them.
QUORVEL_EXCEPTION_KIND(EInvalidPointer)            // invalid pointer operation
QUORVEL_EXCEPTION_KIND(EAbort)                     // silent abort
QUORVEL_EXCEPTION_KIND(EConvertError)              // conversion error
QUORVEL_EXCEPTION_KIND(EDivByZero)                 // integer division by zero
QUORVEL_EXCEPTION_KIND(EInOutError)                // input/output error
QUORVEL_EXCEPTION_KIND(EIntOverflow)               // integer overflow
QUORVEL_EXCEPTION_KIND(EInvalidCast)               // invalid type cast
QUORVEL_EXCEPTION_KIND(EInvalidOp)                 // invalid floating-point operation
QUORVEL_EXCEPTION_KIND(EOutOfMemory)               // out of memory
QUORVEL_EXCEPTION_KIND(EOverflow)                  // floating-point overflow
QUORVEL_EXCEPTION_KIND(ERangeError)                // range check error
QUORVEL_EXCEPTION_KIND(EUnderflow)                 // floating-point underflow
QUORVEL_EXCEPTION_KIND(EVariantError)              // variant operation error
QUORVEL_EXCEPTION_KIND(EZeroDivide)                // floating-point division by zero
QUORVEL_EXCEPTION_KIND(EArgumentException)         // invalid argument
QUORVEL_EXCEPTION_KIND(EArgumentOutOfRange)        // argument out of range
QUORVEL_EXCEPTION_KIND(EArgumentNil)               // null argument
QUORVEL_EXCEPTION_KIND(EPathTooLong)               // path too long
QUORVEL_EXCEPTION_KIND(ENotSupported)              // operation not supported
QUORVEL_EXCEPTION_KIND(EDirectoryNotFound)         // folder not found
QUORVEL_EXCEPTION_KIND(EFileNotFound)              // file not found
QUORVEL_EXCEPTION_KIND(EListError)                 // list index or list error
QUORVEL_EXCEPTION_KIND(EInvalidOperation)          // invalid operation
QUORVEL_EXCEPTION_KIND(ENoConstructor)             // no constructor
QUORVEL_EXCEPTION_KIND(EHeapException)             // heap error
QUORVEL_EXCEPTION_KIND(EExternal)                  // external (processor or system) exception, general kind
QUORVEL_EXCEPTION_KIND(EExternalException)         // external exception raised from outside
QUORVEL_EXCEPTION_KIND(EMathError)                 // mathematical error, general kind
QUORVEL_EXCEPTION_KIND(EPrivilege)                 // privileged instruction
QUORVEL_EXCEPTION_KIND(EStackOverflow)             // stack overflow
QUORVEL_EXCEPTION_KIND(EControlC)                  // user break (Ctrl+C)
QUORVEL_EXCEPTION_KIND(EPropReadOnly)              // writing a read-only property
QUORVEL_EXCEPTION_KIND(EPropWriteOnly)             // reading a write-only property
QUORVEL_EXCEPTION_KIND(EAssertionFailed)           // assertion failed
QUORVEL_EXCEPTION_KIND(EAbstractError)             // call of an abstract method
QUORVEL_EXCEPTION_KIND(EIntfCastError)             // interface cast error
QUORVEL_EXCEPTION_KIND(EInvalidContainer)          // invalid container
QUORVEL_EXCEPTION_KIND(EInvalidInsert)             // invalid insertion of a control
QUORVEL_EXCEPTION_KIND(EPackageError)              // package error
QUORVEL_EXCEPTION_KIND(EOSError)                   // operating-system error
QUORVEL_EXCEPTION_KIND(EWin32Error)                // system-call error
QUORVEL_EXCEPTION_KIND(ESafecallException)         // safe-call error
QUORVEL_EXCEPTION_KIND(EMonitor)                   // monitor error
QUORVEL_EXCEPTION_KIND(EMonitorLockException)      // monitor lock error
QUORVEL_EXCEPTION_KIND(ENoMonitorSupportException) // monitor not supported
QUORVEL_EXCEPTION_KIND(EProgrammerNotFound)        // programmer not found
QUORVEL_EXCEPTION_KIND(ENotImplemented)            // not implemented
QUORVEL_EXCEPTION_KIND(EAccessViolation)           // access violation: never logged
QUORVEL_EXCEPTION_KIND(EThread)                    // thread error: never logged

#undef QUORVEL_EXCEPTION_KIND

} // namespace Util
