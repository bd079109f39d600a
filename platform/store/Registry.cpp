/*
 * Keeps a registry-like tree of keys and typed values in two SQLite tables. Construction opens the
 * file and has prepareSchema accept it, set it up or refuse it, so the other methods can rely on
 * the tables. Paths are split into names and walked level by level to a row id; OpenKey keeps such
 * an id in currentKey_, which relative paths and the value methods then use. Holding the id does
 * not hold the row, so path walks and value writes check it first. A method that leaves its
 * StoreTransaction without commit() undoes its changes.
 */
#include "platform/store/Registry.hpp"
#include "platform/base/Error.hpp"
#include <QStandardPaths>

namespace platform {
namespace {

constexpr qint64 RootKey = 1;

// The type numbers of the registry this store stands in for.
constexpr int StringType = 1;  // REG_SZ
constexpr int BinaryType = 3;  // REG_BINARY
constexpr int IntegerType = 4; // REG_DWORD

// prepareSchema takes a file as its own only when both this and SchemaVersion match the file's
// header; raising the version alone would make existing stores count as Foreign.
constexpr qint64 StoreApplicationId = 0x48726264;
constexpr qint64 SchemaVersion = 1;

// Names are kept twice: as written for listing, and folded for lookups and the uniqueness rules.
// The cascades need foreign_keys switched on, which StoreDatabase does for each connection. The
// last line makes the root, whose id must equal RootKey.
const char* const Schema = R"sql(
CREATE TABLE keys (
    id INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE (parent, folded)
);
CREATE TABLE vals (
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB,
    PRIMARY KEY (key, folded)
) WITHOUT ROWID;
INSERT INTO keys (id, parent, name, folded) VALUES (1, NULL, '', '');
)sql";

// Stored and looked-up names must both pass through here, or a value written as "Name" would not
// be found as "NAME".
QString folded(const QString& name) {
    return name.toCaseFolded();
}

Error setError(const QString& name) {
    return Error(QStringLiteral("Failed to set data for '%1'").arg(name));
}

Error getError(const QString& name) {
    return Error(QStringLiteral("Failed to get data for '%1'").arg(name));
}

Error typeError(const QString& name) {
    return Error(QStringLiteral("Invalid data type for '%1'").arg(name));
}

} // namespace

struct Registry::ParsedPath {
    bool absolute = false;
    QStringList names;
};

struct Registry::StoredValue {
    int type = 0;
    qint64 integer = 0;
    QString text;
    QByteArray bytes;

    // Bytes the value takes in the registry: a string is one byte per character and a closing zero byte.
    qsizetype size() const {
        switch (type) {
        case IntegerType:
            return 4;
        case StringType:
            // UCS-4 counts a character outside the basic plane once, where QString's own length
            // counts two. "abc" gives 3 + 1 = 4.
            return text.toUcs4().size() + 1;
        default:
            return bytes.size();
        }
    }
};

namespace {

// Empty levels ("a\\b", a trailing "\") make the path invalid rather than naming the key above them.
std::optional<QStringList> splitPath(QStringView levels) {
    QStringList names;
    // An empty list means the starting key itself, unlike nullopt, which means an invalid path.
    if (levels.isEmpty())
        return names;
    for (QStringView name : levels.split(u'\\')) {
        if (name.isEmpty())
            return std::nullopt;
        names << name.toString();
    }
    return names;
}

} // namespace

Registry::Registry() : Registry(defaultStoreFile()) {}

Registry::Registry(const QString& storeFile) : db_(storeFile) {
    prepareSchema();
}

QString Registry::defaultStoreFile() {
    // The organisation and application folders are named here, so the path does not depend on the names
    // the application object was given.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ostvald/Harbelind/customers.db");
}

