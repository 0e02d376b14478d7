// Bad input through the binary, one row per case: the lines printed, the exit status and exactly
// what changed on disk. Every row starts from the example after one complete run, so that the
// cleaning save and the staging folder's replacement show.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

#include "support/example_engine.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::EngineFiles;
using testing::Environment;
using testing::RunStage;
using testing::TreeSnapshot;

constexpr const char* oversea = "1";

// What a stopped run has done to the project file and the staging folder.
enum class ProjectFile { as_before, cleaned, integrated };
enum class Staging { as_before, removed, copied, partly_copied };

struct BadInput {
    std::string name;
    std::function<void(const EngineFiles&)> spoil;
    // Output with {pbxproj}, {plist}, {header}, {implementation}, {staging} and {sdk} standing for
    // the paths of the run; "…" stands for any text.
    std::string standard_output;
    std::string standard_error;
    ProjectFile project = ProjectFile::as_before;
    Staging staging = Staging::as_before;
    std::vector<const char*> finished = {};  // the other files of the run that were written
    std::string target = "lumen";
    std::function<fs::path(const EngineFiles&)> sdk_path = [](const EngineFiles& files) { return files.sdk; };
    Environment environment = {};
};

void write_file(const fs::path& path, const std::string& content) { testing::write_whole_file(path, content); }

std::string with_paths(std::string text, const EngineFiles& files) {
    const std::pair<std::string, fs::path> names[] = {
        {"{pbxproj}", files.pbxproj}, {"{plist}", files.plist},   {"{header}", files.header},
        {"{implementation}", files.implementation}, {"{staging}", files.staging}, {"{sdk}", files.sdk},
    };
    for (const auto& [name, path] : names)
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
            text.replace(at, name.size(), path.string());
    return text;
}

// Whether the text is the pattern, each "…" of which stands for any text.
bool matches(std::string_view text, std::string_view pattern) {
    constexpr std::string_view any = "…";
    const auto first = pattern.find(any);
    if (first == std::string_view::npos) return text == pattern;
    if (!text.starts_with(pattern.substr(0, first))) return false;
    text.remove_prefix(first);
    pattern.remove_prefix(first + any.size());
    for (std::size_t at = 0; at <= text.size(); ++at)
        if (matches(text.substr(at), pattern)) return true;
    return false;
}

const std::string not_a_folder_line = "需要替换的SDK不存在！\n";

