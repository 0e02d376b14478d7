#include "platform/xcodeproj/setting_entry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sdkwire {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool has_part(std::string_view text, std::string_view part) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && is_blank(text[pos])) ++pos;
        std::size_t end = pos;
        while (end < text.size() && !is_blank(text[end])) ++end;
        if (end > pos && text.substr(pos, end - pos) == part) return true;
        pos = end;
    }
    return false;
}

// The list case done on the model: false, with nothing changed, for every other case.
bool add_list_entry_once(pbx::ProjectModel& model, pbx::ObjectIndex configuration, std::string_view setting,
                         std::string_view entry) {
    const pbx::Value* settings = model.field(configuration, "buildSettings");
    const pbx::Dict* dict = settings != nullptr ? settings->dict() : nullptr;
    const pbx::Value* value = dict != nullptr ? model.find_in(*dict, setting) : nullptr;
    const pbx::List* list = value != nullptr ? value->list() : nullptr;
    if (list == nullptr) return false;
    // A text the pool has never held stands in no list.
    const auto known = model.texts.find(entry);
    bool holds = false;
    for (const pbx::Value& item : *list) {
        if (!item.is_text()) return false;
        holds = holds || (known && *item.text() == *known);
    }
    if (!holds) model.append_to_list_in(configuration, "buildSettings", setting, model.make_text(entry));
    return true;
}

}  // namespace

bool setting_holds(const SettingValue& value, std::string_view entry) {
    if (const auto* text = std::get_if<std::string>(&value)) return has_part(*text, entry);
    const auto& list = std::get<std::vector<std::string>>(value);
    return std::find(list.begin(), list.end(), entry) != list.end();
}

void add_setting_entry_once(XcodeProject& project, pbx::ProjectModel& model, pbx::ObjectIndex configuration,
                            std::string_view setting, std::string_view entry) {
    if (add_list_entry_once(model, configuration, setting, entry)) return;
    const auto current = project.read_setting(std::string(model.id(configuration)), setting);
    if (current && setting_holds(*current, entry)) return;
    const auto* text = current ? std::get_if<std::string>(&*current) : nullptr;
    // An empty element would reach the tools as an empty argument.
    if (text != nullptr && std::all_of(text->begin(), text->end(), is_blank)) {
        project.set_setting(std::string(model.id(configuration)), setting, std::vector<std::string>{std::string(entry)});
        return;
    }
    project.append_to_setting(std::string(model.id(configuration)), setting, entry);
}

}  // namespace sdkwire
