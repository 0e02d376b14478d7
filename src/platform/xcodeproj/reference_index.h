#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sdkwire::pbx {

using ObjectIndex = std::uint32_t;

// Which objects refer to which, one entry per mention. What the project held when the index was
// built lies in one table in order of the object referred to; the edits since are kept beside it,
// so a large project costs a few bytes a mention and an edit touches only its own entries.
class ReferenceIndex {
public:
    // `mentions(visit)` calls visit(from, to) for every mention of object `to` in the fields of
    // object `from`; it is called twice.
    template <class Mentions>
    ReferenceIndex(std::size_t object_count, const Mentions& mentions);

    void add(ObjectIndex from, ObjectIndex to);
    // Takes back one mention of `to` by `from`, if there is one.
    void remove(ObjectIndex from, ObjectIndex to);
    // Forgets every mention of `to` (it was erased).
    void forget(ObjectIndex to);
    // The objects that mention `to`, once for each mention, in no particular order.
    std::vector<ObjectIndex> mentions_of(ObjectIndex to) const;

private:
    static constexpr ObjectIndex taken_back = UINT32_MAX;

    std::vector<std::uint32_t> start_;  // by object: where its mentions begin in `from_`
    std::vector<ObjectIndex> from_;
    std::unordered_map<ObjectIndex, std::vector<ObjectIndex>> added_;
};

template <class Mentions>
ReferenceIndex::ReferenceIndex(std::size_t object_count, const Mentions& mentions) : start_(object_count + 1, 0) {
    mentions([this](ObjectIndex, ObjectIndex to) { ++start_[to + 1]; });
    for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    from_.resize(start_.back());
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    mentions([&](ObjectIndex from, ObjectIndex to) { from_[next[to]++] = from; });
}

}  // namespace sdkwire::pbx
