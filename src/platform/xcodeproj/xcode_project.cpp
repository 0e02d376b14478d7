#include "platform/xcodeproj/xcode_project.h"

#include <algorithm>

#include "platform/fs/disk.h"
#include "platform/diagnostics/error.h"
#include "platform/fs/paths.h"
#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/parser.h"
#include "platform/xcodeproj/self_check.h"
#include "platform/xcodeproj/text_pool.h"
#include "platform/xcodeproj/writer.h"

namespace sdkwire {

namespace {

using Model = pbx::ProjectModel;
using pbx::Atom;
using pbx::Dict;
using pbx::List;
using pbx::ObjectIndex;
using pbx::Value;

constexpr std::string_view project_folder_extension = ".xcodeproj";

bool is_group_kind(std::string_view isa) {
    return isa == "PBXGroup" || isa == "PBXVariantGroup" || isa == "XCVersionGroup" ||
           isa == "PBXFileSystemSynchronizedRootGroup";
}

// How a group is shown in Xcode: its name, or without one, its path.
std::string_view group_name(const Model& model, ObjectIndex group) {
    const std::string_view name = model.text_field(group, "name");
    return name.empty() ? model.text_field(group, "path") : name;
}

std::vector<ObjectIndex> listed_objects(const Model& model, ObjectIndex index, std::string_view key) {
    std::vector<ObjectIndex> found;
    const Value* value = model.field(index, key);
    const List* list = value != nullptr ? value->list() : nullptr;
    if (list == nullptr) return found;
    for (const Value& item : *list)
        if (item.is_text())
            if (const auto object = model.find_object(*item.text())) found.push_back(*object);
    return found;
}

ObjectIndex existing_object(const Model& model, std::string_view id) {
    const auto index = model.find_object(id);
    if (!index) throw Error::at(model.path, "the project has no object " + std::string(id));
    return *index;
}

ObjectIndex required_main_group(const Model& model) {
    const auto group = model.main_group();
    if (!group) throw Error::at(model.path, "the project has no main group");
    return *group;
}

std::vector<ObjectIndex> targets_of(const Model& model) {
    const auto project = model.root();
    return project ? listed_objects(model, *project, "targets") : std::vector<ObjectIndex>{};
}

// Every build configuration of every target of the project.
std::vector<ObjectIndex> target_configurations(const Model& model) {
    std::vector<ObjectIndex> configurations;
    for (const ObjectIndex target : targets_of(model)) {
        const auto list = model.find_object(model.text_field(target, "buildConfigurationList"));
        if (!list) continue;
        for (const ObjectIndex configuration : listed_objects(model, *list, "buildConfigurations"))
            configurations.push_back(configuration);
    }
    return configurations;
}

bool is_setting_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the part of a setting's text that starts at `pos` ends. Parts are separated by white
// space, as the build system splits them: quotes and backslashes keep white space inside a part.
std::size_t end_of_part(std::string_view text, std::size_t pos) {
    char quote = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '\\') {
            ++pos;
        } else if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (is_setting_space(c)) {
            break;
        }
    }
    return std::min(pos, text.size());
}

// The text without each part equal to `part`; the rest keeps its spacing.
std::string without_part(std::string_view text, std::string_view part) {
    std::string result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t word_start = pos;
        while (word_start < text.size() && is_setting_space(text[word_start])) ++word_start;
        std::size_t word_end = end_of_part(text, word_start);
        const std::string_view word = text.substr(word_start, word_end - word_start);
        // A dropped part takes the white space before it along; a leading part, the space after it.
        if (word != part || word.empty()) {
            result.append(text.substr(pos, word_end - pos));
        } else if (pos == 0) {
            while (word_end < text.size() && is_setting_space(text[word_end])) ++word_end;
        }
        pos = word_end;
    }
    return result;
}

void remove_search_path(Model& model, std::string_view setting, std::string_view value) {
    // The value may stand only as a part of longer texts, and then the project holds no atom of it.
    const auto value_atom = model.texts.find(value);
    const auto is_value = [&](const Value& item) { return value_atom && item.is_text() && *item.text() == *value_atom; };
    for (const ObjectIndex configuration : target_configurations(model)) {
        model.edit_field(configuration, "buildSettings", [&](Value& settings_value) {
            Dict* settings = settings_value.dict();
            Value* current = settings != nullptr ? model.find_in(*settings, setting) : nullptr;
            if (current == nullptr) return;
            if (List* list = current->list()) {
                std::erase_if(*list, is_value);
            } else if (const Atom* text = current->text()) {
                const std::string rest = without_part(model.view(*text), value);
                if (rest.size() == model.view(*text).size()) return;
                if (std::all_of(rest.begin(), rest.end(), is_setting_space)) {
                    model.remove(*settings, setting);
                } else {
                    *current = model.make_text(rest);
                }
            }
        });
    }
}

