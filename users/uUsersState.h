#pragma once
// Shared values of the users subsystem: the password system chosen in basic configuration and the folders that
// basic configuration fixes under the user's document folder (PersonalFolder lives in Util with the others).

#include <QString>

// The password system: the logins file (ssBasic), a database (ssBD, which behaves like ssNone) or none. The
// value is stored as the index of the choice, so the order must stay.
enum TSSenha { ssBasic, ssBD, ssNone };

namespace Util {

extern QString PhotosFolder; // PersonalFolder + "/Fotos"
extern QString CepFolder;    // the address-data folder "cep"

// The name of the user logged in; empty until a login.
extern QString CurrentUser;
// Empties the users' shared values (at a logout, and between tests).
void ResetUsersState();

} // namespace Util
