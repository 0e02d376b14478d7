#pragma once

// The in-memory project behind XcodeProject.
//
// How to use it (inside an XcodeProject method, `ProjectModel& m = *model_;`):
//
// - Texts are atoms of `m.texts`: `m.atom("fileRef")` interns a text, `m.view(atom)` reads it.
//   Looking something up never needs interning: `find_object` and `field` take plain text.
// - Objects live in `m.objects`, addressed by ObjectIndex, which never changes. An erased object
//   stays in the vector with `erased == true`; skip those when walking `m.objects`.
//   `m.find_object("0123…")` (or with an Atom) gives the index of a live object of that id.
// - An object's `isa` is kept apart from its other fields (`fields` holds the rest in key order);
//   `isa(index)` and `text_field(index, "isa")` read it, `set_text_field(index, "isa", ...)` changes it.
// - Read fields with `m.field(object, "key")` (null when absent) or `m.text_field(object, "key")`
//   ("" when absent or not a text). Value gives `text()`, `list()` and `dict()` (null when the
//   value is of another kind).
// - Change fields ONLY through the model's helpers: set_field, set_text_field, erase_field,
//   append_to_list, remove_from_list, or edit_field for anything else (nested dictionaries such as
//   buildSettings). They keep the key order and the reference index up to date. Never assign to
//   `Object::fields` or a value inside it directly.
// - New objects: `Atom id = m.new_id(seed)` with a seed that describes the object (for example
//   its kind, path and target): the same seed on the same project gives the same id on every run,
//   and a later call with the same seed gives another id. Then
//   `m.insert_object(id, "PBXBuildFile", {...})`; the fields may be given in any order.
//   `m.erase_object(index)` removes an object; references that other objects hold to it are the
//   caller's to remove (with remove_from_list / erase_field). Insert an object before storing
//   references to it, so the index sees them.
// - `m.referrers_of(id)` lists the live objects whose fields hold that id as a text anywhere (in
//   lists and nested dictionaries too): a file reference's build files and groups, a build file's
//   build phases, a build phase's targets. The index behind it is built on first use and kept up
//   to date by the helpers above.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/fs/file_text.h"
#include "platform/xcodeproj/container_arena.h"
#include "platform/xcodeproj/reference_index.h"
#include "platform/xcodeproj/text_pool.h"
#include "platform/xcodeproj/value.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire::pbx {

struct Object {
    Atom id;
    Atom isa;
    Dict fields;  // every field but isa, in key order
    bool erased = false;
    // Whether an edit has reached it since it was read: the writer then compares its fields with
    // its text and writes anew only what differs. (Beside `erased`, so the two share a word.)
    bool changed = false;
    // Where the object's text lies in the source it was read from: its id, its value's "{", and
    // just past its ";". All 0 for an object made since.
    std::uint32_t source_begin = 0;
    std::uint32_t value_begin = 0;
    std::uint32_t source_end = 0;
    bool from_source() const { return source_end != 0; }
};

// The model itself, held by XcodeProject and taken by the parser, the writer and the checks.
struct ProjectModel {
    std::string path;           // the project file, for messages and save()
    std::string project_name;   // the .xcodeproj folder's name without ".xcodeproj"
    std::size_t read_size = 0;  // bytes of the text the model was read from
    // The text the model was read from, kept so that what no edit reached is written back as it
    // was; empty for a model built otherwise.
    FileText source;
    pbx::TextPool texts;
    // The room of the containers read from `source`; before the values, so it outlives them.
    ContainerArena arena;
    Dict top;  // top-level fields other than "objects" (archiveVersion, rootObject, ...)
    std::vector<Object> objects;

    // Texts.
    Atom atom(std::string_view text) { return texts.intern(text); }
    std::string_view view(Atom atom) const { return texts.view(atom); }
    Value make_text(std::string_view text) { return Value(atom(text)); }

    // Objects.
    std::optional<ObjectIndex> find_object(Atom id) const;
    std::optional<ObjectIndex> find_object(std::string_view id) const;
    Object& object(ObjectIndex index) { return objects[index]; }
    const Object& object(ObjectIndex index) const { return objects[index]; }
    std::string_view isa(ObjectIndex index) const { return view(objects[index].isa); }
    std::string_view id(ObjectIndex index) const { return view(objects[index].id); }
    // The PBXProject named by rootObject, and its mainGroup; nothing when missing.
    std::optional<ObjectIndex> root() const;
    std::optional<ObjectIndex> main_group() const;
    // How Xcode shows an object: its name, else its path ("" when it has neither).
    std::string_view name_or_path(ObjectIndex index) const;
    // objectVersion as a number (0 when missing or not a number).
    int object_version() const;

