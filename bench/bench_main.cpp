// The benchmarks' entry: the allocator is set up as the tool sets it up, so that large buffers
// freed by one iteration serve the next, as they serve a run's second reading and writing.

#include <benchmark/benchmark.h>

#include "platform/heap_reuse.h"

int main(int argc, char** argv) {
    sdkwire::keep_freed_memory_for_reuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
