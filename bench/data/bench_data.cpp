// The data layer against SQLite alone. Each figure "<case>/zelmor" runs the
// same statements as "<case>/sqlite", which uses the C API directly with the
// same settings and keeps every value it reads (a reader has to). Each runs
// five times, interleaved at random so that a busy machine weighs on both
// alike; at the end the ratio of each pair's medians is printed (goal: 1.2
// at most).
#include "Platform.h"
#include "SearchStatement.h"
#include "TFDConnection.h"
#include "TFDQuery.h"

#include "DirectSqlite.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

// --- SQLite alone -----------------------------------------------------------

using Value = std::variant<std::monostate, sqlite3_int64, double, std::string>;
using Row = std::vector<Value>;

using namespace direct_sqlite;

// Steps up to `wanted` rows and keeps their values.
std::vector<Row> directFetch(sqlite3_stmt *stmt, int wanted)
{
    std::vector<Row> rows;
    const int columns = sqlite3_column_count(stmt);
    for (int n = 0; n < wanted; ++n) {
        const int rc = sqlite3_step(stmt);
        // Fewer rows than wanted is a normal end: with 3 rows and 50 wanted, the fourth step says
        // DONE and 3 rows are returned. Other failures throw in check().
        if (rc == SQLITE_DONE)
            break;
        check(rc, sqlite3_db_handle(stmt));
        Row row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                row.emplace_back(sqlite3_column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_NULL:
                // Adds the monostate alternative, which keeps NULL distinct from 0 and from an
                // empty text.
                row.emplace_back();
                break;
            default: {
                // Text and blobs both land here. The text is asked for before its length, because
                // that call may convert the value and the byte count must be that of the converted
                // form. The string copies it, as SQLite's pointer does not outlive the next step.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                row.emplace_back(
                    std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

sqlite3_int64 directCount(sqlite3 *db, const std::string &sql)
{
    // Runs the whole statement again as a subquery, so `sql` must be a single SELECT without a
    // closing semicolon.
    const Stmt stmt = prepare(db, "SELECT COUNT(*) FROM (" + sql + ")");
    // COUNT(*) without grouping yields exactly one row, even over an empty result, so one step is
    // enough.
    check(sqlite3_step(stmt.get()), db);
    return sqlite3_column_int64(stmt.get(), 0);
}

// The whole image in one write, after the open; the descriptor is held to the
// end as the claim would be.
struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

void directWrite(Fd &out, const std::string &path, platform::ImageView image)
{
    // Stored in `out` before the test, so the descriptor is closed by its owner even when the
    // write throws. A short write counts as a failure too.
    out.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out.fd < 0 || ::write(out.fd, image.data, image.size) != static_cast<ssize_t>(image.size))
        throw std::runtime_error("write failed");
}

// --- the cases --------------------------------------------------------------

struct Place
{
    // The order of the members matters: the path is built from the directory and the native path
    // from the path.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Zelmor.db"));
    std::string nativePath = QDir::toNativeSeparators(path).toStdString();
};

Place &place()
{
    // Made on first use and shared by all cases, which therefore overwrite the same file; each
    // case writes the image itself before it opens the database.
    static Place p;
    return p;
}

void provisionZelmor(benchmark::State &state)
{
    const platform::ImageView image = platform::loadImage();
    for (auto _ : state) {
        // Declared first in the round and so destroyed last, after the query and the connection.
        const auto claim = platform::writeExclusive(place().path, image);
        TFDConnection connection;
        connection.setDatabase(place().path);
        connection.connect();
        TFDQuery query(connection);
        query.open();
        benchmark::DoNotOptimize(query.recordCount());
        query.close();
    }
}

void provisionSqlite(benchmark::State &state)
{
    const platform::ImageView image = platform::loadImage();
    const std::string sql = "Select * from tbl_Data";
    for (auto _ : state) {
        // Declared before the connection so that it closes after it: closing any descriptor of a
        // file drops the POSIX locks the process holds on that file, SQLite's own included.
        Fd fd;
        directWrite(fd, place().nativePath, image);
        const Db db = directConnect(place().nativePath);
        const Stmt stmt = prepare(db.get(), sql);
        // One block of rows and then a separate count, to match the open and recordCount() of the
        // other half.
        benchmark::DoNotOptimize(directFetch(stmt.get(), TFDQuery::FetchBlock));
        benchmark::DoNotOptimize(directCount(db.get(), sql));
    }
}

void searchZelmor(benchmark::State &state, const QString &phrase)
{
    // Setup stays outside the loop and is not timed. The result is not kept, so it is gone before
    // the connection opens the file.
    platform::writeExclusive(place().path, platform::loadImage());
    TFDConnection connection;
    connection.setDatabase(place().path);
    connection.connect();
    TFDQuery query(connection);
    const QString sql = statements::search(phrase);
    for (auto _ : state) {
        statements::swap(query, sql);
        benchmark::DoNotOptimize(query.recordCount());
    }
}

void searchSqlite(benchmark::State &state, const QString &phrase)
{
    platform::writeExclusive(place().path, platform::loadImage());
    const Db db = directConnect(place().nativePath);
    // The text comes from the same function as in searchZelmor(), so both halves run the same SQL.
    const std::string sql = statements::search(phrase).toStdString();
    for (auto _ : state) {
        const Stmt stmt = prepare(db.get(), sql);
        benchmark::DoNotOptimize(directFetch(stmt.get(), TFDQuery::FetchBlock));
        benchmark::DoNotOptimize(directCount(db.get(), sql));
    }
}

void lastZelmor(benchmark::State &state)
{
    platform::writeExclusive(place().path, platform::loadImage());
    TFDConnection connection;
    connection.setDatabase(place().path);
    connection.connect();
    TFDQuery query(connection);
    for (auto _ : state) {
        // Swapped in anew each round, so that last() does not start from a query already moved to
        // its end.
        statements::swap(query, statements::listAll());
        query.last();
        benchmark::DoNotOptimize(query.recNo());
    }
}

void lastSqlite(benchmark::State &state)
{
    platform::writeExclusive(place().path, platform::loadImage());
    const Db db = directConnect(place().nativePath);
    const std::string sql = statements::listAll().toStdString();
    for (auto _ : state) {
        const Stmt stmt = prepare(db.get(), sql);
        // 1 << 30, about a thousand million, stands for "no limit": the fetch ends at DONE, having
        // kept every row.
        benchmark::DoNotOptimize(directFetch(stmt.get(), 1 << 30));
    }
}

// Extra arguments are bound to the function and passed after the state. Of the five repetitions
// only the aggregates are reported, among them the median that RatioReporter picks up, so a name
// must differ from its twin's in the last part alone.
template <class... Args> void add(const std::string &name, Args &&...args)
{
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char **argv)
{
    add("provision/zelmor", provisionZelmor);
    add("provision/sqlite", provisionSqlite);
    // The label goes into the benchmark's name and the phrase into the SQL; the empty phrase needs
    // a label of its own to be readable there.
    const std::pair<const char *, QString> phrases[] = {
        {"1847", QStringLiteral("1847")},
        {"méh", QString::fromUtf8("méh")},
        {"zzzz", QStringLiteral("zzzz")},
        {"empty", QString()},
    };
    for (const auto &[label, phrase] : phrases) {
        const std::string name = std::string("search ") + label;
        add(name + "/zelmor", searchZelmor, phrase);
        add(name + "/sqlite", searchSqlite, phrase);
    }
    add("last on list-all/zelmor", lastZelmor);
    add("last on list-all/sqlite", lastSqlite);

    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name, ahead of the user's own flags, so that the same flag
    // given on the command line is parsed later and wins.
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    // Initialize() removes the flags it knows and lowers the count to match; whatever is left
    // beyond the program name is reported below and ends the run with 1.
    benchmark::Initialize(&count, args.data());
    argc = count;
    argv = args.data();
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The twin's name must match the last part of the names registered above, or no ratio is
    // printed.
    RatioReporter reporter("sqlite", RatioReporter::Figure::MedianRealTime, 1.2);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
