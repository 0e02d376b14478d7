// Names that reach project.pbxproj from the disk and the command line, with every character that
// means something in the file's syntax: the file must stay well formed, so that no name injects an
// object, a key or a comment, and an independent reader (tests/reference/pbxproj_reference.py) must
// read back exactly the names given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "support/example_engine.h"
#include "support/text_checks.h"

namespace sdkwire {
namespace {

using testing::python_available;

namespace fs = std::filesystem;
using testing::EngineFiles;

// Each SDK entry twice: a plain name, and a hostile one of the same kind and extension.
struct NamePair {
    std::string plain;
    std::string hostile;
};

const std::vector<NamePair> file_names = {
    {"quote.h", "q\"uote.h"},
    {"backslash.h", "back\\slash.h"},
    {"lineend.h", "line\nend.h"},
    {"carriage.h", "carriage\rreturn.h"},
    {"tab.h", "tab\there.h"},
    {"semicolon.h", "semi;colon.h"},
    {"braces.h", "brace{x}(y),<z>.h"},
    {"equals.h", "equals = sign.h"},
    {"injection.h", "a\"; isa = PBXGroup; x = \"y.h"},
    {"closer.h", "}; evil = {.h"},
    {"stars.h", "**st*ars*.h"},
    {"chinese.h", "中文头文件.h"},
    {"emoji.h", "émoji🎮.h"},
    {"control.h", "ctl\x01\x1f\x7f.h"},
    {"variable.h", "dollar$(PROJECT_DIR).h"},
    {"dash.h", "-dash.h"},
    {"spaced.h", "  spaced  .h"},
    {"libplain.a", "lib\"x;y\n.a"},
    {"Plain.swift", "S\nw{i}ft.swift"},
};
// A folder whose name ends in "*", holding entries whose names start with "*": their paths hold
// both "*/" and "/*".
const NamePair folder_name = {"Deep", "Deep*"};
const NamePair nested_header = {"Nested.h", "*Nested.h"};
const NamePair nested_bundle = {"Res.bundle", "*Res \"1\".bundle"};
const NamePair framework = {"Kit.framework", "Evil\"Kit {1};.framework"};

void make_sdk(const fs::path& sdk, bool hostile) {
    const auto pick = [hostile](const NamePair& pair) { return hostile ? pair.hostile : pair.plain; };
    fs::remove_all(sdk);
    for (const NamePair& file : file_names) testing::write_whole_file(sdk / pick(file), "content\n");
    testing::write_whole_file(sdk / pick(folder_name) / pick(nested_header), "header\n");
    testing::write_whole_file(sdk / pick(folder_name) / pick(nested_bundle) / "icon.png", "png\n");
    testing::write_whole_file(sdk / pick(framework) / "Kit", "binary\n");
}

std::map<std::string, std::string> plain_to_hostile() {
    std::map<std::string, std::string> names;
    for (const NamePair& file : file_names) names[file.plain] = file.hostile;
    for (const NamePair& pair : {folder_name, nested_header, nested_bundle, framework})
        names[pair.plain] = pair.hostile;
    return names;
}

std::string from_hex(std::string_view hex) {
    if (hex == "-" || hex == "empty") return hex == "-" ? "(absent)" : "";
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
    return bytes;
}

// What the independent reader finds in a project file.
struct ReferenceReading {
    std::vector<std::string> objects;   // "ISA KEY,KEY,..." sorted
    std::vector<std::string> entries;   // "DEPTH ISA NAME|PATH" of the SDK group, decoded, sorted
    std::vector<std::string> targets;   // decoded
    std::vector<std::string> comments;  // decoded
};

ReferenceReading read_by_reference(const fs::path& pbxproj) {
    const testing::TemporaryFolder scratch;
    const fs::path script = testing::source_root() / "tests/reference/pbxproj_reference.py";
    const std::string command = "python3 '" + script.string() + "' summary '" + pbxproj.string() + "' > '" +
                                (scratch.path() / "out").string() + "' 2> '" + (scratch.path() / "err").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << testing::read_whole_file(scratch.path() / "err");
    ReferenceReading reading;
    std::istringstream lines(testing::read_whole_file(scratch.path() / "out"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "object") {
            reading.objects.push_back(line.substr(kind.size() + 1));
        } else if (kind == "entry") {
            std::string depth, isa, name, path;
            words >> depth >> isa >> name >> path;
            reading.entries.push_back(depth + " " + isa + " " + from_hex(name) + "|" + from_hex(path));
        } else if (kind == "target") {
            std::string name;
            words >> name;
            reading.targets.push_back(from_hex(name));
        } else if (kind == "comment") {
            std::string text;
            words >> text;
            reading.comments.push_back(from_hex(text));
        }
    }
    std::sort(reading.entries.begin(), reading.entries.end());
    return reading;
}

// The plain reading's entries with every plain name replaced by its hostile twin, component by
// component.
std::vector<std::string> with_hostile_names(const std::vector<std::string>& entries) {
    const auto names = plain_to_hostile();
    std::vector<std::string> result;
    for (const std::string& entry : entries) {
        std::string renamed;
        std::size_t start = 0;
        while (start <= entry.size()) {
            const std::size_t end = std::min(entry.find_first_of("/| ", start), entry.size());
            const std::string part = entry.substr(start, end - start);
            renamed += names.contains(part) ? names.at(part) : part;
            if (end < entry.size()) renamed += entry[end];
            start = end + 1;
        }
        result.push_back(renamed);
    }
    std::sort(result.begin(), result.end());
    return result;
}

struct EditionRun {
    const char* edition;
    const char* name;
};

TEST(HostileNames, SdkEntriesAreRegisteredUnderTheirExactNamesAndInjectNothing) {
    if (!python_available()) GTEST_SKIP() << "python3 is not installed; the independent reader needs it";
    for (const EditionRun run : {EditionRun{"0", "China"}, EditionRun{"1", "Oversea"}}) {
        SCOPED_TRACE(run.name);
        testing::TemporaryFolder folder;
        const EngineFiles plain(folder.path() / "plain/lumen");
        const EngineFiles hostile(folder.path() / "hostile/lumen");
        for (const EngineFiles* files : {&plain, &hostile}) {
            testing::copy_example(files->root);
            make_sdk(files->sdk, files == &hostile);
            const auto result = testing::run_on_example(*files, run.edition);
            ASSERT_EQ(result.exit_status, 0) << result.standard_error;
        }
        const ReferenceReading plain_reading = read_by_reference(plain.pbxproj);
        const ReferenceReading hostile_reading = read_by_reference(hostile.pbxproj);
        ASSERT_FALSE(plain_reading.entries.empty());
        EXPECT_EQ(hostile_reading.objects, plain_reading.objects) << "the same objects with the same keys";
        EXPECT_EQ(hostile_reading.comments.size(), plain_reading.comments.size()) << "no comment more or less";
        EXPECT_EQ(hostile_reading.entries, with_hostile_names(plain_reading.entries));
    }
}

// A text as the project file quotes it, for the fixture.
std::string quoted_for_the_file(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out + "\"";
}

TEST(HostileNames, ProjectAndTargetNamesReachTheFileOnlyAsWellFormedText) {
    if (!python_available()) GTEST_SKIP() << "python3 is not installed; the independent reader needs it";
    const std::string base_name = "lu\"m*/e;n{x} = (y)\n/*";
    const std::string target = base_name + "-mobile";
    // A folder's name holds no "/", so it cannot hold "*/" either; its last "*" comes right
    // before the comment's closing quote.
    const std::string project_folder = "we\"ird *{x}; 名\t*.xcodeproj";
    for (const EditionRun run : {EditionRun{"0", "China"}, EditionRun{"1", "Oversea"}}) {
        SCOPED_TRACE(run.name);
        testing::TemporaryFolder folder;
        const EngineFiles plain(folder.path() / "plain/lumen");
        testing::copy_example(plain.root);
        ASSERT_EQ(testing::run_on_example(plain, run.edition).exit_status, 0);

        const EngineFiles hostile(folder.path() / "hostile/lumen");
        testing::copy_example(hostile.root);
        const fs::path project = hostile.project.parent_path() / project_folder;
        fs::rename(hostile.project, project);
        std::string text = testing::read_whole_file(project / "project.pbxproj");
        const std::string named = "\t\t\tname = \"lumen-mobile\";\n";
        ASSERT_NE(text.find(named), std::string::npos);
        text.replace(text.find(named), named.size(), "\t\t\tname = " + quoted_for_the_file(target) + ";\n");
        testing::write_whole_file(project / "project.pbxproj", text);
        const fs::path plist = project.parent_path() / "CMakeFiles" / (target + ".dir") / "Info.plist";
        fs::create_directories(plist.parent_path());
        fs::rename(hostile.plist, plist);

        testing::Environment environment = testing::test_credentials();
        const auto result =
            testing::run_sdkwire({base_name, project.string(), hostile.sdk.string(), run.edition}, environment);
        ASSERT_EQ(result.exit_status, 0) << result.standard_error;

        const ReferenceReading plain_reading = read_by_reference(plain.pbxproj);
        const ReferenceReading hostile_reading = read_by_reference(project / "project.pbxproj");
        EXPECT_EQ(hostile_reading.objects, plain_reading.objects) << "the same objects with the same keys";
        EXPECT_EQ(hostile_reading.comments.size(), plain_reading.comments.size()) << "no comment more or less";
        EXPECT_EQ(hostile_reading.targets, std::vector<std::string>{target});
        EXPECT_EQ(hostile_reading.entries.size(), plain_reading.entries.size());
        // The folder's name would reach the file only in the comments on the project's
        // configuration list; the run changes neither line, so both keep the text they had.
        const std::string list_comment = " Build configuration list for PBXProject \"we\"ird *{x}; 名\t*\" ";
        EXPECT_EQ(std::count(hostile_reading.comments.begin(), hostile_reading.comments.end(), list_comment), 0)
            << ::testing::PrintToString(hostile_reading.comments);
    }
}

}  // namespace
}  // namespace sdkwire
