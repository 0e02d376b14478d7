#include "support/run_binary.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sdkwire::testing {

std::string sdkwire_binary() {
    const char* binary = std::getenv("SDKWIRE_BINARY");
    if (binary && *binary != '\0') return binary;
    // ctest runs the tests in the build folder, beside the binary.
    static const std::string beside_the_tests = std::filesystem::absolute("sdkwire").string();
    return beside_the_tests;
}

namespace {

// A test run from another folder would otherwise see only the child's status 127.
void check_binary_found(const std::string& binary) {
    if (::access(binary.c_str(), X_OK) == 0) return;
    const char* variable = std::getenv("SDKWIRE_BINARY");
    const std::string looked = variable && *variable != '\0'
                                   ? binary + " (named by SDKWIRE_BINARY)"
                                   : binary + " (the folder the tests run in; SDKWIRE_BINARY is not set)";
    throw std::runtime_error("the sdkwire binary cannot be started: looked at " + looked +
                             "; run the tests from the build folder (ctest does) or set SDKWIRE_BINARY to the "
                             "built binary's path");
}

}  // namespace

std::filesystem::path source_root() {
    const char* root = std::getenv("SDKWIRE_SOURCE_DIR");
    if (root) return root;
    for (auto folder = std::filesystem::current_path(); !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / "src" / "deal_China_SDK.h")) return folder;
        if (folder == folder.parent_path()) break;
    }
    return std::filesystem::current_path();
}

std::filesystem::path corpus_folder() {
    const auto corpus = source_root() / ".." / "shared" / "corpus";
    return std::filesystem::is_directory(corpus) ? corpus : std::filesystem::path{};
}

std::string read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void write_whole_file(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

RunResult run_sdkwire(const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment,
                      const std::filesystem::path& working_folder, const std::function<void()>& in_child,
                      const std::string& given_binary) {
    TemporaryFolder capture;
    const auto out_path = capture.path() / "stdout";
    const auto err_path = capture.path() / "stderr";
    const std::string binary = given_binary.empty() ? sdkwire_binary() : given_binary;
    if (given_binary.empty()) check_binary_found(binary);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (!working_folder.empty() && ::chdir(working_folder.c_str()) != 0) ::_exit(127);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        if (in_child) in_child();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {}
    RunResult result;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.standard_output = read_whole_file(out_path);
    result.standard_error = read_whole_file(err_path);
    return result;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sdkwire-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Tests may leave read-only folders behind; open them up so that everything goes.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string without_scene_warning(const std::string& standard_error) {
    std::string kept;
    std::size_t start = 0;
    while (start < standard_error.size()) {
        std::size_t end = standard_error.find('\n', start);
        end = end == std::string::npos ? standard_error.size() : end + 1;
        const std::string line = standard_error.substr(start, end - start);
        if (line.find("SDKWIRE_SCENES=adopt has the run adopt") == std::string::npos) kept += line;
        start = end;
    }
    return kept;
}

}  // namespace sdkwire::testing
