// A second process for the file-release tests. Usage:
//   data_file_writer read <db>    prints the number of poems
//   data_file_writer write <db>   adds a row to a table of its own
//   data_file_writer delete <db>  removes the file
// Exit status 0 on success; on failure SQLite's (or the system's) message
// goes to stderr and the status is 1. It never waits for a lock.
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

int fail(const char *message)
{
    std::fprintf(stderr, "%s\n", message);
    return 1;
}

int run(const char *path, const char *sql, bool print)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const int rc = fail(sqlite3_errmsg(db));
        sqlite3_close(db);
        return rc;
    }
    sqlite3_busy_timeout(db, 0);
    const auto printRow = [](void *, int columns, char **values, char **) {
        for (int i = 0; i < columns; ++i)
            std::printf("%s\n", values[i] ? values[i] : "");
        return 0;
    };
    int rc = sqlite3_exec(db, sql, print ? +printRow : nullptr, nullptr, nullptr) == SQLITE_OK
                 ? 0
                 : fail(sqlite3_errmsg(db));
    if (sqlite3_close(db) != SQLITE_OK && rc == 0)
        rc = fail("close failed");
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail("usage: data_file_writer read|write|delete <db>");
    const char *action = argv[1];
    const char *path = argv[2];
    if (std::strcmp(action, "read") == 0)
        return run(path, "SELECT COUNT(*) FROM tbl_Data", true);
    if (std::strcmp(action, "write") == 0)
        return run(path,
                   "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS probe(x);"
                   " INSERT INTO probe VALUES (1); COMMIT",
                   false);
    if (std::strcmp(action, "delete") == 0)
        return unlink(path) == 0 ? 0 : fail(std::strerror(errno));
    return fail("unknown action");
}
