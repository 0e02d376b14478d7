#include "credentials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "support/run_binary.h"
#include "support/scoped_environment.h"

namespace sdkwire {
namespace {

using testing::ScopedEnvironment;

const std::vector<std::string> names = {"SDKWIRE_TWITTER_CONSUMER_SECRET", "SDKWIRE_TWITTER_CONSUMER_KEY",
                                        "SDKWIRE_NAVER_CLIENT_SECRET", "SDKWIRE_FACEBOOK_CLIENT_TOKEN",
                                        "SDKWIRE_APPSFLYER_APP_KEY"};
// Recognisable values, so that a test can tell whether one leaked into a message.
const std::vector<std::string> values = {"TwSecretLeakMarker01", "TwKeyLeakMarker02", "NvLeakMarker03",
                                         "fbleakmarker04", "AfLeakMarker05"};

// The five settings as given: a value per name, or unset.
ScopedEnvironment::Settings environment(const std::vector<std::optional<std::string>>& given,
                                        std::optional<std::string> file = std::nullopt) {
    ScopedEnvironment::Settings settings;
    for (std::size_t i = 0; i < names.size(); ++i) settings.emplace_back(names[i], given[i]);
    settings.emplace_back("SDKWIRE_CREDENTIALS_FILE", std::move(file));
    return settings;
}

std::vector<std::optional<std::string>> all_values() { return {values.begin(), values.end()}; }
std::vector<std::optional<std::string>> none() { return std::vector<std::optional<std::string>>(5); }

std::string failure_message() {
    try {
        load_credentials();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

void expect_no_value_in(const std::string& message) {
    for (const std::string& value : values) EXPECT_EQ(message.find(value), std::string::npos) << message;
    EXPECT_EQ(message.find("LeakMarker"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

TEST(Credentials, ReadsTheFiveSettingsFromTheEnvironment) {
    const ScopedEnvironment scope(environment(all_values()));
    const Credentials credentials = load_credentials();
    EXPECT_EQ(credentials.twitter_consumer_secret, values[0]);
    EXPECT_EQ(credentials.twitter_consumer_key, values[1]);
    EXPECT_EQ(credentials.naver_client_secret, values[2]);
    EXPECT_EQ(credentials.facebook_client_token, values[3]);
    EXPECT_EQ(credentials.appsflyer_app_key, values[4]);
}

TEST(Credentials, ReadsTheFileWhereTheEnvironmentGivesNothingAndLetsTheEnvironmentWin) {
    testing::TemporaryFolder folder;
    const auto file = (folder.path() / "credentials.env").string();
    testing::write_whole_file(file,
                              "# service secrets\n"
                              "\n"
                              "SDKWIRE_TWITTER_CONSUMER_SECRET=from-file-1\r\n"
                              "  SDKWIRE_TWITTER_CONSUMER_KEY = from-file-2 \n"
                              "\t# indented comment\n"
                              "SDKWIRE_NAVER_CLIENT_SECRET=from=file=3\n"
                              "SDKWIRE_FACEBOOK_CLIENT_TOKEN=from-file-4\n"
                              "SDKWIRE_APPSFLYER_APP_KEY=from-file-5");
    // An empty variable counts as not given.
    const ScopedEnvironment scope(
        environment({std::nullopt, "from-environment", "", std::nullopt, std::nullopt}, file));
    const Credentials credentials = load_credentials();
    EXPECT_EQ(credentials.twitter_consumer_secret, "from-file-1");
    EXPECT_EQ(credentials.twitter_consumer_key, "from-environment");
    EXPECT_EQ(credentials.naver_client_secret, "from=file=3");
    EXPECT_EQ(credentials.facebook_client_token, "from-file-4");
    EXPECT_EQ(credentials.appsflyer_app_key, "from-file-5");
}

TEST(Credentials, NamesEveryMissingOrEmptySettingInOneLine) {
    const ScopedEnvironment scope(environment({values[0], std::nullopt, "", values[3], std::nullopt}));
    const std::string message = failure_message();
    for (const std::size_t missing : {1, 2, 4}) EXPECT_NE(message.find(names[missing]), std::string::npos) << message;
    for (const std::size_t given : {0, 3}) EXPECT_EQ(message.find(names[given]), std::string::npos) << message;
    expect_no_value_in(message);

    const ScopedEnvironment nothing(environment(none()));
    const std::string all_missing = failure_message();
    for (const std::string& name : names) EXPECT_NE(all_missing.find(name), std::string::npos) << all_missing;
}

TEST(Credentials, RefusesControlCharactersAndBrokenUtf8WithoutShowingTheValue) {
    for (const std::string& bad : std::vector<std::string>{values[1] + "\n", values[1] + "\r", "Tw\tKeyLeakMarker02",
                                                           values[1] + "\x7f", values[1] + "\xc3"}) {
        auto given = all_values();
        given[1] = bad;
        const ScopedEnvironment scope(environment(given));
        const std::string message = failure_message();
        EXPECT_NE(message.find(names[1]), std::string::npos) << message;
        EXPECT_NE(message.find("control character"), std::string::npos) << message;
        expect_no_value_in(message);
    }
}

TEST(Credentials, ReportsBadLinesOfTheFileByNumberOnly) {
    testing::TemporaryFolder folder;
    const auto file = (folder.path() / "credentials.env").string();
    struct Case {
        std::string content;
        std::size_t line;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"# comment\nTwSecretLeakMarker01\n", 2, "not a NAME=value setting"},
        {"SDKWIRE_TWITTER_CONSUMER_KEY=TwKeyLeakMarker02\nTwSecretLeakMarker01=NvLeakMarker03\n", 2,
         "sets no credential setting"},
        {"SDKWIRE_NAVER_CLIENT_SECRET=NvLeakMarker03\n\nSDKWIRE_NAVER_CLIENT_SECRET=AfLeakMarker05\n", 3,
         "a second time"},
        // Quotes as the .env form has them, and what it does not allow.
        {"# comment\nSDKWIRE_NAVER_CLIENT_SECRET=\"NvLeakMarker03\n", 2, "does not close"},
        {"SDKWIRE_NAVER_CLIENT_SECRET='NvLeakMarker03\"\n", 1, "does not close"},
        {"SDKWIRE_NAVER_CLIENT_SECRET='NvLeak'Marker03'\n", 1, "more than its quoted value"},
        {"SDKWIRE_NAVER_CLIENT_SECRET=\"NvLeakMarker03\" AfLeakMarker05\n", 1, "more than its quoted value"},
        {"SDKWIRE_NAVER_CLIENT_SECRET=\"NvLeak\\nMarker03\"\n", 1, "backslash"},
        {"export\n", 1, "not a NAME=value setting"},
        {"exportSDKWIRE_NAVER_CLIENT_SECRET=NvLeakMarker03\n", 1, "sets no credential setting"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFSDKWIRE_NAVER_CLIENT_SECRET=NvLeakMarker03\n", 1, "sets no credential setting"},
    };
    for (const Case& c : cases) {
        testing::write_whole_file(file, c.content);
        const ScopedEnvironment scope(environment(all_values(), file));
        try {
            load_credentials();
            ADD_FAILURE() << c.content;
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), file);
            EXPECT_EQ(error.line(), c.line) << c.content;
            EXPECT_NE(error.message().find(c.problem), std::string::npos) << error.message();
            expect_no_value_in(error.what());
        }
    }
}

// The common .env form: "export", quotes, comments after a bare value and a byte-order mark.
TEST(Credentials, ReadsTheFileInTheCommonEnvForm) {
    testing::TemporaryFolder folder;
    const auto file = (folder.path() / "credentials.env").string();
    testing::write_whole_file(file,
                              "\xEF\xBB\xBF# written by hand\n"
                              "export SDKWIRE_TWITTER_CONSUMER_SECRET=\"from file 1\"\n"
                              "export\tSDKWIRE_TWITTER_CONSUMER_KEY = ' from-file-2 '  # kept apart\n"
                              "SDKWIRE_NAVER_CLIENT_SECRET=from-file-3  # the note is no part of it\n"
                              "SDKWIRE_FACEBOOK_CLIENT_TOKEN=from#file#4\n"
                              "SDKWIRE_APPSFLYER_APP_KEY='it \"quotes\" #5'\n");
    const ScopedEnvironment scope(environment(none(), file));
    const Credentials read = load_credentials();
    EXPECT_EQ(
        (std::vector<std::string>{read.twitter_consumer_secret, read.twitter_consumer_key, read.naver_client_secret,
                                  read.facebook_client_token, read.appsflyer_app_key}),
        (std::vector<std::string>{"from file 1", " from-file-2 ", "from-file-3", "from#file#4", "it \"quotes\" #5"}));
}

TEST(Credentials, EmptyQuotesOrAWholeCommentGiveNoValue) {
    testing::TemporaryFolder folder;
    const auto file = (folder.path() / "credentials.env").string();
    testing::write_whole_file(file,
                              "SDKWIRE_TWITTER_CONSUMER_SECRET=\"\"\n"
                              "SDKWIRE_TWITTER_CONSUMER_KEY= # nothing yet\n");
    auto given = all_values();
    given[0] = std::nullopt;
    given[1] = std::nullopt;
    const ScopedEnvironment scope(environment(given, file));
    const std::string message = failure_message();
    EXPECT_NE(message.find(names[0] + ", " + names[1]), std::string::npos) << message;
    expect_no_value_in(message);
}

// The environment's values are taken exactly as given; blanks around one are kept, with a warning
// that names the setting and never shows the value.
TEST(Credentials, TakesEnvironmentValuesAsGivenAndWarnsOfBlanksAroundThem) {
    auto given = all_values();
    given[2] = " " + values[2] + "  ";
    {
        const ScopedEnvironment scope(environment(given));
        ::testing::internal::CaptureStderr();
        const Credentials credentials = load_credentials();
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(credentials.naver_client_secret, " " + values[2] + "  ");
        EXPECT_EQ(warnings,
                  "sdkwire: warning: SDKWIRE_NAVER_CLIENT_SECRET in the environment begins or ends with a "
                  "blank, which is kept as part of the value (values from the credentials file are "
                  "trimmed)\n");
        expect_no_value_in(warnings.substr(0, warnings.size() - 1));
    }
    {
        const ScopedEnvironment scope(environment(all_values()));
        ::testing::internal::CaptureStderr();
        load_credentials();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

TEST(Credentials, NamesACredentialsFileThatCannotBeRead) {
    testing::TemporaryFolder folder;
    const auto file = (folder.path() / "absent.env").string();
    const ScopedEnvironment scope(environment(all_values(), file));
    try {
        load_credentials();
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.file(), file);
        expect_no_value_in(error.what());
    }
}

}  // namespace
}  // namespace sdkwire
