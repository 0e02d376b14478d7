// An app that does not use scenes stops at launch once built with the iOS 27 SDK: a run says so
// once, naming the Info.plist, and says nothing where the app has a scene manifest.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "support/example_engine.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

using json = nlohmann::json;

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(SceneLifeCycle, AnAppWithoutScenesIsWarnedOfOnceInBothEditions) {
    for (const bool with_manifest : {false, true}) {
        for (const std::string edition : {"0", "1"}) {
            SCOPED_TRACE((with_manifest ? "with a scene manifest, edition " : "without, edition ") + edition);
            testing::TemporaryFolder folder;
            const testing::EngineFiles files(folder.path() / "lumen");
            testing::copy_example(files.root);
            if (with_manifest) {
                std::string plist = testing::read_whole_file(files.plist);
                plist.insert(plist.rfind("</dict>"),
                             "\t<key>UIApplicationSceneManifest</key>\n\t<dict>\n\t\t<key>UIApplicationSupportsMultipleScenes"
                             "</key>\n\t\t<false/>\n\t</dict>\n");
                testing::write_whole_file(files.plist, plist);
            }
            const auto report_path = folder.path() / "report.json";
            const auto result = testing::run_on_example(files, edition, {{"SDKWIRE_REPORT", report_path.string()}});
            ASSERT_EQ(result.exit_status, 0) << result.standard_error;
            const std::string line = "sdkwire: warning: " + files.plist.string() +
                                     ": the app has no UIApplicationSceneManifest, so it does not use scenes: built "
                                     "with the iOS 27 SDK it stops at launch (\"UIScene life cycle is required for "
                                     "apps built with this SDK\"); Apple's TN3187 tells how to move to scenes\n";
            EXPECT_EQ(count_of(result.standard_error, line), with_manifest ? 0u : 1u) << result.standard_error;
            const json report = json::parse(testing::read_whole_file(report_path));
            std::size_t reported = 0;
            for (const json& warning : report.at("warnings")) reported += warning.at("kind") == "no_scene_life_cycle";
            EXPECT_EQ(reported, with_manifest ? 0u : 1u);
        }
    }
}

}  // namespace
}  // namespace sdkwire
