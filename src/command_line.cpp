#include "command_line.h"

#include "platform/diagnostics/error.h"
#include "platform/fs/paths.h"
#include "platform/text/shown_on_one_line.h"

namespace sdkwire {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<bool> read_edition_flag(std::string_view text) {
    std::string_view number = trim_blanks(text);
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) number.remove_prefix(1);
    if (number.empty()) return std::nullopt;
    bool non_zero = false;
    for (const char c : number) {
        if (c < '0' || c > '9') return std::nullopt;
        non_zero = non_zero || c != '0';
    }
    return non_zero;
}

RunPaths derive_run_paths(std::string_view target_base_name, std::string_view project_path,
                          std::string_view sdk_framework_path, bool is_oversea) {
    std::string ancestor(project_path);
    for (int level = 0; level < 4; ++level) ancestor = textual_parent(ancestor);
    RunPaths paths;
    paths.project_path = std::string(project_path);
    paths.sdk_framework_path = std::string(sdk_framework_path);
    paths.pbxproj_path = join_path(project_path, "project.pbxproj");
    paths.engine_ios_path = join_path(ancestor, "native/engine/ios");
    paths.target_name = std::string(target_base_name) + "-mobile";
    paths.is_oversea = is_oversea;
    return paths;
}

RunPaths read_command_line(const std::vector<std::string_view>& arguments) {
    if (arguments.size() < 5) throw Error::console_line("Err: 参数有误！！", Channel::bad_command_line);
    const std::optional<bool> is_oversea = read_edition_flag(arguments[4]);
    if (!is_oversea) {
        throw Error::plain(
            "the edition flag (fourth argument) must be a whole number: 0 for the China edition, "
            "any other for the Oversea edition");
    }
    if (arguments[1].empty() || arguments[2].empty() || arguments[3].empty()) {
        throw Error::console_line("Err: 配置参数有误，请检查配置！！", Channel::bad_command_line);
    }
    return derive_run_paths(arguments[1], arguments[2], arguments[3], *is_oversea);
}

InfoRequest info_request(const std::vector<std::string_view>& arguments) {
    if (arguments.size() != 2) return InfoRequest::none;
    if (arguments[1] == "--help" || arguments[1] == "-h") return InfoRequest::help;
    if (arguments[1] == "--version") return InfoRequest::version;
    return InfoRequest::none;
}

std::string usage_text() {
    return "usage: sdkwire <target base name> <path of the .xcodeproj folder> <path of the SDK folder> <edition>\n"
           "       sdkwire --help | -h | --version\n"
           "\n"
           "Wires the SDK folder into the iOS project that the game engine generated: stages a copy of it as\n"
           "native/engine/ios/sdklibs, registers it in the target <target base name>-mobile, sets the build\n"
           "settings, writes the Info.plist keys and patches AppDelegate.h and AppDelegate.mm.\n"
           "\n"
           "  edition    0 for the China edition, any other whole number for the Oversea edition\n"
           "\n"
           "Environment:\n"
           "  SDKWIRE_PREVIEW=1           show what the run would change, and change nothing\n"
           "  SDKWIRE_REPORT=<file>       write a JSON record of the run to the file\n"
           "  SDKWIRE_TIMINGS=1           print the time of each phase on standard error\n"
           "  SDKWIRE_CREDENTIALS_FILE    a .env file with the Oversea edition's credentials\n"
           "  SDKWIRE_SCENES=adopt        adopt the scene life cycle for an app that has none\n"
           "  SDKWIRE_SETTINGS_FILE       a .env file with the game's own values, in place of <game>/sdkwire.env\n"
           "\n"
           "The game's own values (Oversea edition), from the environment or the settings file:\n"
           "  SDKWIRE_FACEBOOK_APP_ID, SDKWIRE_FACEBOOK_DISPLAY_NAME, SDKWIRE_ADMOB_APP_ID,\n"
           "  SDKWIRE_APPSFLYER_APP_ID, SDKWIRE_LINE_CHANNEL_ID, SDKWIRE_UNIVERSAL_LINK,\n"
           "  SDKWIRE_NAVER_CLIENT_ID, SDKWIRE_NAVER_APP_NAME, SDKWIRE_NAVER_URL_SCHEME,\n"
           "  SDKWIRE_NAVER_LOUNGE_ID, SDKWIRE_GAME_AGE, SDKWIRE_APP_VERSION, SDKWIRE_BUILD_NUMBER\n"
           "\n"
           "Exit status: 0 after a complete run, 1 after any stop.\n";
}

std::optional<std::string> ignored_arguments_warning(const std::vector<std::string_view>& arguments, bool preview) {
    if (arguments.size() <= 5) return std::nullopt;
    const std::size_t count = arguments.size() - 5;
    std::string line = "ignoring " + std::to_string(count) +
                       (count == 1 ? " argument" : " arguments") +
                       " after the fourth (sdkwire takes four and has no options; this run is " +
                       (preview ? "a preview, as SDKWIRE_PREVIEW=1 asks" : "a real one") + "):";
    for (std::size_t index = 5; index < arguments.size(); ++index) {
        line += ' ';
        // Shown between quotes, control characters as "?", so that the warning stays one line
        // and an empty or blank argument shows.
        line += '\'';
        line += shown_on_one_line(arguments[index]);
        line += '\'';
    }
    return line;
}

}  // namespace sdkwire