SettingValue to_setting(const Model& model, const Value& value, std::string_view name) {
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

Value from_setting(Model& model, const SettingValue& setting) {
    if (const auto* text = std::get_if<std::string>(&setting)) return model.make_text(*text);
    List list;
    for (const std::string& item : std::get<std::vector<std::string>>(setting)) list.push_back(model.make_text(item));
    return Value(std::move(list));
}

std::string project_name_of_folder(std::string_view folder) {
    if (folder.ends_with(project_folder_extension)) folder.remove_suffix(project_folder_extension.size());
    return std::string(folder);
}

}  // namespace

XcodeProject::XcodeProject(std::unique_ptr<Model> model) : model_(std::move(model)) {}
XcodeProject::XcodeProject(XcodeProject&&) noexcept = default;
XcodeProject& XcodeProject::operator=(XcodeProject&&) noexcept = default;
XcodeProject::~XcodeProject() = default;

XcodeProject XcodeProject::open(const std::string& pbxproj_path) {
    const std::string text = disk().read_file(pbxproj_path);
    return parse(text, pbxproj_path, std::string(last_component(textual_parent(pbxproj_path))));
}

XcodeProject XcodeProject::parse(std::string_view text, const std::string& path, std::string project_folder_name) {
    auto model = std::make_unique<Model>();
    model->path = path;
    model->project_name = project_name_of_folder(project_folder_name);
    pbx::parse_project(text, *model);
    return XcodeProject(std::move(model));
}

std::string XcodeProject::write() const { return pbx::write_project(*model_); }

void XcodeProject::save() const {
    const std::string text = write();
    pbx::check_reads_back(*model_, text);
    disk().replace_file(model_->path, text);
}

SavedProject XcodeProject::save_for_reopening() && {
    const std::string text = write();
    const std::uint64_t written = pbx::structure_fingerprint(*model_);
    auto fresh = std::make_unique<Model>();
    fresh->path = model_->path;
    fresh->project_name = model_->project_name;
    model_.reset();
    try {
        pbx::parse_project(text, *fresh);
    } catch (const Error& error) {
        throw Error::at(fresh->path, "internal error: the text written does not read back: " + error.message());
    }
    if (pbx::structure_fingerprint(*fresh) != written)
        throw Error::at(fresh->path, "internal error: the text written does not read back as the project in memory");
    disk().replace_file(fresh->path, text);
    std::string path = fresh->path;
    return SavedProject(XcodeProject(std::move(fresh)), std::move(path), text.size(), pbx::text_hash(text));
}

SavedProject::SavedProject(XcodeProject project, std::string path, std::size_t text_size, std::uint64_t text_hash)
    : project_(std::move(project)), path_(std::move(path)), text_size_(text_size), text_hash_(text_hash) {}

XcodeProject SavedProject::reopen() && {
    {
        const std::string text = disk().read_file(path_);
        if (text.size() == text_size_ && pbx::text_hash(text) == text_hash_) return std::move(project_);
    }
    return XcodeProject::open(path_);
}

void XcodeProject::remove_group_by_name(std::string_view name) {
    Model& model = *model_;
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
        if (model.objects[index].erased || model.isa(index) != "PBXGroup" || group_name(model, index) != name) continue;
        if (!doom(index)) continue;
        std::vector<ObjectIndex> pending{index};
        while (!pending.empty()) {
            const ObjectIndex group = pending.back();
            pending.pop_back();
            for (const ObjectIndex child : listed_objects(model, group, "children"))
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
            model.edit_field(index, model.view(key), [&](Value& value) { std::erase_if(*value.list(), names_doomed); });
    }
    for (const ObjectIndex index : doomed) model.erase_object(index);
}

void XcodeProject::remove_library_search_path(std::string_view value) {
    remove_search_path(*model_, "LIBRARY_SEARCH_PATHS", value);
}

void XcodeProject::remove_framework_search_path(std::string_view value) {
    remove_search_path(*model_, "FRAMEWORK_SEARCH_PATHS", value);
}

