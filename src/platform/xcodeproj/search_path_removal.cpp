#include <algorithm>
#include <string>

#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/setting_parts.h"
#include "platform/xcodeproj/target_lookup.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

// The editor's model types, used throughout this file.
using namespace pbx;

namespace {

// A list loses the elements equal to the value (the list stays, even empty); a text loses each
// part equal to it; a setting left blank goes. Every configuration of every target.
void remove_search_path(ProjectModel& model, std::string_view setting, std::string_view value) {
    // The value may stand only as a part of longer texts, and then the project holds no atom of it.
    const auto value_atom = model.texts.find(value);
    const auto is_value = [&](const Value& item) {
        return value_atom && item.is_text() && *item.text() == *value_atom;
    };
    for (const ObjectIndex target : pbx::targets_of(model)) {
        for (const ObjectIndex configuration : pbx::configurations_of(model, target)) {
            model.edit_field(configuration, "buildSettings", [&](Value& settings_value) {
                Dict* settings = settings_value.dict();
                Value* current = settings != nullptr ? model.find_in(*settings, setting) : nullptr;
                if (current == nullptr) return;
                if (List* list = current->list()) {
                    erase_if(*list, is_value);
                } else if (const Atom* text = current->text()) {
                    const std::string rest = pbx::without_setting_part(model.view(*text), value);
                    if (rest.size() == model.view(*text).size()) return;
                    if (std::all_of(rest.begin(), rest.end(), pbx::is_setting_blank)) {
                        model.remove(*settings, setting);
                    } else {
                        *current = model.make_text(rest);
                    }
                }
            });
        }
    }
}

}  // namespace

void XcodeProject::remove_library_search_path(std::string_view value) {
    remove_search_path(*model_, "LIBRARY_SEARCH_PATHS", value);
}

void XcodeProject::remove_framework_search_path(std::string_view value) {
    remove_search_path(*model_, "FRAMEWORK_SEARCH_PATHS", value);
}

}  // namespace sdkwire
