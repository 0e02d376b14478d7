#include "support/example_engine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>


namespace sdkwire::testing {

namespace fs = std::filesystem;

EngineFiles::EngineFiles(fs::path root_folder)
    : root(std::move(root_folder)),
      project(root / "build/ios/proj/lumen.xcodeproj"),
      pbxproj(project / "project.pbxproj"),
      plist(root / "build/ios/proj/CMakeFiles/lumen-mobile.dir/Info.plist"),
      engine_ios(root / "native/engine/ios"),
      staging(engine_ios / "sdklibs"),
      header(engine_ios / "AppDelegate.h"),
      implementation(engine_ios / "AppDelegate.mm"),
      sdk(root / "sdk") {}

void copy_tree(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

void copy_example(const fs::path& root) { copy_tree(source_root() / "examples/lumen", root); }

const Environment& test_credentials() {
    static const Environment values = {
        {"SDKWIRE_TWITTER_CONSUMER_SECRET", "tw1tterS3cretQ9v7ZkLm"},
        {"SDKWIRE_TWITTER_CONSUMER_KEY", "tw1tterK3yR4ndomXp2"},
        {"SDKWIRE_NAVER_CLIENT_SECRET", "nav3rS3cretHj8Wq"},
        {"SDKWIRE_FACEBOOK_CLIENT_TOKEN", "fbT0kenB6nM4cV1xZ"},
        {"SDKWIRE_APPSFLYER_APP_KEY", "afK3yYt5Ue2Io0"},
    };
    return values;
}

std::string credential_shown_in(const std::string& text) {
    for (const auto& [name, value] : test_credentials())
        if (text.find(value) != std::string::npos) return value;
    return {};
}

RunResult run_on_example(const EngineFiles& files, const std::string& edition, const Environment& extra) {
    Environment environment = test_credentials();
    environment.insert(environment.end(), extra.begin(), extra.end());
    return run_sdkwire({"lumen", files.project.string(), files.sdk.string(), edition}, environment);
}

TreeSnapshot snapshot_of(const fs::path& folder) {
    TreeSnapshot snapshot;
    if (!fs::exists(fs::symlink_status(folder))) return snapshot;
    std::error_code ignored;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator();
         entry.increment(ignored)) {
        const std::string name = entry->path().lexically_relative(folder).string();
        const fs::file_status status = entry->symlink_status();
        if (fs::is_symlink(status)) {
            entry.disable_recursion_pending();  // links are never followed, loops included
            snapshot[name] = "link to " + fs::read_symlink(entry->path()).string();
        } else if (fs::is_directory(status)) {
            snapshot[name] = "folder";
        } else if (fs::is_regular_file(status)) {
            struct stat info {};
            ::stat(entry->path().c_str(), &info);
            snapshot[name] = "mode " + std::to_string(info.st_mode & 07777) + ": " + read_whole_file(entry->path());
        } else {
            snapshot[name] = "special";
        }
    }
    return snapshot;
}

std::vector<std::string> differing_paths(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::vector<std::string> paths;
    for (const auto& [path, content] : before) {
        const auto found = after.find(path);
        if (found == after.end() || found->second != content) paths.push_back(path);
    }
    for (const auto& [path, content] : after)
        if (!before.contains(path)) paths.push_back(path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> staging_entries(const TreeSnapshot& snapshot) {
    std::vector<std::string> entries;
    const std::string folder = staging_entry;
    for (const auto& [path, content] : snapshot)
        if (path == folder || path.starts_with(folder + "/")) entries.push_back(path);
    return entries;
}

RunStage record_run_stage(const EngineFiles& work, const fs::path& saved_root, std::string name,
                          const std::string& edition) {
    RunStage stage;
    stage.name = std::move(name);
    stage.saved_root = saved_root;
    copy_tree(work.root, saved_root);
    stage.before = snapshot_of(work.root);
    const RunResult run = run_on_example(work, edition);
    if (run.exit_status != 0)
        throw std::runtime_error("the run of stage " + stage.name + " failed: " + run.standard_error);
    stage.after = snapshot_of(work.root);
    return stage;
}

void restore_stage_start(const RunStage& stage, const EngineFiles& work) { copy_tree(stage.saved_root, work.root); }

void replace_in_file(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = read_whole_file(file);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << file << " does not hold " << from;
        return;
    }
    write_whole_file(file, text.replace(at, from.size(), to));
}

}  // namespace sdkwire::testing
