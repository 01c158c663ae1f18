// The hint line's cost. "idle step" is what runs each time the event loop
// falls idle (after every batch of events: each pointer move, each clock
// tick); "move + idle step" adds one pointer move over the grid delivered
// through the application, as the window system's events are. "idle
// moments a second" counts how often the step runs while the program
// sits still with the pointer over it.
#include "HintTracker.h"
#include "StartedWindows.h"
#include "TDBGrid.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

namespace {

// The started windows, the main one active with the pointer over its grid.
struct Started : StartedWindows
{
    Started()
    {
        form1->activateWindow();
        settle(300);
        QWidget *grid = form1->DBGrid1->viewport();
        QCursor::setPos(grid->mapToGlobal(grid->rect().center()));
        settle(300);
    }

    static void settle(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

Started *g_started = nullptr;

void idleStep(benchmark::State &state)
{
    HintTracker *tracker = g_started->form1->hintTracker();
    for (auto _ : state)
        tracker->update();
    state.SetLabel(tracker->current().toStdString());
}

void moveAndIdleStep(benchmark::State &state)
{
    TForm1 &f = *g_started->form1;
    QWidget *grid = f.DBGrid1->viewport();
    const QPoint centre = grid->rect().center();
    int step = 0;
    for (auto _ : state) {
        const QPointF local(centre.x() + (step++ % 2), centre.y());
        QMouseEvent move(QEvent::MouseMove, local, grid->mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &move);
        f.hintTracker()->update();
    }
    state.SetLabel(f.hintTracker()->current().toStdString());
}

void idleMomentsASecond(benchmark::State &state)
{
    int moments = 0;
    const auto connection = QObject::connect(QAbstractEventDispatcher::instance(),
                                             &QAbstractEventDispatcher::aboutToBlock,
                                             [&] { ++moments; });
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QObject::disconnect(connection);
    state.counters["moments"] = benchmark::Counter(moments, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(idleStep)->Name("idle step")->Unit(benchmark::kMicrosecond);
BENCHMARK(moveAndIdleStep)->Name("move + idle step")->Unit(benchmark::kMicrosecond);
BENCHMARK(idleMomentsASecond)
    ->Name("idle moments a second")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Started forms;
    g_started = &forms;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
