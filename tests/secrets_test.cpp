// The Oversea edition's credentials: no value in any output or message, in no file but the
// Info.plist, which keeps the permissions it had. The bad-input and fault-injection tables check
// their outputs for the values as well.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/example_engine.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::EngineFiles;
using testing::Environment;

constexpr const char* oversea = "1";
// A value that only ever stands in a credentials file.
const std::string file_secret = "f1leS3cretVa1ueP8";

struct CredentialProblem {
    std::string name;
    std::string file_content;  // of the file named by SDKWIRE_CREDENTIALS_FILE; none when empty
    Environment environment;   // on top of the test credentials
    std::string message_part;
};

Environment without_the_test_credentials() {
    Environment cleared;
    for (const auto& [name, value] : testing::test_credentials()) cleared.emplace_back(name, "");
    return cleared;
}

const std::vector<CredentialProblem> credential_problems = {
    {"a file line without '='",
     "SDKWIRE_NAVER_CLIENT_SECRET " + file_secret + "\n",
     {},
     ":1: this line is not a NAME=value setting"},
    {"a file line with an unknown name",
     "# comment\nSDKWIRE_NAVER_SECRET=" + file_secret + "\n",
     {},
     ":2: this line sets no credential setting"},
    {"a file line setting a credential twice",
     "SDKWIRE_APPSFLYER_APP_KEY=" + file_secret + "\nSDKWIRE_APPSFLYER_APP_KEY=" + file_secret + "x\n",
     {},
     ":2: this line sets SDKWIRE_APPSFLYER_APP_KEY a second time"},
    {"a value holding a line end",
     "",
     {{"SDKWIRE_FACEBOOK_CLIENT_TOKEN", file_secret + "\nmore"}},
     "holding a line end, another control character or bytes that are not UTF-8: SDKWIRE_FACEBOOK_CLIENT_TOKEN"},
    {"a value that is not UTF-8",
     "",
     {{"SDKWIRE_TWITTER_CONSUMER_KEY", file_secret + "\xff"}},
     "not UTF-8: SDKWIRE_TWITTER_CONSUMER_KEY"},
    {"values missing from the environment and the file", "SDKWIRE_NAVER_CLIENT_SECRET=" + file_secret + "\n",
     without_the_test_credentials(),
     "missing or empty: SDKWIRE_TWITTER_CONSUMER_SECRET, SDKWIRE_TWITTER_CONSUMER_KEY, SDKWIRE_FACEBOOK_CLIENT_TOKEN, "
     "SDKWIRE_APPSFLYER_APP_KEY"},
};

TEST(Secrets, CredentialProblemsNameTheSettingOrLineButNeverAValue) {
    testing::TemporaryFolder folder;
    const EngineFiles files(folder.path() / "lumen");
    const fs::path credentials_file = folder.path() / "credentials.env";
    for (const CredentialProblem& problem : credential_problems) {
        SCOPED_TRACE(problem.name);
        testing::copy_example(files.root);
        const testing::TreeSnapshot before = testing::snapshot_of(files.root);
        Environment environment = problem.environment;
        if (!problem.file_content.empty()) {
            testing::write_whole_file(credentials_file, problem.file_content);
            environment.emplace_back("SDKWIRE_CREDENTIALS_FILE", credentials_file.string());
        }
        const auto result = testing::run_on_example(files, oversea, environment);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_NE(result.standard_error.find(problem.message_part), std::string::npos) << result.standard_error;
        EXPECT_EQ(std::count(result.standard_error.begin(), result.standard_error.end(), '\n'), 1);
        const std::string output = result.standard_output + result.standard_error;
        EXPECT_EQ(output.find(file_secret), std::string::npos) << output;
        EXPECT_EQ(testing::credential_shown_in(output), "");
        EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(files.root)), std::vector<std::string>{})
            << "a run that lacks a usable credential touches nothing";
    }
}

TEST(Secrets, CredentialsReachTheInfoPlistAndNoOtherFileOrOutput) {
    testing::TemporaryFolder folder;
    const EngineFiles files(folder.path() / "lumen");
    testing::copy_example(files.root);
    const auto result = testing::run_on_example(files, oversea);
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(testing::credential_shown_in(result.standard_output + result.standard_error), "");
    for (const auto& [path, content] : testing::snapshot_of(files.root)) {
        if (path == testing::property_list_entry) {
            for (const auto& [name, value] : testing::test_credentials())
                EXPECT_NE(content.find(value), std::string::npos) << name << " is not in the Info.plist";
        } else {
            EXPECT_EQ(testing::credential_shown_in(content), "") << path;
        }
    }
}

mode_t permissions_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(Secrets, TheInfoPlistKeepsThePermissionsItHadAlsoThroughALink) {
    for (const mode_t mode : {0600, 0640, 0604}) {
        for (const bool through_a_link : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (through_a_link ? " through a link" : ""));
            testing::TemporaryFolder folder;
            const EngineFiles files(folder.path() / "lumen");
            testing::copy_example(files.root);
            fs::path real_file = files.plist;
            if (through_a_link) {
                real_file = folder.path() / "kept elsewhere.plist";
                fs::rename(files.plist, real_file);
                fs::create_symlink(real_file, files.plist);
            }
            ASSERT_EQ(::chmod(real_file.c_str(), mode), 0);
            const auto result = testing::run_on_example(files, oversea);
            ASSERT_EQ(result.exit_status, 0) << result.standard_error;
            EXPECT_EQ(permissions_of(real_file), mode);
            EXPECT_EQ(fs::is_symlink(files.plist), through_a_link);
            EXPECT_NE(testing::credential_shown_in(testing::read_whole_file(real_file)), "")
                << "the run wrote the file";
        }
    }
}

}  // namespace
}  // namespace sdkwire
