// A run changes only what it changes, in project files that other tools wrote: each CMake-written
// engine project of the corpus, laid out as an engine tree, is run through the binary in both
// editions, with the example's SDK and with a larger one. Every object the run left as it was
// keeps its bytes, every line removed held something the run changed or removed, and a further
// run adds nothing but what a repeated run adds by design.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/parser.h"
#include "platform/xcodeproj/xcode_project.h"
#include "support/example_engine.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;

struct CmakeProject {
    std::string file;
    std::string base_name;  // the target's name without "-mobile"
};

// The corpus projects that CMake wrote and that have a "-mobile" target, which a run can edit.
std::vector<CmakeProject> cmake_projects(const fs::path& corpus) {
    std::vector<CmakeProject> projects;
    std::istringstream manifest(testing::read_whole_file(corpus / "MANIFEST.tsv"));
    for (std::string line; std::getline(manifest, line);) {
        std::vector<std::string> columns;
        std::istringstream fields(line);
        for (std::string column; std::getline(fields, column, '\t');) columns.push_back(column);
        if (columns.size() < 2 || !columns[0].starts_with("pbxproj/") || columns[1] != "cmake") continue;
        const XcodeProject project =
            XcodeProject::parse(testing::read_whole_file(corpus / columns[0]), columns[0], "p");
        for (const std::string& target : project.native_target_names()) {
            if (target.ends_with("-mobile")) {
                projects.push_back({columns[0], target.substr(0, target.size() - 7)});
                break;
            }
        }
    }
    return projects;
}

pbx::ProjectModel model_of(const std::string& text) {
    pbx::ProjectModel model;
    model.path = "project.pbxproj";
    pbx::parse_project(text, model);
    return model;
}

bool same_value(const pbx::ProjectModel& a, const pbx::Value& x, const pbx::ProjectModel& b, const pbx::Value& y) {
    if (x.is_text() || y.is_text()) return x.is_text() && y.is_text() && a.view(*x.text()) == b.view(*y.text());
    if (x.list() != nullptr || y.list() != nullptr) {
        if (x.list() == nullptr || y.list() == nullptr || x.list()->size() != y.list()->size()) return false;
        for (std::size_t i = 0; i < x.list()->size(); ++i)
            if (!same_value(a, (*x.list())[i], b, (*y.list())[i])) return false;
        return true;
    }
    const pbx::Dict* first = x.dict();
    const pbx::Dict* second = y.dict();
    if (first == nullptr || second == nullptr || first->size() != second->size()) return false;
    for (std::size_t i = 0; i < first->size(); ++i) {
        if (a.view((*first)[i].key) != b.view((*second)[i].key)) return false;
        if (!same_value(a, (*first)[i].value, b, (*second)[i].value)) return false;
    }
    return true;
}

std::string_view text_of(const pbx::ProjectModel& model, pbx::ObjectIndex index) {
    const pbx::Object& object = model.objects[index];
    return model.source.view().substr(object.source_begin, object.source_end - object.source_begin);
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// What an edit changed in a value found in both: the keys whose values differ, at any depth, and
// the texts of what changed or went from a list. A removed line must name one.
void collect_changes(const pbx::ProjectModel& a, const pbx::Value& x, const pbx::ProjectModel& b, const pbx::Value* y,
                     std::set<std::string>& parts) {
    if (y != nullptr && same_value(a, x, b, *y)) return;
    if (const pbx::Atom* text = x.text()) parts.emplace(a.view(*text));
    if (const pbx::List* list = x.list()) {
        for (const pbx::Value& item : *list) collect_changes(a, item, b, nullptr, parts);
    }
    if (const pbx::Dict* dict = x.dict()) {
        const pbx::Dict* other = y != nullptr ? y->dict() : nullptr;
        for (const pbx::Field& field : *dict) {
            const pbx::Value* now = other != nullptr ? b.find_in(*other, a.view(field.key)) : nullptr;
            if (now != nullptr && same_value(a, field.value, b, *now)) continue;
            parts.emplace(a.view(field.key));
            collect_changes(a, field.value, b, now, parts);
        }
    }
}

std::set<std::string> changed_parts(const pbx::ProjectModel& a, pbx::ObjectIndex x, const pbx::ProjectModel& b,
                                    pbx::ObjectIndex y) {
    std::set<std::string> parts;
    const pbx::Value now(pbx::Dict(b.objects[y].fields));
    collect_changes(a, pbx::Value(pbx::Dict(a.objects[x].fields)), b, &now, parts);
    return parts;
}

// The checks of one run: `before` edited into `after`.
void expect_changes_only_what_it_changes(const std::string& before_text, const std::string& after_text) {
    const pbx::ProjectModel before = model_of(before_text);
    const pbx::ProjectModel after = model_of(after_text);
    std::size_t kept = 0;
    std::size_t changed = 0;
    std::string outside_objects;
    std::size_t at = 0;
    for (pbx::ObjectIndex x = 0; x < before.objects.size(); ++x) {
        const pbx::Object& object = before.objects[x];
        outside_objects += before.source.view().substr(at, object.source_begin - at);
        at = object.source_end;
        const auto y = after.find_object(before.view(object.id));
        if (!y) continue;  // removed: its lines may go
        const bool same =
            before.isa(x) == after.isa(*y) && same_value(before, pbx::Value(pbx::Dict(object.fields)), after,
                                                         pbx::Value(pbx::Dict(after.objects[*y].fields)));
        if (same) {
            ++kept;
            EXPECT_EQ(text_of(before, x), text_of(after, *y))
                << "an object the run did not change: " << before.view(object.id);
            continue;
        }
        ++changed;
        const std::set<std::string> parts = changed_parts(before, x, after, *y);
        std::multiset<std::string_view> now;
        for (const std::string_view line : lines_of(text_of(after, *y))) now.insert(line);
        for (const std::string_view line : lines_of(text_of(before, x))) {
            if (const auto found = now.find(line); found != now.end()) {
                now.erase(found);
                continue;
            }
            const bool names_a_change = std::any_of(parts.begin(), parts.end(), [&](const std::string& part) {
                return line.find(part) != std::string_view::npos;
            });
            EXPECT_TRUE(names_a_change) << "a line removed from " << before.view(object.id) << ": " << line;
        }
    }
    outside_objects += before.source.view().substr(at);
    // What stands between the objects (section comments, the top level) stays.
    for (const std::string_view line : lines_of(outside_objects)) {
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        EXPECT_NE(after_text.find(line), std::string::npos) << "a line outside the objects: " << line;
    }
    EXPECT_GT(kept, changed);
}

// A larger SDK than the example's, made here: frameworks, headers, bundles and libraries.
void make_larger_sdk(const fs::path& sdk) {
    testing::copy_tree(testing::source_root() / "examples/lumen/sdk", sdk);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Kit" + std::to_string(i);
        testing::write_whole_file(sdk / "Vendor" / (name + ".framework") / name, "binary\n");
        testing::write_whole_file(sdk / "Vendor" / (name + ".framework/Headers") / (name + ".h"), "// kit\n");
        testing::write_whole_file(sdk / "Headers" / (name + "Bridge.h"), "// bridge\n");
        testing::write_whole_file(sdk / "Resources" / (name + ".bundle/strings.txt"), "text\n");
        testing::write_whole_file(sdk / "Libraries" / ("lib" + name + ".a"), "!<arch>\n");
    }
}

