#pragma once
#include "platform/store/Registry.hpp"
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

enum class RecordCreation {
    Created,      // the record and its "Pw" are there
    AlreadyThere, // another running copy made the record since the caller looked; nothing was written
};

enum class ValueKind { String, Integer, Boolean };

// A value of the record besides "Pw": its name in the record and how it is stored there.
struct RecordValue {
    const char* name;
    ValueKind kind;
};

// A customer's record in the store: the key named after the enciphered customer ID, holding "Pw" (a hash of
// the password, never the password itself) and the values of a saved desktop. Each object opens the store
// afresh, so it sees what other running copies wrote before it; make one per handler.
class CustomerRecord {
public:
    // The key that holds every customer key. It is created with the first customer and never removed.
    static QString customersKeyPath();
    // The customers' key and the enciphered ID. A backslash in the ID stays one, so such a customer's key
    // lies a level deeper, below the key named after the part of the ID before it.
    static QString keyPath(const QString& customerId);

    // Whether a new customer may take this ID. A backslash would place the record below another customer's,
    // a control character is no part of a name, and a slash among the first three characters would send the
    // customer's pages, which carry them in their names, into another folder.
    static bool isNewIdAllowed(const QString& customerId);
    // Whether a new customer's password can key the pages: the page key takes each character as its
    // Windows-1252 byte, so characters beyond that character set would all count as one.
    static bool isNewPasswordAllowed(const QString& password);

    // Creates the record with "Pw" for the password, in one step: however the program ends, it leaves no
    // record or a whole one.
    static RecordCreation create(const QString& customerId, const QString& password);

    // The record, when the store holds it.
    static std::optional<CustomerRecord> find(const QString& customerId);
    // The customer's record, whether the store holds it or not: a missing one holds no value and fits no
    // password.
    explicit CustomerRecord(const QString& customerId);

    // A record without "Pw" fits no password.
    bool passwordFits(const QString& typedPassword);

    // Removes the record: its values, and the keys below it that are not other customers' records. The key
    // itself stays while other customers' records lie below it, and intermediate keys above it that this
    // leaves empty go with it, up to the customers' key.
    platform::PruneOutcome remove();

    bool holds(const RecordValue& value);
    // A value stored with another kind than its own fails with the store's error.
    QVariant read(const RecordValue& value);
    // Writes the values in their order, all in one transaction: a write that fails leaves the earlier ones
    // as they were. A record removed meanwhile is not made again, since without "Pw" it would lock its ID
    // out; that fails with "The customer <ID> no longer exists; nothing was saved."
    void replace(const std::vector<std::pair<RecordValue, QVariant>>& values);

private:
    QString customerId_;
    QString path_;
    platform::Registry registry_;
    bool found_;
};
