#include "platform/xcodeproj/self_check.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sdkwire::pbx
