#include "platform/xcodeproj/model.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/diagnostics/error.h"
#include "platform/xcodeproj/object_id.h"

namespace sdkwire::pbx {

std::optional<ObjectIndex> ProjectModel::find_object(Atom id) const {
    if (id.index >= object_of_atom_.size() || object_of_atom_[id.index] == 0) return std::nullopt;
    return object_of_atom_[id.index] - 1;
}

std::optional<ObjectIndex> ProjectModel::find_object(std::string_view id) const {
    const auto atom = texts.find(id);
    if (!atom) return std::nullopt;
    return find_object(*atom);
}

std::optional<ObjectIndex> ProjectModel::root() const {
    const auto key = texts.find("rootObject");
    if (!key) return std::nullopt;
    const Value* value = find_field(top, *key);
    if (value == nullptr || !value->is_text()) return std::nullopt;
    return find_object(*value->text());
}

std::optional<ObjectIndex> ProjectModel::main_group() const {
    const auto project = root();
    if (!project) return std::nullopt;
    return find_object(text_field(*project, "mainGroup"));
}

std::string_view ProjectModel::name_or_path(ObjectIndex index) const {
    const std::string_view name = text_field(index, "name");
    return name.empty() ? text_field(index, "path") : name;
}

int ProjectModel::object_version() const {
    const auto key = texts.find("objectVersion");
    if (!key) return 0;
    const Value* value = find_field(top, *key);
    if (value == nullptr || !value->is_text()) return 0;
    const std::string_view text = view(*value->text());
    int version = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), version);
    return problem == std::errc() && end == text.data() + text.size() ? version : 0;
}

Atom ProjectModel::new_id(std::string_view seed) {
    for (std::uint64_t attempt = 0;; ++attempt) {
        const std::string id = derived_object_id(seed, attempt);
        const std::optional<Atom> known = texts.find(id);
        // A text once held but held no more (the id of an object removed since the project was
        // read, say) is free again, as it is in the file saved: the same seed gives the same id
        // whether or not the project was saved and read in between.
        if (known && (ids_given_.contains(known->index) || holds_text(*known))) continue;
        const Atom atom = known ? *known : texts.intern(id);
        ids_given_.insert(atom.index);
        return atom;
    }
}

namespace {

void mark_texts(const Value& value, std::vector<bool>& held) {
    if (const Atom* text = value.text()) {
        held[text->index] = true;
    } else if (const List* list = value.list()) {
        for (const Value& item : *list) mark_texts(item, held);
    } else if (const Dict* dict = value.dict()) {
        for (const Field& field : *dict) {
            held[field.key.index] = true;
            mark_texts(field.value, held);
        }
    }
}

}  // namespace

bool ProjectModel::holds_text(Atom text) {
    if (find_object(text)) return true;
    // Texts the project holds, as they stand when first asked: by then the earlier run's work
    // has been removed, and what is added since gets its ids from new_id, which never repeats one.
    if (held_texts_.empty()) {
        held_texts_.assign(texts.size(), false);
        for (const Field& field : top) {
            held_texts_[field.key.index] = true;
            mark_texts(field.value, held_texts_);
        }
        for (const Object& object : objects) {
            if (object.erased) continue;
            held_texts_[object.id.index] = held_texts_[object.isa.index] = true;
            for (const Field& field : object.fields) {
                held_texts_[field.key.index] = true;
                mark_texts(field.value, held_texts_);
            }
        }
    }
    return text.index < held_texts_.size() && held_texts_[text.index];
}

bool ProjectModel::edited() const {
    return std::any_of(objects.begin(), objects.end(),
                       [](const Object& object) { return object.changed || object.erased || !object.from_source(); });
}

void ProjectModel::forget_source() {
    // The stamp stays: a later save must still find the file as it was read.
    source = FileText(std::string(), source.stamp());
    read_size = 0;
    for (Object& object : objects) object.source_begin = object.value_begin = object.source_end = 0;
}

void ProjectModel::index_objects() {
    object_of_atom_.assign(texts.size(), 0);
    for (ObjectIndex index = 0; index < objects.size(); ++index)
        if (!objects[index].erased) object_of_atom_[objects[index].id.index] = index + 1;
    referrers_.reset();
}

