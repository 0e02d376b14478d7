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

// The project file as the run's cleaning save writes it: without the SDK group and its search paths.
std::string cleaned_project_text(const std::filesystem::path& pbxproj);

// Temporary files of atomic replacements anywhere under the folder.
std::vector<std::string> stray_temporaries(const std::filesystem::path& folder);

}  // namespace sdkwire::testing
