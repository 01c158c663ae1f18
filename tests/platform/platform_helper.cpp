// A second (or third) process for the platform tests.
//
//   platform_helper [--nobody] [--fsize N] [--pause-before-claim] write <path>
//       writeExclusive the embedded image to <path>.
//   platform_helper hold <path> [--sqlite]
//       writeExclusive, optionally connect as the reader does (exclusive
//       locking mode, no journal) and read once; print "held", then answer
//       "read" with "rows <n>", "disconnect" by disconnecting and "remove" by
//       removing the file as a confirmed exit does, until "quit" or end of
//       input; then disconnect and release the claim in that order.
//   platform_helper sqlite-write <path>
//       try to change the database without waiting for locks.
//   platform_helper open <path> all|read|none          (Windows only)
//       open the file for reading as another program would, sharing reading,
//       writing and deletion, reading only, or nothing; print "held" and keep
//       it open until "quit" or end of input.
//
// --nobody drops to uid/gid 65534 when started as root, so that permissions
// apply; --fsize caps the size of files this process may write; with
// --pause-before-claim the write, once it has opened the file, prints
// "opened" and waits for a line of input before it takes its claim, as on a
// machine that stalls there (all three POSIX only).
// Exit codes: 0 done, 1 the operation failed (message on stdout), 2 misuse or
// a failed set-up.

#include "Platform.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#ifndef _WIN32
namespace {
bool pauseBeforeClaim = false;
}

// Takes the place of libc's flock for the platform code linked in here: the
// claim is the one flock the write makes, so the pause falls between its
// open and its claim. The claim itself is the system's.
extern "C" int flock(int fd, int operation)
{
    if (std::exchange(pauseBeforeClaim, false)) {
        std::cout << "opened" << std::endl;
        std::string line;
        std::getline(std::cin, line);
    }
    return int(::syscall(SYS_flock, fd, operation));
}
#endif

namespace {

constexpr int kFailed = 1;
constexpr int kMisuse = 2;

#ifndef _WIN32
bool dropToNobody()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0
           && ::geteuid() == 65534;
}
#endif

struct SqliteCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, SqliteCloser>;

Connection connect(const std::string &path)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) {
        std::cout << (raw ? sqlite3_errmsg(raw) : "out of memory") << std::endl;
        return nullptr;
    }
    sqlite3_busy_timeout(raw, 0);
    return db;
}

// -1 on error, with SQLite's message on stdout.
long long countRows(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr)
        != SQLITE_OK) {
        std::cout << sqlite3_errmsg(db) << std::endl;
        return -1;
    }
    long long rows = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        rows = sqlite3_column_int64(stmt, 0);
    else
        std::cout << sqlite3_errmsg(db) << std::endl;
    sqlite3_finalize(stmt);
    return rows;
}

int write(const std::string &path)
{
    try {
        platform::writeExclusive(QString::fromStdString(path), platform::loadImage());
        return 0;
    } catch (const platform::PlatformError &e) {
        std::cout << e.what() << std::endl;
        return kFailed;
    }
}

int hold(const std::string &path, bool withSqlite)
{
    std::unique_ptr<platform::FileClaim> claim;
    try {
        claim = platform::writeExclusive(QString::fromStdString(path), platform::loadImage());
    } catch (const platform::PlatformError &e) {
        std::cout << e.what() << std::endl;
        return kFailed;
    }
    Connection db;
    if (withSqlite) {
        db = connect(path);
        if (!db)
            return kFailed;
        for (const char *sql : {"PRAGMA locking_mode = EXCLUSIVE", "PRAGMA journal_mode = OFF"}) {
            if (sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
                std::cout << sqlite3_errmsg(db.get()) << std::endl;
                return kFailed;
            }
        }
        if (countRows(db.get()) < 0) // the first read takes the lock
            return kFailed;
    }
    std::cout << "held" << std::endl;

    std::string command;
    while (std::getline(std::cin, command) && command != "quit") {
        if (command == "read" && db) {
            std::cout << "rows " << countRows(db.get()) << std::endl;
        } else if (command == "disconnect") {
            db.reset(); // SQLite closes its descriptor of the file
            std::cout << "disconnected" << std::endl;
        } else if (command == "remove") {
            db.reset();
            claim->discard();
            std::cout << "removed" << std::endl;
        }
    }
    db.reset();    // disconnect first ...
    claim.reset(); // ... then let the file go
    return 0;
}

int sqliteWrite(const std::string &path)
{
    const Connection db = connect(path);
    if (!db)
        return kFailed;
    if (sqlite3_exec(db.get(), "CREATE TABLE probe(x)", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cout << sqlite3_errmsg(db.get()) << std::endl;
        return kFailed;
    }
    return 0;
}

#ifdef _WIN32
int openAsAnotherProgram(const std::string &path, const std::string &sharing)
{
    DWORD share = 0;
    if (sharing == "all")
        share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    else if (sharing == "read")
        share = FILE_SHARE_READ;
    else if (sharing != "none")
        return kMisuse;
    const std::wstring name = QString::fromStdString(path).toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::cout << "cannot open, error " << GetLastError() << std::endl;
        return kFailed;
    }
    std::cout << "held" << std::endl;
    std::string command;
    while (std::getline(std::cin, command) && command != "quit") {}
    CloseHandle(file);
    return 0;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    int i = 1;
#ifndef _WIN32
    bool nobody = false;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--nobody") == 0) {
            nobody = true;
        } else if (std::strcmp(argv[i], "--pause-before-claim") == 0) {
            pauseBeforeClaim = true;
        } else if (std::strcmp(argv[i], "--fsize") == 0 && i + 1 < argc) {
            const rlim_t limit = std::strtoull(argv[++i], nullptr, 10);
            const rlimit cap{limit, limit};
            // Past the cap write() returns a short count; only a write that
            // can store nothing raises SIGXFSZ.
            std::signal(SIGXFSZ, SIG_IGN);
            if (::setrlimit(RLIMIT_FSIZE, &cap) != 0)
                return kMisuse;
        } else {
            return kMisuse;
        }
    }
    if (nobody && !dropToNobody()) {
        std::cout << "cannot drop privileges" << std::endl;
        return kMisuse;
    }
#endif
    if (argc - i < 2)
        return kMisuse;
    const std::string command = argv[i];
    const std::string path = argv[i + 1];
    if (command == "write")
        return write(path);
    if (command == "hold")
        return hold(path, argc - i > 2 && std::strcmp(argv[i + 2], "--sqlite") == 0);
    if (command == "sqlite-write")
        return sqliteWrite(path);
#ifdef _WIN32
    if (command == "open" && argc - i > 2)
        return openAsAnotherProgram(path, argv[i + 2]);
#endif
    return kMisuse;
}