TEST(LosslessEditing, CmakeWrittenProjectsKeepEveryByteTheRunDidNotChange) {
    const fs::path corpus = testing::corpus_folder();
    if (corpus.empty()) GTEST_SKIP() << "the shared corpus (../shared/corpus) is absent";
    const std::vector<CmakeProject> projects = cmake_projects(corpus);
    ASSERT_GE(projects.size(), 2u);
    testing::TemporaryFolder sdks;
    make_larger_sdk(sdks.path() / "larger");
    for (const CmakeProject& entry : projects) {
        for (const char* edition : {"0", "1"}) {
            for (const fs::path& sdk : {testing::source_root() / "examples/lumen/sdk", sdks.path() / "larger"}) {
                SCOPED_TRACE(entry.file + ", edition " + edition + ", " + sdk.filename().string());
                testing::TemporaryFolder folder;
                const fs::path root = folder.path() / "game";
                testing::copy_tree(testing::source_root() / "examples/lumen/native", root / "native");
                const fs::path project = root / "build/ios/proj" / (entry.base_name + ".xcodeproj");
                const fs::path pbxproj = project / "project.pbxproj";
                const std::string original = testing::read_whole_file(corpus / entry.file);
                testing::write_whole_file(pbxproj, original);
                testing::copy_tree(testing::source_root() / "examples/lumen/build/ios/proj/CMakeFiles/lumen-mobile.dir",
                                   root / "build/ios/proj/CMakeFiles" / (entry.base_name + "-mobile.dir"));
                const std::vector<std::string> arguments = {entry.base_name, project.string(), sdk.string(), edition};

                const auto first = testing::run_sdkwire(arguments, testing::test_credentials());
                ASSERT_EQ(first.exit_status, 0) << first.standard_error;
                const std::string once = testing::read_whole_file(pbxproj);
                expect_changes_only_what_it_changes(original, once);

                // The second run takes the first one's work away and does it again; from there on a
                // run adds only the header search entry that each run adds by design.
                ASSERT_EQ(testing::run_sdkwire(arguments, testing::test_credentials()).exit_status, 0);
                const std::string twice = testing::read_whole_file(pbxproj);
                ASSERT_EQ(testing::run_sdkwire(arguments, testing::test_credentials()).exit_status, 0);
                const std::string thrice = testing::read_whole_file(pbxproj);
                std::multiset<std::string_view> added;
                for (const std::string_view line : lines_of(thrice)) added.insert(line);
                for (const std::string_view line : lines_of(twice)) {
                    const auto found = added.find(line);
                    ASSERT_NE(found, added.end()) << "a line removed by the third run: " << line;
                    added.erase(found);
                }
                for (const std::string_view line : added) EXPECT_EQ(line, "\t\t\t\t\t\"\\\"$(SRCROOT)/sdklibs\\\"\",");
            }
        }
    }
}

}  // namespace
}  // namespace sdkwire
