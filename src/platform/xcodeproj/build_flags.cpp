#include <string>

#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/setting_entry.h"
#include "platform/xcodeproj/target_parts.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

void XcodeProject::add_flag(std::string_view setting, std::string_view flag, std::string_view target_name) {
    pbx::ProjectModel& model = *model_;
    const pbx::ObjectIndex target = pbx::required_target(model, target_name);
    for (const pbx::ObjectIndex configuration : pbx::configurations_of(model, target))
        add_setting_entry_once(*this, model, configuration, setting, flag);
}

void XcodeProject::remove_file_by_id(const ObjectId& file, std::string_view target_name) {
    pbx::ProjectModel& model = *model_;
    const pbx::ObjectIndex target = pbx::required_target(model, target_name);
    const auto file_id = model.texts.find(file);
    if (!file_id || !model.find_object(*file_id)) return;

    const auto phases = pbx::listed_objects(model, target, "buildPhases");
    for (const pbx::ObjectIndex holder : model.referrers_of(*file_id)) {
        if (model.isa(holder) != "PBXBuildFile") continue;
        const pbx::Value* reference = model.field(holder, "fileRef");
        if (reference == nullptr || !reference->is_text() || *reference->text() != *file_id) continue;
        const pbx::Atom build_file = model.object(holder).id;
        std::size_t removed = 0;
        for (const pbx::ObjectIndex phase : phases) removed += model.remove_from_list(phase, "files", build_file);
        // A build file that some other target's phase still lists stays for that target.
        if (removed > 0 && model.referrers_of(build_file).empty()) model.erase_object(holder);
    }
}

}  // namespace sdkwire
