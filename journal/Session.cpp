/*
 * Defines the session's globals; clearing them leaves ProgramDir alone, as it outlives a session.
 */
#include "journal/Session.hpp"
#include "platform/base/Wipe.hpp"

QString CurrentCustomer;
QString CurrentPassword;
std::string SessionKey;
QString ProgramDir;

void ClearSessionData() {
    CurrentCustomer.clear();
    platform::wipe(CurrentPassword);
    platform::wipe(SessionKey);
}
