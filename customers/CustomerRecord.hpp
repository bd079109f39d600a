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

// Whether a new customer may take this ID. A backslash would place the record below another customer's,
// a control character is no part of a name, and a slash among the first three characters would send the
// customer's pages, which carry them in their names, into another folder.
bool IsNewCustomerIdAllowed(const QString& customerId);

// Whether a new customer's password can key the pages: the page key takes each character as its
// Windows-1252 byte, so characters beyond that character set would all count as one.
bool IsNewPasswordAllowed(const QString& password);

enum class RecordCreation {
    Created,      // the record and its "Pw" are there, and the record is open in the registry
    AlreadyThere, // another running copy made the record since the caller looked; nothing was written
};

// Creates the customer's record at the key path with "Pw" for the password, in one step: however the
// program ends, it leaves no record or a whole one.
RecordCreation CreateCustomerRecord(platform::Registry& registry, const QString& path, const QString& password);

// Removes the customer's record at the key path: its values, and the keys below it that are not other
// customers' records. The key itself stays while other customers' records lie below it, and intermediate
// keys above it that this leaves empty go with it, up to the customers' key.
platform::PruneOutcome DeleteCustomerRecord(platform::Registry& registry, const QString& path);
