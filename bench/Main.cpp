#include <benchmark/benchmark.h>

#include "Benchmarks.h"

int main(int argc, char** argv) {
    bench::RegisterContactBenchmarks();
    bench::RegisterWorldBenchmarks();
    bench::RegisterStageBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
