// The README is the user's reference, so it must not drift from the code: every environment
// variable and console line that the sources know is named in it, every warning kind in the
// warnings reference it links to, and its table of what each edition writes holds what a run of
// that edition writes, as the run's report tells it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/example_engine.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readme() { return testing::read_whole_file(testing::source_root() / "README.md"); }

std::vector<fs::path> source_files() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(testing::source_root() / "src")) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h" || extension == ".in"))
            files.push_back(entry.path());
    }
    return files;
}

// What the first group of each match of the patterns holds, over every source file.
std::set<std::string> found_in_sources(const std::vector<std::regex>& patterns) {
    std::set<std::string> found;
    for (const fs::path& file : source_files()) {
        const std::string text = testing::read_whole_file(file);
        for (const std::regex& pattern : patterns)
            for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator();
                 ++match)
                found.insert((*match)[1].str());
    }
    return found;
}

TEST(Readme, NamesEveryEnvironmentVariableAndConsoleLineTheCodeKnows) {
    const std::string text = readme();
    const std::set<std::string> variables = found_in_sources({std::regex(R"re("(SDKWIRE_[A-Z_]+)")re")});
    EXPECT_GE(variables.size(), 9u);
    for (const std::string& variable : variables) EXPECT_NE(text.find(variable), std::string::npos) << variable;

    const std::set<std::string> lines = found_in_sources({
        std::regex(R"re(console_line\("([^"]+)")re"),
        std::regex(R"re(std::cout << "([^"]+)")re"),
        std::regex(R"re(_line = "([^"]+)")re"),
        std::regex(R"re(return std::string\("([^"]+)"\) \+ seconds)re"),
    });
    EXPECT_GE(lines.size(), 7u);
    for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(Readme, TheWarningsReferenceNamesEveryWarningKindTheCodeGives) {
    const std::string reference = testing::read_whole_file(testing::source_root() / "docs" / "warnings.md");
    // A warning is given as it is made, or made first and given later.
    const std::set<std::string> kinds = found_in_sources(
        {std::regex(R"re(warn\(\{"([a-z_]+)")re"), std::regex(R"re(RunWarning\{"([a-z_]+)")re")});
    EXPECT_GE(kinds.size(), 20u);
    for (const std::string& kind : kinds) EXPECT_NE(reference.find("| `" + kind + "` |"), std::string::npos) << kind;
    EXPECT_NE(readme().find("(docs/warnings.md)"), std::string::npos);
}

// The items of one cell of the README's table "What each edition writes": the backquoted texts,
// each up to its first blank for settings ("ARCHS = arm64" gives "ARCHS").
std::set<std::string> table_cell(const std::string& row_name, int column, bool first_word) {
    const std::string text = readme();
    const std::size_t row = text.find("\n| " + row_name + " |");
    if (row == std::string::npos) return {};
    std::string line = text.substr(row + 1, text.find('\n', row + 1) - row - 1);
    std::vector<std::string> cells;
    for (std::size_t at = 1; at < line.size();) {
        const std::size_t end = line.find(" |", at + 1);
        if (end == std::string::npos) break;
        cells.push_back(line.substr(at, end - at));
        at = end + 2;
    }
    std::set<std::string> items;
    if (column >= static_cast<int>(cells.size())) return items;
    const std::string& cell = cells[column];
    static const std::regex quoted("`([^`]+)`");
    for (auto match = std::sregex_iterator(cell.begin(), cell.end(), quoted); match != std::sregex_iterator();
         ++match) {
        const std::string item = (*match)[1].str();
        items.insert(first_word ? item.substr(0, item.find(' ')) : item);
    }
    return items;
}

struct EditionRun {
    json report;
    std::string project_before;
};

EditionRun run_edition(const std::string& edition) {
    testing::TemporaryFolder folder;
    const testing::EngineFiles files(folder.path() / "lumen");
    testing::copy_example(files.root);
    EditionRun run{json(), testing::read_whole_file(files.pbxproj)};
    const fs::path report = folder.path() / "report.json";
    const auto result = testing::run_on_example(files, edition, {{"SDKWIRE_REPORT", report.string()}});
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    run.report = json::parse(testing::read_whole_file(report));
    return run;
}

std::set<std::string> reported(const json& list, const std::string& field, const std::string& strip = "") {
    std::set<std::string> values;
    for (const json& entry : list) {
        std::string value = entry.at(field).get<std::string>();
        if (!strip.empty() && value.starts_with(strip)) value.erase(0, strip.size());
        values.insert(value);
    }
    return values;
}

TEST(Readme, TableOfWhatEachEditionWritesMatchesWhatARunWrites) {
    for (const auto& [edition, column] : {std::pair{"0", 1}, std::pair{"1", 2}}) {
        SCOPED_TRACE(std::string("edition ") + edition);
        const EditionRun run = run_edition(edition);
        const json& report = run.report;

        std::set<std::string> settings = reported(report.at("build_settings_changed"), "setting");
        settings.erase("OTHER_LDFLAGS");  // a row of its own
        EXPECT_EQ(table_cell("Build settings", column, true), settings);
        EXPECT_EQ(table_cell("Linker flags (`OTHER_LDFLAGS`)", column, false),
                  reported(report.at("linker_flags_added"), "flag"));
        EXPECT_EQ(table_cell("Source patches", column, false), reported(report.at("source_patches"), "patch"));

        // A library the project links already is not added again, so the report lacks it.
        const std::set<std::string> libraries = table_cell("System libraries", column, true);
        const std::set<std::string> added =
            reported(report.at("system_libraries_added"), "path", "System/Library/Frameworks/");
        for (const std::string& library : added) EXPECT_TRUE(libraries.contains(library)) << library;
        for (const std::string& library : libraries) {
            EXPECT_TRUE(added.contains(library) || run.project_before.find(library) != std::string::npos) << library;
        }

        // The Oversea cell names the China edition's usage texts by reference.
        std::set<std::string> keys = table_cell("Info.plist keys", column, false);
        if (edition == std::string("1")) {
            const std::set<std::string> usage_texts = table_cell("Info.plist keys", 1, false);
            keys.insert(usage_texts.begin(), usage_texts.end());
        }
        EXPECT_EQ(keys, reported(report.at("property_list_keys_written"), "key"));
    }
}

}  // namespace
}  // namespace sdkwire
