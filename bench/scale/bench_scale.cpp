// How the reader's cost grows with the collection: the built collection (1x)
// and collections of 10x and 100x its rows, of the same shape, made by the
// generator's --repeat from it. For each size:
//
//   provision  write the file, connect, open the list, count: the write
//              grows with the file, the rest should not;
//   open list  close and open the list-all statement: one block of 50
//              rows, the same at every size;
//   search ... the statement swap to a search and its count, for a phrase
//              with many hits and one with none: SQLite reads every text,
//              so linear in the text scanned;
//   grid       the list grid walked from its first row to its last, one
//              row at a time, fetching as it goes, painted once at the end
//              (a paint per row costs the same at every size and is
//              bench_viewer's case), in a process of its own so that its
//              peak memory (VmHWM) is its alone; beside it the memory the
//              fetched rows take and the collection's text (UTF-8 bytes of
//              title, text and date note), the least they could take.
//
// Each "<case>/zelmor" has a "<case>/sqlite" twin doing the same statements on
// the C API directly (grid: none). Runs are interleaved at random and the
// median of the repetitions taken; the table at the end gives each case's
// growth over 1x and its ratio to SQLite alone (goal <= 1.2), in CPU time:
// on a shared machine the wall time of a 226 MB scan is mostly waiting.
#include "DirectSqlite.h"
#include "Platform.h"
#include "SearchStatement.h"
#include "TDBGrid.h"
#include "TDataSource.h"
#include "TFDConnection.h"
#include "TFDQuery.h"

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int Scales[] = {1, 10, 100};

// Many hits: in most poems. None: in no poem.
const char *const ManyHits = "szer";
const char *const NoHit = "zzzz";

std::string scaledPath(int scale)
{
    return scale == 1 ? std::string(ZELMOR_DB_FILE)
                      : std::string(SCALE_FOLDER) + "/Zelmor-x" + std::to_string(scale) + ".db";
}

// Makes the larger collections that are missing or older than the built one.
bool makeCollections()
{
    QDir().mkpath(QStringLiteral(SCALE_FOLDER));
    const QFileInfo source(QStringLiteral(ZELMOR_DB_FILE));
    for (int scale : Scales) {
        if (scale == 1)
            continue;
        const std::string path = scaledPath(scale);
        const QFileInfo made(QString::fromStdString(path));
        if (made.exists() && made.lastModified() >= source.lastModified())
            continue;
        std::fprintf(stderr, "making the %dx collection in %s\n", scale, path.c_str());
        const std::string command = std::string("'") + MAKE_POEM_DB + "' --repeat "
                                    + std::to_string(scale) + " '" + ZELMOR_DB_FILE + "' '" + path
                                    + "'";
        if (std::system(command.c_str()) != 0)
            return false;
    }
    return true;
}

// A collection file mapped into memory: what the executable's embedded image
// would be at that size.
class MappedFile
{
public:
    explicit MappedFile(const std::string &path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info
        {};
        if (fd < 0 || fstat(fd, &info) != 0)
            throw std::runtime_error("cannot read " + path);
        m_size = static_cast<std::size_t>(info.st_size);
        m_data = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (m_data == MAP_FAILED)
            throw std::runtime_error("cannot map " + path);
    }
    ~MappedFile() { munmap(m_data, m_size); }
    platform::ImageView image() const
    {
        return {static_cast<const unsigned char *>(m_data), m_size};
    }

private:
    void *m_data = nullptr;
    std::size_t m_size = 0;
};

const MappedFile &mapped(int scale)
{
    static std::map<int, std::unique_ptr<MappedFile>> files;
    auto &file = files[scale];
    if (!file)
        file = std::make_unique<MappedFile>(scaledPath(scale));
    return *file;
}

