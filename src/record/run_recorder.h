#pragma once

// The run driver's one hook for the preview (SDKWIRE_PREVIEW=1) and the report
// (SDKWIRE_REPORT=<file>). With neither asked for, it does nothing at all and the run is as it
// always was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "platform/fs/disk.h"
#include "platform/fs/recording_disk.h"
#include "record/run_notes.h"
#include "record/run_report.h"

namespace sdkwire {

class Error;

class RunRecorder {
public:
    // Reads the environment; for a preview or a report, puts a recording disk in place of the
    // disk for the rest of the run (holding every change back in a preview) and takes notes.
    explicit RunRecorder(std::vector<std::string_view> arguments);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    bool is_preview() const { return preview_; }
    // The arguments have been read. Stops the run, before anything is touched, when the report
    // could not be written.
    void paths_read(const RunPaths& paths);
    // The handler has returned: a preview prints what the run would change, before the closing line.
    void run_complete();
    void run_stopped(const Error& error);
    void run_stopped(std::string_view internal_error);
    // Writes the report, if one is asked for, and gives the exit status: `status`, or 1 when the
    // report could not be written.
    int finish(int status);

private:
    Redaction redaction() const;

    std::vector<std::string_view> arguments_;
    bool preview_ = false;
    std::optional<std::string> report_path_;
    bool report_refused_ = false;
    std::optional<RunPaths> paths_;
    RunOutcome outcome_;
    RunNotes notes_;
    std::optional<RecordingDisk> disk_;
    std::optional<ScopedDisk> installed_;  // after disk_, so that it goes first
    std::optional<NoteTaking> note_taking_;
};

}  // namespace sdkwire
