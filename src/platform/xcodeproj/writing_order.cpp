#include "platform/xcodeproj/writing_order.h"

#include <algorithm>

namespace sdkwire::pbx {

bool written_on_one_line(std::string_view isa, int object_version) {
    if (isa == "PBXBuildFile" || isa == "PBXFileReference") return true;
    return isa == "PBXFileSystemSynchronizedRootGroup" && object_version >= 70 && object_version <= 76;
}

std::vector<ObjectIndex> objects_in_writing_order(const ProjectModel& model) {
    std::vector<ObjectIndex> order;
    order.reserve(model.objects.size());
    for (ObjectIndex index = 0; index < model.objects.size(); ++index)
        if (!model.objects[index].erased) order.push_back(index);
    const auto before = [&model](ObjectIndex left, ObjectIndex right) { return written_before(model, left, right); };
    // Objects read from a file in Xcode's order come first and the few made since follow them:
    // sorting the newcomers and merging keeps this linear.
    const auto unsorted = std::is_sorted_until(order.begin(), order.end(), before);
    std::sort(unsorted, order.end(), before);
    std::inplace_merge(order.begin(), unsorted, order.end(), before);
    return order;
}

bool written_before(const ProjectModel& model, ObjectIndex left, ObjectIndex right) {
    const Object& a = model.objects[left];
    const Object& b = model.objects[right];
    if (a.isa != b.isa) return model.view(a.isa) < model.view(b.isa);
    return model.view(a.id) < model.view(b.id);
}

std::size_t objects_table_place(const ProjectModel& model) {
    std::size_t place = 0;
    while (place < model.top.size() && key_before(model.view(model.top[place].key), "objects")) ++place;
    return place;
}

}  // namespace sdkwire::pbx
