// Bad input through the binary, one row per case: the lines printed, the exit status and exactly
// what changed on disk, every file's bytes and mode compared before and after. Every row starts
// from the example after one complete run, so that the cleaning save and the staging folder's
// replacement show. Whatever the pre-check can know stops the run with everything as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "support/deep_tree.h"
#include "support/example_engine.h"
#include "support/text_pattern.h"
#include "support/unprivileged.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::EngineFiles;
using testing::Environment;
using testing::matches;
using testing::RunStage;
using testing::TreeSnapshot;

constexpr const char* oversea = "1";

// What a stopped run has done to the project file and the staging folder.
enum class ProjectFile { as_before, integrated };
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
    Environment environment = {};  // values may name paths as the output does
    std::function<std::string(const EngineFiles&)> project_path = [](const EngineFiles& files) {
        return files.project.string();
    };
    // Run as a user whom permission bits bind (see support/unprivileged.h), the tree handed over
    // to that user before the row spoils it.
    bool unprivileged = false;
    // The row sets up a file of another user, which only root can do.
    bool needs_another_owner = false;
};

void write_file(const fs::path& path, const std::string& content) { testing::write_whole_file(path, content); }

std::string with_paths(std::string text, const EngineFiles& files) {
    const std::pair<std::string, fs::path> names[] = {
        {"{pbxproj}", files.pbxproj},
        {"{plist}", files.plist},
        {"{header}", files.header},
        {"{implementation}", files.implementation},
        {"{staging}", files.staging},
        {"{sdk}", files.sdk},
        {"{engine_ios}", files.engine_ios},
        {"{project}", files.project},
        {"{root}", files.root},
    };
    for (const auto& [name, path] : names)
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
            text.replace(at, name.size(), path.string());
    return text;
}

const std::string not_a_folder_line = "需要替换的SDK不存在！\n";
const std::string read_only =
    "is read-only for the user running sdkwire, so it is not replaced (make it writable, or open it for edit in "
    "version control, and run again)\n";
const std::string staging_inside_sdk =
    "the staging folder {staging} lies inside the SDK folder, so the copy would take in the game's files and "
    "itself; give the SDK's own folder, not the game's or the engine's\n";
const std::string sdk_inside_staging =
    "the SDK folder lies inside the staging folder {staging}, which every run replaces; keep the SDK elsewhere\n";

// The row run as a user whom permission bits bind; `another_owner`: its spoil gives a file to
// another user, which only root can do.
BadInput unprivileged(BadInput row, bool another_owner = false) {
    row.unprivileged = true;
    row.needs_another_owner = another_owner;
    return row;
}

