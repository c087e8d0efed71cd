/*
 * Registers the three benchmark families, runs those the command line selects and exits with 1 for
 * an unknown argument or a failed check; CheckFailed sets a flag, so the remaining benchmarks
 * still run.
 */
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Benchmarks.h"

namespace bench {
namespace {
bool failed = false;
}
void CheckFailed(const std::string& what) {
    std::fprintf(stderr, "check failed: %s\n", what.c_str());
    std::fflush(stderr);
    failed = true;
}
bool AnyCheckFailed() {
    return failed;
}
}  // namespace bench

int main(int argc, char** argv) {
    bench::RegisterContactBenchmarks();
    bench::RegisterWorldBenchmarks();
    bench::RegisterStageBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::AnyCheckFailed() ? 1 : 0;
}
