#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdkwire {

// The service secrets that the Oversea edition writes into the app property list. They are inputs
// of the run, never part of the tool, and never appear in any output or message.
struct Credentials {
    std::string twitter_consumer_secret;
    std::string twitter_consumer_key;
    std::string naver_client_secret;
    std::string facebook_client_token;
    std::string appsflyer_app_key;
};

// Reads each setting from its environment variable (SDKWIRE_TWITTER_CONSUMER_SECRET,
// SDKWIRE_TWITTER_CONSUMER_KEY, SDKWIRE_NAVER_CLIENT_SECRET, SDKWIRE_FACEBOOK_CLIENT_TOKEN,
// SDKWIRE_APPSFLYER_APP_KEY) or, where that is unset or empty, from the file named by
// SDKWIRE_CREDENTIALS_FILE, in the common .env form: NAME=value lines with those names, blank
// lines and lines starting with "#" allowed, an optional "export " before the name, a value in
// matching single or double quotes taken without them (no escapes read: a backslash in double
// quotes is refused), a "#" after a blank in a bare value starting a comment, spaces and tabs
// around name and bare value ignored, and a UTF-8 byte-order mark at the start accepted.
//
// An environment value is taken exactly as given; one that begins or ends with a blank is
// warned about on standard error, by its name only.
//
// Throws Error with one line that names (never shows) every setting that is missing or empty or
// holds a control character or bytes that are not UTF-8; a malformed line of the file is
// reported by its number alone.
Credentials load_credentials();

// The names of the credential settings, which no other settings file may hold.
std::vector<std::string_view> credential_setting_names();

}  // namespace sdkwire
