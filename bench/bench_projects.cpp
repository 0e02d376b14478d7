#include "bench_projects.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "project_generator.h"

namespace sdkwire::bench {

namespace {

std::filesystem::path source_root() {
    if (const char* root = std::getenv("SDKWIRE_SOURCE_DIR")) return root;
    for (auto folder = std::filesystem::current_path(); folder != folder.parent_path(); folder = folder.parent_path())
        if (std::filesystem::exists(folder / "src" / "platform" / "xcode_project.h")) return folder;
    return std::filesystem::current_path();
}

std::string corpus_project() {
    std::ifstream in(
        source_root() / ".." / "shared" / "corpus" / "pbxproj" / "iTerm2__large-2.7MB-ov70-syncgroup.pbxproj",
        std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

const std::string& project_text(std::int64_t megabytes, std::size_t earlier_sdk_files) {
    static std::map<std::pair<std::int64_t, std::size_t>, std::string> made;
    const auto key = std::make_pair(megabytes, earlier_sdk_files);
    if (const auto found = made.find(key); found != made.end()) return found->second;
    if (megabytes == 0) return made[key] = corpus_project();
    EngineProjectShape shape;
    shape.bytes = static_cast<std::size_t>(megabytes) * 1024 * 1024;
    shape.earlier_sdk_files = earlier_sdk_files;
    return made[key] = generate_engine_project(shape);
}

bool have_text(benchmark::State& state, const std::string& text) {
    if (!text.empty()) return true;
    state.SkipWithError("the shared corpus (../shared/corpus) is absent");
    return false;
}

void count_bytes(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

}  // namespace sdkwire::bench
