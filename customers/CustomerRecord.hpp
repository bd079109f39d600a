#pragma once
#include "platform/store/Registry.hpp"
#include <QString>

// The key that holds every customer key. It is created with the first customer and never removed.
QString CustomersKeyPath();

// The customer's key: the customers' key and the enciphered ID. A backslash in the ID stays one, so such
// a customer's key lies a level deeper, below the key named after the part of the ID before it.
QString CustomerKeyPath(const QString& customerId);

// Whether the typed password fits the record open in the registry. A record without "Pw", or no record
// at all, fits no password.
bool PasswordFits(platform::Registry& registry, const QString& typedPassword);

// Stores "Pw" in the record open in the registry: a hash of the password, never the password itself.
void WriteCustomerPassword(platform::Registry& registry, const QString& password);

// Removes the customer's record at the key path: its values, and the keys below it that are not other
// customers' records. The key itself stays while other customers' records lie below it, and intermediate
// keys above it that this leaves empty go with it, up to the customers' key.
platform::PruneOutcome DeleteCustomerRecord(platform::Registry& registry, const QString& path);
