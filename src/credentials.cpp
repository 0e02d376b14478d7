#include "credentials.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/text/source_text.h"
#include "record/run_notes.h"

namespace sdkwire {
namespace {

struct Setting {
    std::string_view name;
    std::string Credentials::*field;
};

constexpr std::array<Setting, 5> settings = {{
    {"SDKWIRE_TWITTER_CONSUMER_SECRET", &Credentials::twitter_consumer_secret},
    {"SDKWIRE_TWITTER_CONSUMER_KEY", &Credentials::twitter_consumer_key},
    {"SDKWIRE_NAVER_CLIENT_SECRET", &Credentials::naver_client_secret},
    {"SDKWIRE_FACEBOOK_CLIENT_TOKEN", &Credentials::facebook_client_token},
    {"SDKWIRE_APPSFLYER_APP_KEY", &Credentials::appsflyer_app_key},
}};

constexpr std::string_view credentials_file_variable = "SDKWIRE_CREDENTIALS_FILE";

std::string environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? value : "";
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool is_setting_name(std::string_view name) {
    for (const Setting& setting : settings) {
        if (setting.name == name) return true;
    }
    return false;
}

std::string joined(const std::vector<std::string_view>& names) {
    std::string text;
    for (const std::string_view name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

std::vector<std::string_view> all_names() {
    std::vector<std::string_view> names;
    for (const Setting& setting : settings) names.push_back(setting.name);
    return names;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A value as the common .env form writes it, from the text after "=": in matching single or
// double quotes it is what stands between them, blanks included; bare, it ends where a "#" after
// a blank starts a comment, and blanks around it are ignored.
std::string value_of(std::string_view after_equals, const std::string& path, std::size_t line_number) {
    const std::string_view text = trimmed(after_equals);
    if (!text.empty() && (text.front() == '"' || text.front() == '\'')) {
        const char quote = text.front();
        const auto closing = text.find(quote, 1);
        if (closing == std::string_view::npos) {
            throw Error::at(path, "this line opens a quote that it does not close", line_number);
        }
        const std::string_view rest = trimmed(text.substr(closing + 1));
        if (!rest.empty() && !rest.starts_with('#')) {
            throw Error::at(path, "this line holds more than its quoted value (only a # comment may follow it)",
                            line_number);
        }
        const std::string_view value = text.substr(1, closing - 1);
        // Other readers of the form take backslash escapes in double quotes; this one does not,
        // and says so rather than take a different value than they would.
        if (quote == '"' && value.find('\\') != std::string_view::npos) {
            throw Error::at(path,
                            "this line's double-quoted value holds a backslash, and escapes are not read; put "
                            "the value in single quotes, where every character stands for itself",
                            line_number);
        }
        return std::string(value);
    }
    std::size_t end = after_equals.size();
    for (std::size_t at = 1; at < after_equals.size(); ++at) {
        if (after_equals[at] == '#' && is_blank(after_equals[at - 1])) {
            end = at;
            break;
        }
    }
    return std::string(trimmed(after_equals.substr(0, end)));
}

// Messages about the file name its lines by number only: a line that is not what it should be
// may well hold a secret.
std::map<std::string, std::string, std::less<>> read_credentials_file(const std::string& path) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    constexpr std::string_view export_word = "export";
    std::string content = disk().read_file(path);
    if (content.starts_with(byte_order_mark)) content.erase(0, byte_order_mark.size());
    std::map<std::string, std::string, std::less<>> values;
    std::size_t line_number = 0;
    for (std::size_t start = 0; start <= content.size();) {
        const auto end = std::min(content.find('\n', start), content.size());
        std::string_view line(content.data() + start, end - start);
        start = end + 1;
        ++line_number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.starts_with('#')) continue;
        if (line.starts_with(export_word) && line.size() > export_word.size() && is_blank(line[export_word.size()])) {
            line = trimmed(line.substr(export_word.size()));
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw Error::at(path, "this line is not a NAME=value setting", line_number);
        }
        const std::string_view name = trimmed(line.substr(0, equals));
        if (!is_setting_name(name)) {
            throw Error::at(path, "this line sets no credential setting; the names are " + joined(all_names()),
                            line_number);
        }
        if (!values.emplace(std::string(name), value_of(line.substr(equals + 1), path, line_number)).second) {
            throw Error::at(path, "this line sets " + std::string(name) + " a second time", line_number);
        }
    }
    return values;
}

bool is_usable(std::string_view value) {
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return !first_invalid_utf8(value);
}

}  // namespace

Credentials load_credentials() {
    const std::string file = environment(credentials_file_variable);
    const auto from_file =
        file.empty() ? std::map<std::string, std::string, std::less<>>{} : read_credentials_file(file);

    Credentials credentials;
    std::vector<std::string_view> missing;
    std::vector<std::string_view> unusable;
    for (const Setting& setting : settings) {
        std::string value = environment(setting.name);
        if (!value.empty() && (is_blank(value.front()) || is_blank(value.back()))) {
            warn({"credential_blank_edges", "",
                  std::string(setting.name) +
                      " in the environment begins or ends with a blank, which is kept as part of the value "
                      "(values from the credentials file are trimmed)"});
        }
        if (value.empty()) {
            if (const auto found = from_file.find(setting.name); found != from_file.end()) value = found->second;
        }
        if (value.empty()) {
            missing.push_back(setting.name);
        } else if (!is_usable(value)) {
            unusable.push_back(setting.name);
        }
        credentials.*setting.field = std::move(value);
    }
    if (missing.empty() && unusable.empty()) return credentials;

    std::string message;
    if (!missing.empty()) message = "credential settings missing or empty: " + joined(missing);
    if (!unusable.empty()) {
        if (!message.empty()) message += "; ";
        message += "credential settings holding a line end, another control character or bytes that are not UTF-8: " +
                   joined(unusable);
    }
    message += " (set each in the environment or in the file named by " + std::string(credentials_file_variable) + ")";
    throw Error::plain(message);
}

}  // namespace sdkwire
