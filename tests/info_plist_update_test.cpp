#include "info_plist_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "credentials.h"
#include "deal_China_SDK.h"
#include "deal_Oversea_SDK.h"
#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/plist/plist_reader.h"
#include "platform/plist/plist_test_forms.h"
#include "platform/plist/xml_writer.h"
#include "support/memory_disk.h"
#include "support/run_binary.h"
#include "support/scoped_environment.h"

namespace sdkwire {
namespace {

using testing::binary_form_of;
using testing::ScopedEnvironment;
using testing::xml_plist;

// Recognisable credential values, so that a test can tell whether one leaked into a message.
const ScopedEnvironment::Settings credential_settings = {
    {"SDKWIRE_TWITTER_CONSUMER_SECRET", "TwSecretLeakMarker01"},
    {"SDKWIRE_TWITTER_CONSUMER_KEY", "TwKeyLeakMarker02"},
    {"SDKWIRE_NAVER_CLIENT_SECRET", "NvLeakMarker03"},
    {"SDKWIRE_FACEBOOK_CLIENT_TOKEN", "fbleakmarker04"},
    {"SDKWIRE_APPSFLYER_APP_KEY", "AfLeakMarker05"},
    {"SDKWIRE_CREDENTIALS_FILE", std::nullopt},
};

enum class Edition { china, oversea };

void run(Edition edition, const std::string& plist_path) {
    if (edition == Edition::china) {
        deal_china_sdk().update_info_plist(plist_path);
    } else {
        // The run reads the credentials once, at its start, and hands them on.
        deal_oversea_sdk().update_info_plist(plist_path, load_credentials());
    }
}

class InfoPlistUpdate : public ::testing::Test {
protected:
    std::string write_plist(std::string_view content) {
        testing::write_whole_file(path_, content);
        return path_;
    }
    std::string written() const { return testing::read_whole_file(path_); }