void Registry::prepareSchema() {
    // A new file has zeros in both header fields and no objects, which makes it Empty. Zeros
    // together with a table of some other program make it Foreign, so the schema is not added to
    // it.
    enum class State { Ours, Empty, Foreign };
    auto inspect = [this] {
        StoreStatement applicationId(db_, "PRAGMA application_id");
        StoreStatement version(db_, "PRAGMA user_version");
        StoreStatement objects(db_, "SELECT count(*) FROM sqlite_schema");
        applicationId.step();
        version.step();
        objects.step();
        if (applicationId.integer(0) == StoreApplicationId && version.integer(0) == SchemaVersion)
            return State::Ours;
        if (applicationId.integer(0) == 0 && version.integer(0) == 0 && objects.integer(0) == 0)
            return State::Empty;
        return State::Foreign;
    };

    State state;
    {
        // One read transaction lets the three queries of inspect() see the same state; otherwise
        // another copy could commit its setup between them.
        StoreTransaction read(db_, StoreTransaction::Kind::Read);
        state = inspect();
        read.commit();
    }
    if (state == State::Empty) {
        // Another copy of the program may have set the store up in the meantime.
        StoreTransaction write(db_, StoreTransaction::Kind::Write);
        state = inspect();
        if (state == State::Empty) {
            // Tables and header marks land in one commit, so no other connection can find tables
            // without marks and take the file for Foreign.
            db_.execute(Schema);
            db_.execute(QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2")
                            .arg(StoreApplicationId)
                            .arg(SchemaVersion)
                            .toUtf8()
                            .constData());
            state = State::Ours;
        }
        write.commit();
    }
    if (state != State::Ours)
        db_.failNotAStore();
    // Only now, since switching the journal rewrites the file's header. Readers and the writer of two
    // running copies then do not block each other, and SQLite gives the -wal and -shm files the mode
    // of the store.
    db_.useWriteAheadLog();
}

// Without a current key, a relative path starts at the root too.
qint64 Registry::baseKey(const ParsedPath& path) const {
    return path.absolute || !currentKey_ ? RootKey : *currentKey_;
}

// The current key can vanish: another running copy, or this object, may have removed it.
bool Registry::keyAlive(qint64 key) {
    StoreStatement find(db_, "SELECT 1 FROM keys WHERE id = ?1");
    find.bind(1, key);
    return find.step();
}

