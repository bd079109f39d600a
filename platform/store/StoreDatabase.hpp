#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// One connection to the customer store's SQLite file. The file and its missing folders are created
// readable by the owner only; every failure of the database becomes a platform::Error naming the file.
class StoreDatabase {
public:
    explicit StoreDatabase(const QString& file);

    const QString& file() const { return file_; }
    sqlite3* handle() const { return db_.get(); }

    void execute(const char* sql);
    // Switches the file to a write-ahead log, which then holds for every connection.
    void useWriteAheadLog();
    // Rows changed by the last statement.
    int changes() const;

    [[noreturn]] void fail(int resultCode) const;
    [[noreturn]] void failNotAStore() const;

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };

    QString file_;
    std::unique_ptr<sqlite3, Close> db_;
};

class StoreStatement {
public:
    StoreStatement(StoreDatabase& db, const char* sql);

    StoreStatement& bind(int index, qint64 value);
    StoreStatement& bind(int index, const QString& text);
    StoreStatement& bind(int index, const QByteArray& bytes);

    // Runs to the next row; false when there is none.
    bool step();

    int columnType(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    QByteArray bytes(int column) const;

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };

    StoreDatabase& db_;
    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

// A read transaction sees one state of the store; a write transaction takes the write lock at once, so
// that two running copies of the program wait for each other instead of failing halfway. Begun inside
// another transaction, it is a part of that one: its changes land with the outer transaction, and only
// its own are undone when it ends without commit().
class StoreTransaction {
public:
    enum class Kind { Read, Write };

    StoreTransaction(StoreDatabase& db, Kind kind);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    void commit();

private:
    StoreDatabase& db_;
    bool nested_;
    bool open_ = true;
};

} // namespace platform