const std::vector<BadInput> bad_inputs = {
    {"malformed project file",
     [](const EngineFiles& f) {
         write_file(f.pbxproj, "// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tobjects = {\n\t\tAB = {isa = PBXGroup; name = ; };\n\t};\n}\n");
     },
     "", "sdkwire: {pbxproj}:5:32: expected a value, found ';'\n"},
    {"project file cut in the middle",
     [](const EngineFiles& f) {
         const std::string whole = testing::read_whole_file(f.pbxproj);
         write_file(f.pbxproj, whole.substr(0, whole.size() / 2));
     },
     "", "sdkwire: {pbxproj}:…: unexpected end of file…\n"},
    {"project file without its last brace",
     [](const EngineFiles& f) {
         const std::string whole = testing::read_whole_file(f.pbxproj);
         write_file(f.pbxproj, whole.substr(0, whole.rfind('}')));
     },
     "", "sdkwire: {pbxproj}:2:1: unexpected end of file: the dictionary opened here is not closed\n"},
    {"project file holding bytes that are not UTF-8",
     [](const EngineFiles& f) { write_file(f.pbxproj, "// \xff" + testing::read_whole_file(f.pbxproj)); }, "",
     "sdkwire: {pbxproj}:1:4: not valid UTF-8\n"},
    {"empty project file", [](const EngineFiles& f) { write_file(f.pbxproj, ""); }, "",
     "sdkwire: {pbxproj}:1:1: the file holds no project: it is empty\n"},
    {"project file that holds no project", [](const EngineFiles& f) { write_file(f.pbxproj, "{ a = b; }\n"); }, "",
     "sdkwire: {pbxproj}: the file holds no project: it has no objects table\n"},
    {"project file that is a folder",
     [](const EngineFiles& f) {
         fs::remove(f.pbxproj);
         fs::create_directory(f.pbxproj);
     },
     "", "sdkwire: {pbxproj}: cannot read: is a folder\n"},
    {"missing project file", [](const EngineFiles& f) { fs::remove(f.pbxproj); }, "",
     "sdkwire: {pbxproj}: cannot read: No such file or directory\n"},
    {"project file that is a fifo, which no writer feeds",
     [](const EngineFiles& f) {
         fs::remove(f.pbxproj);
         ::mkfifo(f.pbxproj.c_str(), 0644);
     },
     "", "sdkwire: {pbxproj}: cannot read: not a regular file\n"},
    {"missing target", {}, "", "Target 'elsewhere-mobile' not found in the project.\n", ProjectFile::cleaned,
     Staging::copied, {}, "elsewhere"},
    {"SDK path that is a file", {}, not_a_folder_line, "", ProjectFile::cleaned, Staging::removed, {}, "lumen",
     [](const EngineFiles& f) { return f.sdk / "libGameSDKCore.a"; }},
    {"SDK path that names nothing", {}, not_a_folder_line, "", ProjectFile::cleaned, Staging::removed, {}, "lumen",
     [](const EngineFiles& f) { return f.root / "no-sdk-here"; }},
    {"link cycle in the SDK folder", [](const EngineFiles& f) { fs::create_directory_symlink(".", f.sdk / "Loop"); },
     "", "sdkwire: {sdk}/Loop: cannot copy: leads back into a folder that holds it (a symbolic link cycle)\n",
     ProjectFile::cleaned, Staging::partly_copied},
    {"links in the SDK folder that lead to each other",
     [](const EngineFiles& f) {
         fs::create_symlink("b.h", f.sdk / "a.h");
         fs::create_symlink("a.h", f.sdk / "b.h");
     },
     "", "sdkwire: {sdk}/…: cannot copy: Too many levels of symbolic links\n", ProjectFile::cleaned,
     Staging::partly_copied},
    {"dangling link in the SDK folder", [](const EngineFiles& f) { fs::create_symlink("nowhere", f.sdk / "Gone.h"); },
     "", "sdkwire: {sdk}/Gone.h: cannot copy: symbolic link leads nowhere\n", ProjectFile::cleaned,
     Staging::partly_copied},
    {"fifo in the SDK folder", [](const EngineFiles& f) { ::mkfifo((f.sdk / "pipe.h").c_str(), 0644); }, "",
     "sdkwire: {sdk}/pipe.h: cannot copy a special file (socket, fifo or device)\n", ProjectFile::cleaned,
     Staging::partly_copied},
    {"link to a folder at the staging path",
     [](const EngineFiles& f) {
         fs::remove_all(f.staging);
         fs::create_directory_symlink("../../../sdk", f.staging);
     },
     "",
     "sdkwire: {staging}: is a symbolic link to a folder; the staging folder must be a real folder (remove the link "
     "and run again)\n"},
    // A path in other letter case does the same on macOS; either way the run would remove the SDK.
    {"SDK path that leads into the staging folder through a link",
     [](const EngineFiles& f) { fs::create_directory_symlink(f.staging, f.root / "sdk-link"); },
     "",
     "sdkwire: …/sdk-link: the SDK folder lies inside the staging folder {staging}, which every run replaces; keep the "
     "SDK elsewhere\n",
     ProjectFile::as_before, Staging::as_before, {}, "lumen", [](const EngineFiles& f) { return f.root / "sdk-link"; }},
    {"dangling link at the staging path",
     [](const EngineFiles& f) {
         fs::remove_all(f.staging);
         fs::create_symlink("nowhere", f.staging);
     },
     not_a_folder_line, "", ProjectFile::cleaned},
    {"missing Info.plist", [](const EngineFiles& f) { fs::remove(f.plist); }, "",
     "sdkwire: {plist}: cannot read: No such file or directory\n", ProjectFile::integrated, Staging::copied},
    {"malformed Info.plist", [](const EngineFiles& f) { write_file(f.plist, "<plist><dict><key>a</key>"); }, "",
     "sdkwire: {plist}: is not a property list: it is neither binary nor a well-formed XML property list\n",
     ProjectFile::integrated, Staging::copied},
    {"Info.plist whose root is no dictionary",
     [](const EngineFiles& f) { write_file(f.plist, "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"); },
     "", "sdkwire: {plist}: has a root of kind array, where an app property list has a dictionary\n",
     ProjectFile::integrated, Staging::copied},
    {"Info.plist integer that is no whole number",
     [](const EngineFiles& f) {
         write_file(f.plist, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Build</key><dict><key>Number</key>"
                             "<integer>1e3</integer></dict></dict></plist>");
     },
     "",
     "sdkwire: {plist}: the integer at [\"Build\"][\"Number\"] is not a whole number (decimal digits with an optional "
     "sign, or 0x and hexadecimal digits)\n",
     ProjectFile::integrated, Staging::copied},
    {"missing AppDelegate.h", [](const EngineFiles& f) { fs::remove(f.header); }, "",
     "sdkwire: {header}: cannot read: No such file or directory\n", ProjectFile::integrated, Staging::copied,
     {testing::property_list_entry}},
    {"AppDelegate.h that is not UTF-8", [](const EngineFiles& f) { write_file(f.header, "#import <UIKit/UIKit.h>\n\xff\xfe\n"); },
     "", "sdkwire: {header}:2:1: not valid UTF-8\n", ProjectFile::integrated, Staging::copied,
     {testing::property_list_entry}},
    {"missing AppDelegate.mm", [](const EngineFiles& f) { fs::remove(f.implementation); }, "",
     "sdkwire: {implementation}: cannot read: No such file or directory\n", ProjectFile::integrated, Staging::copied,
     {testing::property_list_entry, testing::header_entry}},
    {"AppDelegate.mm that is not UTF-8",
     [](const EngineFiles& f) { write_file(f.implementation, "#import \"AppDelegate.h\"\n// caf\xe9\n"); }, "",
     "sdkwire: {implementation}:2:7: not valid UTF-8\n", ProjectFile::integrated, Staging::copied,
     {testing::property_list_entry, testing::header_entry}},
    {"missing credential", {}, "",
     "sdkwire: credential settings missing or empty: SDKWIRE_NAVER_CLIENT_SECRET (set each in the environment or in "
     "the file named by SDKWIRE_CREDENTIALS_FILE)\n",
     ProjectFile::as_before, Staging::as_before, {}, "lumen", [](const EngineFiles& f) { return f.sdk; },
     {{"SDKWIRE_NAVER_CLIENT_SECRET", ""}}},
};

