#include "platform/xcodeproj/target_parts.h"

#include <string>

#include "platform/diagnostics/error.h"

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

ObjectIndex required_target(const ProjectModel& model, std::string_view name) {
    if (const auto project = model.root()) {
        for (const ObjectIndex target : listed_objects(model, *project, "targets"))
            if (model.text_field(target, "name") == name) return target;
    }
    throw Error::at(model.path, "the project has no target named \"" + std::string(name) + "\"");
}

std::vector<ObjectIndex> configurations_of(const ProjectModel& model, ObjectIndex target) {
    const auto list = model.find_object(model.text_field(target, "buildConfigurationList"));
    return list ? listed_objects(model, *list, "buildConfigurations") : std::vector<ObjectIndex>{};
}

}  // namespace sdkwire::pbx
