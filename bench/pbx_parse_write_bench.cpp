// Parse and write throughput of the project-file editor, on the largest corpus file and on a
// generated engine project of about 10 MB; and a whole run's editor work (open, clean, save with
// its self-check, open again, add the SDK group, save).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/disk.h"
#include "platform/pbx_model.h"
#include "platform/pbx_parser.h"
#include "platform/pbx_self_check.h"
#include "platform/pbx_writer.h"
#include "platform/xcode_project.h"
#include "project_generator.h"

namespace sdkwire::bench {
namespace {

std::filesystem::path source_root() {
    if (const char* root = std::getenv("SDKWIRE_SOURCE_DIR")) return root;
    for (auto folder = std::filesystem::current_path(); folder != folder.parent_path(); folder = folder.parent_path())
        if (std::filesystem::exists(folder / "src" / "platform" / "xcode_project.h")) return folder;
    return std::filesystem::current_path();
}

// The text of a project; empty when the corpus is absent.
const std::string& project_text(int which) {
    static const std::string iterm = [] {
        std::ifstream in(source_root() / ".." / "shared" / "corpus" / "pbxproj" / "iTerm2__large-2.7MB-ov70-syncgroup.pbxproj",
                         std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }();
    static const std::string generated = generate_engine_project(10 * 1024 * 1024);
    return which == 0 ? iterm : generated;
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

void parse(benchmark::State& state) {
    const std::string& text = project_text(static_cast<int>(state.range(0)));
    if (!have_text(state, text)) return;
    for (auto _ : state) {
        XcodeProject project = XcodeProject::parse(text, "project.pbxproj", "game.xcodeproj");
        benchmark::DoNotOptimize(project);
    }
    count_bytes(state, text);
}

void write(benchmark::State& state) {
    const std::string& text = project_text(static_cast<int>(state.range(0)));
    if (!have_text(state, text)) return;
    const XcodeProject project = XcodeProject::parse(text, "project.pbxproj", "game.xcodeproj");
    for (auto _ : state) {
        std::string written = project.write();
        benchmark::DoNotOptimize(written);
    }
    count_bytes(state, text);
}

void self_check(benchmark::State& state) {
    const std::string& text = project_text(static_cast<int>(state.range(0)));
    if (!have_text(state, text)) return;
    pbx::ProjectModel model;
    pbx::parse_project(text, model);
    for (auto _ : state) pbx::check_reads_back(model, text);
    count_bytes(state, text);
}

// A disk that holds one file in memory, so a run's editor work is measured without the disk's.
class MemoryDisk final : public Disk {
public:
    std::string file;

    std::string read_file(const std::string&) override { return file; }
    void replace_file(const std::string&, std::string_view content) override { file = content; }
    PathKind kind_of(const std::string&) override { return PathKind::nothing; }
    std::optional<std::vector<FolderEntry>> list_folder(const std::string&) override { return std::nullopt; }
    void remove_tree(const std::string&) override {}
    void copy_tree(const std::string&, const std::string&) override {}
};

// What one run asks of the editor: the file is opened, cleaned and saved, opened again, given
// the SDK group and saved again; each save checks its text first.
void whole_run(benchmark::State& state) {
    const std::string& text = project_text(static_cast<int>(state.range(0)));
    if (!have_text(state, text)) return;
    MemoryDisk memory;
    const ScopedDisk scoped(memory);
    const std::string path = "/w/game.xcodeproj/project.pbxproj";
    for (auto _ : state) {
        memory.file = text;
        {
            XcodeProject cleaning = XcodeProject::open(path);
            cleaning.remove_group_by_name("sdklibs");
            cleaning.remove_library_search_path("$(PROJECT_DIR)/sdklibs");
            cleaning.remove_framework_search_path("$(PROJECT_DIR)/sdklibs");
            cleaning.save();
        }
        XcodeProject project = XcodeProject::open(path);
        benchmark::DoNotOptimize(project.find_target_by_name("game-mobile"));
        project.add_group("sdklibs");
        project.save();
    }
    count_bytes(state, text);
}

// Argument 0: iTerm2 from the corpus (2.7 MB); 1: the generated engine project (10 MB).
BENCHMARK(parse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(write)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(self_check)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(whole_run)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sdkwire::bench
