#pragma once

#include <QString>
#include <vector>

struct sqlite3;
class TFDQuery;

// The one connection to the poem database. Its parameters are fixed; only
// the database path is set at run time.
class TFDConnection
{
public:
    TFDConnection();
    ~TFDConnection();
    TFDConnection(const TFDConnection &) = delete;
    TFDConnection &operator=(const TFDConnection &) = delete;

    // Takes effect at the next connect.
    void setDatabase(const QString &path);

    // Opens the file read-write (SQLite creates it when absent), then applies
    // cache_size, locking_mode, synchronous, journal_mode and foreign_keys in
    // that order. Throws DataError with SQLite's message; a failed connect
    // leaves the connection disconnected.
    void connect();
    // Closes any query still open on it, then the database, and releases
    // the file. Never fails.
    void disconnect();
    bool connected() const { return m_db != nullptr; }
    // Gives the memory of the cached pages no statement is reading back to
    // the heap (the cache keeps its size and fills again from the file, which
    // the system holds in memory). Never fails; nothing without a database.
    void releaseCache();

    sqlite3 *handle() const { return m_db; }

private:
    friend class TFDQuery;
    // Queries made on this connection; disconnect closes them.
    void attach(TFDQuery *query);
    void detach(TFDQuery *query);

    QString m_database;
    sqlite3 *m_db = nullptr;
    std::vector<TFDQuery *> m_queries;
};
