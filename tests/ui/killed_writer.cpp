// A writer that another program might be: it changes the first poem's title
// in <db>, then stays inside a write transaction until it is killed, which
// leaves a hot rollback journal (journal) or a WAL with the committed change
// (wal) beside the file.
//
//   killed_writer <db> <title> journal|wal
//
// Prints "ready" once the left-over is on disk, then waits to be killed.
// Exit code 2 when anything fails before that (message on stdout).

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

bool run(sqlite3 *db, const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::printf("%s: %s\n", sql.c_str(), error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || (std::strcmp(argv[3], "journal") != 0 && std::strcmp(argv[3], "wal") != 0)) {
        std::printf("usage: killed_writer <db> <title> journal|wal\n");
        return 2;
    }
    const bool wal = std::strcmp(argv[3], "wal") == 0;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("%s\n", db ? sqlite3_errmsg(db) : "out of memory");
        return 2;
    }
    // The title in quotes: the tests pass plain capitals.
    const std::string retitle = std::string("UPDATE tbl_Data SET CIM = '") + argv[2]
                                + "' WHERE AZ = (SELECT MIN(AZ) FROM tbl_Data)";
    bool ok;
    if (wal) {
        // Committed into the WAL and never checkpointed: the change lives
        // only there once the process is gone.
        ok = run(db, "PRAGMA journal_mode = WAL") && run(db, "PRAGMA wal_autocheckpoint = 0")
             && run(db, retitle);
    } else {
        // The changed title is committed to the file; then a transaction
        // that touches every row with a tiny cache spills pages into the
        // file, the originals (the changed title among them) into the
        // journal.
        ok = run(db, "PRAGMA journal_mode = DELETE") && run(db, retitle)
             && run(db, "PRAGMA cache_size = 10") && run(db, "BEGIN")
             && run(db, "UPDATE tbl_Data SET CIM = CIM || '.'");
    }
    if (!ok)
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
#ifdef _WIN32
        Sleep(INFINITE);
#else
        ::pause();
#endif
    }
}
