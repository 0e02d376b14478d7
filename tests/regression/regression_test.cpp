// Inputs that once broke a promise of a reader or writer under fuzzing, replayed through the same
// checks as the fuzz targets. A new finding is kept by copying the fuzzer's artifact into the
// folder of its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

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

}  // namespace
}  // namespace sdkwire
