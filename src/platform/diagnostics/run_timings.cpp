#include "platform/diagnostics/run_timings.h"

#include "platform/diagnostics/switch_setting.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace sdkwire {
namespace {

struct PhaseTotal {
    std::string_view phase;
    std::chrono::steady_clock::duration time{};
};

std::vector<PhaseTotal>& totals() {
    static std::vector<PhaseTotal> phases;
    return phases;
}

void add_time(std::string_view phase, std::chrono::steady_clock::duration time) {
    for (PhaseTotal& total : totals()) {
        if (total.phase == phase) {
            total.time += time;
            return;
        }
    }
    totals().push_back({phase, time});
}

bool kept = false;

}  // namespace

bool timings_wanted() { return switch_setting("SDKWIRE_TIMINGS").value_or(false); }

PhaseTimer::PhaseTimer(std::string_view phase) : phase_(phase), wanted_(kept || timings_wanted()) {
    if (wanted_) start_ = std::chrono::steady_clock::now();
}

PhaseTimer::~PhaseTimer() {
    if (wanted_) add_time(phase_, std::chrono::steady_clock::now() - start_);
}

void write_timings(std::ostream& out) {
    for (const PhaseTotal& total : totals()) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", std::chrono::duration<double>(total.time).count());
        out << "sdkwire: timing: " << total.phase << ' ' << seconds << " s\n";
    }
    if (!kept) totals().clear();
}

void keep_phase_times() { kept = true; }

std::vector<PhaseTime> phase_times() {
    std::vector<PhaseTime> times;
    for (const PhaseTotal& total : totals())
        times.push_back({total.phase, std::chrono::duration<double>(total.time).count()});
    return times;
}

TimingReport::~TimingReport() {
    if (timings_wanted()) write_timings(std::cerr);
}

}  // namespace sdkwire
