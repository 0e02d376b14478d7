#pragma once

#include <atomic>
#include <optional>
#include <string>

namespace sdkwire {

// While it lives, SIGINT, SIGTERM and SIGHUP no longer end the process on the spot: the signal is
// noted and the flag given is raised, so that the work in hand stops at its next step and takes
// away what it made (a half-made copy) instead of leaving it behind. The run then ends by the
// signal noted, once it has cleaned up (end_by_noted_stop_signal). One lives at a time.
class StopSignals {
public:
    explicit StopSignals(std::atomic<bool>& raised_on_signal);
    // Puts back the handling there was before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

// The stop signal noted since the process started, if any.
std::optional<int> noted_stop_signal();

// "SIGINT", "SIGTERM" or "SIGHUP".
std::string stop_signal_name(int signal);

// Ends the process by the stop signal noted, as the system's default action for it ends a process,
// so that the shell and scripts see a run stopped by that signal; returns when none was noted.
void end_by_noted_stop_signal();

}  // namespace sdkwire
