#include <chrono>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "build_version.h"
#include "command_line.h"
#include "deal_China_SDK.h"
#include "deal_Oversea_SDK.h"
#include "platform/diagnostics/error.h"
#include "platform/diagnostics/run_timings.h"
#include "platform/diagnostics/switch_setting.h"
#include "platform/process/stop_signals.h"
#include "record/run_notes.h"
#include "record/run_recorder.h"
#include "scenes_setting.h"

namespace sdkwire {
namespace {

constexpr std::string_view usage_line =
    "usage: sdkwire <target base name> <path of the .xcodeproj folder> <path of the SDK folder> "
    "<edition: 0 for China, any other whole number for Oversea>";

void deal_project_SDK_file(const std::string& project_path, const std::string& sdk_framework_path,
                           const std::string& pbxproj_path, const std::string& engine_ios_path,
                           const std::string& target_name, bool is_oversea) {
    if (is_oversea) {
        deal_oversea_sdk handler;
        handler.deal_project_SDK_file(project_path, sdk_framework_path, pbxproj_path, engine_ios_path, target_name);
    } else {
        deal_china_sdk handler;
        handler.deal_project_SDK_file(project_path, sdk_framework_path, pbxproj_path, engine_ios_path, target_name);
    }
}

std::string closing_line(double elapsed_seconds) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.2f", elapsed_seconds);
    return std::string("执行完成，耗时：") + seconds + "秒";
}

void report(const Error& error) {
    std::cout.flush();
    switch (error.channel()) {
        case Channel::standard_output_line: std::cout << error.message() << '\n' << std::flush; break;
        case Channel::bad_command_line:
            std::cout << error.message() << '\n' << std::flush;
            std::cerr << usage_line << '\n';
            break;
        case Channel::standard_error_line: std::cerr << error.message() << '\n'; break;
        case Channel::diagnostic: std::cerr << "sdkwire: " << error.what() << '\n'; break;
    }
    if (!error.diagnostic().empty()) std::cerr << "sdkwire: " << error.diagnostic() << '\n';
}

int run(const std::vector<std::string_view>& arguments, RunRecorder& recorder) {
    check_switch_setting("SDKWIRE_PREVIEW", "for a preview");
    check_switch_setting("SDKWIRE_TIMINGS", "for the time of each phase");
    scenes_request();
    const TimingReport timing_report;
    const auto start = std::chrono::steady_clock::now();
    const RunPaths paths = read_command_line(arguments);
    if (const auto warning = ignored_arguments_warning(arguments, recorder.is_preview())) {
        warn({"arguments_ignored", "", *warning});
    }
    recorder.paths_read(paths);
    deal_project_SDK_file(paths.project_path, paths.sdk_framework_path, paths.pbxproj_path, paths.engine_ios_path,
                          paths.target_name, paths.is_oversea);
    recorder.run_complete();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::cout << closing_line(elapsed.count()) << '\n' << std::flush;
    return 0;
}

}  // namespace
}  // namespace sdkwire

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv, argv + argc);
    switch (sdkwire::info_request(arguments)) {
        case sdkwire::InfoRequest::help: std::cout << sdkwire::usage_text() << std::flush; return 0;
        case sdkwire::InfoRequest::version:
            std::cout << "sdkwire " << sdkwire::build_version() << '\n' << std::flush;
            return 0;
        case sdkwire::InfoRequest::none: break;
    }
    sdkwire::RunRecorder recorder(arguments);  // the preview and the report, when asked for
    int status = 1;
    try {
        status = recorder.finish(sdkwire::run(arguments, recorder));
    } catch (const sdkwire::Error& error) {
        sdkwire::report(error);
        recorder.run_stopped(error);
        status = recorder.finish(1);
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << "sdkwire: internal error: " << error.what() << '\n';
        recorder.run_stopped(error.what());
        status = recorder.finish(1);
    }
    // A stop signal caught while the run cleaned up after itself, or finished what it had begun to
    // change, ends it now, as the signal would have.
    std::cout.flush();
    sdkwire::end_by_noted_stop_signal();
    return status;
}