ObjectIndex ProjectModel::insert_object(Atom id, std::string_view isa, Dict fields) {
    sort_keys(fields);
    const auto index = static_cast<ObjectIndex>(objects.size());
    objects.push_back(Object{id, atom(isa), std::move(fields), false});
    if (object_of_atom_.size() <= id.index) object_of_atom_.resize(texts.size(), 0);
    object_of_atom_[id.index] = index + 1;
    if (referrers_) note_references(index, objects[index].fields, +1);
    if (references_by_path_) index_reference_path(index);
    return index;
}

void ProjectModel::index_reference_path(ObjectIndex index) const {
    if (objects[index].erased || isa(index) != "PBXFileReference") return;
    const Value* file_path = field(index, "path");
    if (file_path != nullptr && file_path->is_text()) references_by_path_->emplace(file_path->text()->index, index);
}

void ProjectModel::forget_reference_paths_if_file_reference(ObjectIndex index) {
    if (references_by_path_ && isa(index) == "PBXFileReference") references_by_path_.reset();
}

std::vector<ObjectIndex> ProjectModel::file_references_with_path(Atom file_path) const {
    if (!references_by_path_) {
        references_by_path_.emplace();
        for (ObjectIndex index = 0; index < objects.size(); ++index) index_reference_path(index);
    }
    std::vector<ObjectIndex> found;
    const auto [first, last] = references_by_path_->equal_range(file_path.index);
    for (auto at = first; at != last; ++at) {
        const ObjectIndex index = at->second;
        if (objects[index].erased) continue;
        const Value* own = field(index, "path");
        if (own != nullptr && own->is_text() && *own->text() == file_path) found.push_back(index);
    }
    std::sort(found.begin(), found.end());
    return found;
}

void ProjectModel::erase_object(ObjectIndex index) {
    Object& gone = objects[index];
    if (gone.erased) return;
    if (referrers_) {
        note_references(index, gone.fields, -1);
        referrers_->forget(index);
    }
    object_of_atom_[gone.id.index] = 0;
    gone.erased = true;
    gone.fields = {};
}

const Value* ProjectModel::field(ObjectIndex index, std::string_view key) const {
    return find_in(objects[index].fields, key);
}

std::string_view ProjectModel::text_field(ObjectIndex index, std::string_view key) const {
    if (key == "isa") return isa(index);
    const Value* value = field(index, key);
    return value != nullptr && value->is_text() ? view(*value->text()) : std::string_view();
}

void ProjectModel::set_field(ObjectIndex index, std::string_view key, Value value) {
    objects[index].changed = true;
    forget_reference_paths_if_file_reference(index);
    if (key == "isa") {
        const Atom* kind = value.text();
        if (kind == nullptr) throw Error::at(path, "internal error: the isa of an object must be a text");
        objects[index].isa = *kind;
        return;
    }
    Dict& fields = objects[index].fields;
    if (Value* old = find_in(fields, key)) {
        note_references(index, *old, -1);
        *old = std::move(value);
        note_references(index, *old, +1);
        return;
    }
    note_references(index, value, +1);
    put(fields, key, std::move(value));
}

void ProjectModel::set_text_field(ObjectIndex index, std::string_view key, std::string_view text) {
    set_field(index, key, make_text(text));
}

void ProjectModel::erase_field(ObjectIndex index, std::string_view key) {
    objects[index].changed = true;
    forget_reference_paths_if_file_reference(index);
    Dict& fields = objects[index].fields;
    if (const Value* old = find_in(fields, key)) {
        note_references(index, *old, -1);
        remove(fields, key);
    }
}

bool ProjectModel::append_to_list(ObjectIndex index, std::string_view key, Value item) {
    objects[index].changed = true;
    Value* value = find_in(objects[index].fields, key);
    if (value == nullptr) {
        List list;
        list.push_back(std::move(item));
        set_field(index, key, Value(std::move(list)));
        return true;
    }
    List* list = value->list();
    if (list == nullptr) return false;
    note_references(index, item, +1);
    list->push_back(std::move(item));
    return true;
}

bool ProjectModel::append_to_list_in(ObjectIndex index, std::string_view field, std::string_view key, Value item) {
    objects[index].changed = true;
    Value* holder = find_in(objects[index].fields, field);
    Dict* dict = holder != nullptr ? holder->dict() : nullptr;
    Value* value = dict != nullptr ? find_in(*dict, key) : nullptr;
    List* list = value != nullptr ? value->list() : nullptr;
    if (list == nullptr) return false;
    note_references(index, item, +1);
    list->push_back(std::move(item));
    return true;
}

