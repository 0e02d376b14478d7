#include "platform/xcodeproj/value.h"

#include <algorithm>
#include <numeric>

namespace sdkwire::pbx {

bool key_before(std::string_view left, std::string_view right) {
    if (left == right) return false;
    if (left == "isa") return true;
    if (right == "isa") return false;
    return left < right;
}

std::string in_quotes(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    result += text;
    result += '"';
    return result;
}

std::vector<std::size_t> key_order(const Dict& dict, const TextPool& texts) {
    std::vector<std::size_t> order(dict.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        return key_before(texts.view(dict[left].key), texts.view(dict[right].key));
    });
    return order;
}

// Fields are moved into a new vector rather than swapped in place: moving them is cheap, and the
// result does not depend on the sort's inner workings.
Dict reordered(Dict&& dict, const std::vector<std::size_t>& order) {
    Dict result;
    result.reserve(dict.size());
    for (const std::size_t i : order) result.push_back(std::move(dict[i]));
    return result;
}

const Value* find_field(const Dict& dict, Atom key) {
    for (const Field& field : dict)
        if (field.key == key) return &field.value;
    return nullptr;
}

Value* find_field(Dict& dict, Atom key) {
    for (Field& field : dict)
        if (field.key == key) return &field.value;
    return nullptr;
}

}  // namespace sdkwire::pbx
