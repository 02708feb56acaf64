#include "users/uUsersState.h"

namespace Util {

QString PhotosFolder;
QString CepFolder;
QString CurrentUser;
QString CurrentUserEmail;
QString UserFolder;

void ResetUsersState() {
  CurrentUser.clear();
  CurrentUserEmail.clear();
  UserFolder.clear();
}

} // namespace Util