void make_read_only(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

void write_credentials_file(const EngineFiles& f, const std::string& content) {
    write_file(f.root / "credentials.env", content);
}
const Environment credentials_file = {{"SDKWIRE_CREDENTIALS_FILE", "{root}/credentials.env"}};

const std::vector<BadInput> bad_inputs = {
    {"malformed project file",
     [](const EngineFiles& f) {
         write_file(f.pbxproj,
                    "// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tobjects = {\n\t\tAB = {isa = PBXGroup; name = ; "
                    "};\n\t};\n}\n");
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
    {"project converted to Xcode's JSON project format",
     [](const EngineFiles& f) {
         write_file(f.project / "project.xcproj", "{\"objects\": {}}\n");
         fs::remove(f.pbxproj);
     },
     "",
     "sdkwire: {project}/project.xcproj: the project is stored in Xcode's JSON project format, and sdkwire reads "
     "project.pbxproj, which this project folder does not hold; nothing was changed\n"},
    {"missing project file", [](const EngineFiles& f) { fs::remove(f.pbxproj); }, "",
     "sdkwire: {pbxproj}: cannot read: No such file or directory\n"},
    {"project file that is a fifo, which no writer feeds",
     [](const EngineFiles& f) {
         fs::remove(f.pbxproj);
         ::mkfifo(f.pbxproj.c_str(), 0644);
     },
     "", "sdkwire: {pbxproj}: cannot read: not a regular file\n"},
    {"missing target",
     {},
     "",
     "Target 'elsewhere-mobile' not found in the project.\nsdkwire: {pbxproj}: has no target named "
     "'elsewhere-mobile'; its native targets are 'lumen-mobile' (sdkwire edits '<target base name>-mobile')\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "elsewhere"},
    {"target given with its -mobile suffix",
     {},
     "",
     "Target 'lumen-mobile-mobile' not found in the project.\nsdkwire: {pbxproj}: has no target named "
     "'lumen-mobile-mobile'; the target name is given without \"-mobile\", which sdkwire adds: give 'lumen'\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen-mobile"},
    {"SDK path that is a file",
     {},
     not_a_folder_line,
     "sdkwire: {sdk}/libGameSDKCore.a: is not a folder: the SDK path must name the SDK's folder\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.sdk / "libGameSDKCore.a"; }},
    {"SDK path that names nothing",
     {},
     not_a_folder_line,
     "sdkwire: {root}/no-sdk-here: there is no SDK folder here\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.root / "no-sdk-here"; }},
    {"game's root folder given as the SDK",
     {},
     "",
     "sdkwire: {root}: " + staging_inside_sdk,
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.root; }},
    {"engine folder given as the SDK",
     {},
     "",
     "sdkwire: {root}/native/engine: " + staging_inside_sdk,
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.root / "native/engine"; }},
    {"game's root given by another spelling, seen by file identity",
     {},
     "",
     "sdkwire: {sdk}/..: " + staging_inside_sdk,
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.sdk / ".."; }},
    {"SDK given through a link to the game's root, seen by file identity",
     [](const EngineFiles& f) { fs::create_directory_symlink(".", f.root / "sdk-link"); },
     "",
     "sdkwire: {root}/sdk-link: " + staging_inside_sdk,
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.root / "sdk-link"; }},
    {"SDK inside the staging folder by its text",
     {},
     "",
     "sdkwire: {staging}/GameSDK.framework: " + sdk_inside_staging,
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.staging / "GameSDK.framework"; }},
    {"SDK given through a link into the staging folder, seen by file identity",
     [](const EngineFiles& f) {
         fs::create_directory_symlink("native/engine/ios/sdklibs/GameSDK.framework", f.root / "sdk-link");
     },
     "",
     "sdkwire: {root}/sdk-link: " + sdk_inside_staging,
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.root / "sdk-link"; }},
    // What the copy would refuse inside the SDK folder is found by a walk before the first change.
    {"link cycle in the SDK folder", [](const EngineFiles& f) { fs::create_directory_symlink(".", f.sdk / "Loop"); },
     not_a_folder_line,
     "sdkwire: {sdk}/Loop: cannot copy: leads back into a folder that holds it (a symbolic link cycle)\n"},
    {"links in the SDK folder that lead to each other",
     [](const EngineFiles& f) {
         fs::create_symlink("b.h", f.sdk / "a.h");
         fs::create_symlink("a.h", f.sdk / "b.h");
     },
     not_a_folder_line, "sdkwire: {sdk}/…: cannot copy: Too many levels of symbolic links\n"},
    {"dangling link in the SDK folder", [](const EngineFiles& f) { fs::create_symlink("nowhere", f.sdk / "Gone.h"); },
     not_a_folder_line, "sdkwire: {sdk}/Gone.h: cannot copy: symbolic link leads nowhere\n"},
    {"fifo in the SDK folder", [](const EngineFiles& f) { ::mkfifo((f.sdk / "pipe.h").c_str(), 0644); },
     not_a_folder_line, "sdkwire: {sdk}/pipe.h: cannot copy a special file (socket, fifo or device)\n"},
    {"SDK folders nested deeper than the copy goes",
     [](const EngineFiles& f) {
         fs::create_directory(f.sdk / "Deep");
         testing::make_deep_folders((f.sdk / "Deep").string(), 1000, "");
     },
     not_a_folder_line, "sdkwire: {sdk}/Deep/…: cannot copy: folders nested deeper than 1000\n"},
    unprivileged({"file in the SDK folder that cannot be read",
                  [](const EngineFiles& f) {
                      testing::write_whole_file(f.sdk / "Secret.h", "// private\n");
                      fs::permissions(f.sdk / "Secret.h", fs::perms::none);
                  },
                  not_a_folder_line, "sdkwire: {sdk}/Secret.h: cannot read: Permission denied\n"}),
    unprivileged({"folder in the SDK folder that cannot be listed",
                  [](const EngineFiles& f) {
                      fs::create_directory(f.sdk / "Closed");
                      fs::permissions(f.sdk / "Closed", fs::perms::owner_write | fs::perms::owner_exec);
                  },
                  not_a_folder_line, "sdkwire: {sdk}/Closed: cannot copy: Permission denied\n"}),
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
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.root / "sdk-link"; }},
    {"dangling link at the staging path",
     [](const EngineFiles& f) {
         fs::remove_all(f.staging);
         fs::create_symlink("nowhere", f.staging);
     },
     not_a_folder_line,
     "sdkwire: {staging}: stands where the staging folder goes and is not a folder (a file, or a symbolic link that "
     "leads to no folder); sdkwire leaves it alone: remove or rename it and run again\n"},
    {"file at the staging path",
     [](const EngineFiles& f) {
         fs::remove_all(f.staging);
         write_file(f.staging, "not a folder");
     },
     not_a_folder_line,
     "sdkwire: {staging}: stands where the staging folder goes and is not a folder (a file, or a symbolic link that "
     "leads to no folder); sdkwire leaves it alone: remove or rename it and run again\n"},
    {"project folder given with a trailing /",
     {},
     "",
     "sdkwire: {root}/build/native/engine/ios: there is no engine iOS folder here: the engine iOS folder holds "
     "AppDelegate.h and AppDelegate.mm and receives the staging folder; the project folder {project}/ ends with "
     "\"/\", which counts as one more level: the engine iOS folder is taken to be {root}/build/native/engine/ios and "
     "the Info.plist {project}/CMakeFiles/lumen-mobile.dir/Info.plist, where without the \"/\" they are {engine_ios} "
     "and {plist}\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.sdk; },
     {},
     [](const EngineFiles& f) { return f.project.string() + "/"; }},
    {"missing engine iOS folder", [](const EngineFiles& f) { fs::remove_all(f.engine_ios); }, "",
     "sdkwire: {engine_ios}: there is no engine iOS folder here: the engine iOS folder holds AppDelegate.h and "
     "AppDelegate.mm and receives the staging folder\n"},
    {"engine iOS folder that is a file",
     [](const EngineFiles& f) {
         fs::remove_all(f.engine_ios);
         write_file(f.engine_ios, "not a folder");
     },
     "",
     "sdkwire: {engine_ios}: is not a folder: the engine iOS folder holds AppDelegate.h and AppDelegate.mm and "
     "receives the staging folder\n"},
    {"missing Info.plist", [](const EngineFiles& f) { fs::remove(f.plist); }, "",
     "sdkwire: {plist}: cannot read: No such file or directory\n"},
    {"malformed Info.plist", [](const EngineFiles& f) { write_file(f.plist, "<plist><dict><key>a</key>"); }, "",
     "sdkwire: {plist}:1:14: is not a property list: it is neither binary nor a well-formed XML property list "
     "(holds the key \"a\" without a value)\n"},
    {"Info.plist whose root is no dictionary",
     [](const EngineFiles& f) {
         write_file(f.plist, "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
     },
     "", "sdkwire: {plist}: has a root of kind array, where an app property list has a dictionary\n"},
    {"Info.plist integer that is no whole number",
     [](const EngineFiles& f) {
         write_file(f.plist,
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Build</key><dict><key>Number</key>"
                    "<integer>1e3</integer></dict></dict></plist>");
     },
     "",
     "sdkwire: {plist}: the integer at [\"Build\"][\"Number\"] is not a whole number (decimal digits with an optional "
     "sign, or 0x and hexadecimal digits)\n"},
    {"Info.plist whose CFBundleURLTypes is no array",
     [](const EngineFiles& f) {
         write_file(f.plist,
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleURLTypes</key>"
                    "<string>fb</string></dict></plist>");
     },
     "", "sdkwire: {plist}: \"CFBundleURLTypes\" is of kind string, not an array, so no URL type can be added to it\n"},
    {"missing AppDelegate.h", [](const EngineFiles& f) { fs::remove(f.header); }, "",
     "sdkwire: {header}: cannot read: No such file or directory\n"},
    {"AppDelegate.h that is a folder",
     [](const EngineFiles& f) {
         fs::remove(f.header);
         fs::create_directory(f.header);
     },
     "", "sdkwire: {header}: cannot read: is a folder\n"},
    {"AppDelegate.h that is not UTF-8",
     [](const EngineFiles& f) { write_file(f.header, "#import <UIKit/UIKit.h>\n\xff\xfe\n"); }, "",
     "sdkwire: {header}:2:1: not valid UTF-8\n"},
    {"missing AppDelegate.mm", [](const EngineFiles& f) { fs::remove(f.implementation); }, "",
     "sdkwire: {implementation}: cannot read: No such file or directory\n"},
    {"AppDelegate.mm that is not UTF-8",
     [](const EngineFiles& f) { write_file(f.implementation, "#import \"AppDelegate.h\"\n// caf\xe9\n"); }, "",
     "sdkwire: {implementation}:2:7: not valid UTF-8\n"},
    unprivileged({"read-only project file, as version control keeps it",
                  [](const EngineFiles& f) { make_read_only(f.pbxproj); }, "", "sdkwire: {pbxproj}: " + read_only}),
    unprivileged({"read-only Info.plist", [](const EngineFiles& f) { make_read_only(f.plist); }, "",
                  "sdkwire: {plist}: " + read_only}),
    unprivileged({"read-only AppDelegate.h", [](const EngineFiles& f) { make_read_only(f.header); }, "",
                  "sdkwire: {header}: " + read_only}),
    unprivileged({"read-only AppDelegate.mm", [](const EngineFiles& f) { make_read_only(f.implementation); }, "",
                  "sdkwire: {implementation}: " + read_only}),
    unprivileged({"all four files read-only",
                  [](const EngineFiles& f) {
                      for (const fs::path& file : {f.pbxproj, f.plist, f.header, f.implementation})
                          make_read_only(file);
                  },
                  "", "sdkwire: {pbxproj}: " + read_only}),
    unprivileged({"Info.plist of another user that only its owner may write",
                  [](const EngineFiles& f) {
                      if (::lchown(f.plist.c_str(), 0, 0) != 0)
                          throw std::runtime_error("cannot give the Info.plist to root");
                      fs::permissions(f.plist, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                   fs::perms::others_read);
                  },
                  "", "sdkwire: {plist}: " + read_only},
                 true),
    unprivileged({"project folder in which no file may be created",
                  [](const EngineFiles& f) {
                      fs::permissions(f.project, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                     fs::perms::group_exec | fs::perms::others_read |
                                                     fs::perms::others_exec);
                  },
                  "",
                  "sdkwire: {pbxproj}: cannot be replaced: the folder that holds it does not let the user running "
                  "sdkwire create files in it, and the new content is written there before it takes the file's "
                  "place\n"}),
    // A switch holds 1, or nothing, or 0: "yes" must not pass for a real run in silence.
    {"SDKWIRE_PREVIEW=yes",
     {},
     "",
     "sdkwire: SDKWIRE_PREVIEW=yes is not understood: set it to 1 for a preview, or leave it unset\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.sdk; },
     {{"SDKWIRE_PREVIEW", "yes"}}},
    {"SDKWIRE_PREVIEW with a blank before the 1",
     {},
     "",
     "sdkwire: SDKWIRE_PREVIEW= 1 is not understood: set it to 1 for a preview, or leave it unset\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.sdk; },
     {{"SDKWIRE_PREVIEW", " 1"}}},
    {"SDKWIRE_TIMINGS=on",
     {},
     "",
     "sdkwire: SDKWIRE_TIMINGS=on is not understood: set it to 1 for the time of each phase, or leave it unset\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.sdk; },
     {{"SDKWIRE_TIMINGS", "on"}}},
    {"credentials file with an unclosed quote",
     [](const EngineFiles& f) {
         write_credentials_file(f, "# secrets\nSDKWIRE_NAVER_CLIENT_SECRET=\"nav3rS3cretHj8Wq\n");
     },
     "",
     "sdkwire: {root}/credentials.env:2: this line opens a quote that it does not close\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.sdk; },
     credentials_file},
    {"credentials file with more after a quoted value",
     [](const EngineFiles& f) { write_credentials_file(f, "SDKWIRE_NAVER_CLIENT_SECRET='nav3rS3cretHj8Wq' x\n"); },
     "",
     "sdkwire: {root}/credentials.env:1: this line holds more than its quoted value (only a # comment may follow "
     "it)\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.sdk; },
     credentials_file},
    {"credentials file with a backslash in double quotes",
     [](const EngineFiles& f) { write_credentials_file(f, "export SDKWIRE_NAVER_CLIENT_SECRET=\"nav3r\\nS3cret\"\n"); },
     "",
     "sdkwire: {root}/credentials.env:1: this line's double-quoted value holds a backslash, and escapes are not "
     "read; put the value in single quotes, where every character stands for itself\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.sdk; },
     credentials_file},
    {"missing credential",
     {},
     "",
     "sdkwire: credential settings missing or empty: SDKWIRE_NAVER_CLIENT_SECRET (set each in the environment or in "
     "the file named by SDKWIRE_CREDENTIALS_FILE)\n",
     ProjectFile::as_before,
     Staging::as_before,
     {},
     "lumen",
     [](const EngineFiles& f) { return f.sdk; },
     {{"SDKWIRE_NAVER_CLIENT_SECRET", ""}}},
};