// The tree the run should leave: the spoiled starting point with the stage's run carried as far
// as the row says.
TreeSnapshot expected_tree(const BadInput& row, const RunStage& stage, const TreeSnapshot& spoiled) {
    TreeSnapshot expected = spoiled;
    if (row.project == ProjectFile::cleaned) expected[testing::project_entry] = stage.cleaned_project;
    if (row.project == ProjectFile::integrated) expected[testing::project_entry] = stage.after.at(testing::project_entry);
    if (row.staging != Staging::as_before)
        for (const std::string& path : testing::staging_entries(spoiled)) expected.erase(path);
    if (row.staging == Staging::copied)
        for (const std::string& path : testing::staging_entries(stage.after)) expected[path] = stage.after.at(path);
    for (const char* file : row.finished) expected[file] = stage.after.at(file);
    return expected;
}

class BadInputThroughTheBinary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        states_ = std::make_unique<States>();
        testing::copy_example(states_->work.root);
        ASSERT_EQ(testing::run_on_example(states_->work, oversea).exit_status, 0);
        states_->stage = testing::record_run_stage(states_->work, states_->folder.path() / "saved", "repeated run", oversea);
    }
    static void TearDownTestSuite() { states_.reset(); }

    struct States {
        testing::TemporaryFolder folder;
        EngineFiles work{folder.path() / "work/lumen"};
        RunStage stage;
    };
    static inline std::unique_ptr<States> states_;
};

TEST_F(BadInputThroughTheBinary, EachRowPrintsItsLinesExitsOneAndChangesExactlyWhatItSays) {
    const RunStage& stage = states_->stage;
    const EngineFiles& work = states_->work;
    for (const BadInput& row : bad_inputs) {
        SCOPED_TRACE(row.name);
        testing::restore_stage_start(stage, work);
        if (row.spoil) row.spoil(work);
        const TreeSnapshot spoiled = testing::snapshot_of(work.root);

        Environment environment = testing::test_credentials();
        for (const auto& setting : row.environment) environment.push_back(setting);
        const testing::RunResult result = testing::run_sdkwire(
            {row.target, work.project.string(), row.sdk_path(work).string(), oversea}, environment);

        EXPECT_EQ(result.exit_status, 1);
        EXPECT_TRUE(matches(result.standard_output, with_paths(row.standard_output, work))) << result.standard_output;
        EXPECT_TRUE(matches(result.standard_error, with_paths(row.standard_error, work))) << result.standard_error;
        EXPECT_EQ(testing::credential_shown_in(result.standard_output + result.standard_error), "");

        TreeSnapshot left = testing::snapshot_of(work.root);
        TreeSnapshot expected = expected_tree(row, stage, spoiled);
        if (row.staging == Staging::partly_copied)
            for (const std::string& path : testing::staging_entries(left)) left.erase(path);
        EXPECT_EQ(testing::differing_paths(expected, left), std::vector<std::string>{});
    }
}

// Paths are taken as text: spaces, quotes, non-ASCII and a leading dash in the project folder's
// path change nothing in what a run does.
TEST_F(BadInputThroughTheBinary, ProjectPathsWithSpacesQuotesNonAsciiAndLeadingDashesRunThrough) {
    const RunStage& stage = states_->stage;
    for (const std::string folder_name : {"with space", "with \"quotes\" and 'apostrophes'", "非ASCII路径 é", "-leading-dash"}) {
        SCOPED_TRACE(folder_name);
        const fs::path parent = states_->folder.path() / "odd";
        const EngineFiles files(parent / folder_name);
        testing::copy_tree(stage.saved_root, files.root);
        // Relative paths, so that the leading dash starts an argument.
        const fs::path project = fs::path(folder_name) / fs::relative(files.project, files.root);
        const fs::path sdk = fs::path(folder_name) / "sdk";
        const auto result = testing::run_sdkwire({"lumen", project.string(), sdk.string(), oversea},
                                                 testing::test_credentials(), parent);
        EXPECT_EQ(result.exit_status, 0) << result.standard_error;
        EXPECT_TRUE(result.standard_output.starts_with("执行完成，耗时：")) << result.standard_output;
        EXPECT_EQ(testing::differing_paths(stage.after, testing::snapshot_of(files.root)), std::vector<std::string>{});
        fs::remove_all(parent);
    }
}

}  // namespace
}  // namespace sdkwire
