#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace sdkwire::testing {

// Runs one input through a check and turns a broken promise into a crash, which is what the
// fuzzer keeps and reports.
template <typename Check>
int fuzz_one_input(Check check, const std::uint8_t* data, std::size_t size) {
    const std::string problem = check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace sdkwire::testing
