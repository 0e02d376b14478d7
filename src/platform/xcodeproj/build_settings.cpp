#include "platform/xcodeproj/build_settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/xcodeproj/setting_parts.h"
#include "platform/xcodeproj/target_lookup.h"

namespace sdkwire::pbx {

namespace {

SettingValue to_setting(const ProjectModel& model, const Value& value, std::string_view name) {
    if (const Atom* text = value.text()) return std::string(model.view(*text));
    std::vector<std::string> items;
    if (const List* list = value.list()) {
        for (const Value& item : *list) {
            if (!item.is_text()) break;
            items.emplace_back(model.view(*item.text()));
        }
        if (items.size() == list->size()) return items;
    }
    throw Error::at(model.path, "the build setting " + std::string(name) + " holds neither a text nor a list of texts");
}

Value from_setting(ProjectModel& model, const SettingValue& setting) {
    if (const auto* text = std::get_if<std::string>(&setting)) return model.make_text(*text);
    List list;
    for (const std::string& item : std::get<std::vector<std::string>>(setting)) list.push_back(model.make_text(item));
    return Value(std::move(list));
}

bool holds_entry(const SettingValue& value, std::string_view entry) {
    if (const auto* text = std::get_if<std::string>(&value)) return has_setting_part(*text, entry);
    const auto& list = std::get<std::vector<std::string>>(value);
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// The list case done in place: false, with nothing changed, for every other case.
bool add_list_entry_once(ProjectModel& model, ObjectIndex configuration, std::string_view setting,
                         std::string_view entry) {
    const Value* settings = model.field(configuration, "buildSettings");
    const Dict* dict = settings != nullptr ? settings->dict() : nullptr;
    const Value* value = dict != nullptr ? model.find_in(*dict, setting) : nullptr;
    const List* list = value != nullptr ? value->list() : nullptr;
    if (list == nullptr) return false;
    // A text the pool has never held stands in no list.
    const auto known = model.texts.find(entry);
    bool holds = false;
    for (const Value& item : *list) {
        if (!item.is_text()) return false;
        holds = holds || (known && *item.text() == *known);
    }
    if (!holds) model.append_to_list_in(configuration, "buildSettings", setting, model.make_text(entry));
    return true;
}

}  // namespace

std::optional<SettingValue> setting_of(const ProjectModel& model, ObjectIndex configuration, std::string_view name) {
    const Value* settings = model.field(configuration, "buildSettings");
    const Dict* dict = settings != nullptr ? settings->dict() : nullptr;
    const Value* value = dict != nullptr ? model.find_in(*dict, name) : nullptr;
    if (value == nullptr) return std::nullopt;
    return to_setting(model, *value, name);
}

void put_setting(ProjectModel& model, ObjectIndex configuration, std::string_view name, const SettingValue& value) {
    Value new_value = from_setting(model, value);
    const Value* settings = model.field(configuration, "buildSettings");
    if (settings == nullptr || settings->dict() == nullptr) {
        if (settings != nullptr)
            throw Error::at(model.path,
                            "the buildSettings of " + std::string(model.id(configuration)) + " are not a dictionary");
        Dict dict;
        model.put(dict, name, std::move(new_value));
        model.set_field(configuration, "buildSettings", Value(std::move(dict)));
        return;
    }
    model.edit_field(configuration, "buildSettings",
                     [&](Value& dict) { model.put(*dict.dict(), name, std::move(new_value)); });
}

void append_to_setting(ProjectModel& model, ObjectIndex configuration, std::string_view name, std::string_view value) {
    std::vector<std::string> items;
    if (const auto current = setting_of(model, configuration, name)) {
        if (const auto* text = std::get_if<std::string>(&*current)) {
            items.push_back(*text);
        } else {
            items = std::get<std::vector<std::string>>(*current);
        }
    } else {
        items.emplace_back("$(inherited)");
    }
    items.emplace_back(value);
    put_setting(model, configuration, name, items);
}

void add_setting_entry_once(ProjectModel& model, ObjectIndex configuration, std::string_view setting,
                            std::string_view entry) {
    if (add_list_entry_once(model, configuration, setting, entry)) return;
    const auto current = setting_of(model, configuration, setting);
    if (current && holds_entry(*current, entry)) return;
    const auto* text = current ? std::get_if<std::string>(&*current) : nullptr;
    // An empty element would reach the tools as an empty argument.
    if (text != nullptr && std::all_of(text->begin(), text->end(), is_setting_blank)) {
        put_setting(model, configuration, setting, std::vector<std::string>{std::string(entry)});
        return;
    }
    append_to_setting(model, configuration, setting, entry);
}

}  // namespace sdkwire::pbx

namespace sdkwire {

std::optional<SettingValue> XcodeProject::read_setting(const ObjectId& configuration, std::string_view name) const {
    return pbx::setting_of(*model_, pbx::required_object(*model_, configuration), name);
}

std::vector<std::string> XcodeProject::setting_names(const ObjectId& configuration) const {
    const pbx::Value* settings = model_->field(pbx::required_object(*model_, configuration), "buildSettings");
    const pbx::Dict* dict = settings != nullptr ? settings->dict() : nullptr;
    std::vector<std::string> names;
    if (dict != nullptr)
        for (const pbx::Field& field : *dict) names.emplace_back(model_->view(field.key));
    return names;
}

void XcodeProject::set_setting(const ObjectId& configuration, std::string_view name, const SettingValue& value) {
    pbx::put_setting(*model_, pbx::required_object(*model_, configuration), name, value);
}

void XcodeProject::append_to_setting(const ObjectId& configuration, std::string_view name, std::string_view value) {
    pbx::append_to_setting(*model_, pbx::required_object(*model_, configuration), name, value);
}

void XcodeProject::add_flag(std::string_view setting, std::string_view flag, std::string_view target_name) {
    const pbx::ObjectIndex target = pbx::required_target(*model_, target_name);
    for (const pbx::ObjectIndex configuration : pbx::configurations_of(*model_, target))
        pbx::add_setting_entry_once(*model_, configuration, setting, flag);
}

}  // namespace sdkwire
