#include "platform/store/StoreDatabase.hpp"
#include "platform/base/Error.hpp"
#include "platform/store/PrivateFolder.hpp"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Long enough for another running copy to finish any write of its own.
constexpr int BusyTimeoutMs = 10000;

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void createStoreFolders(const QString& folder) {
    if (const std::optional<FolderFailure> failure = CreatePrivateFolders(folder))
        throw Error(QStringLiteral("Cannot create the folder '%1' of the customer store: %2.")
                        .arg(failure->path, systemError(failure->error)));
}

// Created here rather than by SQLite, so that the file is never readable by others, whatever the umask.
void createPrivateFile(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    // O_EXCL makes creation and the test for an existing file one step; a file already there keeps
    // its mode. The new file has no bytes, which SQLite takes as an empty database.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return;
        throw Error(QStringLiteral("Cannot create the customer store '%1': %2.").arg(file, systemError(errno)));
    }
    ::fchmod(fd, 0600);
    ::close(fd);
}

} // namespace

void StoreDatabase::Close::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

StoreDatabase::StoreDatabase(const QString& file) : file_(file) {
    createStoreFolders(QFileInfo(file).absolutePath());
    createPrivateFile(file);

    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, SQLite cannot make the file itself with other rights. The
    // extended codes asked for here are the reason for masking with 0xFF further down.
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
    // SQLite can hand out a connection even when opening fails. Owned before the check, it is
    // closed on the throw, and fail() can read its message.
    db_.reset(db);
    if (rc != SQLITE_OK)
        fail(rc);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    execute("PRAGMA synchronous = FULL");
    // SQLite keeps this setting per connection, and the cascading deletes of the registry's tables
    // depend on it.
    execute("PRAGMA foreign_keys = ON");
    // Removed records, password hashes included, are overwritten rather than left in free pages.
    execute("PRAGMA secure_delete = ON");
}

void StoreDatabase::execute(const char* sql) {
    const int rc = sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

void StoreDatabase::useWriteAheadLog() {
    // The switch does not wait for the busy handler. When another copy of the program holds the file at
    // this moment, the switch is left to a later opening: the rollback journal is just as safe meanwhile.
    const int rc = sqlite3_exec(handle(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_BUSY)
        fail(rc);
}

int StoreDatabase::changes() const {
    return sqlite3_changes(handle());
}

void StoreDatabase::fail(int resultCode) const {
    // The low byte is the primary code: 517, a busy snapshot, becomes 5, which is SQLITE_BUSY.
    switch (resultCode & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        // Throws, so control does not run on into the busy case.
        failNotAStore();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw Error(
            QStringLiteral("The customer store '%1' is kept busy by another program; please try again.").arg(file_));
    default:
        break;
    }
    const char* detail = handle() ? sqlite3_errmsg(handle()) : sqlite3_errstr(resultCode);
    throw Error(QStringLiteral("The customer store '%1' cannot be used: %2.").arg(file_, QString::fromUtf8(detail)));
}

void StoreDatabase::failNotAStore() const {
    throw Error(QStringLiteral("The customer store '%1' is damaged or is not a customer store. It has been left "
                               "as it is; move it away to start with an empty store.")
                    .arg(file_));
}

void StoreStatement::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

StoreStatement::StoreStatement(StoreDatabase& db, const char* sql) : db_(db) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &statement, nullptr);
    statement_.reset(statement);
    if (rc != SQLITE_OK)
        db.fail(rc);
}

StoreStatement& StoreStatement::bind(int index, qint64 value) {
    const int rc = sqlite3_bind_int64(statement_.get(), index, value);
    if (rc != SQLITE_OK)
        db_.fail(rc);
    return *this;
}

StoreStatement& StoreStatement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone by the time the statement
    // is stepped.
    const int rc = sqlite3_bind_text64(statement_.get(), index, utf8.constData(),
                                       static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        db_.fail(rc);
    return *this;
}

StoreStatement& StoreStatement::bind(int index, const QByteArray& bytes) {
    // An empty QByteArray may have no data pointer, which SQLite would store as NULL.
    static const char nothing = 0;
    const int rc = sqlite3_bind_blob64(statement_.get(), index, bytes.isEmpty() ? &nothing : bytes.constData(),
                                       static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        db_.fail(rc);
    return *this;
}

bool StoreStatement::step() {
    const int rc = sqlite3_step(statement_.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db_.fail(rc);
}

int StoreStatement::columnType(int column) const {
    return sqlite3_column_type(statement_.get(), column);
}

qint64 StoreStatement::integer(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

QString StoreStatement::text(int column) const {
    // The text must be fetched before its length: the first call may convert the value, and the
    // length then counts the resulting UTF-8 bytes.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement_.get(), column));
}

QByteArray StoreStatement::bytes(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_.get(), column));
    return QByteArray(data, sqlite3_column_bytes(statement_.get(), column));
}

// Nesting is read from SQLite before anything is begun. Deeper levels can share the savepoint
// name, as SQLite picks the innermost match. When nested, kind has no effect and the outer
// transaction's lock stands.
StoreTransaction::StoreTransaction(StoreDatabase& db, Kind kind)
    : db_(db), nested_(sqlite3_get_autocommit(db.handle()) == 0) {
    if (nested_)
        db.execute("SAVEPOINT part");
    else
        db.execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

StoreTransaction::~StoreTransaction() {
    // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the RELEASE. The result
    // is ignored because this may run during another exception, where a throw would end the
    // program.
    if (open_)
        sqlite3_exec(db_.handle(), nested_ ? "ROLLBACK TO part; RELEASE part" : "ROLLBACK", nullptr, nullptr, nullptr);
}

void StoreTransaction::commit() {
    // open_ is cleared after this succeeds, so a failed commit throws and the destructor still
    // rolls back.
    db_.execute(nested_ ? "RELEASE part" : "COMMIT");
    open_ = false;
}

} // namespace platform
