// SDKWIRE_SCENES=adopt through the binary, on the bundled example: the run's scene delegate and
// the manifest written once, recognised by every later run, refused before anything is touched
// where it cannot be sound, and undone by removing the class.

#include "source_patches/scene_adoption.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/plist/plist_reader.h"
#include "support/example_engine.h"
#include "support/run_binary.h"
#include "support/text_checks.h"

namespace sdkwire {
namespace {

using testing::count_of;

using testing::read_whole_file;
using testing::write_whole_file;

// Passed only to runs that ask for adoption. A run without it shows what later runs do unasked,
// going by what is already in the sources and the Info.plist.
const testing::Environment adopt = {{"SDKWIRE_SCENES", "adopt"}};

// Gives nullopt when the key is absent, so a caller can compare the result directly with the
// expected manifest or with nullopt. The plist is read from disk on each call, so the result
// reflects the latest run.
std::optional<PlistValue> manifest_of(const testing::EngineFiles& files) {
    const PlistDictionary root = read_property_list(files.plist.string());
    const auto found = root.find("UIApplicationSceneManifest");
    if (found == root.end()) return std::nullopt;
    return found->second;
}

// Header and implementation joined, so one comparison covers both files.
std::string sources_of(const testing::EngineFiles& files) {
    return read_whole_file(files.header) + read_whole_file(files.implementation);
}

// The three runs build on each other in one folder: adopt, adopt again, then no request after the
// plist is reset. A failed ASSERT leaves the whole test, so edition 1 is not tried once edition 0
// has failed there.
TEST(SceneAdoption, TheClassAndTheManifestAreWrittenOnceAndEveryLaterRunKeepsThem) {
    for (const std::string edition : {"0", "1"}) {
        SCOPED_TRACE("edition " + edition);
        testing::TemporaryFolder folder;
        const testing::EngineFiles files(folder.path() / "lumen");
        testing::copy_example(files.root);
        // Read before the first run, which adds the manifest to this file; it is written back
        // later to stand for a freshly generated plist.
        const std::string template_plist = read_whole_file(files.plist);

        const auto first = testing::run_on_example(files, edition, adopt);
        ASSERT_EQ(first.exit_status, 0) << first.standard_error;
        EXPECT_EQ(count_of(first.standard_output, "sdkwire: the app now uses the scene life cycle"), 1u);
        EXPECT_EQ(count_of(first.standard_error, "no_scene_life_cycle"), 0u) << first.standard_error;
        EXPECT_EQ(count_of(read_whole_file(files.implementation), adopted_scene_delegate_text()), 1u);
        EXPECT_EQ(manifest_of(files), adopted_scene_manifest());

        // Taken after the first run, so the later comparisons are against patched sources, not the
        // example's original ones.
        const std::string sources = sources_of(files);
        const auto second = testing::run_on_example(files, edition, adopt);
        ASSERT_EQ(second.exit_status, 0) << second.standard_error;
        // The request is repeated, but the notice is printed only by the run that adopts.
        EXPECT_EQ(count_of(second.standard_output, "sdkwire: the app now uses the scene life cycle"), 0u);
        EXPECT_TRUE(sources_of(files) == sources);
        EXPECT_EQ(manifest_of(files), adopted_scene_manifest());

        // The engine writes the Info.plist anew: a run without the request puts the manifest back.
        write_whole_file(files.plist, template_plist);
        // The plist no longer holds the manifest and nothing requests it, so the class still in
        // the sources is what brings it back.
        const auto after_generation = testing::run_on_example(files, edition);
        ASSERT_EQ(after_generation.exit_status, 0) << after_generation.standard_error;
        EXPECT_EQ(manifest_of(files), adopted_scene_manifest());
        EXPECT_TRUE(sources_of(files) == sources);
    }
}

TEST(SceneAdoption, AnySequenceOfEditionsGivesWhatOneRunOfTheLastGives) {
    // Each character is one run. With "010", editions 0, 1 and 0 run in turn on one copy, and its
    // sources must equal those of a fresh copy run once with edition 0.
    for (const std::string editions : {"01", "10", "010"}) {
        SCOPED_TRACE("editions " + editions);
        testing::TemporaryFolder folder;
        const testing::EngineFiles sequence(folder.path() / "sequence");
        const testing::EngineFiles once(folder.path() / "once");
        testing::copy_example(sequence.root);
        testing::copy_example(once.root);
        for (const char edition : editions) {
            ASSERT_EQ(testing::run_on_example(sequence, std::string(1, edition), adopt).exit_status, 0);
        }
        ASSERT_EQ(testing::run_on_example(once, std::string(1, editions.back()), adopt).exit_status, 0);
        EXPECT_TRUE(sources_of(sequence) == sources_of(once));
    }
}

TEST(SceneAdoption, WhereItCannotBeSoundTheRunStopsBeforeAnythingIsTouched) {
    const auto replaced = testing::replace_in_file;
    // Each case makes a single change to a fresh copy of the example, so the stop can be put down
    // to that change alone.
    const struct {
        const char* name;
        std::function<void(const testing::EngineFiles&)> spoil;
        std::string stop;  // what the one line says, after the file
    } cases[] = {
        {"an app delegate without a window",
         [&](const testing::EngineFiles& f) { replaced(f.implementation, "@synthesize window;\n", ""); },
         "AppDelegate has no window"},
        {"a class of the run's name that is not the run's",
         [&](const testing::EngineFiles& f) {
             // The class is appended with the right name but without the text the run writes, so
             // matching by name alone would wrongly take it for the run's own.
             write_whole_file(f.implementation,
                              read_whole_file(f.implementation) + "\n@implementation SdkwireSceneDelegate\n@end\n");
         },
         "defines a class SdkwireSceneDelegate that is not sdkwire's"},
        {"a main storyboard",
         [&](const testing::EngineFiles& f) {
             // The replacement repeats the opening tag, so the new key and its value land inside
             // the dictionary.
             replaced(f.plist, "<dict>", "<dict>\n\t<key>UIMainStoryboardFile</key>\n\t<string>Main</string>");
         },
         "has UIMainStoryboardFile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        const testing::EngineFiles files(folder.path() / "lumen");
        testing::copy_example(files.root);
        c.spoil(files);
        // Taken after the spoiling, so any difference found later comes from the run itself.
        const testing::TreeSnapshot before = testing::snapshot_of(files.root);
        const auto result = testing::run_on_example(files, "1", adopt);
        EXPECT_EQ(result.exit_status, 1);
        // One newline means one line on standard error: the stop comes without further warnings.
        EXPECT_EQ(count_of(result.standard_error, "\n"), 1u) << result.standard_error;
        EXPECT_NE(result.standard_error.find(c.stop), std::string::npos) << result.standard_error;
        EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(files.root)), std::vector<std::string>{});
    }
    {
        SCOPED_TRACE("a value not understood");
        testing::TemporaryFolder folder;
        const testing::EngineFiles files(folder.path() / "lumen");
        testing::copy_example(files.root);
        const testing::TreeSnapshot before = testing::snapshot_of(files.root);
        // The example is left as copied here, so the setting's value is the only reason to stop.
        const auto result = testing::run_on_example(files, "0", {{"SDKWIRE_SCENES", "yes"}});
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_NE(result.standard_error.find("SDKWIRE_SCENES=yes is not understood"), std::string::npos);
        EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(files.root)), std::vector<std::string>{});
    }
}

