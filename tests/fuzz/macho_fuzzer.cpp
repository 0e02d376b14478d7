#include "fuzz/report_problem.h"
#include "regression/input_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return sdkwire::testing::fuzz_one_input(sdkwire::testing::check_binary_header_input, data, size);
}
