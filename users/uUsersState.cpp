/*
 * Holds the shared values; a reset clears only CurrentUser, not the folders.
 */
#include "users/uUsersState.h"

namespace Util {

QString PhotosFolder;
QString CepFolder;
QString CurrentUser;

void ResetUsersState() { CurrentUser.clear(); }

} // namespace Util
