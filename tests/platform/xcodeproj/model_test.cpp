#include "platform/xcodeproj/model.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xcodeproj/fixture.h"
#include "platform/xcodeproj/object_id.h"
#include "platform/xcodeproj/parser.h"
#include "platform/xcodeproj/writer.h"

namespace sdkwire::pbx {
namespace {

ObjectIndex at(const ProjectModel& model, std::string_view id) {
    const auto index = model.find_object(id);
    EXPECT_TRUE(index.has_value()) << id;
    return index.value_or(0);
}

std::vector<std::string> ids_of(const ProjectModel& model, const std::vector<ObjectIndex>& indexes) {
    std::vector<std::string> ids;
    for (const ObjectIndex index : indexes) ids.emplace_back(model.id(index));
    return ids;
}

std::vector<std::string> keys_of(const ProjectModel& model, const Dict& dict) {
    std::vector<std::string> keys;
    for (const Field& field : dict) keys.emplace_back(model.view(field.key));
    return keys;
}

TEST(DerivedObjectId, IsXcodeShapedAndDependsOnlyOnItsInputs) {
    const std::string id = derived_object_id("PBXGroup sdklibs", 0);
    ASSERT_EQ(id.size(), 24u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
    EXPECT_EQ(derived_object_id("PBXGroup sdklibs", 0), id);
    EXPECT_NE(derived_object_id("PBXGroup sdklibs", 1), id);
    EXPECT_NE(derived_object_id("PBXGroup sdklibt", 0), id);
    // Fixed across builds and machines, unlike anything built on std::hash.
    EXPECT_EQ(id, "D16748A6D77109DB7468C22A");
}

TEST(NewId, SkipsEveryTextTheProjectHolds) {
    ProjectModel model = testing::fixture_model();
    // Held, though not by an object: a field's text.
    model.set_text_field(at(model, "A00000000000000000000002"), "comments", derived_object_id("seed", 0));
    const Atom first = model.new_id("seed");
    EXPECT_EQ(model.view(first), derived_object_id("seed", 1));
    EXPECT_EQ(model.view(model.new_id("seed")), derived_object_id("seed", 2));
}

// The id of an object removed since the project was read is free again, as it is in the file
// saved: a seed gives the same id whether or not the project was saved and read in between.
TEST(NewId, GivesAgainTheIdOfAnObjectRemovedSinceTheProjectWasRead) {
    ProjectModel earlier = testing::fixture_model();
    const Atom id = earlier.new_id("group");
    earlier.insert_object(id, "PBXGroup", {});
    ProjectModel model;
    model.path = earlier.path;
    pbx::parse_project(pbx::write_project(earlier), model);
    model.erase_object(*model.find_object(earlier.view(id)));
    EXPECT_EQ(model.view(model.new_id("group")), earlier.view(id));
    EXPECT_NE(model.view(model.new_id("group")), earlier.view(id));  // but never twice
}

TEST(ReferrersOf, FollowsEveryEditMadeThroughTheHelpers) {
    ProjectModel model = testing::fixture_model();
    const ObjectIndex group = at(model, "A00000000000000000000002");
    EXPECT_EQ(ids_of(model, model.referrers_of("F00000000000000000000001")),
              (std::vector<std::string>{"B00000000000000000000001", "B00000000000000000000002",
                                        "B00000000000000000000006", "A00000000000000000000002"}));
    EXPECT_EQ(ids_of(model, model.referrers_of("B00000000000000000000004")),
              std::vector<std::string>{"D00000000000000000000001"});

    // A new build file for libbar.a, put into the app's Frameworks phase.
    const Atom file = model.new_id("build file");
    const Atom libbar = *model.texts.find("F00000000000000000000002");
    const ObjectIndex build_file = model.insert_object(file, "PBXBuildFile", {{model.atom("fileRef"), Value(libbar)}});
    const ObjectIndex phase = at(model, "D00000000000000000000001");
    model.append_to_list(phase, "files", Value(file));
    EXPECT_EQ(ids_of(model, model.referrers_of(libbar)),
              (std::vector<std::string>{"A00000000000000000000002", std::string(model.view(file))}));
    EXPECT_EQ(ids_of(model, model.referrers_of(file)), std::vector<std::string>{"D00000000000000000000001"});

    model.remove_from_list(phase, "files", file);
    EXPECT_TRUE(model.referrers_of(file).empty());
    model.erase_object(build_file);
    EXPECT_EQ(ids_of(model, model.referrers_of(libbar)), std::vector<std::string>{"A00000000000000000000002"});
    EXPECT_FALSE(model.find_object(file).has_value());

    model.set_field(group, "children", Value(List{}));
    EXPECT_TRUE(model.referrers_of(libbar).empty());
    model.edit_field(group, "children", [&](Value& children) { children.list()->push_back(Value(libbar)); });
    EXPECT_EQ(ids_of(model, model.referrers_of(libbar)), std::vector<std::string>{"A00000000000000000000002"});
    model.erase_field(group, "children");
    EXPECT_TRUE(model.referrers_of(libbar).empty());
}

TEST(ModelFields, KeepKeysInTheOrderXcodeWrites) {
    ProjectModel model = testing::fixture_model();
    const ObjectIndex index = model.insert_object(model.new_id("x"), "PBXFileReference",
                                                  {{model.atom("path"), model.make_text("a")},
                                                   {model.atom("Zed"), model.make_text("z")},
                                                   {model.atom("name"), model.make_text("b")}});
    EXPECT_EQ(keys_of(model, model.object(index).fields), (std::vector<std::string>{"Zed", "name", "path"}));
    model.set_text_field(index, "lastKnownFileType", "file");
    model.set_text_field(index, "name", "c");
    EXPECT_EQ(keys_of(model, model.object(index).fields),
              (std::vector<std::string>{"Zed", "lastKnownFileType", "name", "path"}));
    EXPECT_EQ(model.text_field(index, "name"), "c");
    // The isa is kept apart from the other fields, and read and written like them.
    EXPECT_EQ(model.text_field(index, "isa"), "PBXFileReference");
    model.set_text_field(index, "isa", "PBXOtherKind");
    EXPECT_EQ(model.isa(index), "PBXOtherKind");
    EXPECT_EQ(model.object(index).fields.size(), 4u);

    EXPECT_FALSE(model.append_to_list(index, "name", model.make_text("x")));  // a text, not a list
    EXPECT_TRUE(model.append_to_list(index, "new", model.make_text("x")));
    EXPECT_EQ(model.field(index, "new")->list()->size(), 1u);
}

}  // namespace
}  // namespace sdkwire::pbx
