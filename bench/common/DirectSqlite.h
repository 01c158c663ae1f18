/*
 * Wraps raw handles in owning pointers and sends result codes through check(), so a caller left by
 * an exception still releases what it opened.
 */
#pragma once

// The plain SQLite C API as the benchmarks' floor: a connection with the
// reader's settings, statements, errors as exceptions; RAII for both handles.

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace direct_sqlite {

struct CloseDb
{
    // Closing with the v2 call while a statement is still open defers the release until that
    // statement is finalized.
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
struct Finalize
{
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, Finalize>;

inline void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

inline Db directConnect(const std::string &path)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
    // Taken over before the check, since a failed open usually still yields a handle, needed for
    // the message and then to be closed.
    Db db(raw);
    check(rc, raw);
    for (const char *sql :
         {"PRAGMA cache_size = 500", "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA synchronous = OFF",
          "PRAGMA journal_mode = OFF", "PRAGMA foreign_keys = ON"})
        check(sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), db.get());
    return db;
}

inline Stmt prepare(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *raw = nullptr;
    // The length counts the terminating zero, which spares SQLite a copy.
    check(sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()) + 1, &raw, nullptr), db);
    return Stmt(raw);
}

} // namespace direct_sqlite