// The tree the run should leave: the spoiled starting point with the stage's run carried as far
// as the row says.
TreeSnapshot expected_tree(const BadInput& row, const RunStage& stage, const TreeSnapshot& spoiled) {
    TreeSnapshot expected = spoiled;
    if (row.project == ProjectFile::integrated)
        expected[testing::project_entry] = stage.after.at(testing::project_entry);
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
        states_->stage =
            testing::record_run_stage(states_->work, states_->folder.path() / "saved", "repeated run", oversea);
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
        const std::optional<testing::User> user = row.unprivileged ? testing::unprivileged_user() : std::nullopt;
        if (row.unprivileged && !testing::permission_bits_testable()) {
            std::cerr << "skipped: " << row.name << ": running as root, and root cannot be given up here\n";
            continue;
        }
        if (row.needs_another_owner && !user) {
            std::cerr << "skipped: " << row.name << ": only root can give a file to another user\n";
            continue;
        }
        const std::optional<std::string> binary = user ? testing::binary_reachable_by(*user, row.name) : std::nullopt;
        if (user && !binary) continue;
        testing::restore_stage_start(stage, work);
        testing::hand_over(work.root, user);
        if (row.spoil) row.spoil(work);
        const TreeSnapshot spoiled = testing::snapshot_of(work.root);

        Environment environment = testing::test_credentials();
        for (const auto& [name, value] : row.environment) environment.emplace_back(name, with_paths(value, work));
        const auto become_user = [&] {
            if (user) testing::become(*user);
        };
        const testing::RunResult result =
            testing::run_sdkwire({row.target, row.project_path(work), row.sdk_path(work).string(), oversea},
                                 environment, {}, become_user, binary.value_or(""));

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

// An SDK that the copy would refuse stops the run with nothing touched; once the entry is gone,
// the next run gives the tree that a run on the unspoiled SDK gives.
TEST_F(BadInputThroughTheBinary, ACorrectRunAfterAnSdkTheCopyRefusedGivesTheTreeOfACorrectRun) {
    const RunStage& stage = states_->stage;
    const EngineFiles& work = states_->work;
    const struct {
        const char* entry;
        std::function<void(const fs::path&)> make;
    } faults[] = {
        {"Gone.h", [](const fs::path& path) { fs::create_symlink("nowhere", path); }},
        {"Loop", [](const fs::path& path) { fs::create_directory_symlink(".", path); }},
        {"pipe.h", [](const fs::path& path) { ::mkfifo(path.c_str(), 0644); }},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.entry);
        testing::restore_stage_start(stage, work);
        fault.make(work.sdk / fault.entry);
        const auto stopped = testing::run_on_example(work, oversea);
        EXPECT_EQ(stopped.exit_status, 1);
        EXPECT_EQ(stopped.standard_output, not_a_folder_line);
        fs::remove(work.sdk / fault.entry);
        EXPECT_EQ(testing::differing_paths(stage.before, testing::snapshot_of(work.root)), std::vector<std::string>{});
        EXPECT_EQ(testing::run_on_example(work, oversea).exit_status, 0);
        EXPECT_EQ(testing::differing_paths(stage.after, testing::snapshot_of(work.root)), std::vector<std::string>{});
    }
}

// Paths are taken as text: spaces, quotes, non-ASCII and a leading dash in the project folder's
// path change nothing in what a run does.
TEST_F(BadInputThroughTheBinary, ProjectPathsWithSpacesQuotesNonAsciiAndLeadingDashesRunThrough) {
    const RunStage& stage = states_->stage;
    for (const std::string folder_name :
         {"with space", "with \"quotes\" and 'apostrophes'", "非ASCII路径 é", "-leading-dash"}) {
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
