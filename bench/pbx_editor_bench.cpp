// The editor operations a run leans on, at scale: removing a group that holds thousands of
// references, adding thousands of files, finding files by name. Each runs on generated engine
// projects of 1, 10 and 50 MB; the add_files_grow case doubles the number of files on one project
// so that a step that is not linear in it shows in the fitted complexity.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_projects.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire::bench {
namespace {

constexpr const char* project_path = "/w/game/build/ios/proj/game.xcodeproj/project.pbxproj";
constexpr const char* staging = "/w/game/native/engine/ios/sdklibs";
constexpr std::size_t earlier_sdk_files = 5000;

XcodeProject parsed(const std::string& text) { return XcodeProject::parse(text, project_path, "game.xcodeproj"); }

// What a registration walk hands the editor for an SDK of 300 frameworks (every tenth an
// xcframework of two slices), 2,500 loose headers in folders of fifty and ten static libraries.
std::vector<std::string> sdk_paths() {
    std::vector<std::string> paths;
    for (int number = 0; number < 300; ++number) {
        const std::string name = "Kit" + std::to_string(number);
        if (number % 10 == 9) {
            for (const char* slice : {"ios-arm64", "ios-arm64_x86_64-simulator"})
                paths.push_back(std::string(staging) + "/" + name + ".xcframework/" + slice + "/" + name +
                                ".framework");
        } else {
            paths.push_back(std::string(staging) + "/" + name + ".framework");
        }
    }
    for (int header = 0; header < 2500; ++header)
        paths.push_back(std::string(staging) + "/Sources/Module" + std::to_string(header / 50) + "/include/Header" +
                        std::to_string(header) + ".h");
    for (int library = 0; library < 10; ++library)
        paths.push_back(std::string(staging) + "/libs/libModule" + std::to_string(library) + ".a");
    return paths;
}

// Frameworks each in a folder of its own: every one adds an entry to the framework search paths.
std::vector<std::string> frameworks_in_own_folders(std::int64_t count) {
    std::vector<std::string> paths;
    for (std::int64_t number = 0; number < count; ++number)
        paths.push_back(std::string(staging) + "/Vendor" + std::to_string(number) + "/Kit" + std::to_string(number) +
                        ".framework");
    return paths;
}

void add_all(benchmark::State& state, const std::string& text, const std::vector<std::string>& paths) {
    for (auto _ : state) {
        state.PauseTiming();
        XcodeProject project = parsed(text);
        const ObjectId group = project.add_group("sdklibs");
        state.ResumeTiming();
        for (const std::string& path : paths) project.add_file(path, "game-mobile", group);
        benchmark::DoNotOptimize(project);
        state.PauseTiming();  // the project's destruction is not the adding's
        { const XcodeProject gone = std::move(project); }
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(paths.size());
}

void remove_group(benchmark::State& state) {
    const std::string& text = project_text(state.range(0), earlier_sdk_files);
    for (auto _ : state) {
        state.PauseTiming();
        XcodeProject project = parsed(text);
        state.ResumeTiming();
        project.remove_group_by_name("sdklibs");
        benchmark::DoNotOptimize(project);
        state.PauseTiming();
        { const XcodeProject gone = std::move(project); }
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["references"] = static_cast<double>(earlier_sdk_files);
}

void add_sdk_files(benchmark::State& state) {
    const std::string& text = project_text(state.range(0));
    add_all(state, text, sdk_paths());
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void add_files_grow(benchmark::State& state) {
    add_all(state, project_text(1), frameworks_in_own_folders(state.range(0)));
    state.SetComplexityN(state.range(0));
}

void find_files_by_name(benchmark::State& state) {
    const std::string& text = project_text(state.range(0));
    const XcodeProject project = parsed(text);
    for (auto _ : state) benchmark::DoNotOptimize(project.find_files_by_name("Source123.cpp"));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

BENCHMARK(remove_group)->Arg(1)->Arg(10)->Arg(50)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(add_sdk_files)->Arg(1)->Arg(10)->Arg(50)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(add_files_grow)
    ->RangeMultiplier(2)
    ->Range(500, 4000)
    ->Iterations(3)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(find_files_by_name)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sdkwire::bench
