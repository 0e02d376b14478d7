#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// The `/* comment */` Xcode writes after each mention of an object's id, derived from the objects
// alone (the comments of the file read are never kept). What names what (a build file's phase, a
// configuration list's owner) is found once for the whole project, so writing stays linear; each
// comment is made when first asked for, since a save that keeps most of the text asks for few.
class ObjectComments {
public:
    explicit ObjectComments(const ProjectModel& model);

    // The comment text, already safe to put between "/*" and "*/"; empty when the object gets none.
    // The text stays valid as long as this object.
    std::string_view of(ObjectIndex index) const;

private:
    std::string make(ObjectIndex index) const;
    std::string_view settled_comment_of(std::optional<ObjectIndex> other) const;

    const ProjectModel& model_;
    mutable TextPool made_;
    mutable std::vector<std::uint32_t> comment_of_;  // by object: an atom of made_ + 1, 0 until made
    // index + 1, 0 for none: one of every build file; the others name a few objects each.
    std::vector<ObjectIndex> phase_of_build_file_;
    std::unordered_map<ObjectIndex, ObjectIndex> owner_of_list_;            // configuration list -> its owner
    std::unordered_map<ObjectIndex, ObjectIndex> folder_of_exception_set_;  // exception set -> folder
    std::unordered_map<ObjectIndex, ObjectIndex> target_of_phase_;
};

// The comment text made safe for a block comment: a name holding "*/" must not end it early.
std::string comment_safe(std::string_view text);

}  // namespace sdkwire::pbx