std::optional<ObjectId> XcodeProject::find_target_by_name(std::string_view name) const {
    for (const ObjectIndex target : targets_of(*model_))
        if (model_->text_field(target, "name") == name) return std::string(model_->id(target));
    return std::nullopt;
}

ObjectId XcodeProject::add_group(std::string_view name) {
    Model& model = *model_;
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
    for (const ObjectIndex child : listed_objects(*model_, main_group, "children"))
        if (model_->isa(child) == "PBXGroup" && group_name(*model_, child) == name) return std::string(model_->id(child));
    return add_group(name);
}

std::string XcodeProject::text_field(const ObjectId& object, std::string_view key) const {
    const auto index = model_->find_object(object);
    return index ? std::string(model_->text_field(*index, key)) : std::string();
}

std::vector<std::string> XcodeProject::list_field(const ObjectId& object, std::string_view key) const {
    std::vector<std::string> items;
    const auto index = model_->find_object(object);
    const Value* value = index ? model_->field(*index, key) : nullptr;
    const List* list = value != nullptr ? value->list() : nullptr;
    if (list == nullptr) return items;
    for (const Value& item : *list)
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
    const Model& model = *model_;
    std::vector<ObjectSummary> summaries;
    summaries.reserve(model.objects.size());
    for (ObjectIndex index = 0; index < model.objects.size(); ++index) {
        if (model.objects[index].erased) continue;
        summaries.push_back({std::string(model.view(model.objects[index].id)), std::string(model.isa(index)),
                             std::string(model.text_field(index, "name")), std::string(model.text_field(index, "path")),
                             std::string(model.text_field(index, "sourceTree")),
                             std::string(model.text_field(index, "fileRef"))});
    }
    return summaries;
}

std::vector<std::string> XcodeProject::setting_names(const ObjectId& configuration) const {
    const Value* settings = model_->field(existing_object(*model_, configuration), "buildSettings");
    const Dict* dict = settings != nullptr ? settings->dict() : nullptr;
    std::vector<std::string> names;
    if (dict != nullptr)
        for (const pbx::Field& field : *dict) names.emplace_back(model_->view(field.key));
    return names;
}

std::optional<SettingValue> XcodeProject::read_setting(const ObjectId& configuration, std::string_view name) const {
    const ObjectIndex index = existing_object(*model_, configuration);
    const Value* settings = model_->field(index, "buildSettings");
    const Dict* dict = settings != nullptr ? settings->dict() : nullptr;
    const Value* value = dict != nullptr ? model_->find_in(*dict, name) : nullptr;
    if (value == nullptr) return std::nullopt;
    return to_setting(*model_, *value, name);
}

void XcodeProject::set_setting(const ObjectId& configuration, std::string_view name, const SettingValue& value) {
    Model& model = *model_;
    const ObjectIndex index = existing_object(model, configuration);
    Value new_value = from_setting(model, value);
    const Value* settings = model.field(index, "buildSettings");
    if (settings == nullptr || settings->dict() == nullptr) {
        if (settings != nullptr)
            throw Error::at(model.path, "the buildSettings of " + configuration + " are not a dictionary");
        Dict dict;
        model.put(dict, name, std::move(new_value));
        model.set_field(index, "buildSettings", Value(std::move(dict)));
        return;
    }
    model.edit_field(index, "buildSettings", [&](Value& dict) { model.put(*dict.dict(), name, std::move(new_value)); });
}

void XcodeProject::append_to_setting(const ObjectId& configuration, std::string_view name, std::string_view value) {
    std::vector<std::string> items;
    if (const auto current = read_setting(configuration, name)) {
        if (const auto* text = std::get_if<std::string>(&*current)) {
            items.push_back(*text);
        } else {
            items = std::get<std::vector<std::string>>(*current);
        }
    } else {
        items.emplace_back("$(inherited)");
    }
    items.emplace_back(value);
    set_setting(configuration, name, items);
}

std::vector<ObjectId> XcodeProject::find_files_by_name(std::string_view name) const {
    const Model& model = *model_;
    std::vector<ObjectId> found;
    for (ObjectIndex index = 0; index < model.objects.size(); ++index) {
        if (model.objects[index].erased || model.isa(index) != "PBXFileReference") continue;
        const std::string_view own_name = model.text_field(index, "name");
        if ((own_name.empty() ? last_component(model.text_field(index, "path")) : own_name) == name)
            found.emplace_back(model.id(index));
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace sdkwire
