#pragma once

// One sdkwire run at a time on a project: two runs on one engine folder would both replace the
// staging folder and both save the project file.

#include <chrono>
#include <string>
#include <vector>

#include "platform/fs/unique_fd.h"

namespace sdkwire {

// Holds an exclusive advisory lock (flock) on each folder given, taken in the order given, for
// its lifetime. It creates no file, and the system drops the locks with the process however it
// ends, so a run killed leaves nothing to clean. A folder held by another process is waited for
// up to `wait`, with one line on standard error saying so; past that the run stops with an Error
// naming the folder. A folder that cannot be opened is passed over (the checks name it), and one
// whose file system cannot lock (a network share) is left unlocked and listed in unguarded().
class RunLock {
public:
    struct Unguarded {
        std::string folder;
        std::string reason;  // the system's message
    };

    RunLock(const std::vector<std::string>& folders, std::chrono::seconds wait);

    const std::vector<Unguarded>& unguarded() const { return unguarded_; }
    // Whether this run holds the lock of the folder, given as it was given to the constructor.
    bool holds(const std::string& folder) const;

private:
    std::vector<UniqueFd> held_;
    std::vector<std::string> held_folders_;
    std::vector<Unguarded> unguarded_;
};

// How long a run waits for another one: SDKWIRE_LOCK_WAIT in whole seconds, 60 when unset or
// empty; any other value stops the run before anything is touched.
std::chrono::seconds lock_wait_from_environment();

}  // namespace sdkwire
