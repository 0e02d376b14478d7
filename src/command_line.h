#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdkwire {

// The run paths, in the order every handler receives them.
struct RunPaths {
    std::string project_path;
    std::string sdk_framework_path;
    std::string pbxproj_path;
    std::string engine_ios_path;
    std::string target_name;
    bool is_oversea = false;
};

// Reads a whole number written in decimal digits of any length, with one optional sign and
// blanks around it, and tells whether it is non-zero; nothing when the text is not such a number.
std::optional<bool> read_edition_flag(std::string_view text);

// Derives the run paths from the three path arguments, by text alone.
RunPaths derive_run_paths(std::string_view target_base_name, std::string_view project_path,
                          std::string_view sdk_framework_path, bool is_oversea);

// Reads the arguments (program name first) and derives the run paths; a bad command line throws
// Error carrying the console line to print.
RunPaths read_command_line(const std::vector<std::string_view>& arguments);

// What a command line of one argument may ask for instead of a run: `--help` or `-h`, and
// `--version`. Any other command line is a run's, whatever it holds.
enum class InfoRequest { none, help, version };
InfoRequest info_request(const std::vector<std::string_view>& arguments);

// The usage text that --help prints, ending with a line end.
std::string usage_text();

// Arguments after the fourth are ignored; this is the message of the one warning that names them
// ("sdkwire: warning: ignoring …"), so that an option such as --dry-run does not pass in silence. Nothing
// when there are none.
// The line tells whether the run is a real one or a preview.
std::optional<std::string> ignored_arguments_warning(const std::vector<std::string_view>& arguments, bool preview);

}  // namespace sdkwire
