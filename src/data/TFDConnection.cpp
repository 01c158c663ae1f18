#include "TFDConnection.h"

#include "DataError.h"
#include "TFDQuery.h"

#include "PathText.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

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

// SQLite's own file layer makes every name absolute before it opens it, and
// there it limits a name to 512 bytes (POSIX) or passes it through UTF-8,
// which cannot carry a Windows name that is not valid UTF-16. A database that
// lies directly in the working directory is therefore handed over by its
// name relative to that directory (which names the same file, whatever the
// directory's length or bytes), through this file layer: the system's
// default one, except that a relative name stays as it is. Its journal and
// other side files then have relative names too.
bool isRelative(const char *name)
{
#ifdef _WIN32
    const bool drive = name[0] != '\0' && name[1] == ':';
    return !drive && name[0] != '\\' && name[0] != '/';
#else
    return name[0] != '/';
#endif
}

sqlite3_vfs *systemVfs()
{
    static sqlite3_vfs *const base = sqlite3_vfs_find(nullptr);
    return base;
}

int keepRelative(sqlite3_vfs *, const char *name, int outSize, char *out)
{
    if (!isRelative(name))
        return systemVfs()->xFullPathname(systemVfs(), name, outSize, out);
    const std::size_t length = std::strlen(name);
    if (length + 1 > std::size_t(outSize))
        return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

const char *relativeVfsName()
{
    static const bool registered = [] {
        static sqlite3_vfs vfs = *systemVfs();
        vfs.zName = "zelmor-relative";
        vfs.pNext = nullptr;
        vfs.xFullPathname = keepRelative;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? "zelmor-relative" : nullptr;
}

// The name SQLite is given for `path`: its last part when its folder is the
// working directory, else the path itself. On POSIX in the system's bytes
// (PathText.h), on Windows in UTF-8, as SQLite takes it.
QByteArray fileName(const QString &path)
{
#ifdef _WIN32
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')),
                                   path.lastIndexOf(QLatin1Char('/')));
    if (cut >= 0) {
        // Both resolved as the system resolves names, the folder part by its
        // own text, the last part against the working directory.
        const auto full = [](const QString &name) {
            const std::wstring wide = name.toStdWString();
            const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
            std::wstring result(size, L'\0');
            const DWORD length = GetFullPathNameW(wide.c_str(), size, result.data(), nullptr);
            result.resize(length < size ? length : 0);
            return result;
        };
        const QString leaf = path.mid(cut + 1);
        const std::wstring named = full(path);
        if (!named.empty() && named == full(leaf))
            return leaf.toUtf8();
    }
    return path.toUtf8();
#else
    const QByteArray bytes = platform::pathtext::toBytes(path);
    const qsizetype cut = bytes.lastIndexOf('/');
    if (cut >= 0) {
        const QByteArray folder = cut == 0 ? QByteArray("/") : bytes.left(cut);
        struct stat given;
        struct stat working;
        if (::stat(folder.constData(), &given) == 0 && ::stat(".", &working) == 0
            && given.st_dev == working.st_dev && given.st_ino == working.st_ino)
            return bytes.mid(cut + 1);
    }
    return bytes;
#endif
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
    const int rc = sqlite3_open_v2(fileName(m_database).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, relativeVfsName());
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK)
        throw DataError(errorOf(db.get()));

    for (const char *setting : ConnectSettings) {
        if (sqlite3_exec(db.get(), setting, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DataError(errorOf(db.get()));
    }
    m_db = db.release();
}

void TFDConnection::releaseCache()
{
    if (m_db)
        sqlite3_db_release_memory(m_db);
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
