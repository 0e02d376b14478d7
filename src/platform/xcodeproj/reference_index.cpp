#include "platform/xcodeproj/reference_index.h"

#include <algorithm>

namespace sdkwire::pbx {

void ReferenceIndex::add(ObjectIndex from, ObjectIndex to) { added_[to].push_back(from); }

void ReferenceIndex::remove(ObjectIndex from, ObjectIndex to) {
    if (const auto added = added_.find(to); added != added_.end()) {
        auto& holders = added->second;
        if (const auto found = std::find(holders.begin(), holders.end(), from); found != holders.end()) {
            holders.erase(found);
            return;
        }
    }
    if (to + 1 >= start_.size()) return;
    const auto first = from_.begin() + start_[to];
    const auto last = from_.begin() + start_[to + 1];
    if (const auto found = std::find(first, last, from); found != last) *found = taken_back;
}

void ReferenceIndex::forget(ObjectIndex to) {
    added_.erase(to);
    if (to + 1 >= start_.size()) return;
    std::fill(from_.begin() + start_[to], from_.begin() + start_[to + 1], taken_back);
}

std::vector<ObjectIndex> ReferenceIndex::mentions_of(ObjectIndex to) const {
    std::vector<ObjectIndex> holders;
    if (to + 1 < start_.size())
        std::copy_if(from_.begin() + start_[to], from_.begin() + start_[to + 1], std::back_inserter(holders),
                     [](ObjectIndex from) { return from != taken_back; });
    if (const auto added = added_.find(to); added != added_.end())
        holders.insert(holders.end(), added->second.begin(), added->second.end());
    return holders;
}

}  // namespace sdkwire::pbx
