#include "platform/process/stop_signals.h"

#include <signal.h>

#include <array>

namespace sdkwire {
namespace {

constexpr std::array<int, 3> stop_signals = {SIGINT, SIGTERM, SIGHUP};

// Written by the handler, which may touch nothing but lock-free atomics.
std::atomic<int> noted_signal{0};
std::atomic<std::atomic<bool>*> flag_to_raise{nullptr};
std::array<struct sigaction, stop_signals.size()> previous_actions{};

extern "C" void note_stop_signal(int signal) {
    noted_signal.store(signal);
    if (std::atomic<bool>* flag = flag_to_raise.load()) flag->store(true);
}

}  // namespace

StopSignals::StopSignals(std::atomic<bool>& raised_on_signal) {
    flag_to_raise.store(&raised_on_signal);
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    // Calls that a signal interrupts carry on, as they would were the signal not caught.
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < stop_signals.size(); ++index) {
        ::sigaction(stop_signals[index], &action, &previous_actions[index]);
    }
    // A signal that came before the handler stood would have ended the process, so none is noted
    // yet; one kept from an earlier guard still raises the flag.
    if (noted_signal.load() != 0) raised_on_signal.store(true);
}

StopSignals::~StopSignals() {
    for (std::size_t index = 0; index < stop_signals.size(); ++index) {
        ::sigaction(stop_signals[index], &previous_actions[index], nullptr);
    }
    flag_to_raise.store(nullptr);
}

std::optional<int> noted_stop_signal() {
    const int signal = noted_signal.load();
    if (signal == 0) return std::nullopt;
    return signal;
}

std::string stop_signal_name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "signal " + std::to_string(signal);
    }
}

void end_by_noted_stop_signal() {
    const std::optional<int> signal = noted_stop_signal();
    if (!signal) return;
    ::signal(*signal, SIG_DFL);
    ::raise(*signal);
}

}  // namespace sdkwire
