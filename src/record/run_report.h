#pragma once

// The report (SDKWIRE_REPORT=<file>): after every run, successful or stopped, a JSON document
// of what the run was given and what it did, replacing the file atomically. Its fields are listed
// in docs/preview-and-report.md; "schema" changes whenever one of them changes meaning.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "platform/fs/recording_disk.h"
#include "record/redaction.h"
#include "record/run_notes.h"

namespace sdkwire {

inline constexpr int report_schema = 1;

// The file named by SDKWIRE_REPORT; nothing when the variable is unset or empty.
std::optional<std::string> report_wanted();

// Stops the run, before anything is touched, when no report could be written at `path`: a folder
// stands there, or the folder that would hold it is missing or not writable.
void check_report_location(const std::string& path);

// How the run ended.
struct RunOutcome {
    int exit_status = 0;
    bool stopped = false;
    std::string message;  // the error's message (for a stop)
    std::string file;     // the file it names, if any
    std::size_t line = 0;
    std::size_t column = 0;
};

struct ReportInput {
    std::vector<std::string_view> arguments;  // program name first
    const RunPaths* paths = nullptr;          // nothing when the arguments could not be read
    bool preview = false;
    RunOutcome outcome;
    const RecordingDisk* disk = nullptr;
    const RunNotes* notes = nullptr;
    const Redaction* redaction = nullptr;
};

// The report as JSON text, ending in a line end.
std::string report_text(const ReportInput& input);

}  // namespace sdkwire