std::size_t ProjectModel::remove_from_list(ObjectIndex index, std::string_view key, Atom item) {
    objects[index].changed = true;
    Value* value = find_in(objects[index].fields, key);
    List* list = value != nullptr ? value->list() : nullptr;
    if (list == nullptr) return 0;
    const auto is_item = [item](const Value& entry) { return entry.is_text() && *entry.text() == item; };
    const auto removed = static_cast<std::size_t>(erase_if(*list, is_item));
    for (std::size_t i = 0; i < removed; ++i) note_references(index, Value(item), -1);
    return removed;
}

bool ProjectModel::edit_field(ObjectIndex index, std::string_view key, const std::function<void(Value&)>& edit) {
    objects[index].changed = true;
    forget_reference_paths_if_file_reference(index);
    Value* value = find_in(objects[index].fields, key);
    if (value == nullptr) return false;
    note_references(index, *value, -1);
    edit(*value);
    note_references(index, *value, +1);
    return true;
}

Value* ProjectModel::find_in(Dict& dict, std::string_view key) const {
    const auto atom = texts.find(key);
    return atom ? find_field(dict, *atom) : nullptr;
}

const Value* ProjectModel::find_in(const Dict& dict, std::string_view key) const {
    const auto atom = texts.find(key);
    return atom ? find_field(dict, *atom) : nullptr;
}

void ProjectModel::put(Dict& dict, std::string_view key, Value value) {
    const Atom key_atom = atom(key);
    if (Value* old = find_field(dict, key_atom)) {
        *old = std::move(value);
        return;
    }
    const auto place =
        std::find_if(dict.begin(), dict.end(), [&](const Field& field) { return key_before(key, view(field.key)); });
    dict.insert(place, Field{key_atom, std::move(value)});
}

bool ProjectModel::remove(Dict& dict, std::string_view key) const {
    const auto atom = texts.find(key);
    if (!atom) return false;
    return erase_if(dict, [&](const Field& field) { return field.key == *atom; }) != 0;
}

void ProjectModel::sort_keys(Dict& dict) const {
    const auto before = [this](const Field& left, const Field& right) {
        return key_before(view(left.key), view(right.key));
    };
    if (!std::is_sorted(dict.begin(), dict.end(), before)) dict = reordered(std::move(dict), key_order(dict, texts));
}

template <class Visit>
void ProjectModel::for_each_mention(const Value& value, const Visit& visit) const {
    if (const Atom* text = value.text()) {
        if (const auto object = find_object(*text)) visit(*object);
    } else if (const List* list = value.list()) {
        for (const Value& item : *list) for_each_mention(item, visit);
    } else if (const Dict* dict = value.dict()) {
        for (const Field& field : *dict) for_each_mention(field.value, visit);
    }
}

void ProjectModel::note_references(ObjectIndex from, const Value& value, int change) const {
    if (!referrers_) return;
    for_each_mention(value, [&](ObjectIndex to) {
        if (change > 0) {
            referrers_->add(from, to);
        } else {
            referrers_->remove(from, to);
        }
    });
}

void ProjectModel::note_references(ObjectIndex from, const Dict& fields, int change) const {
    for (const Field& field : fields) note_references(from, field.value, change);
}

void ProjectModel::build_reference_index() const {
    referrers_.emplace(objects.size(), [this](const auto& visit) {
        for (ObjectIndex index = 0; index < objects.size(); ++index) {
            if (objects[index].erased) continue;
            for (const Field& field : objects[index].fields)
                for_each_mention(field.value, [&](ObjectIndex to) { visit(index, to); });
        }
    });
}

std::vector<ObjectIndex> ProjectModel::referrers_of(Atom id) const {
    const auto object = find_object(id);
    if (!object) return {};
    if (!referrers_) build_reference_index();
    std::vector<ObjectIndex> holders = referrers_->mentions_of(*object);
    std::sort(holders.begin(), holders.end());
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    std::erase_if(holders, [this](ObjectIndex index) { return objects[index].erased; });
    return holders;
}

std::vector<ObjectIndex> ProjectModel::referrers_of(std::string_view id) const {
    const auto atom = texts.find(id);
    if (!atom) return {};
    return referrers_of(*atom);
}

}  // namespace sdkwire::pbx
