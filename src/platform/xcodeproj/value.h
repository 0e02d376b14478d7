#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/xcodeproj/compact_vector.h"
#include "platform/xcodeproj/text_pool.h"

namespace sdkwire::pbx {

struct Field;
struct Value;

using List = CompactVector<Value>;
// A dictionary keeps its fields in the order they are written: "isa" first, then keys in byte
// order (see key_before). Keys are unique.
using Dict = CompactVector<Field>;

// A value of the project file: a text (numbers are texts too), a list or a dictionary.
struct Value {
    std::variant<Atom, List, Dict> data;

    Value();
    explicit Value(Atom text);
    explicit Value(List list);
    explicit Value(Dict dict);

    bool is_text() const { return std::holds_alternative<Atom>(data); }
    const Atom* text() const { return std::get_if<Atom>(&data); }
    const List* list() const { return std::get_if<List>(&data); }
    List* list() { return std::get_if<List>(&data); }
    const Dict* dict() const { return std::get_if<Dict>(&data); }
    Dict* dict() { return std::get_if<Dict>(&data); }
};

struct Field {
    Atom key;
    Value value;
};

inline Value::Value() = default;
inline Value::Value(Atom text) : data(text) {}
inline Value::Value(List list) : data(std::move(list)) {}
inline Value::Value(Dict dict) : data(std::move(dict)) {}

// The order of keys in a dictionary as Xcode writes it: "isa" first, then plain byte order.
bool key_before(std::string_view left, std::string_view right);

// The text between double quotes, as messages and comments show names.
std::string in_quotes(std::string_view text);

// The positions of the dictionary's fields in key order (stable), and the dictionary rebuilt in
// that order.
std::vector<std::size_t> key_order(const Dict& dict, const TextPool& texts);
Dict reordered(Dict&& dict, const std::vector<std::size_t>& order);

// The field of that key, or null. Keys are compared as atoms, so look the key up in the pool first.
const Value* find_field(const Dict& dict, Atom key);
Value* find_field(Dict& dict, Atom key);

}  // namespace sdkwire::pbx
