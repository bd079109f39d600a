#pragma once
#include <QString>

namespace platform {

// An Argon2id hash of the password's UTF-8 bytes, in the self-describing text form that VerifyPassword
// takes back (algorithm, limits and salt included).
QString HashPassword(const QString& password);

// Whether the typed password is the one that storedHash was made from. An empty or malformed stored
// value never fits.
bool VerifyPassword(const QString& storedHash, const QString& typed);

// Hashing with the smallest limits Argon2id allows, so that tests stay quick; hashes made either way
// verify alike.
void setFastHashingForTests(bool fast);

} // namespace platform
