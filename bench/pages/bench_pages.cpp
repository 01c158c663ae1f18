// The search page's handlers against the bare data layer. "<case>/handler"
// clicks the start (or reset) button of the started main window: SQL-wait
// cursor, statement swap, count, hit label, list page with its grid.
// "<case>/statement" runs only the swap and the count, on a copy of the
// collection with a query nobody listens to. The difference is what the page
// adds to a search; the goal is that it stays small beside the SQL.
#include "SearchStatement.h"
#include "StartedWindows.h"
#include "TBitBtn.h"
#include "TFDConnection.h"
#include "TFDQuery.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

namespace {

// A copy of the collection with one query and no listeners.
struct Bare
{
    Bare()
    {
        const QString path = dir.filePath(QStringLiteral("Zelmor.db"));
        QFile::copy(QStringLiteral(ZELMOR_DB_FILE), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        connection.setDatabase(path);
        connection.connect();
        query = std::make_unique<TFDQuery>(connection);
        query->open();
    }
    QTemporaryDir dir;
    TFDConnection connection;
    std::unique_ptr<TFDQuery> query;
};

// Made in main, after the application object and before the runs.
StartedWindows *g_started = nullptr;
Bare *g_bare = nullptr;
StartedWindows &started()
{
    return *g_started;
}
Bare &bare()
{
    return *g_bare;
}

const char *const Phrases[] = {"méh", "", "nincs ilyen"};

void handlerSearch(benchmark::State &state)
{
    TForm1 &f = *started().form1;
    f.Edit1->setText(QString::fromUtf8(Phrases[state.range(0)]));
    for (auto _ : state) {
        state.PauseTiming();
        f.selectPage(1);
        state.ResumeTiming();
        f.BitBtn1->click();
    }
    state.SetLabel(f.Label12->text().toStdString() + " hits");
}

void statementSearch(benchmark::State &state)
{
    TFDQuery &q = *bare().query;
    const QString phrase = QString::fromUtf8(Phrases[state.range(0)]);
    int hits = 0;
    for (auto _ : state) {
        statements::swap(q, statements::search(phrase));
        hits = q.recordCount();
    }
    state.SetLabel(std::to_string(hits) + " hits");
}

void handlerReset(benchmark::State &state)
{
    TForm1 &f = *started().form1;
    for (auto _ : state) {
        state.PauseTiming();
        f.selectPage(1);
        state.ResumeTiming();
        f.BitBtn2->click();
    }
}

void statementReset(benchmark::State &state)
{
    TFDQuery &q = *bare().query;
    for (auto _ : state) {
        statements::swap(q, statements::listAll());
        benchmark::DoNotOptimize(q.recordCount());
    }
}

} // namespace

BENCHMARK(handlerSearch)->Name("search/handler")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(statementSearch)
    ->Name("search/statement")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(handlerReset)->Name("reset/handler")->Unit(benchmark::kMillisecond);
BENCHMARK(statementReset)->Name("reset/statement")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    StartedWindows forms;
    Bare copy;
    g_started = &forms;
    g_bare = &copy;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
