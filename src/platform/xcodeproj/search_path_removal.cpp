#include <algorithm>
#include <optional>
#include <string>

#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/setting_parts.h"
#include "platform/xcodeproj/target_lookup.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

// The editor's model types, used throughout this file.
using namespace pbx;

namespace {

// The first part of the text that the test picks; nothing when none does.
std::optional<std::string_view> first_part_picked(std::string_view text, const SearchPathTest& picked) {
    for (const std::string_view part : pbx::setting_parts(text))
        if (!part.empty() && picked(part)) return part;
    return std::nullopt;
}

bool holds_picked_entry(const ProjectModel& model, const Value& value, const SearchPathTest& picked) {
    if (const List* list = value.list()) {
        return std::any_of(list->begin(), list->end(),
                           [&](const Value& item) { return item.is_text() && picked(model.view(*item.text())); });
    }
    if (const Atom* text = value.text()) return first_part_picked(model.view(*text), picked).has_value();
    return false;
}

// A list loses the elements picked (the list stays, even empty); a text loses each part picked;
// a setting left blank goes. Every configuration of every target; a configuration holding
// nothing picked is not touched.
void remove_search_paths(ProjectModel& model, std::string_view setting, const SearchPathTest& picked) {
    const auto setting_atom = model.texts.find(setting);
    if (!setting_atom) return;  // no configuration can hold it
    for (const ObjectIndex target : pbx::targets_of(model)) {
        for (const ObjectIndex configuration : pbx::configurations_of(model, target)) {
            const Value* settings_value = model.field(configuration, "buildSettings");
            const Dict* settings = settings_value != nullptr ? settings_value->dict() : nullptr;
            const Value* found = settings != nullptr ? model.find_in(*settings, setting) : nullptr;
            if (found == nullptr || !holds_picked_entry(model, *found, picked)) continue;
            model.edit_field(configuration, "buildSettings", [&](Value& edited) {
                Dict* dict = edited.dict();
                Value* current = dict != nullptr ? model.find_in(*dict, setting) : nullptr;
                if (current == nullptr) return;
                if (List* list = current->list()) {
                    erase_if(*list, [&](const Value& item) { return item.is_text() && picked(model.view(*item.text())); });
                } else if (const Atom* text = current->text()) {
                    std::string rest(model.view(*text));
                    while (const auto part = first_part_picked(rest, picked)) {
                        rest = pbx::without_setting_part(rest, std::string(*part));
                    }
                    if (std::all_of(rest.begin(), rest.end(), pbx::is_setting_blank)) {
                        model.remove(*dict, setting);
                    } else {
                        *current = model.make_text(rest);
                    }
                }
            });
        }
    }
}

SearchPathTest equal_to(std::string_view value) {
    return [value](std::string_view entry) { return entry == value; };
}

}  // namespace

void XcodeProject::remove_library_search_path(std::string_view value) {
    remove_search_paths(*model_, "LIBRARY_SEARCH_PATHS", equal_to(value));
}

void XcodeProject::remove_framework_search_path(std::string_view value) {
    remove_search_paths(*model_, "FRAMEWORK_SEARCH_PATHS", equal_to(value));
}

void XcodeProject::remove_search_paths_if(std::string_view setting, const SearchPathTest& picked) {
    remove_search_paths(*model_, setting, picked);
}

}  // namespace sdkwire
