#include <algorithm>
#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/paths.h"
#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/target_lookup.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

// The editor's model types, used throughout this file.
using namespace pbx;

namespace {

bool is_group_kind(std::string_view isa) {
    return isa == "PBXGroup" || isa == "PBXVariantGroup" || isa == "XCVersionGroup" ||
           isa == "PBXFileSystemSynchronizedRootGroup";
}

ObjectIndex required_main_group(const ProjectModel& model) {
    const auto group = model.main_group();
    if (!group) throw Error::at(model.path, "the project has no main group");
    return *group;
}

}  // namespace

void XcodeProject::remove_group_by_name(std::string_view name) {
    ProjectModel& model = *model_;
    // Everything under the groups of that name, the groups included.
    std::vector<ObjectIndex> doomed;
    std::vector<bool> is_doomed(model.texts.size(), false);  // by id atom
    const auto doom = [&](ObjectIndex index) {
        const Atom id = model.objects[index].id;
        if (is_doomed[id.index]) return false;
        is_doomed[id.index] = true;
        doomed.push_back(index);
        return true;
    };
    for (ObjectIndex index = 0; index < model.objects.size(); ++index) {
        if (model.objects[index].erased || model.isa(index) != "PBXGroup" || model.name_or_path(index) != name)
            continue;
        if (!doom(index)) continue;
        std::vector<ObjectIndex> pending{index};
        while (!pending.empty()) {
            const ObjectIndex group = pending.back();
            pending.pop_back();
            for (const ObjectIndex child : pbx::listed_objects(model, group, "children"))
                if (doom(child) && is_group_kind(model.isa(child))) pending.push_back(child);
        }
    }
    if (doomed.empty()) return;

    const auto names_doomed = [&](const Value& item) { return item.is_text() && is_doomed[item.text()->index]; };
    // Their build files go too, wherever a target builds them.
    for (ObjectIndex index = 0; index < model.objects.size(); ++index) {
        if (model.objects[index].erased || model.isa(index) != "PBXBuildFile") continue;
        const Value* reference = model.field(index, "fileRef");
        if (reference != nullptr && names_doomed(*reference)) doom(index);
    }
    // Each object that still lists a removed one (parent groups, build phases) loses it.
    for (ObjectIndex index = 0; index < model.objects.size(); ++index) {
        const pbx::Object& object = model.objects[index];
        if (object.erased || is_doomed[object.id.index]) continue;
        std::vector<Atom> keys;
        for (const pbx::Field& field : object.fields) {
            const List* list = field.value.list();
            if (list != nullptr && std::any_of(list->begin(), list->end(), names_doomed)) keys.push_back(field.key);
        }
        for (const Atom key : keys)
            model.edit_field(index, model.view(key), [&](Value& value) { erase_if(*value.list(), names_doomed); });
    }
    for (const ObjectIndex index : doomed) model.erase_object(index);
}

ObjectId XcodeProject::add_group(std::string_view name) {
    ProjectModel& model = *model_;
    const ObjectIndex main_group = required_main_group(model);
    const Atom id = model.new_id("PBXGroup " + std::string(name));
    Dict fields;
    fields.push_back({model.atom("children"), Value(List{})});
    fields.push_back({model.atom("name"), model.make_text(name)});
    fields.push_back({model.atom("sourceTree"), model.make_text("<group>")});
    model.insert_object(id, "PBXGroup", std::move(fields));
    model.append_to_list(main_group, "children", Value(id));
    return std::string(model.view(id));
}

ObjectId XcodeProject::get_or_create_group(std::string_view name) {
    const ObjectIndex main_group = required_main_group(*model_);
    for (const ObjectIndex child : pbx::listed_objects(*model_, main_group, "children"))
        if (model_->isa(child) == "PBXGroup" && model_->name_or_path(child) == name)
            return std::string(model_->id(child));
    return add_group(name);
}

std::vector<ObjectId> XcodeProject::find_files_by_name(std::string_view name) const {
    const ProjectModel& model = *model_;
    std::vector<ObjectId> found;
    for (ObjectIndex index = 0; index < model.objects.size(); ++index) {
        if (model.objects[index].erased || model.isa(index) != "PBXFileReference") continue;
        // A reference without a name goes by the last component of its path.
        const std::string_view shown = model.name_or_path(index);
        const bool named = !model.text_field(index, "name").empty();
        if ((named ? shown : last_component(shown)) == name) found.emplace_back(model.id(index));
    }
    std::sort(found.begin(), found.end());
    return found;
}

void XcodeProject::remove_file_by_id(const ObjectId& file, std::string_view target_name) {
    ProjectModel& model = *model_;
    const ObjectIndex target = pbx::required_target(model, target_name);
    const auto file_id = model.texts.find(file);
    if (!file_id || !model.find_object(*file_id)) return;

    const auto phases = pbx::build_phases_of(model, target);
    for (const ObjectIndex holder : model.referrers_of(*file_id)) {
        if (model.isa(holder) != "PBXBuildFile") continue;
        const Value* reference = model.field(holder, "fileRef");
        if (reference == nullptr || !reference->is_text() || *reference->text() != *file_id) continue;
        const Atom build_file = model.object(holder).id;
        std::size_t removed = 0;
        for (const ObjectIndex phase : phases) removed += model.remove_from_list(phase, "files", build_file);
        // A build file that some other target's phase still lists stays for that target.
        if (removed > 0 && model.referrers_of(build_file).empty()) model.erase_object(holder);
    }
}

}  // namespace sdkwire
