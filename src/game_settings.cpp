/*
 * Collects the values a team gives for its own game and checks their form. A fixed table pairs
 * each setting's name with a description for messages and a function that tests the value. Loading
 * picks at most one settings file, refuses names that are credentials or not in the table, then
 * walks the table and takes each value from the environment first and the file second. A malformed
 * value throws, while a setting given nowhere is left out, so its lookup returns null and the
 * caller can fall back.
 */
#include "game_settings.h"

#include <algorithm>
#include <cstdlib>

#include "credentials.h"
#include "env_file.h"
#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/text/shown_on_one_line.h"

namespace sdkwire {
namespace {

// The test for empty is needed because all_of is true for an empty range. The AdMob and version
// checks lean on it to refuse a missing part, as in "1..2".
bool digits(std::string_view value) {
    return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ca-app-pub-<digits>~<digits>
bool admob_app_id(std::string_view value) {
    constexpr std::string_view prefix = "ca-app-pub-";
    if (!value.starts_with(prefix)) return false;
    value.remove_prefix(prefix.size());
    const std::size_t tilde = value.find('~');
    // For "ca-app-pub-12~34" the rest is "12~34" and the two parts are "12" and "34". A second
    // tilde would land in the second part and fail there.
    return tilde != std::string_view::npos && digits(value.substr(0, tilde)) && digits(value.substr(tilde + 1));
}

// https://<host>/, the host of letters, digits, hyphens and dots.
bool universal_link(std::string_view value) {
    constexpr std::string_view scheme = "https://";
    if (!value.starts_with(scheme) || !value.ends_with('/')) return false;
    const std::string_view host = value.substr(scheme.size(), value.size() - scheme.size() - 1);
    return !host.empty() && host.front() != '.' && host.back() != '.' &&
           std::all_of(host.begin(), host.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.';
           });
}

// 20 ASCII letters of both cases, digits and the underscore.
bool naver_client_id(std::string_view value) {
    return value.size() == 20 && std::all_of(value.begin(), value.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

// A URL scheme: a letter, then letters, digits, "+", "-" and ".".
bool url_scheme(std::string_view value) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return !value.empty() && letter(value.front()) && std::all_of(value.begin(), value.end(), [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    });
}

// One to three period-separated non-negative integers, as App Store Connect reads a version.
bool version(std::string_view value) {
    int parts = 0;
    for (std::size_t start = 0;; ++parts) {
        const std::size_t period = value.find('.', start);
        if (!digits(value.substr(start, period == std::string_view::npos ? std::string_view::npos : period - start)))
            return false;
        if (period == std::string_view::npos) return parts < 3;
        start = period + 1;
    }
}

// Any text without a control character.
bool text(std::string_view value) {
    return !value.empty() && std::none_of(value.begin(), value.end(), [](char c) {
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would count as
        // below 0x20; the cast lets such names through.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

constexpr std::string_view settings_file_variable = "SDKWIRE_SETTINGS_FILE";

// An unset variable and an empty one both come back as "", so callers cannot tell them apart and
// treat both as not given.
std::string environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? value : "";
}

// The pointer stays valid, as it points into the static table; null means an unknown name.
const GameSetting* setting_named(std::string_view name) {
    for (const GameSetting& setting : game_settings()) {
        if (setting.name == name) return &setting;
    }
    return nullptr;
}

std::string setting_names() {
    std::string names;
    for (const GameSetting& setting : game_settings()) {
        if (!names.empty()) names += ", ";
        names += setting.name;
    }
    return names;
}

// The file named by SDKWIRE_SETTINGS_FILE, else the game's own where it has one.
std::string settings_file(const std::string& game_root) {
    const std::string named = environment(settings_file_variable);
    // Returned without a look at the disk, so a mistyped path is not silently replaced by the
    // game's own file.
    if (!named.empty()) return named;
    const std::string own = join_path(game_root, "sdkwire.env");
    // An empty result means that there is no settings file, which is allowed.
    return disk().kind_of(own) == PathKind::nothing ? "" : own;
}

}  // namespace

// The pointer refers to the stored value, so it must not outlive this object.
const std::string* GameSettings::find(std::string_view name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

// A row here is enough for a name to be accepted, checked and listed in messages, but the value
// has no effect until some code looks it up. Each of the tests refuses an empty value.
const std::vector<GameSetting>& game_settings() {
    static const std::vector<GameSetting> all = {
        {"SDKWIRE_FACEBOOK_APP_ID", "digits", digits},
        {"SDKWIRE_FACEBOOK_DISPLAY_NAME", "a text without control characters", text},
        {"SDKWIRE_ADMOB_APP_ID", "ca-app-pub-<digits>~<digits>", admob_app_id},
        {"SDKWIRE_APPSFLYER_APP_ID", "digits", digits},
        {"SDKWIRE_LINE_CHANNEL_ID", "digits", digits},
        {"SDKWIRE_UNIVERSAL_LINK", "https://<host>/", universal_link},
        {"SDKWIRE_NAVER_CLIENT_ID", "20 ASCII letters, digits and underscores", naver_client_id},
        {"SDKWIRE_NAVER_APP_NAME", "a text without control characters", text},
        {"SDKWIRE_NAVER_URL_SCHEME", "a URL scheme (a letter, then letters, digits, +, - and .)", url_scheme},
        {"SDKWIRE_NAVER_LOUNGE_ID", "a text without control characters", text},
        {"SDKWIRE_GAME_AGE", "a whole number", digits},
        {"SDKWIRE_APP_VERSION", "one to three period-separated whole numbers, such as 1.4.2", version},
        {"SDKWIRE_BUILD_NUMBER", "one to three period-separated whole numbers, such as 57", version},
    };
    return all;
}

GameSettings load_game_settings(const std::string& game_root) {
    GameSettings settings;
    const std::string file = settings_file(game_root);
    std::map<std::string, std::string, std::less<>> from_file;
    if (!file.empty()) {
        const auto check_name = [&](std::string_view name, std::size_t line) {
            const std::vector<std::string_view> credentials = credential_setting_names();
            // Tested before the table lookup, which would also refuse the name but could not say
            // where a credential belongs. The message names the setting and leaves out its value.
            if (std::find(credentials.begin(), credentials.end(), name) != credentials.end()) {
                throw Error::at(file,
                                "this line sets the credential " + std::string(name) +
                                    ": credentials belong in the credentials file (SDKWIRE_CREDENTIALS_FILE) or the "
                                    "environment, which are kept out of version control, not in the game's settings",
                                line);
            }
            if (!setting_named(name)) {
                throw Error::at(file, "this line sets no game setting; the names are " + setting_names(), line);
            }
        };
        for (EnvSetting& setting : read_env_file(file, check_name))
            from_file.emplace(setting.name, std::move(setting.value));
    }
    for (const GameSetting& setting : game_settings()) {
        std::string value = environment(setting.name);
        std::string from = "the environment";
        // An empty variable does not hide the file's value.
        if (value.empty()) {
            const auto found = from_file.find(setting.name);
            // Only an absent name is skipped. A line such as "SDKWIRE_GAME_AGE=" is found with an
            // empty value and fails the test below.
            if (found == from_file.end()) continue;
            value = found->second;
            from = file;
        }
        // Applies to both sources alike, and `from` tells the user which of them to correct.
        if (!setting.valid(value)) {
            throw Error::plain(std::string(setting.name) + "=\"" + shown_on_one_line(value) + "\" (from " + from + ") is not " +
                               std::string(setting.form) + "; set it so, or leave it unset");
        }
        settings.values.emplace(std::string(setting.name), std::move(value));
    }
    return settings;
}

}  // namespace sdkwire
