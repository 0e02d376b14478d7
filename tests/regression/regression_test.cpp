// Inputs that once broke a promise of a reader or writer under fuzzing, replayed through the same
// checks as the fuzz targets. A new finding is kept by copying the fuzzer's artifact into the
// folder of its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "platform/xcodeproj/self_check.h"
#include "regression/input_checks.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> kept_inputs(const std::string& target) {
    std::vector<fs::path> inputs;
    const fs::path folder = testing::source_root() / "tests/regression" / target;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

template <typename Check>
void replay(const std::string& target, Check check) {
    const std::vector<fs::path> inputs = kept_inputs(target);
    if (inputs.empty()) GTEST_SKIP() << "no kept inputs in tests/regression/" << target;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::string problem;
        EXPECT_NO_THROW(problem = check(testing::read_whole_file(input)));
        EXPECT_EQ(problem, "");
    }
}

TEST(FuzzRegression, ProjectFileInputs) { replay("pbxproj", testing::check_project_file_input); }
TEST(FuzzRegression, PropertyListInputs) { replay("plist", testing::check_property_list_input); }
TEST(FuzzRegression, AppDelegateInputs) { replay("appdelegate", testing::check_app_delegate_input); }
TEST(FuzzRegression, BinaryHeaderInputs) { replay("macho", testing::check_binary_header_input); }
TEST(FuzzRegression, HalvedReadingInputs) { replay("halves", testing::check_halved_reading_input); }

// The grown texts the fuzz target of the reading in two halves makes from real projects read
// without a fault, large enough to be read in two halves, alike both ways.
TEST(FuzzRegression, RealProjectsGrownPastTheHalvingSizeReadAlikeInTwoHalvesAndInOne) {
    std::vector<fs::path> projects = {testing::source_root() / "examples/lumen/build/ios/proj/lumen.xcodeproj/project.pbxproj"};
    if (const fs::path corpus = testing::corpus_folder(); !corpus.empty()) {
        for (const auto& entry : fs::directory_iterator(corpus / "pbxproj"))
            if (entry.is_regular_file()) projects.push_back(entry.path());
    } else {
        std::cout << "[   INFO   ] ../shared/corpus is absent: the example project alone is grown\n";
    }
    std::sort(projects.begin(), projects.end());
    std::size_t grown_count = 0;
    for (const fs::path& project : projects) {
        SCOPED_TRACE(project.filename().string());
        const std::string text = testing::read_whole_file(project);
        const std::optional<std::string> grown = testing::grown_past_halving_size(text);
        if (!grown) continue;  // a template with placeholders, say, which does not parse
        ++grown_count;
        EXPECT_GE(grown->size(), 256u * 1024);
        EXPECT_TRUE(testing::grown_text_reads(*grown));
        EXPECT_EQ(testing::check_halved_reading_input(text), "");
    }
    EXPECT_GE(grown_count * 10, projects.size() * 8) << "most real projects parse, and so grow";
}

}  // namespace
}  // namespace sdkwire
