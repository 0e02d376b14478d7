#include "platform/fs/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <thread>

#include "platform/diagnostics/error.h"
#include "platform/fs/system_message.h"

namespace sdkwire {
namespace {

constexpr std::chrono::seconds default_wait{60};
constexpr std::chrono::seconds longest_wait{24 * 60 * 60};
constexpr std::chrono::milliseconds poll_interval{50};

enum class LockOutcome { held, busy, unsupported };

LockOutcome try_lock(int descriptor) {
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return LockOutcome::held;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return LockOutcome::busy;
        return LockOutcome::unsupported;
    }
}

std::string seconds_text(std::chrono::seconds wait) {
    return std::to_string(wait.count()) + (wait.count() == 1 ? " second" : " seconds");
}

}  // namespace

RunLock::RunLock(const std::vector<std::string>& folders, std::chrono::seconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (const std::string& folder : folders) {
        UniqueFd descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!descriptor) continue;
        bool told = false;
        for (;;) {
            const LockOutcome outcome = try_lock(descriptor.get());
            if (outcome == LockOutcome::held) {
                held_.push_back(std::move(descriptor));
                held_folders_.push_back(folder);
                break;
            }
            if (outcome == LockOutcome::unsupported) {
                const int error = errno;
                if (error != ENOTSUP && error != EOPNOTSUPP && error != ENOLCK) {
                    throw Error::at(folder, "cannot lock this folder against another sdkwire run: " +
                                                system_message(error));
                }
                unguarded_.push_back({folder, system_message(error)});
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                throw Error::at(folder, "another sdkwire run is working on this project");
            }
            if (!told) {
                std::cerr << "sdkwire: " << folder
                          << ": another sdkwire run is working on this project; waiting up to " << seconds_text(wait)
                          << " for it to finish\n";
                told = true;
            }
            std::this_thread::sleep_for(poll_interval);
        }
    }
}

bool RunLock::holds(const std::string& folder) const {
    return std::find(held_folders_.begin(), held_folders_.end(), folder) != held_folders_.end();
}

std::chrono::seconds lock_wait_from_environment() {
    const char* value = std::getenv("SDKWIRE_LOCK_WAIT");
    if (value == nullptr || *value == '\0') return default_wait;
    const std::string_view text = value;
    long long seconds = 0;
    bool whole = text.size() <= 6;
    for (const char c : text) {
        if (c < '0' || c > '9') whole = false;
        if (whole) seconds = seconds * 10 + (c - '0');
    }
    if (!whole || seconds > longest_wait.count()) {
        throw Error::at("SDKWIRE_LOCK_WAIT", "is \"" + std::string(text) +
                                                 "\": set it to how long a run waits for another one on the same "
                                                 "project, in whole seconds up to 86400 (60 when unset)");
    }
    return std::chrono::seconds(seconds);
}

}  // namespace sdkwire