    const ScopedEnvironment credentials_{credential_settings};
    testing::TemporaryFolder folder_;
    const std::string path_ = (folder_.path() / "CMakeFiles" / "game-mobile.dir" / "Info.plist").string();
};

TEST_F(InfoPlistUpdate, ChinaSetsItsUsageTextsSortsEveryKeyAndLeavesTheRestAsItWas) {
    write_plist(xml_plist(R"(<dict>
        <key>zeta</key><string>line one&#13;
line two</string>
        <key>CFBundleURLTypes</key><string>not an array</string>
        <key>NSCameraUsageDescription</key><integer>5</integer>
        <key>LineSDKConfig</key><dict><key>b</key><true/><key>a</key><real>0.5</real></dict>
        <key>Alpha</key><array><string>b</string><string>a</string></array>
        <key>Build</key><integer>0042</integer>
        <key>Built</key><date>1999-12-31T23:59:59Z</date>
    </dict>)"));
    run(Edition::china, path_);
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "\t<key>Alpha</key>\n"
        "\t<array>\n"
        "\t\t<string>b</string>\n"
        "\t\t<string>a</string>\n"
        "\t</array>\n"
        "\t<key>Build</key>\n"
        "\t<integer>42</integer>\n"
        "\t<key>Built</key>\n"
        "\t<date>1999-12-31T23:59:59Z</date>\n"
        "\t<key>CFBundleURLTypes</key>\n"
        "\t<string>not an array</string>\n"
        "\t<key>LineSDKConfig</key>\n"
        "\t<dict>\n"
        "\t\t<key>a</key>\n"
        "\t\t<real>0.5</real>\n"
        "\t\t<key>b</key>\n"
        "\t\t<true/>\n"
        "\t</dict>\n"
        "\t<key>NSAppleMusicUsageDescription</key>\n"
        "\t<string>App内的介绍内容需要播放器功能。您是否允许此App播放视频?</string>\n"
        "\t<key>NSCameraUsageDescription</key>\n"
        "\t<string>App中需要配置您的头像、发布照片等功能。您是否允许此App访问相机?</string>\n"
        "\t<key>NSLocationAlwaysAndWhenInUseUsageDescription</key>\n"
        "\t<string>App社区分区中需要您提供的具体位置。您是否允许此App访问你的位置信息?</string>\n"
        "\t<key>NSLocationAlwaysUsageDescription</key>\n"
        "\t<string>App社区分区中需要您提供的具体位置。您是否允许此App访问你的位置信息?</string>\n"
        "\t<key>NSLocationWhenInUseUsageDescription</key>\n"
        "\t<string>App社区分区中需要您提供的具体位置。您是否允许此App访问你的位置信息?</string>\n"
        "\t<key>NSMicrophoneUsageDescription</key>\n"
        "\t<string>App内的语音交流功能需要使用到麦克风。您是否允许此App使用您的麦克风?</string>\n"
        "\t<key>NSPhotoLibraryAddUsageDescription</key>\n"
        "\t<string>App中需要配置您的头像、发布照片等功能。您是否允许此App访问相册?</string>\n"
        "\t<key>NSPhotoLibraryUsageDescription</key>\n"
        "\t<string>App中需要配置您的头像、发布照片等功能。您是否允许此App访问相册?</string>\n"
        "\t<key>NSUserTrackingUsageDescription</key>\n"
        "\t<string>为了游戏能更好地访问与跟踪您的数据或设备以便提供更好的个性化服务，请允许追踪您的广告标识权限</"
        "string>\n"
        "\t<key>zeta</key>\n"
        "\t<string>line one\n"
        "line two</string>\n"
        "</dict>\n"
        "</plist>\n";
    EXPECT_EQ(written(), expected);
    run(Edition::china, path_);
    EXPECT_EQ(written(), expected);
}

TEST_F(InfoPlistUpdate, OverseaTurnsBinaryIntoXmlReplacesTableKeysWholeAndKeepsOneUrlTypeOfItsOwn) {
    const std::string input = xml_plist(R"(<dict>
        <key>CFBundleVersion</key><integer>7</integer>
        <key>LineSDKConfig</key><dict><key>ChannelID</key><string>old</string><key>Extra</key><true/></dict>
        <key>BrennockSuperNaverSDKConfig</key><dict><key>Other</key><integer>1</integer></dict>
        <key>Queried URL Schemes</key><array><string>old</string></array>
        <key>CFBundleURLTypes</key><array><dict><key>n</key><integer>1</integer></dict><string>second</string></array>
        <key>Kept</key><dict><key>z</key><data>AAE=</data><key>a</key><date>2024-01-31T12:00:00Z</date></dict>
    </dict>)");
    write_plist(binary_form_of(parse_property_list(input, path_)));
    run(Edition::oversea, path_);
    const std::string first = written();
    EXPECT_TRUE(first.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) << first;
    const PlistDictionary after_first = read_property_list(path_);
    const PlistDictionary original = parse_property_list(input, path_);

    EXPECT_EQ(after_first.at("Kept"), original.at("Kept"));
    // The game's build number stays, as its text; the version the Info.plist lacks is the table's.
    EXPECT_EQ(after_first.at("CFBundleVersion"), PlistValue("7"));
    EXPECT_EQ(after_first.at("CFBundleShortVersionString"), PlistValue("1.0.1"));
    EXPECT_EQ(
        after_first.at("LineSDKConfig"),
        PlistValue(PlistDictionary{{"ChannelID", "3091847726"}, {"UniversalLink", "https://lumendrift.page.link/"}}));
    const auto& naver = after_first.at("BrennockSuperNaverSDKConfig").as<PlistDictionary>();
    EXPECT_FALSE(naver.contains("Other"));
    EXPECT_EQ(naver.size(), 7u);
    EXPECT_EQ(naver.at("CLIENT_SECRET"), PlistValue("NvLeakMarker03"));
    EXPECT_EQ(after_first.at("Queried URL Schemes").as<PlistArray>().size(), 7u);
    EXPECT_EQ(after_first.at("BrennockSuperTwitterConsumerSecret"), PlistValue("TwSecretLeakMarker01"));
    EXPECT_EQ(after_first.at("BrennockSuperTwitterConsumerKey"), PlistValue("TwKeyLeakMarker02"));
    EXPECT_EQ(after_first.at("FacebookClientToken"), PlistValue("fbleakmarker04"));
    EXPECT_EQ(after_first.at("AppsflyerAppKey"), PlistValue("AfLeakMarker05"));
    EXPECT_NE(first.find("\t\t<key>Board_ID</key>\n\t\t<string></string>\n"), std::string::npos);
    EXPECT_NE(first.find("\t\t<key>Feed_ID</key>\n\t\t<string></string>\n"), std::string::npos);

    const PlistValue url_type =
        PlistDictionary{{"CFBundleTypeRole", "Editor"}, {"CFBundleURLSchemes", PlistArray{"fb7105839928153402"}}};
    PlistArray url_types = original.at("CFBundleURLTypes").as<PlistArray>();
    url_types.push_back(url_type);
    EXPECT_EQ(after_first.at("CFBundleURLTypes"), PlistValue(url_types));

    // The second run changes nothing: its URL type takes the place of the first run's.
    run(Edition::oversea, path_);
    EXPECT_EQ(read_property_list(path_), after_first);

    write_plist(xml_plist("<dict/>"));
    run(Edition::oversea, path_);
    EXPECT_EQ(read_property_list(path_).at("CFBundleURLTypes"), PlistValue(PlistArray{url_type}));
}

// The versions are the game's: a set one is written, else the Info.plist's own stays (a whole
// number as its text), and the table's goes only where there is none.
TEST_F(InfoPlistUpdate, OverseaKeepsTheGamesVersionsUnlessSettingsSetThem) {
    const struct {
        const char* name;
        std::string held;  // the version keys of the Info.plist
        std::map<std::string, std::string, std::less<>> set;
        std::string version;
        std::string build;
    } cases[] = {
        {"texts",
         "<key>CFBundleShortVersionString</key><string>1.0</string><key>CFBundleVersion</key><string>1</string>",
         {},
         "1.0",
         "1"},
        {"whole numbers",
         "<key>CFBundleShortVersionString</key><integer>2</integer><key>CFBundleVersion</key><integer>42</integer>",
         {},
         "2",
         "42"},
        {"build variables",
         "<key>CFBundleShortVersionString</key><string>$(MARKETING_VERSION)</string>"
         "<key>CFBundleVersion</key><string>$(CURRENT_PROJECT_VERSION)</string>",
         {},
         "$(MARKETING_VERSION)",
         "$(CURRENT_PROJECT_VERSION)"},
        {"none", "", {}, "1.0.1", "1.0.2"},
        {"the build number set alone",
         "<key>CFBundleShortVersionString</key><string>1.0</string><key>CFBundleVersion</key><integer>42</integer>",
         {{"SDKWIRE_BUILD_NUMBER", "43"}},
         "1.0",
         "43"},
        {"both set", "", {{"SDKWIRE_APP_VERSION", "2.1"}, {"SDKWIRE_BUILD_NUMBER", "2.1.7"}}, "2.1", "2.1.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_plist(xml_plist("<dict>" + c.held + "</dict>"));
        deal_oversea_sdk().update_info_plist(path_, load_credentials(), GameSettings{c.set});
        const PlistDictionary after = read_property_list(path_);
        EXPECT_EQ(after.at("CFBundleShortVersionString"), PlistValue(c.version));
        EXPECT_EQ(after.at("CFBundleVersion"), PlistValue(c.build));
    }
}

// Of the URL types, those a run wrote (the role Editor, one scheme fb<digits>) give way to this
// run's, for the App ID set now; the game's own stay where they are.
TEST_F(InfoPlistUpdate, OverseaWritesOneUrlTypeOfItsOwnBesideTheGamesOwn) {
    const auto url_type = [](const std::string& role, PlistArray schemes) {
        return PlistValue(PlistDictionary{{"CFBundleTypeRole", role}, {"CFBundleURLSchemes", std::move(schemes)}});
    };
    const PlistArray earlier = {url_type("Editor", {"fb7105839928153402"}), url_type("Editor", {"game2"}),
                                url_type("Editor", {"fb7105839928153402"}), url_type("Viewer", {"fb1"}),
                                url_type("Editor", {"fb2", "line3"}),       url_type("Editor", {"fb555"})};
    PlistDictionary root{{"CFBundleURLTypes", earlier}};
    write_plist(to_xml_property_list(root));
    deal_oversea_sdk().update_info_plist(path_, load_credentials(), GameSettings{{{"SDKWIRE_FACEBOOK_APP_ID", "99"}}});
    const PlistDictionary after = read_property_list(path_);
    EXPECT_EQ(after.at("CFBundleURLTypes"),
              PlistValue(PlistArray{url_type("Editor", {"game2"}), url_type("Viewer", {"fb1"}),
                                    url_type("Editor", {"fb2", "line3"}), url_type("Editor", {"fb99"})}));
    EXPECT_EQ(after.at("FacebookAppID"), PlistValue("99"));
}

TEST_F(InfoPlistUpdate, StopsWithOneLineNamingTheFileAndLeavesItUnchanged) {
    struct Case {
        std::string content;  // empty: no file at all
        std::vector<Edition> failing;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", {Edition::china, Edition::oversea}, "cannot"},
        {"hello", {Edition::china, Edition::oversea}, "not a property list"},
        {xml_plist("<array><string>a</string></array>"), {Edition::china, Edition::oversea}, "root of kind array"},
        {xml_plist("<dict><key>k</key><string>a&#1;b</string></dict>"),
         {Edition::china, Edition::oversea},
         "control character"},
        {xml_plist("<dict><key>CFBundleURLTypes</key><string>x</string></dict>"),
         {Edition::oversea},
         "\"CFBundleURLTypes\" is of kind string, not an array"},
        {xml_plist("<dict><key>CFBundleURLTypes</key><dict/></dict>"), {Edition::oversea}, "not an array"},
    };
    for (const Case& c : cases) {
        for (const Edition edition : {Edition::china, Edition::oversea}) {
            std::filesystem::remove(path_);
            if (!c.content.empty()) write_plist(c.content);
            const bool fails = std::find(c.failing.begin(), c.failing.end(), edition) != c.failing.end();
            ::testing::internal::CaptureStdout();
            ::testing::internal::CaptureStderr();
            try {
                run(edition, path_);
                EXPECT_FALSE(fails) << c.message;
            } catch (const Error& error) {
                EXPECT_TRUE(fails) << error.what();
                const std::string message = error.what();
                EXPECT_EQ(error.file(), path_);
                EXPECT_NE(message.find(c.message), std::string::npos) << message;
                EXPECT_EQ(message.find('\n'), std::string::npos) << message;
                EXPECT_EQ(message.find("LeakMarker"), std::string::npos) << message;
                EXPECT_EQ(message.find("leakmarker"), std::string::npos) << message;
            }
            EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            if (fails) {
                if (c.content.empty()) {
                    EXPECT_FALSE(std::filesystem::exists(path_));
                } else {
                    EXPECT_EQ(written(), c.content);
                }
            }
        }
    }
}

TEST_F(InfoPlistUpdate, OverseaChecksItsCredentialsBeforeTouchingTheFile) {
    const std::string input = xml_plist("<dict><key>a</key><string>b</string></dict>");
    write_plist(input);
    const ScopedEnvironment missing({{"SDKWIRE_NAVER_CLIENT_SECRET", std::nullopt}});
    try {
        run(Edition::oversea, path_);
        ADD_FAILURE();
    } catch (const Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("SDKWIRE_NAVER_CLIENT_SECRET"), std::string::npos) << message;
        EXPECT_EQ(message.find("LeakMarker"), std::string::npos) << message;
        EXPECT_EQ(message.find("leakmarker"), std::string::npos) << message;
    }
    EXPECT_EQ(written(), input);
    EXPECT_NO_THROW(run(Edition::china, path_));
}

TEST_F(InfoPlistUpdate, AFailedWriteStopsTheRunWithTheDisksError) {
    testing::MemoryDisk memory;
    const ScopedDisk scoped(memory);
    const std::string input = xml_plist("<dict/>");
    memory.files[path_] = input;
    memory.writes_fail = true;
    for (const Edition edition : {Edition::china, Edition::oversea}) {
        EXPECT_THROW(run(edition, path_), Error);
        EXPECT_EQ(memory.files[path_], input);
    }
}

std::vector<std::filesystem::path> files_ending_in(const std::filesystem::path& folder, std::string_view suffix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().string().ends_with(suffix)) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Random property lists (XML and binary) and every corpus property list, updated by both editions
// twice, against an independent reference written in Python on the standard library's plistlib.
TEST_F(InfoPlistUpdate, MatchesTheIndependentReferenceByteForByte) {
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 with plistlib is not available to run tests/reference/plist_reference.py";
    }
    const auto script = testing::source_root() / "tests" / "reference" / "plist_reference.py";
    if (!std::filesystem::exists(script)) {
        GTEST_SKIP() << "the reference script is not at " << script << " (SDKWIRE_SOURCE_DIR names the repository)";
    }
    testing::TemporaryFolder cases;
    std::string command = "python3 " + quoted(script) + " make-cases " + quoted(cases.path()) + " 120 20240131";
    if (const auto corpus = testing::corpus_folder(); !corpus.empty()) {
        for (const auto& input : files_ending_in(corpus / "plist", ".plist")) command += " " + quoted(input);
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto inputs = files_ending_in(cases.path(), ".plist");
    ASSERT_GE(inputs.size(), 120u);
    testing::MemoryDisk memory;
    const ScopedDisk scoped(memory);
    std::size_t compared = 0;
    for (const auto& input : inputs) {
        const std::string original = testing::read_whole_file(input);
        for (const auto& [edition, name] :
             {std::pair{Edition::china, "china"}, std::pair{Edition::oversea, "oversea"}}) {
            const std::string stem = input.string().substr(0, input.string().size() - 6) + "." + name;
            memory.files[path_] = original;
            if (std::filesystem::exists(stem + ".error")) {
                EXPECT_THROW(run(edition, path_), Error) << stem;
                EXPECT_EQ(memory.files[path_], original) << stem;
                continue;
            }
            for (const char* round : {"1", "2"}) {
                run(edition, path_);
                ASSERT_EQ(memory.files[path_], testing::read_whole_file(stem + "." + round + ".xml"))
                    << stem << " run " << round;
                ++compared;
            }
        }
    }
    EXPECT_GE(compared, 400u);
}

}  // namespace
}  // namespace sdkwire
