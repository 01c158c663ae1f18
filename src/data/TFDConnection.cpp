#include "TFDConnection.h"

#include "DataError.h"
#include "TFDQuery.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

struct CloseDatabase
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;

// Applied one statement each, in this order, right after the open.
// Exclusive locking keeps the file claimed from the first read until the
// disconnect; with the journal off SQLite never writes a file beside it.
constexpr const char *ConnectSettings[] = {
    "PRAGMA cache_size = 500",   "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA synchronous = OFF",
    "PRAGMA journal_mode = OFF", "PRAGMA foreign_keys = ON",
};

QString errorOf(sqlite3 *db)
{
    // A failed sqlite3_open_v2 may leave no handle at all: only then is
    // the message SQLite's generic one for the failure.
    return db ? QString::fromUtf8(sqlite3_errmsg(db))
              : QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM));
}

} // namespace

TFDConnection::TFDConnection() = default;

TFDConnection::~TFDConnection()
{
    disconnect();
    for (TFDQuery *query : m_queries)
        query->connectionGone();
}

void TFDConnection::setDatabase(const QString &path)
{
    m_database = path;
}

void TFDConnection::connect()
{
    if (m_db)
        return;

    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(m_database.toUtf8().constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK)
        throw DataError(errorOf(db.get()));

    for (const char *setting : ConnectSettings) {
        if (sqlite3_exec(db.get(), setting, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DataError(errorOf(db.get()));
    }
    m_db = db.release();
}

void TFDConnection::disconnect()
{
    if (!m_db)
        return;
    // A query still open would keep the file claimed past the disconnect
    // (its prepared statement holds the handle); close it first so the file
    // is really released. Closing leaves the query attached, so it can open
    // again after the next connect; only its destruction detaches it.
    for (TFDQuery *query : m_queries)
        query->close();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void TFDConnection::attach(TFDQuery *query)
{
    if (std::find(m_queries.begin(), m_queries.end(), query) == m_queries.end())
        m_queries.push_back(query);
}

void TFDConnection::detach(TFDQuery *query)
{
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), query), m_queries.end());
}