    // A fresh object id: 24 upper-case hex digits derived from the seed, never a text the
    // project already holds.
    Atom new_id(std::string_view seed);
    ObjectIndex insert_object(Atom id, std::string_view isa, Dict fields);
    void erase_object(ObjectIndex index);

    // Fields of an object.
    const Value* field(ObjectIndex index, std::string_view key) const;
    std::string_view text_field(ObjectIndex index, std::string_view key) const;
    void set_field(ObjectIndex index, std::string_view key, Value value);
    void set_text_field(ObjectIndex index, std::string_view key, std::string_view text);
    void erase_field(ObjectIndex index, std::string_view key);
    // Appends to the list the field holds; an absent field becomes a list of that one item.
    // A field that holds a text or a dictionary is left alone and false is returned.
    bool append_to_list(ObjectIndex index, std::string_view key, Value item);
    // Appends to the list that `key` holds inside the dictionary field `field` (a build setting in
    // buildSettings, say) without walking the rest of the dictionary; false, and nothing
    // changed, when no list stands there.
    bool append_to_list_in(ObjectIndex index, std::string_view field, std::string_view key, Value item);
    // Removes every item of the list field that is the text `item`; returns how many went.
    std::size_t remove_from_list(ObjectIndex index, std::string_view key, Atom item);
    // Lets `edit` change the field's value in place (false, and no call, when the field is absent).
    bool edit_field(ObjectIndex index, std::string_view key, const std::function<void(Value&)>& edit);

    // Dictionaries inside values (build settings and the like), keeping the key order.
    Value* find_in(Dict& dict, std::string_view key) const;
    const Value* find_in(const Dict& dict, std::string_view key) const;
    void put(Dict& dict, std::string_view key, Value value);
    bool remove(Dict& dict, std::string_view key) const;
    // Puts the fields of a dictionary built by hand into key order.
    void sort_keys(Dict& dict) const;

    // The live file references whose path field is that text, ascending: found through an index
    // made on first use, so that adding many files costs the same per file however many objects
    // the project holds, or held before a cleaning.
    std::vector<ObjectIndex> file_references_with_path(Atom path) const;

    // Live objects that hold `id` as a text anywhere in their fields, each once, ascending.
    std::vector<ObjectIndex> referrers_of(Atom id) const;
    std::vector<ObjectIndex> referrers_of(std::string_view id) const;

    // Whether an edit has reached any object since the model was read: when none has, the text
    // it was read from is what writing it gives.
    bool edited() const;

    // Drops the text the model was read from, and every object's place in it, but not the file's
    // stamp: the model is then written whole, as one built otherwise is.
    void forget_source();

    // Rebuilds the id index after `objects` was filled wholesale (the parser does this).
    void index_objects();

private:
    void note_references(ObjectIndex from, const Value& value, int change) const;
    void note_references(ObjectIndex from, const Dict& fields, int change) const;
    void build_reference_index() const;

    std::vector<std::uint32_t> object_of_atom_;    // atom index -> object index + 1 (0: none)
    std::unordered_set<std::uint32_t> ids_given_;  // atoms new_id has given, never to be given twice
    std::vector<bool> held_texts_;                 // by atom index, made when new_id first needs it

    // Whether a live object, or the top level, holds the text (as an id, a key or a value).
    bool holds_text(Atom text);
    // Calls visit(object) for each live object whose id the value holds as a text.
    template <class Visit>
    void for_each_mention(const Value& value, const Visit& visit) const;
    // Built on first use.
    mutable std::optional<ReferenceIndex> referrers_;
    // File references by the atom of their path, built on first use; objects added since are
    // added to it, and an edit of a file reference's fields drops it, to be built again.
    mutable std::optional<std::unordered_multimap<std::uint32_t, ObjectIndex>> references_by_path_;
    void index_reference_path(ObjectIndex index) const;
    void forget_reference_paths_if_file_reference(ObjectIndex index);
};

}  // namespace sdkwire::pbx
