#include "staging_copy.h"

#include <unistd.h>

#include <chrono>
#include <utility>

#include "platform/fs/paths.h"
#include "record/run_notes.h"

namespace sdkwire {
namespace {

// Hidden, and named for the staging folder and for sdkwire, so that a user who meets one knows
// what left it.
constexpr std::string_view scratch_prefix = ".sdklibs.sdkwire-";

// Where the disk cannot work beside the run (a preview's), the work is done where it is waited for.
std::launch launch_policy(Disk& disk) {
    return disk.copies_beside() ? std::launch::async | std::launch::deferred : std::launch::deferred;
}

void warn_left(const Error& fault, const std::string& what) {
    warn({"staging_left", fault.file(),
          fault.message() + "; " + what + ", and the next sdkwire run on this project removes it"});
}

}  // namespace

bool is_staging_scratch_name(std::string_view name) { return name.starts_with(scratch_prefix); }

StagingCopy::StagingCopy(std::string sdk_path, std::string staging_path, bool sweep_leftovers)
    : disk_(disk()),
      sdk_path_(std::move(sdk_path)),
      staging_path_(std::move(staging_path)),
      engine_ios_path_(textual_parent(staging_path_)),
      sweep_leftovers_(sweep_leftovers) {}

StagingCopy::~StagingCopy() {
    stop_ = true;
    bool made = copied_;  // something of the copy may stand at its path
    if (copy_.valid() && copy_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) {
        made = true;
        try {
            copy_.get();
        } catch (...) {  // the run stops for another reason already, or this stop cut the copy short
        }
    }
    // Runs while a stop unwinds: what cannot be done here is said, and nothing thrown.
    try {
        if (made && !placed_ && disk_.kind_of(copy_path_) == PathKind::folder) disk_.remove_tree(copy_path_);
    } catch (const Error& fault) {
        warn_left(fault, "the copy of the SDK that this run made beside the staging folder was not removed");
    } catch (...) {}
    try {
        finish();
    } catch (...) {}
}

std::string StagingCopy::scratch_path(std::string_view purpose) const {
    // No two live processes share a number, and a leftover of a killed run that had this one is
    // passed over.
    const std::string stem = std::string(scratch_prefix) + std::to_string(::getpid()) + "-" + std::string(purpose);
    for (int count = 0;; ++count) {
        std::string path = join_path(engine_ios_path_, stem + std::to_string(count));
        if (disk_.kind_of(path) == PathKind::nothing) return path;
    }
}

void StagingCopy::start() {
    if (!copy_path_.empty()) return;
    stop_signals_.emplace(stop_);
    copy_path_ = scratch_path("copy");
    copy_ = std::async(launch_policy(disk_), [this] { disk_.copy_tree(sdk_path_, copy_path_, &stop_); });
}

void StagingCopy::finish_copy() {
    start();
    if (copied_) return;
    copied_ = true;
    copy_.get();
}

void StagingCopy::wait_for_copy() {
    try {
        finish_copy();
    } catch (const Error&) {
        if (!noted_stop_signal()) throw;
    }
    if (const std::optional<int> signal = noted_stop_signal()) {
        throw Error::plain("stopped by " + stop_signal_name(*signal) + " before the first change; nothing was changed");
    }
}

std::vector<std::string> StagingCopy::leftovers() const {
    std::vector<std::string> found;
    if (!sweep_leftovers_) return found;
    const std::optional<std::vector<FolderEntry>> entries = disk_.list_folder(engine_ios_path_);
    if (!entries) return found;
    for (const FolderEntry& entry : *entries) {
        if (entry.kind == PathKind::folder && is_staging_scratch_name(entry.name)) {
            found.push_back(join_path(engine_ios_path_, entry.name));
        }
    }
    return found;
}

void StagingCopy::put_in_place() {
    // The first change is made by now: a stop signal is no longer a reason to stop, but waits
    // for the end of the run.
    finish_copy();
    std::vector<std::string> removed = leftovers();
    std::erase(removed, copy_path_);
    const std::optional<std::string> old_staging =
        disk_.put_folder_in_place(copy_path_, staging_path_, scratch_path("old"));
    placed_ = true;
    if (old_staging) removed.push_back(*old_staging);
    removals_ = std::async(launch_policy(disk_), [this, removed = std::move(removed)] {
        std::vector<Error> failures;
        for (const std::string& path : removed) {
            try {
                disk_.remove_tree(path);
            } catch (const Error& fault) {
                failures.push_back(fault);
            }
        }
        return failures;
    });
}

void StagingCopy::finish() {
    if (!removals_.valid()) return;
    for (const Error& fault : removals_.get()) {
        warn_left(fault,
                  "the new staging folder is in place, but what stood there before (or a folder a killed "
                  "run left) was not wholly removed");
    }
}

}  // namespace sdkwire
