#pragma once

#include <atomic>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/process/stop_signals.h"

namespace sdkwire {

// The SDK copied into a folder of sdkwire's own beside the staging folder while the run opens and
// checks the project, the Info.plist and the sources; once every check has passed, put in the
// staging folder's place in one step, and the old staging folder removed beside the rest of the
// run.
//
// Until it is put in place, the copy is nothing the user has: a stop, an error or a stop signal
// (SIGINT, SIGTERM, SIGHUP) takes it away again, so that a run that stops leaves the tree as it
// was. A run killed outright leaves it behind; the next run that holds the engine folder's lock
// knows it by its name and removes it.
class StagingCopy {
public:
    // The copy is made beside `staging_path`, in the engine iOS folder. `sweep_leftovers`: this
    // run holds that folder's lock, so every folder of sdkwire's name found there is a killed
    // run's, never a live one's.
    StagingCopy(std::string sdk_path, std::string staging_path, bool sweep_leftovers);
    // Stops a copy still going and removes it where it was not put in place; waits for the
    // removals. The stop signals are caught until then.
    ~StagingCopy();
    StagingCopy(const StagingCopy&) = delete;
    StagingCopy& operator=(const StagingCopy&) = delete;

    // Starts the copy, on a thread of its own where the disk allows; from here on a stop signal
    // stops it. Starting again does nothing.
    void start();
    // Waits for the copy, starting it here if it was not: throws the copy's fault, or a stop for a
    // stop signal received since the start. The run's first change comes after this.
    void wait_for_copy();
    // Puts the finished copy in the staging folder's place (waiting for it first, a stop signal
    // no longer stopping it); the folder that stood there, and the leftovers of killed runs, are
    // removed on another thread.
    void put_in_place();
    // Waits for those removals; one that failed is a warning, the new staging folder being in place.
    void finish();

private:
    // Waits for the copy (starting it if it was not) and throws its fault.
    void finish_copy();
    std::string scratch_path(std::string_view purpose) const;
    std::vector<std::string> leftovers() const;

    // Taken once: the threads never ask which disk is installed, which the later steps change.
    Disk& disk_;
    std::string sdk_path_;
    std::string staging_path_;
    std::string engine_ios_path_;
    bool sweep_leftovers_;
    std::string copy_path_;
    std::atomic<bool> stop_{false};
    std::optional<StopSignals> stop_signals_;
    std::future<void> copy_;
    bool copied_ = false;
    bool placed_ = false;
    std::future<std::vector<Error>> removals_;
};

// Whether the name, in the engine iOS folder, is that of a folder a StagingCopy makes.
bool is_staging_scratch_name(std::string_view name);

}  // namespace sdkwire
