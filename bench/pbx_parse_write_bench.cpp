// Parse and write throughput of the project-file editor, on the largest corpus file and on
// generated engine projects of 1, 10 and 50 MB; and a whole run's editor work (open, clean, save
// with its self-check, open again, add the SDK group, save).

#include <benchmark/benchmark.h>

#include <string>

#include "bench_projects.h"
#include "platform/fs/disk.h"
#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/parser.h"
#include "platform/xcodeproj/self_check.h"
#include "platform/xcodeproj/writer.h"
#include "platform/xcodeproj/xcode_project.h"
#include "support/memory_disk.h"

namespace sdkwire::bench {
namespace {

void parse(benchmark::State& state) {
    const std::string& text = project_text(state.range(0));
    if (!have_text(state, text)) return;
    for (auto _ : state) {
        XcodeProject project = XcodeProject::parse(text, "project.pbxproj", "game.xcodeproj");
        benchmark::DoNotOptimize(project);
    }
    count_bytes(state, text);
}

void write(benchmark::State& state) {
    const std::string& text = project_text(state.range(0));
    if (!have_text(state, text)) return;
    const XcodeProject project = XcodeProject::parse(text, "project.pbxproj", "game.xcodeproj");
    for (auto _ : state) {
        std::string written = project.write();
        benchmark::DoNotOptimize(written);
    }
    count_bytes(state, text);
}

void self_check(benchmark::State& state) {
    const std::string& text = project_text(state.range(0));
    if (!have_text(state, text)) return;
    pbx::ProjectModel model;
    pbx::parse_project(text, model);
    for (auto _ : state) pbx::check_reads_back(model, text);
    count_bytes(state, text);
}

// What one run asks of the editor: the file is opened, cleaned and saved, opened again, given
// the SDK group and saved again; each save checks its text first.
void whole_run(benchmark::State& state) {
    const std::string& text = project_text(state.range(0));
    if (!have_text(state, text)) return;
    testing::MemoryDisk memory;
    const ScopedDisk scoped(memory);
    const std::string path = "/w/game.xcodeproj/project.pbxproj";
    for (auto _ : state) {
        memory.files[path] = text;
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

// Argument: 0 for iTerm2 from the corpus (2.7 MB), else the megabytes of a generated engine project.
// A warm-up first, so that the largest cases, with one or two iterations, are not timed on memory
// the process has never touched while the small ones are.
BENCHMARK(parse)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(write)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(self_check)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(whole_run)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sdkwire::bench
