#include "game_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/diagnostics/error.h"
#include "platform/plist/plist_reader.h"
#include "support/example_engine.h"
#include "support/run_binary.h"
#include "support/scoped_environment.h"
#include "support/text_checks.h"

namespace sdkwire {
namespace {

using testing::count_of;

using testing::ScopedEnvironment;

// Every game setting unset in the environment, so that each case gives its own.
ScopedEnvironment::Settings cleared(ScopedEnvironment::Settings given) {
    ScopedEnvironment::Settings settings = {{"SDKWIRE_SETTINGS_FILE", std::nullopt}};
    for (const GameSetting& setting : game_settings()) settings.push_back({std::string(setting.name), std::nullopt});
    for (auto& setting : given) settings.push_back(std::move(setting));
    return settings;
}

// What loading gives: each value set as "NAME=value;", or the stop's message.
std::string loaded(const std::string& game_root) {
    try {
        std::string text;
        for (const auto& [name, value] : load_game_settings(game_root).values) text += name + "=" + value + ";";
        return text;
    } catch (const Error& error) {
        return error.what();
    }
}

TEST(GameSettings, ReadFromTheGamesFileOrTheEnvironmentWhichWins) {
    const struct {
        const char* name;
        std::string file;  // sdkwire.env in the game's root; empty: none
        ScopedEnvironment::Settings environment;
        std::string loaded;  // "{file}" stands for the file's path
    } cases[] = {
        {"none", "", {}, ""},
        {"the file",
         "SDKWIRE_FACEBOOK_APP_ID=123\nSDKWIRE_FACEBOOK_DISPLAY_NAME='Second Game'\n",
         {},
         "SDKWIRE_FACEBOOK_APP_ID=123;SDKWIRE_FACEBOOK_DISPLAY_NAME=Second Game;"},
        {"the environment", "", {{"SDKWIRE_GAME_AGE", "12"}}, "SDKWIRE_GAME_AGE=12;"},
        {"both: the environment wins",
         "SDKWIRE_LINE_CHANNEL_ID=1\nSDKWIRE_GAME_AGE=18\n",
         {{"SDKWIRE_LINE_CHANNEL_ID", "2"}},
         "SDKWIRE_GAME_AGE=18;SDKWIRE_LINE_CHANNEL_ID=2;"},
        {"every form that passes",
         "SDKWIRE_ADMOB_APP_ID=ca-app-pub-1~2\nSDKWIRE_UNIVERSAL_LINK=https://game.example.com/\n"
         "SDKWIRE_NAVER_CLIENT_ID=Ab_12345678901234567\nSDKWIRE_NAVER_URL_SCHEME=game2.login\n"
         "SDKWIRE_APP_VERSION=2.10.3\nSDKWIRE_BUILD_NUMBER=57\n",
         {},
         "SDKWIRE_ADMOB_APP_ID=ca-app-pub-1~2;SDKWIRE_APP_VERSION=2.10.3;SDKWIRE_BUILD_NUMBER=57;"
         "SDKWIRE_NAVER_CLIENT_ID=Ab_12345678901234567;SDKWIRE_NAVER_URL_SCHEME=game2.login;"
         "SDKWIRE_UNIVERSAL_LINK=https://game.example.com/;"},
        {"a credential in the file",
         "SDKWIRE_GAME_AGE=12\nSDKWIRE_FACEBOOK_CLIENT_TOKEN=abc\n",
         {},
         "{file}:2: this line sets the credential SDKWIRE_FACEBOOK_CLIENT_TOKEN: credentials belong in the "
         "credentials file (SDKWIRE_CREDENTIALS_FILE) or the environment, which are kept out of version control, not "
         "in the game's settings"},
        {"a name that is no setting",
         "SDKWIRE_FACEBOOK_ID=1\n",
         {},
         "{file}:1: this line sets no game setting; the names are"},
        {"an App ID that is not digits",
         "SDKWIRE_FACEBOOK_APP_ID=71058x\n",
         {},
         "SDKWIRE_FACEBOOK_APP_ID=\"71058x\" (from {file}) is not digits; set it so, or leave it unset"},
        {"a channel ID from the environment that is not digits",
         "",
         {{"SDKWIRE_LINE_CHANNEL_ID", "-3"}},
         "SDKWIRE_LINE_CHANNEL_ID=\"-3\" (from the environment) is not digits"},
        {"an AdMob ID of another form",
         "SDKWIRE_ADMOB_APP_ID=ca-app-pub-1/2\n",
         {},
         "is not ca-app-pub-<digits>~<digits>"},
        {"a universal link without its slash",
         "SDKWIRE_UNIVERSAL_LINK=https://game.example.com\n",
         {},
         "is not https://<host>/"},
        {"a universal link over http",
         "SDKWIRE_UNIVERSAL_LINK=http://game.example.com/\n",
         {},
         "is not https://<host>/"},
        {"a Naver client ID of 19 characters",
         "SDKWIRE_NAVER_CLIENT_ID=Ab_1234567890123456\n",
         {},
         "is not 20 ASCII letters, digits and underscores"},
        {"an age that is no whole number", "SDKWIRE_GAME_AGE=12+\n", {}, "is not a whole number"},
        {"a version of four parts", "SDKWIRE_APP_VERSION=1.2.3.4\n", {}, "is not one to three period-separated"},
        {"a version with a letter", "", {{"SDKWIRE_APP_VERSION", "1.0.x"}}, "SDKWIRE_APP_VERSION=\"1.0.x\""},
        {"a build number with an empty part", "SDKWIRE_BUILD_NUMBER=43.\n", {}, "is not one to three period-separated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder root;
        const std::string file = (root.path() / "sdkwire.env").string();
        if (!c.file.empty()) testing::write_whole_file(file, c.file);
        const ScopedEnvironment environment(cleared(c.environment));
        std::string expected = c.loaded;
        for (std::size_t at = expected.find("{file}"); at != std::string::npos; at = expected.find("{file}"))
            expected.replace(at, 6, file);
        const std::string got = loaded(root.path().string());
        if (expected.empty()) {
            EXPECT_EQ(got, "");
        } else {
            EXPECT_NE(got.find(expected), std::string::npos) << got;
        }
    }
}

// SDKWIRE_SETTINGS_FILE names the file in place of the game's own.
TEST(GameSettings, TheFileCanBeNamed) {
    testing::TemporaryFolder root;
    testing::write_whole_file(root.path() / "sdkwire.env", "SDKWIRE_GAME_AGE=12\n");
    testing::write_whole_file(root.path() / "other.env", "SDKWIRE_GAME_AGE=18\n");
    const ScopedEnvironment environment(cleared({{"SDKWIRE_SETTINGS_FILE", (root.path() / "other.env").string()}}));
    EXPECT_EQ(loaded(root.path().string()), "SDKWIRE_GAME_AGE=18;");
}

// Through the binary, in the Oversea edition: a second game's values from its settings file, the
// environment winning; a settings file that cannot be taken stops the run with the tree untouched.
TEST(GameSettings, ASecondGamesValuesReachItsInfoPlist) {
    testing::TemporaryFolder folder;
    const testing::EngineFiles files(folder.path() / "second");
    testing::copy_example(files.root);
    testing::write_whole_file(files.root / "sdkwire.env",
                              "SDKWIRE_FACEBOOK_APP_ID=2233445566\nSDKWIRE_FACEBOOK_DISPLAY_NAME='Second Game'\n"
                              "SDKWIRE_GAME_AGE=12\n");
    const auto result = testing::run_on_example(files, "1", {{"SDKWIRE_GAME_AGE", "18"}});
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    const PlistDictionary plist = read_property_list(files.plist.string());
    EXPECT_EQ(plist.at("FacebookAppID"), PlistValue("2233445566"));
    EXPECT_EQ(plist.at("FacebookDisplayName"), PlistValue("Second Game"));
    EXPECT_EQ(plist.at("BrennockCoreGameAge"), PlistValue("18"));
    std::size_t facebook_schemes = 0;
    for (const PlistValue& url_type : plist.at("CFBundleURLTypes").as<PlistArray>()) {
        for (const PlistValue& scheme : url_type.as<PlistDictionary>().at("CFBundleURLSchemes").as<PlistArray>()) {
            if (scheme.as<std::string>().starts_with("fb")) {
                ++facebook_schemes;
                EXPECT_EQ(scheme, PlistValue("fb2233445566"));
            }
        }
    }
    EXPECT_EQ(facebook_schemes, 1u);
    // The keys the file leaves unset are named once.
    EXPECT_EQ(count_of(result.standard_error, "sdkwire: warning: the Info.plist gets values built into sdkwire"), 1u);
    EXPECT_EQ(result.standard_error.find("FacebookAppID,"), std::string::npos) << result.standard_error;

    for (const auto& [content, stop] :
         {std::pair{"SDKWIRE_FACEBOOK_CLIENT_TOKEN=abc\n",
                    "this line sets the credential SDKWIRE_FACEBOOK_CLIENT_TOKEN"},
          std::pair{"SDKWIRE_FACEBOOK_APP_ID=fb22\n", "SDKWIRE_FACEBOOK_APP_ID=\"fb22\""}}) {
        SCOPED_TRACE(content);
        testing::write_whole_file(files.root / "sdkwire.env", content);
        const testing::TreeSnapshot before = testing::snapshot_of(files.root);
        const auto stopped = testing::run_on_example(files, "1");
        EXPECT_EQ(stopped.exit_status, 1);
        EXPECT_NE(stopped.standard_error.find(stop), std::string::npos) << stopped.standard_error;
        EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(files.root)), std::vector<std::string>{});
    }
}

// The example without its settings file: the built-in values, warned of once; its versions stay;
// a set build number is written alone; a version of another form stops the run.
TEST(GameSettings, WithoutSettingsTheGamesVersionsStayAndTheBuiltInValuesAreNamed) {
    testing::TemporaryFolder folder;
    const testing::EngineFiles files(folder.path() / "lumen");
    testing::copy_example(files.root);
    std::filesystem::remove(files.root / "sdkwire.env");
    const auto result = testing::run_on_example(files, "1");
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(
        count_of(result.standard_error, "game_value_default") + count_of(result.standard_error, "built into sdkwire"),
        1u);
    PlistDictionary plist = read_property_list(files.plist.string());
    EXPECT_EQ(plist.at("CFBundleShortVersionString"), PlistValue("1.0"));
    EXPECT_EQ(plist.at("CFBundleVersion"), PlistValue("1"));
    EXPECT_EQ(plist.at("FacebookAppID"), PlistValue("7105839928153402"));

    ASSERT_EQ(testing::run_on_example(files, "1", {{"SDKWIRE_BUILD_NUMBER", "43"}}).exit_status, 0);
    plist = read_property_list(files.plist.string());
    EXPECT_EQ(plist.at("CFBundleShortVersionString"), PlistValue("1.0"));
    EXPECT_EQ(plist.at("CFBundleVersion"), PlistValue("43"));
    EXPECT_EQ(plist.at("CFBundleURLTypes").as<PlistArray>().size(), 1u);

    const testing::TreeSnapshot before = testing::snapshot_of(files.root);
    const auto stopped = testing::run_on_example(files, "1", {{"SDKWIRE_APP_VERSION", "1.0.x"}});
    EXPECT_EQ(stopped.exit_status, 1);
    EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(files.root)), std::vector<std::string>{});
}

}  // namespace
}  // namespace sdkwire
