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

// The user logged in through the logins file: login name, e-mail and own folder (PersonalFolder + "/" + name).
// They keep their values after a logout until another user logs in.
extern QString CurrentUser;
extern QString CurrentUserEmail;
extern QString UserFolder;

// Empties the users' values above; tests call it together with ResetSharedState.
void ResetUsersState();

} // namespace Util
