#include <cstdio>
#include <cstdlib>

#include "fuzz/report_problem.h"
#include "regression/input_checks.h"

namespace {

// Of the inputs grown, how many read without a fault: a grower that made every text end at one
// fault would compare nothing, so the run says how many it compared.
std::size_t grown_inputs = 0;
std::size_t grown_inputs_read = 0;

void say_how_many_read() {
    std::fprintf(stderr, "halves: %zu of %zu grown inputs read without a fault\n", grown_inputs_read, grown_inputs);
}

std::string check_and_count(std::string_view bytes) {
    if (const auto grown = sdkwire::testing::grown_past_halving_size(bytes)) {
        ++grown_inputs;
        if (sdkwire::testing::grown_text_reads(*grown)) ++grown_inputs_read;
        if ((grown_inputs & 0x3fff) == 0) say_how_many_read();
    }
    return sdkwire::testing::check_halved_reading_input(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(say_how_many_read);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return sdkwire::testing::fuzz_one_input(check_and_count, data, size);
}