std::optional<qint64> Registry::childKey(qint64 parent, const QString& name) {
    StoreStatement find(db_, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
    find.bind(1, parent).bind(2, folded(name));
    if (!find.step())
        return std::nullopt;
    return find.integer(0);
}

std::optional<qint64> Registry::findKey(const ParsedPath& path) {
    qint64 key = baseKey(path);
    // This matters most for a path without names: the loop below does not run, and a removed key
    // would be reported as found.
    if (!keyAlive(key))
        return std::nullopt;
    for (const QString& name : path.names) {
        const std::optional<qint64> child = childKey(key, name);
        if (!child)
            return std::nullopt;
        key = *child;
    }
    return key;
}

std::optional<qint64> Registry::findKey(const QString& path) {
    const bool absolute = path.startsWith(u'\\');
    // Just one leading separator is dropped: "\a\b" gives a and b from the root, "\" gives the
    // root itself, and "\\a" leaves an empty level, hence nullopt.
    const std::optional<QStringList> names = splitPath(QStringView(path).mid(absolute ? 1 : 0));
    if (!names)
        return std::nullopt;
    return findKey(ParsedPath{absolute, *names});
}

bool Registry::KeyExists(const QString& path) {
    StoreTransaction read(db_, StoreTransaction::Kind::Read);
    const bool exists = findKey(path).has_value();
    read.commit();
    return exists;
}

bool Registry::OpenKey(const QString& path, bool canCreate) {
    if (!canCreate) {
        StoreTransaction read(db_, StoreTransaction::Kind::Read);
        const std::optional<qint64> key = findKey(path);
        read.commit();
        if (key)
            currentKey_ = key;
        return key.has_value();
    }

    const bool absolute = path.startsWith(u'\\');
    const std::optional<QStringList> names = splitPath(QStringView(path).mid(absolute ? 1 : 0));
    if (!names)
        return false;
    const ParsedPath parsed{absolute, *names};
    // The write lock comes before the first lookup, so no other copy can create the same child
    // between childKey and the insert, which would then violate the uniqueness rule.
    StoreTransaction write(db_, StoreTransaction::Kind::Write);
    qint64 key = baseKey(parsed);
    if (!keyAlive(key))
        return false;
    for (const QString& name : parsed.names) {
        if (const std::optional<qint64> child = childKey(key, name)) {
            key = *child;
            continue;
        }
        StoreStatement insert(db_, "INSERT INTO keys (parent, name, folded) VALUES (?1, ?2, ?3) RETURNING id");
        insert.bind(1, key).bind(2, name).bind(3, folded(name));
        // One step does the insert and yields the new id. The statement is finalized at the end of
        // each pass, as it must be before commit(): SQLite refuses to commit while a writing
        // statement is unfinished.
        insert.step();
        key = insert.integer(0);
    }
    write.commit();
    // Set after the commit, so that a failed creation leaves the former current key in place.
    currentKey_ = key;
    return true;
}

void Registry::CloseKey() {
    currentKey_.reset();
}

bool Registry::DeleteKey(const QString& path) {
    StoreTransaction write(db_, StoreTransaction::Kind::Write);
    const std::optional<qint64> key = findKey(path);
    if (!key || *key == RootKey)
        return false;
    // One row is enough: the cascades remove the keys below and their values.
    StoreStatement remove(db_, "DELETE FROM keys WHERE id = ?1");
    remove.bind(1, *key).step();
    write.commit();
    return true;
}

PruneOutcome Registry::PruneKey(const QString& path) {
    StoreTransaction write(db_, StoreTransaction::Kind::Write);
    const std::optional<qint64> key = findKey(path);
    if (!key)
        return PruneOutcome::KeyMissing;

    // The key's own values go first; otherwise the query below would find them and count the key
    // as kept.
    StoreStatement removeValues(db_, "DELETE FROM vals WHERE key = ?1");
    removeValues.bind(1, *key).step();
    // A key below stays when it, or a key further down, holds a value; the keys above such a key stay
    // with it, up to the pruned key.
    StoreStatement removeKeys(db_, R"sql(
        WITH RECURSIVE
            below(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN below b ON k.parent = b.id),
            kept(id) AS (SELECT DISTINCT v.key FROM vals v JOIN below b ON v.key = b.id
                         UNION SELECT k.parent FROM keys k JOIN kept ON k.id = kept.id WHERE kept.id <> ?1)
        DELETE FROM keys WHERE id IN below AND id NOT IN kept AND id <> 1)sql");
    // Take P above A and C, A above B, and a value in B: below is P, A, B, C; kept grows from B to
    // A to P, where the walk up stops; C alone is deleted. A key outside kept has no kept key
    // beneath it, so the cascade takes no value along. The root is excluded by its id, so pruning
    // it gives KeyKept even when nothing remains below.
    removeKeys.bind(1, *key).step();
    const bool kept = keyAlive(*key);
    write.commit();
    return kept ? PruneOutcome::KeyKept : PruneOutcome::KeyRemoved;
}

bool Registry::DeleteEmptyKey(const QString& path) {
    StoreTransaction write(db_, StoreTransaction::Kind::Write);
    const std::optional<qint64> key = findKey(path);
    if (!key || *key == RootKey)
        return false;
    StoreStatement remove(db_, R"sql(
        DELETE FROM keys WHERE id = ?1
            AND NOT EXISTS (SELECT 1 FROM keys WHERE parent = ?1)
            AND NOT EXISTS (SELECT 1 FROM vals WHERE key = ?1))sql");
    remove.bind(1, *key).step();
    // The emptiness test is part of the DELETE, so the row count is the answer: 1 when the key
    // went, 0 when a key or value held it.
    const bool removed = db_.changes() > 0;
    write.commit();
    return removed;
}

QStringList Registry::GetKeyNames() {
    QStringList names;
    if (!currentKey_)
        return names;
    StoreStatement list(db_, "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded, name");
    list.bind(1, *currentKey_);
    while (list.step())
        names << list.text(0);
    return names;
}

QStringList Registry::GetValueNames() {
    QStringList names;
    if (!currentKey_)
        return names;
    StoreStatement list(db_, "SELECT name FROM vals WHERE key = ?1 ORDER BY folded, name");
    list.bind(1, *currentKey_);
    while (list.step())
        names << list.text(0);
    return names;
}

// nullopt stands both for no current key and for a missing value; ReadString turns it into an
// empty string, ReadInteger into an error.
std::optional<Registry::StoredValue> Registry::readValue(const QString& name) {
    if (!currentKey_)
        return std::nullopt;
    StoreStatement find(db_, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2");
    find.bind(1, *currentKey_).bind(2, folded(name));
    if (!find.step())
        return std::nullopt;
    StoredValue value;
    value.type = static_cast<int>(find.integer(0));
    switch (value.type) {
    case IntegerType:
        value.integer = find.integer(1);
        break;
    case StringType:
        value.text = find.text(1);
        break;
    default:
        value.bytes = find.bytes(1);
        break;
    }
    return value;
}

bool Registry::ValueExists(const QString& name) {
    if (!currentKey_)
        return false;
    StoreStatement find(db_, "SELECT 1 FROM vals WHERE key = ?1 AND folded = ?2");
    find.bind(1, *currentKey_).bind(2, folded(name));
    return find.step();
}

QString Registry::ReadString(const QString& name) {
    const std::optional<StoredValue> value = readValue(name);
    if (!value)
        return QString();
    if (value->type != StringType)
        throw typeError(name);
    return value->text;
}

int Registry::ReadInteger(const QString& name) {
    const std::optional<StoredValue> value = readValue(name);
    if (!value)
        throw getError(name);
    // A stored string "abc" counts 4 bytes and gives the type error; "abcd" counts 5 and gives the
    // failure to get data.
    if (value->type != IntegerType) {
        // The registry refuses to hand more than four bytes to an integer read before it looks at the type.
        if (value->size() > 4)
            throw getError(name);
        throw typeError(name);
    }
    return static_cast<int>(value->integer);
}

bool Registry::ReadBool(const QString& name) {
    return ReadInteger(name) != 0;
}

// The Write methods end up here. bindData fills placeholder 5, and the StoreStatement::bind
// overload it picks decides whether SQLite stores text, an integer or a blob.
template <typename Bind> void Registry::writeValue(const QString& name, int type, Bind bindData) {
    if (!currentKey_)
        throw setError(name);
    StoreTransaction write(db_, StoreTransaction::Kind::Write);
    // Checked under the write lock. Without it, a key removed meanwhile would surface as a foreign
    // key failure of the database, not as the error for this value.
    if (!keyAlive(*currentKey_))
        throw setError(name);
    // A conflict replaces type and data but not name: writing "NAME" over "Name" keeps the listed
    // spelling "Name".
    StoreStatement upsert(db_, R"sql(
        INSERT INTO vals (key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)
        ON CONFLICT (key, folded) DO UPDATE SET type = excluded.type, data = excluded.data)sql");
    upsert.bind(1, *currentKey_).bind(2, name).bind(3, folded(name)).bind(4, qint64{type});
    bindData(upsert, 5);
    upsert.step();
    write.commit();
}

void Registry::WriteString(const QString& name, const QString& value) {
    writeValue(name, StringType, [&](StoreStatement& s, int index) { s.bind(index, value); });
}

void Registry::WriteInteger(const QString& name, int value) {
    writeValue(name, IntegerType, [&](StoreStatement& s, int index) { s.bind(index, qint64{value}); });
}

void Registry::WriteBool(const QString& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

void Registry::WriteBinaryData(const QString& name, const QByteArray& data) {
    writeValue(name, BinaryType, [&](StoreStatement& s, int index) { s.bind(index, data); });
}

bool Registry::DeleteValue(const QString& name) {
    if (!currentKey_)
        return false;
    // A single statement is a transaction by itself, or joins the one already open, so none is
    // begun here.
    StoreStatement remove(db_, "DELETE FROM vals WHERE key = ?1 AND folded = ?2");
    remove.bind(1, *currentKey_).bind(2, folded(name));
    remove.step();
    return db_.changes() > 0;
}

} // namespace platform