TEST(SceneAdoption, AnEditedClassStaysAndARemovedOneTakesItsManifestAlong) {
    testing::TemporaryFolder folder;
    const testing::EngineFiles files(folder.path() / "lumen");
    testing::copy_example(files.root);
    ASSERT_EQ(testing::run_on_example(files, "0", adopt).exit_status, 0);
    // Both halves of the test start from this text: one changes a line of the class, the other
    // cuts the class out.
    const std::string adopted = read_whole_file(files.implementation);

    std::string edited = adopted;
    // Must match the written class exactly, indentation and newline included; otherwise find gives
    // npos and replace throws.
    const std::string line = "        NSLog(@\"sdkwire: the app delegate has no window to show in its scene\");\n";
    edited.replace(edited.find(line), line.size(), "        NSLog(@\"no window\");\n");
    write_whole_file(files.implementation, edited);
    const auto kept = testing::run_on_example(files, "0");
    ASSERT_EQ(kept.exit_status, 0) << kept.standard_error;
    // The whole file is compared, so the edit is neither overwritten nor joined by a second copy
    // of the class.
    EXPECT_EQ(read_whole_file(files.implementation), edited);
    EXPECT_NE(
        kept.standard_error.find("SdkwireSceneDelegate between its BEGIN and END lines is not as sdkwire writes it"),
        std::string::npos)
        << kept.standard_error;
    // An edited class still counts as present, so its manifest stays.
    EXPECT_EQ(manifest_of(files), adopted_scene_manifest());

    // Starts from the unedited text because the erase below uses the length of the class as
    // written. The edited class is shorter, so the same length would cut into whatever follows it.
    std::string removed = adopted;
    const std::size_t begin = removed.find(adopted_class_begin);
    removed.erase(begin, adopted_scene_delegate_text().size());
    write_whole_file(files.implementation, removed);
    // Runs without the request, with the manifest from the earlier runs still in the plist.
    const auto undone = testing::run_on_example(files, "0");
    ASSERT_EQ(undone.exit_status, 0) << undone.standard_error;
    // The key itself is gone, not left with an empty value.
    EXPECT_EQ(manifest_of(files), std::nullopt);
    EXPECT_NE(
        undone.standard_error.find("UIApplicationSceneManifest names SdkwireSceneDelegate, which no source defines"),
        std::string::npos)
        << undone.standard_error;
}

}  // namespace
}  // namespace sdkwire
