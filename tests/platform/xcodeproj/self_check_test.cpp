#include "platform/xcodeproj/self_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/diagnostics/error.h"
#include "platform/xcodeproj/fixture.h"
#include "platform/xcodeproj/writer.h"

namespace sdkwire::pbx {
namespace {

void expect_internal_error(const ProjectModel& model, const std::string& text) {
    try {
        check_reads_back(model, text);
        ADD_FAILURE() << "accepted a text that is not the project";
    } catch (const Error& error) {
        EXPECT_EQ(error.file(), model.path);
        EXPECT_TRUE(error.message().starts_with("internal error: ")) << error.what();
    }
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(CheckReadsBack, AcceptsWhatTheWriterWrites) {
    ProjectModel model = testing::fixture_model();
    const Atom id = model.new_id("seed");
    model.insert_object(id, "PBXGroup", {{model.atom("name"), model.make_text("x */ \"y\"\n")}});
    EXPECT_NO_THROW(check_reads_back(model, write_project(model)));
}

TEST(CheckReadsBack, RejectsATextThatDiffersFromTheModel) {
    const ProjectModel model = testing::fixture_model();
    const std::string written = write_project(model);
    expect_internal_error(model, replaced(written, "SWIFT_VERSION = 5.0;", "SWIFT_VERSION = 5.1;"));
    expect_internal_error(model, replaced(written, "\t\t\t\ten,\n", ""));
    expect_internal_error(model, replaced(written, "name = Debug;", "name = Debug; extra = 1;"));
    // A comment ended early swallows what follows or breaks the text.
    expect_internal_error(model, replaced(written, "/* sdklibs */ = {", "/* sdk */ libs */ = {"));
    expect_internal_error(model, written.substr(0, written.size() / 2));
}

// The message of the fault met in reading the text, or "" when it reads.
std::string fault_of(const std::function<void()>& read) {
    try {
        read();
        return "";
    } catch (const Error& error) {
        return error.what();
    }
}

// A text read in two halves side by side gives what reading it in one gives, wherever the second
// half is said to begin: at an entry of the objects table, within one, or anywhere else; and a
// broken text gives the same fault, whichever half holds it.
TEST(TextFingerprint, ReadingInTwoHalvesGivesWhatReadingInOneGives) {
    const ProjectModel model = testing::fixture_model();
    const std::string written = write_project(model);
    const std::string broken_texts[] = {
        written,
        replaced(written, "SWIFT_VERSION = 5.0;", "SWIFT_VERSION = 5.0"),  // late in the text
        replaced(written, "isa = PBXGroup;", "isa = PBXGroup"),            // early in the objects
        written.substr(0, written.size() * 2 / 3),
    };
    const std::string path = "p.pbxproj";
    for (const std::string& text : broken_texts) {
        const std::string in_one = fault_of([&] { (void)text_fingerprint_split_at(text, path, text.size()); });
        for (std::size_t entry = 0; entry < text.size(); ++entry) {
            // Each place after an indent, where entries begin, and some places between.
            if (entry % 13 != 0 && text[entry - 1] != '\t') continue;
            std::uint64_t in_two = 0;
            EXPECT_EQ(fault_of([&] { in_two = text_fingerprint_split_at(text, path, entry); }), in_one)
                << "split at " << entry;
            if (in_one.empty()) {
                EXPECT_EQ(in_two, structure_fingerprint(model)) << "split at " << entry;
            }
        }
    }
}

// A text as large as those read in two halves, with the layout that lets its middle be found.
TEST(TextFingerprint, ALargeTextReadsAsTheModelItWasWrittenFrom) {
    ProjectModel model = testing::fixture_model();
    for (int i = 0; i < 3000; ++i) {
        const Atom id = model.new_id("file " + std::to_string(i));
        model.insert_object(id, "PBXFileReference",
                            {{model.atom("path"), model.make_text("Sources/File" + std::to_string(i) + ".swift")},
                             {model.atom("sourceTree"), model.make_text("<group>")},
                             {model.atom("lastKnownFileType"), model.make_text("sourcecode.swift")}});
    }
    const std::string written = write_project(model);
    ASSERT_GT(written.size(), 256U * 1024);
    EXPECT_EQ(text_fingerprint(written, "p.pbxproj"), structure_fingerprint(model));
    EXPECT_NO_THROW(check_reads_back(model, written));
    const std::string late_fault = replaced(written, "File2900.swift;", "File2900.swift");
    EXPECT_EQ(fault_of([&] { (void)text_fingerprint(late_fault, "p.pbxproj"); }),
              fault_of([&] { (void)text_fingerprint_split_at(late_fault, "p.pbxproj", late_fault.size()); }));
    expect_internal_error(model, replaced(written, "Sources/File2000.swift;", "Sources/File2000.swiftx;"));
}

}  // namespace
}  // namespace sdkwire::pbx
