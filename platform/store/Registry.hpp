#pragma once
#include "platform/store/StoreDatabase.hpp"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// What PruneKey did to the key it was given.
enum class PruneOutcome {
    KeyMissing, // there was no such key
    KeyRemoved, // the key is gone, with everything below it
    KeyKept,    // the key's values are gone; it stays because keys below it hold values
};

// The store of keys below the current user's root key, where the customer records live. Paths beginning
// with "\" start at the root, others at the current key; "\" separates levels. Key and value names are
// compared without regard to letter case. Each object opens the store afresh, so it sees what other
// running copies of the program wrote before; create one per handler. Every write is one transaction.
class Registry {
public:
    // The user's store: <configuration folder>/Ostvald/Harbelind/customers.db.
    Registry();
    explicit Registry(const QString& storeFile);

    // Makes the operations done while it lives one transaction of the store. It takes the store's write
    // lock at once, so that no other running copy changes anything in between; their changes land together
    // at Commit(), or not at all when it ends without.
    class WriteTransaction {
    public:
        explicit WriteTransaction(Registry& registry) : transaction_(registry.db_, StoreTransaction::Kind::Write) {}
        void Commit() { transaction_.commit(); }

    private:
        StoreTransaction transaction_;
    };

    static QString defaultStoreFile();
    const QString& storeFile() const { return db_.file(); }

    // Whether the key exists; the current key stays as it is.
    bool KeyExists(const QString& path);
    // Makes the key current. With canCreate, creates it and every missing key on its path; without,
    // gives false for a missing key and keeps the current key.
    bool OpenKey(const QString& path, bool canCreate);
    void CloseKey();
    // Removes the key with every key and value below it. The root cannot be removed.
    bool DeleteKey(const QString& path);
    // Removes the key's values and every key below it that holds no value, itself or further down; the
    // key itself goes when nothing is left below it.
    PruneOutcome PruneKey(const QString& path);
    // Removes the key only when it holds neither values nor keys.
    bool DeleteEmptyKey(const QString& path);

    // Names of the current key's sub-keys and values; empty when no key is current.
    QStringList GetKeyNames();
    QStringList GetValueNames();

    bool ValueExists(const QString& name);
    // A missing value, or no current key, reads as the empty string.
    QString ReadString(const QString& name);
    // A missing value, or no current key, fails.
    int ReadInteger(const QString& name);
    // True for every integer other than 0.
    bool ReadBool(const QString& name);

    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, int value);
    // Stored as the integer 1 or 0.
    void WriteBool(const QString& name, bool value);
    void WriteBinaryData(const QString& name, const QByteArray& data);
    bool DeleteValue(const QString& name);

private:
    struct StoredValue;
    struct ParsedPath;

    void prepareSchema();
    qint64 baseKey(const ParsedPath& path) const;
    bool keyAlive(qint64 key);
    std::optional<qint64> childKey(qint64 parent, const QString& name);
    std::optional<qint64> findKey(const ParsedPath& path);
    std::optional<qint64> findKey(const QString& path);
    std::optional<StoredValue> readValue(const QString& name);
    template <typename Bind> void writeValue(const QString& name, int type, Bind bindData);

    StoreDatabase db_;
    std::optional<qint64> currentKey_;
};

} // namespace platform
