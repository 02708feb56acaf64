#include "users/uUsersState.h"

namespace Util {

QString PhotosFolder;
QString CepFolder;

} // namespace Util
