#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sdkwire::testing {

struct RunResult {
    int exit_status = -1;  // -1 when the process did not exit normally
    std::string standard_output;
    std::string standard_error;
};

// The built sdkwire binary: SDKWIRE_BINARY when set, else the one in the folder the tests run in.
std::string sdkwire_binary();
// The repository's root folder (SDKWIRE_SOURCE_DIR, set by ctest).
std::filesystem::path source_root();
// The shared corpus beside the repository, or an empty path when it is absent.
std::filesystem::path corpus_folder();

// Runs the binary with these arguments (program name not included), in `working_folder` when
// given, with extra environment variables set; standard input is empty. `in_child`, when given,
// runs in the child just before the binary starts (to give up root, say); `binary`, when given,
// is started instead of sdkwire_binary().
// Standard error without the warning that the app does not use scenes, which every run on the
// bundled example gives (its Info.plist has no UIApplicationSceneManifest).
std::string without_scene_warning(const std::string& standard_error);

RunResult run_sdkwire(const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment = {},
                      const std::filesystem::path& working_folder = {}, const std::function<void()>& in_child = {},
                      const std::string& binary = {});

// A fresh temporary folder, removed with everything in it when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string read_whole_file(const std::filesystem::path& path);
void write_whole_file(const std::filesystem::path& path, std::string_view content);

}  // namespace sdkwire::testing