// Where database files are written and opened: in the build folder, not in
// a /tmp that may be held in memory. The provisioning cases write their own
// file, the others share one written once per size.
QString workDir()
{
    static const QString dir = [] {
        const QString d = QStringLiteral(SCALE_FOLDER "/work-%1").arg(getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

QString workPath(const char *name = "Zelmor.db")
{
    return workDir() + QLatin1Char('/') + QLatin1String(name);
}

// --- SQLite alone -------------------------------------------------------------

using namespace direct_sqlite;

// Steps up to `wanted` rows and keeps their texts, as a reader must.
std::size_t directFetch(sqlite3_stmt *stmt, int wanted)
{
    std::vector<std::string> cells;
    const int columns = sqlite3_column_count(stmt);
    for (int n = 0; n < wanted; ++n) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        check(rc, sqlite3_db_handle(stmt));
        for (int c = 0; c < columns; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            cells.emplace_back(text ? text : "",
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
        }
    }
    return cells.size();
}

sqlite3_int64 directCount(sqlite3 *db, const std::string &sql)
{
    const Stmt stmt = prepare(db, "SELECT COUNT(*) FROM (" + sql + ")");
    check(sqlite3_step(stmt.get()), db);
    return sqlite3_column_int64(stmt.get(), 0);
}

void directWrite(const std::string &path, platform::ImageView image)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0
                         && ::write(fd, image.data, image.size) == static_cast<ssize_t>(image.size);
    if (fd >= 0)
        ::close(fd);
    if (!written)
        throw std::runtime_error("write failed");
}

// --- the cases ----------------------------------------------------------------

void provisionZelmor(benchmark::State &state, int scale)
{
    const platform::ImageView image = mapped(scale).image();
    const QString path = workPath("provisioned.db");
    for (auto _ : state) {
        const auto claim = platform::writeExclusive(path, image);
        TFDConnection connection;
        connection.setDatabase(path);
        connection.connect();
        TFDQuery query(connection);
        query.open();
        benchmark::DoNotOptimize(query.recordCount());
        query.close();
        connection.disconnect();
    }
}

void provisionSqlite(benchmark::State &state, int scale)
{
    const platform::ImageView image = mapped(scale).image();
    const std::string path = workPath("provisioned.db").toStdString();
    const std::string sql = statements::listAll().toStdString();
    for (auto _ : state) {
        directWrite(path, image);
        const Db db = directConnect(path);
        const Stmt stmt = prepare(db.get(), sql);
        benchmark::DoNotOptimize(directFetch(stmt.get(), TFDQuery::FetchBlock));
        benchmark::DoNotOptimize(directCount(db.get(), sql));
    }
}

// The collection of that size written once for the cases that only read it.
void written(int scale)
{
    static int current = 0;
    if (current != scale) {
        platform::writeExclusive(workPath(), mapped(scale).image());
        current = scale;
    }
}

void openListZelmor(benchmark::State &state, int scale)
{
    written(scale);
    TFDConnection connection;
    connection.setDatabase(workPath());
    connection.connect();
    TFDQuery query(connection);
    for (auto _ : state) {
        query.close();
        query.open();
        benchmark::DoNotOptimize(query.fetchedCount());
    }
}

void openListSqlite(benchmark::State &state, int scale)
{
    written(scale);
    const Db db = directConnect(workPath().toStdString());
    const std::string sql = statements::listAll().toStdString();
    for (auto _ : state) {
        const Stmt stmt = prepare(db.get(), sql);
        benchmark::DoNotOptimize(directFetch(stmt.get(), TFDQuery::FetchBlock));
    }
}

void searchZelmor(benchmark::State &state, int scale, const char *phrase)
{
    written(scale);
    TFDConnection connection;
    connection.setDatabase(workPath());
    connection.connect();
    TFDQuery query(connection);
    const QString sql = statements::search(QString::fromUtf8(phrase));
    int hits = 0;
    for (auto _ : state) {
        statements::swap(query, sql);
        hits = query.recordCount();
    }
    state.counters["hits"] = hits;
}

void searchSqlite(benchmark::State &state, int scale, const char *phrase)
{
    written(scale);
    const Db db = directConnect(workPath().toStdString());
    const std::string sql = statements::search(QString::fromUtf8(phrase)).toStdString();
    sqlite3_int64 hits = 0;
    for (auto _ : state) {
        const Stmt stmt = prepare(db.get(), sql);
        benchmark::DoNotOptimize(directFetch(stmt.get(), TFDQuery::FetchBlock));
        hits = directCount(db.get(), sql);
    }
    state.counters["hits"] = static_cast<double>(hits);
}

long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// In the child: the list grid over the collection at `path`, walked to its
// last row. Prints the CPU seconds the walk took and the process's peak
// memory.
int walkGrid(const char *path)
{
    int argc = 1;
    char name[] = "bench_scale";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    TFDConnection connection;
    connection.setDatabase(QString::fromUtf8(path));
    connection.connect();
    TFDQuery query(connection);
    TDataSource source;
    source.setDataSet(&query);
    TDBGrid grid;
    grid.resize(667, 479);
    grid.setDataSource(&source);
    grid.show();
    query.open();
    QCoreApplication::processEvents();
    const double start = processCpuSeconds();
    while (!query.eof())
        query.next();
    grid.viewport()->repaint();
    const double seconds = processCpuSeconds() - start;
    const long peak = peakKb();
    // The collection's text, as UTF-8 bytes: what the fetched rows hold at
    // the least.
    const Stmt text = prepare(connection.handle(),
                              "SELECT total(length(CAST(CIM AS BLOB)) + length(CAST(VERS AS BLOB))"
                              " + length(CAST(DATUM AS BLOB))) FROM tbl_Data");
    check(sqlite3_step(text.get()), connection.handle());
    std::printf("%.6f %ld %d %.0f %zu\n", seconds, peak, query.recNo() + 1,
                sqlite3_column_double(text.get(), 0), query.fetchedBytes());
    return 0;
}

void gridToLastRow(benchmark::State &state, int scale)
{
    const std::string path = scaledPath(scale);
    for (auto _ : state) {
        const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --walk-grid '"
                                    + path + "'";
        FILE *child = popen(command.c_str(), "r");
        double seconds = 0;
        long kb = 0;
        int rows = 0;
        double textBytes = 0;
        std::size_t heldBytes = 0;
        const bool read = child
                          && std::fscanf(child, "%lf %ld %d %lf %zu", &seconds, &kb, &rows,
                                         &textBytes, &heldBytes)
                                 == 5;
        if (child)
            pclose(child);
        if (!read) {
            state.SkipWithError("the grid walk failed");
            return;
        }
        state.counters["walk_cpu_ms"] = seconds * 1e3;
        state.counters["peak_rss_MB"] = static_cast<double>(kb) / 1024.0;
        state.counters["rows"] = rows;
        state.counters["text_MB"] = textBytes / (1024.0 * 1024.0);
        state.counters["rows_held_MB"] = static_cast<double>(heldBytes) / (1024.0 * 1024.0);
    }
}

// --- the table ----------------------------------------------------------------

class ScaleReporter : public FigureReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nscale: median CPU ms at 1x / 10x / 100x the collection; growth = time / "
                    "time at 1x;\n"
                    "vs sqlite = zelmor / the same statements on the SQLite C API (goal <= 1.2)\n");
        std::printf("  %-22s %10s %10s %10s   %7s %7s   %6s %6s %6s\n", "case", "1x", "10x", "100x",
                    "grow10", "grow100", "vs1", "vs10", "vs100");
        for (const std::string &c :
             {std::string("provision"), std::string("open list"), std::string("search ") + ManyHits,
              std::string("search ") + NoHit, std::string("grid to last row")}) {
            std::printf("  %-22s", c.c_str());
            for (int scale : Scales)
                std::printf(" %10.2f", ms(c, "zelmor", scale));
            std::printf("   %7.2f %7.2f  ", ms(c, "zelmor", 10) / ms(c, "zelmor", 1),
                        ms(c, "zelmor", 100) / ms(c, "zelmor", 1));
            for (int scale : Scales) {
                const double twin = ms(c, "sqlite", scale);
                if (twin > 0)
                    std::printf(" %6.2f", ms(c, "zelmor", scale) / twin);
                else
                    std::printf(" %6s", "-");
            }
            std::printf("\n");
        }
        std::printf("  %-22s", "hits many / none");
        for (int scale : Scales)
            std::printf(" %4.0f / %3.0f", counter(std::string("search ") + ManyHits, scale, "hits"),
                        counter(std::string("search ") + NoHit, scale, "hits"));
        std::printf("\n  %-22s", "grid rows");
        for (int scale : Scales)
            std::printf(" %10.0f", counter("grid to last row", scale, "rows"));
        std::printf("\n  %-22s", "grid peak memory MB");
        for (int scale : Scales)
            std::printf(" %10.1f", counter("grid to last row", scale, "peak_rss_MB"));
        std::printf("\n  %-22s", "  of it fetched rows MB");
        for (int scale : Scales)
            std::printf(" %10.1f", counter("grid to last row", scale, "rows_held_MB"));
        std::printf("\n  %-22s", "collection text MB");
        for (int scale : Scales)
            std::printf(" %10.1f", counter("grid to last row", scale, "text_MB"));
        std::printf("\n  %-22s", "peak / text");
        for (int scale : Scales) {
            const double text = counter("grid to last row", scale, "text_MB");
            std::printf(" %10.2f",
                        text > 0 ? counter("grid to last row", scale, "peak_rss_MB") / text : 0.0);
        }
        std::printf("   (goal at 100x <= 1.50)\n");
    }

    static std::string name(const std::string &c, const char *who, int scale)
    {
        return c + "/" + who + "/x" + std::to_string(scale);
    }

