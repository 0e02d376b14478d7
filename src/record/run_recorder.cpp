#include "record/run_recorder.h"

#include <iostream>

#include "platform/diagnostics/error.h"
#include "platform/diagnostics/run_timings.h"
#include "record/preview.h"

namespace sdkwire {

RunRecorder::RunRecorder(std::vector<std::string_view> arguments)
    : arguments_(std::move(arguments)), preview_(preview_wanted()), report_path_(report_wanted()) {
    if (!preview_ && !report_path_) return;
    disk_.emplace(preview_ ? RecordingDisk::Mode::hold_back : RecordingDisk::Mode::write_through, disk());
    installed_.emplace(*disk_);
    notes_.project_wanted = report_path_.has_value();
    note_taking_.emplace(notes_);
    if (report_path_) keep_phase_times();
}

RunRecorder::~RunRecorder() = default;

void RunRecorder::paths_read(const RunPaths& paths) {
    paths_ = paths;
    if (!report_path_) return;
    try {
        check_report_location(*report_path_);
    } catch (const Error&) {
        report_refused_ = true;
        throw;
    }
}

Redaction RunRecorder::redaction() const {
    Redaction redaction(paths_ && paths_->is_oversea ? credential_secrets() : std::vector<Secret>{});
    redaction.add_replaced_values(notes_.property_list_keys);
    return redaction;
}

void RunRecorder::run_complete() {
    if (!preview_ || !paths_) return;
    const std::string text =
        timed("preview", [&] { return preview_text(*disk_, game_root(paths_->engine_ios_path), redaction()); });
    std::cout << text << std::flush;
}

void RunRecorder::run_stopped(const Error& error) {
    outcome_ = {1, true, error.message(), error.file(), error.line(), error.column()};
}

void RunRecorder::run_stopped(std::string_view internal_error) {
    outcome_ = {1, true, "internal error: " + std::string(internal_error), "", 0, 0};
}

int RunRecorder::finish(int status) {
    if (!report_path_ || report_refused_) return status;
    outcome_.exit_status = status;
    const Redaction shown = redaction();
    ReportInput input{arguments_, paths_ ? &*paths_ : nullptr, preview_, outcome_, &*disk_, &notes_, &shown};
    try {
        const std::string text = report_text(input);
        real_disk().replace_file(*report_path_, text);
    } catch (const Error& error) {
        std::cout.flush();
        std::cerr << "sdkwire: " << error.what() << " (the report, SDKWIRE_REPORT)\n";
        return 1;
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << "sdkwire: " << *report_path_ << ": cannot write the report (SDKWIRE_REPORT): " << error.what()
                  << '\n';
        return 1;
    }
    return status;
}

}  // namespace sdkwire
