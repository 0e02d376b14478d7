#pragma once

// How long each phase of a run took, reported on standard error when the environment holds
// SDKWIRE_TIMINGS=1 and never otherwise. A phase timed more than once (the project is opened and
// saved twice) is reported once, with its times added up; phases are listed in the order they
// first began.

#include <chrono>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace sdkwire {

// Times its own scope as the phase of that name. The name must outlive the run (a literal).
class PhaseTimer {
public:
    explicit PhaseTimer(std::string_view phase);
    ~PhaseTimer();
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    std::string_view phase_;
    bool wanted_;
    std::chrono::steady_clock::time_point start_;
};

// Reports the phases timed in its lifetime when it goes, also when the run stops with an error.
class TimingReport {
public:
    TimingReport() = default;
    ~TimingReport();
    TimingReport(const TimingReport&) = delete;
    TimingReport& operator=(const TimingReport&) = delete;
};

// Runs the step as a timed phase and hands back what it returns.
template <class Step>
decltype(auto) timed(std::string_view phase, Step&& step) {
    const PhaseTimer timer(phase);
    return step();
}

// Whether the environment asks for timings.
bool timings_wanted();
// Writes one line per phase timed so far, "sdkwire: timing: copy 0.123 s", and forgets them
// unless they are kept for the report.
void write_timings(std::ostream& out);

// Times the phases from now on whether or not the environment asks for timings, and keeps them
// until the end of the process, for the report (SDKWIRE_REPORT).
void keep_phase_times();
struct PhaseTime {
    std::string_view phase;
    double seconds;
};
// The phases timed so far, in the order they first began, with their times added up.
std::vector<PhaseTime> phase_times();

}  // namespace sdkwire
