#include "credentials.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "env_file.h"
#include "platform/diagnostics/error.h"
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

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_usable(std::string_view value) {
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return !first_invalid_utf8(value);
}

}  // namespace

std::vector<std::string_view> credential_setting_names() {
    std::vector<std::string_view> names;
    for (const Setting& setting : settings) names.push_back(setting.name);
    return names;
}

Credentials load_credentials() {
    const std::string file = environment(credentials_file_variable);
    std::map<std::string, std::string, std::less<>> from_file;
    if (!file.empty()) {
        const auto check_name = [&](std::string_view name, std::size_t line) {
            if (!is_setting_name(name)) {
                throw Error::at(
                    file, "this line sets no credential setting; the names are " + joined(credential_setting_names()),
                    line);
            }
        };
        for (EnvSetting& setting : read_env_file(file, check_name)) from_file.emplace(setting.name, std::move(setting.value));
    }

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
