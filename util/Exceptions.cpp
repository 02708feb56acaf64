/*
 * Keeps the message also as UTF-8 bytes, so what() needs no conversion.
 */
#include "util/Exceptions.h"

namespace Util {

EQuorvelError::EQuorvelError(const QString& message) : FMessage(message), FWhat(message.toUtf8()) {}

const char* EQuorvelError::what() const noexcept { return FWhat.constData(); }

} // namespace Util
