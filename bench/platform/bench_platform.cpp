// The start-up's file work: loading the embedded image and writing it out as
// the poem database file, claimed, in one write.
//
//   bench_platform [--benchmark_filter=...]

#include "Platform.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_LoadImage(benchmark::State &state)
{
    for (auto _ : state) {
        const platform::ImageView image = platform::loadImage();
        benchmark::DoNotOptimize(image.data);
    }
    state.counters["image_bytes"] = double(platform::loadImage().size);
}
BENCHMARK(BM_LoadImage);

// A fresh file each round, or a left-over of the same length.
void BM_WriteDatabaseFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zelmor.db"));
    const bool leftOver = state.range(0) != 0;
    const platform::ImageView image = platform::loadImage();
    for (auto _ : state) {
        if (!leftOver) {
            state.PauseTiming();
            QFile::remove(path);
            state.ResumeTiming();
        }
        auto claim = platform::writeExclusive(path, image);
        benchmark::DoNotOptimize(claim);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(image.size));
}
BENCHMARK(BM_WriteDatabaseFile)
    ->ArgName("left_over")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_FileExists(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zelmor.db"));
    platform::writeExclusive(path, platform::loadImage());
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::fileExists(path));
}
BENCHMARK(BM_FileExists);

} // namespace

BENCHMARK_MAIN();
