#pragma once
#include <QString>
#include <string>

// The session: all three empty while no session is open, all three set by a successful identification.
extern QString CurrentCustomer;
extern QString CurrentPassword;
extern std::string SessionKey;
// The program's folder, ending in "/"; set when the main window is created and each time it becomes active.
extern QString ProgramDir;

// Empties the session, wiping the password and the key.
void ClearSessionData();