private:
    // CPU time; the grid walk runs in a child, whose CPU time it reports.
    double ms(const std::string &c, const char *who, int scale) const
    {
        const Figures *f = median(name(c, who, scale));
        if (!f)
            return 0;
        const auto walk = f->counters.find("walk_cpu_ms");
        return walk != f->counters.end() ? walk->second : f->cpuTime;
    }

    double counter(const std::string &c, int scale, const char *key) const
    {
        const Figures *f = median(name(c, "zelmor", scale));
        return f ? f->counter(key) : 0;
    }
};

benchmark::internal::Benchmark *add(const std::string &name,
                                    std::function<void(benchmark::State &)> run)
{
    return benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// At 100x every case but the open reads or writes 226 MB; one iteration of
// each repetition is enough there.
void limitAtLargest(benchmark::internal::Benchmark *b, int scale)
{
    if (scale == 100)
        b->Iterations(1);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--walk-grid") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return walkGrid(argv[2]);
    }
    if (!makeCollections()) {
        std::fprintf(stderr, "could not make the larger collections\n");
        return 1;
    }

    for (int scale : Scales) {
        using N = ScaleReporter;
        limitAtLargest(add(N::name("provision", "zelmor", scale),
                           [scale](benchmark::State &s) { provisionZelmor(s, scale); }),
                       scale);
        limitAtLargest(add(N::name("provision", "sqlite", scale),
                           [scale](benchmark::State &s) { provisionSqlite(s, scale); }),
                       scale);
        add(N::name("open list", "zelmor", scale),
            [scale](benchmark::State &s) { openListZelmor(s, scale); });
        add(N::name("open list", "sqlite", scale),
            [scale](benchmark::State &s) { openListSqlite(s, scale); });
        for (const char *phrase : {ManyHits, NoHit}) {
            const std::string c = std::string("search ") + phrase;
            limitAtLargest(
                add(N::name(c, "zelmor", scale),
                    [scale, phrase](benchmark::State &s) { searchZelmor(s, scale, phrase); }),
                scale);
            limitAtLargest(
                add(N::name(c, "sqlite", scale),
                    [scale, phrase](benchmark::State &s) { searchSqlite(s, scale, phrase); }),
                scale);
        }
        add(N::name("grid to last row", "zelmor", scale),
            [scale](benchmark::State &s) { gridToLastRow(s, scale); })
            ->Iterations(1)
            ->Repetitions(3);
    }

    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    ScaleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    QDir(workDir()).removeRecursively();
    return 0;
}
