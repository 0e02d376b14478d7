#include "platform/xcodeproj/target_lookup.h"

#include <optional>
#include <string>

#include "platform/diagnostics/error.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire::pbx {

std::vector<ObjectIndex> listed_objects(const ProjectModel& model, ObjectIndex index, std::string_view key) {
    std::vector<ObjectIndex> found;
    const Value* value = model.field(index, key);
    const List* list = value != nullptr ? value->list() : nullptr;
    if (list == nullptr) return found;
    for (const Value& item : *list) {
        if (!item.is_text()) continue;
        if (const auto object = model.find_object(*item.text())) found.push_back(*object);
    }
    return found;
}

ObjectIndex required_object(const ProjectModel& model, std::string_view id) {
    const auto index = model.find_object(id);
    if (!index) throw Error::at(model.path, "the project has no object " + std::string(id));
    return *index;
}

std::vector<ObjectIndex> targets_of(const ProjectModel& model) {
    const auto project = model.root();
    return project ? listed_objects(model, *project, "targets") : std::vector<ObjectIndex>{};
}

ObjectIndex required_target(const ProjectModel& model, std::string_view name) {
    for (const ObjectIndex target : targets_of(model))
        if (model.text_field(target, "name") == name) return target;
    throw Error::at(model.path, "the project has no target named \"" + std::string(name) + "\"");
}

std::vector<ObjectIndex> build_phases_of(const ProjectModel& model, ObjectIndex target) {
    return listed_objects(model, target, "buildPhases");
}

std::vector<ObjectIndex> configurations_of(const ProjectModel& model, ObjectIndex target) {
    const auto list = model.find_object(model.text_field(target, "buildConfigurationList"));
    return list ? listed_objects(model, *list, "buildConfigurations") : std::vector<ObjectIndex>{};
}

}  // namespace sdkwire::pbx

namespace sdkwire {

std::optional<ObjectId> XcodeProject::find_target_by_name(std::string_view name) const {
    for (const pbx::ObjectIndex target : pbx::targets_of(*model_))
        if (model_->text_field(target, "name") == name) return std::string(model_->id(target));
    return std::nullopt;
}

std::vector<std::string> XcodeProject::native_target_names() const {
    std::vector<std::string> names;
    for (const pbx::ObjectIndex target : pbx::targets_of(*model_))
        if (model_->isa(target) == "PBXNativeTarget") names.emplace_back(model_->text_field(target, "name"));
    return names;
}

std::string XcodeProject::text_field(const ObjectId& object, std::string_view key) const {
    const auto index = model_->find_object(object);
    return index ? std::string(model_->text_field(*index, key)) : std::string();
}

std::vector<std::string> XcodeProject::list_field(const ObjectId& object, std::string_view key) const {
    std::vector<std::string> items;
    const auto index = model_->find_object(object);
    const pbx::Value* value = index ? model_->field(*index, key) : nullptr;
    const pbx::List* list = value != nullptr ? value->list() : nullptr;
    if (list == nullptr) return items;
    for (const pbx::Value& item : *list)
        if (item.is_text()) items.emplace_back(model_->view(*item.text()));
    return items;
}

bool XcodeProject::has_object(const ObjectId& object) const { return model_->find_object(object).has_value(); }

std::vector<ObjectId> XcodeProject::object_ids() const {
    std::vector<ObjectId> ids;
    for (const pbx::Object& object : model_->objects)
        if (!object.erased) ids.emplace_back(model_->view(object.id));
    return ids;
}

std::vector<ObjectSummary> XcodeProject::object_summaries() const {
    const pbx::ProjectModel& model = *model_;
    std::vector<ObjectSummary> summaries;
    summaries.reserve(model.objects.size());
    for (pbx::ObjectIndex index = 0; index < model.objects.size(); ++index) {
        if (model.objects[index].erased) continue;
        summaries.push_back({std::string(model.view(model.objects[index].id)), std::string(model.isa(index)),
                             std::string(model.text_field(index, "name")), std::string(model.text_field(index, "path")),
                             std::string(model.text_field(index, "sourceTree")),
                             std::string(model.text_field(index, "fileRef"))});
    }
    return summaries;
}

}  // namespace sdkwire

namespace sdkwire {
namespace {

std::vector<ObjectId> ids_of(const pbx::ProjectModel& model, const std::vector<pbx::ObjectIndex>& objects) {
    std::vector<ObjectId> ids;
    ids.reserve(objects.size());
    for (const pbx::ObjectIndex object : objects) ids.emplace_back(model.id(object));
    return ids;
}

}  // namespace

std::vector<ObjectId> XcodeProject::project_configurations() const {
    const auto project = model_->root();
    return project ? ids_of(*model_, pbx::configurations_of(*model_, *project)) : std::vector<ObjectId>{};
}

std::vector<ObjectId> XcodeProject::target_configurations(const ObjectId& target) const {
    const auto index = model_->find_object(target);
    return index ? ids_of(*model_, pbx::configurations_of(*model_, *index)) : std::vector<ObjectId>{};
}

}  // namespace sdkwire
