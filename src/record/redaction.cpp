#include "record/redaction.h"

#include <algorithm>

#include "credentials.h"
#include "platform/diagnostics/error.h"

namespace sdkwire {
namespace {

// Element content as the XML writer escapes it.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string replaced_all(std::string text, std::string_view needle, std::string_view replacement) {
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + replacement.size()))
        text.replace(at, needle.size(), replacement);
    return text;
}

}  // namespace

std::vector<Secret> credential_secrets() {
    Credentials credentials;
    try {
        credentials = load_credentials();
    } catch (const Error&) {
        return {};
    }
    return {
        {"SDKWIRE_TWITTER_CONSUMER_SECRET", credentials.twitter_consumer_secret},
        {"SDKWIRE_TWITTER_CONSUMER_KEY", credentials.twitter_consumer_key},
        {"SDKWIRE_NAVER_CLIENT_SECRET", credentials.naver_client_secret},
        {"SDKWIRE_FACEBOOK_CLIENT_TOKEN", credentials.facebook_client_token},
        {"SDKWIRE_APPSFLYER_APP_KEY", credentials.appsflyer_app_key},
    };
}

Redaction::Redaction(std::vector<Secret> secrets) {
    for (Secret& secret : secrets) add(std::move(secret.setting), std::move(secret.value));
}

std::string Redaction::marker(std::string_view setting) { return "<redacted: " + std::string(setting) + ">"; }

void Redaction::add(std::string setting, std::string value) {
    if (value.empty()) return;
    const bool known =
        std::any_of(secrets_.begin(), secrets_.end(), [&](const Secret& secret) { return secret.value == value; });
    if (!known) secrets_.push_back({std::move(setting), std::move(value)});
}

void Redaction::add_replaced(const PlistValue& before, const PlistValue& after) {
    if (after.is<std::string>()) {
        for (const Secret& secret : secrets_) {
            if (secret.value != after.as<std::string>()) continue;
            if (before.is<std::string>()) add(secret.setting, before.as<std::string>());
            return;
        }
    } else if (after.is<PlistDictionary>() && before.is<PlistDictionary>()) {
        for (const auto& [key, value] : after.as<PlistDictionary>()) {
            const auto found = before.as<PlistDictionary>().find(key);
            if (found != before.as<PlistDictionary>().end()) add_replaced(found->second, value);
        }
    } else if (after.is<PlistArray>() && before.is<PlistArray>()) {
        const PlistArray& old = before.as<PlistArray>();
        const PlistArray& now = after.as<PlistArray>();
        for (std::size_t i = 0; i < std::min(old.size(), now.size()); ++i) add_replaced(old[i], now[i]);
    }
}

void Redaction::add_replaced_values(const std::vector<PropertyListKeyNote>& keys) {
    for (const PropertyListKeyNote& key : keys)
        if (key.before && key.after) add_replaced(*key.before, *key.after);
}

PlistValue Redaction::redacted(const PlistValue& value) const {
    if (value.is<std::string>()) {
        for (const Secret& secret : secrets_)
            if (secret.value == value.as<std::string>()) return marker(secret.setting);
        return value;
    }
    if (value.is<PlistDictionary>()) {
        PlistDictionary copy;
        for (const auto& [key, item] : value.as<PlistDictionary>()) copy.emplace(key, redacted(item));
        return copy;
    }
    if (value.is<PlistArray>()) {
        PlistArray copy;
        for (const PlistValue& item : value.as<PlistArray>()) copy.push_back(redacted(item));
        return copy;
    }
    return value;
}

bool Redaction::holds_secret_xml(std::string_view text) const {
    return std::any_of(secrets_.begin(), secrets_.end(), [&](const Secret& secret) {
        return text.find("<string>" + escaped(secret.value) + "</string>") != std::string_view::npos;
    });
}

std::string Redaction::redacted_xml(std::string_view text) const {
    std::string result(text);
    for (const Secret& secret : secrets_) {
        result = replaced_all(std::move(result), "<string>" + escaped(secret.value) + "</string>",
                              "<string>" + escaped(marker(secret.setting)) + "</string>");
    }
    return result;
}

}  // namespace sdkwire
