#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace sdkwire::bench {

// The text of a benchmark project, made once per process: 0 names the largest project of the
// shared corpus (empty when the corpus is absent), any other number a generated engine project
// of that many megabytes with an "sdklibs" group of `earlier_sdk_files` references.
const std::string& project_text(std::int64_t megabytes, std::size_t earlier_sdk_files = 50);

// False, with the benchmark marked as skipped, when the text is empty.
bool have_text(benchmark::State& state, const std::string& text);

// Reports the project's size and the bytes handled per second.
void count_bytes(benchmark::State& state, const std::string& text);

}  // namespace sdkwire::bench
