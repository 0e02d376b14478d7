#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/run_binary.h"

namespace sdkwire::testing {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The files of a run on the bundled example engine project copied to `root`.
struct EngineFiles {
    explicit EngineFiles(std::filesystem::path root_folder);

    std::filesystem::path root;
    std::filesystem::path project;  // the .xcodeproj folder
    std::filesystem::path pbxproj;
    std::filesystem::path plist;
    std::filesystem::path engine_ios;
    std::filesystem::path staging;
    std::filesystem::path header;
    std::filesystem::path implementation;
    std::filesystem::path sdk;
};

// Replaces the first `from` of the file with `to`, as a test spoils a copy of the example; a test
// failure where the file does not hold it.
void replace_in_file(const std::filesystem::path& file, const std::string& from, const std::string& to);

// Puts a fresh copy of the bundled example at `root`, replacing whatever stood there.
void copy_example(const std::filesystem::path& root);
// Replaces `to` with a copy of the tree at `from`; links are copied as links.
void copy_tree(const std::filesystem::path& from, const std::filesystem::path& to);

// Credential values that no output may show; each is distinct and appears nowhere else.
const Environment& test_credentials();
// The first credential value the text shows, or an empty text.
std::string credential_shown_in(const std::string& text);

// Runs the binary on the example: target "lumen", the edition given, the test credentials.
RunResult run_on_example(const EngineFiles& files, const std::string& edition, const Environment& extra = {});

// What a tree holds, by relative path: a file's bytes, a link's target, or the entry's kind.
using TreeSnapshot = std::map<std::string, std::string>;
TreeSnapshot snapshot_of(const std::filesystem::path& folder);
// The paths whose entries differ between two snapshots, added and removed ones included.
std::vector<std::string> differing_paths(const TreeSnapshot& before, const TreeSnapshot& after);

// Where the files of a run stand in a snapshot of the example.
inline constexpr const char* project_entry = "build/ios/proj/lumen.xcodeproj/project.pbxproj";
inline constexpr const char* property_list_entry = "build/ios/proj/CMakeFiles/lumen-mobile.dir/Info.plist";
inline constexpr const char* header_entry = "native/engine/ios/AppDelegate.h";
inline constexpr const char* implementation_entry = "native/engine/ios/AppDelegate.mm";
inline constexpr const char* staging_entry = "native/engine/ios/sdklibs";

// The entries of the staging folder, the folder itself included, in a snapshot.
std::vector<std::string> staging_entries(const TreeSnapshot& snapshot);

// The example as it stood before a run, kept to start every trial from, and what each stage of a
// complete run makes of it. Runs that are compared all happen in one work folder, so that the
// paths written into the files are the same.
struct RunStage {
    std::string name;
    std::filesystem::path saved_root;
    TreeSnapshot before;
    TreeSnapshot after;  // after a complete run
};

// Keeps the work folder as it stands in `saved_root`, runs the edition on it once (a run that
// does not complete throws) and records what the run left. The work folder is left as after.
RunStage record_run_stage(const EngineFiles& work, const std::filesystem::path& saved_root, std::string name,
                          const std::string& edition);
// Puts the work folder back as it was before the stage's run.
void restore_stage_start(const RunStage& stage, const EngineFiles& work);

}  // namespace sdkwire::testing
