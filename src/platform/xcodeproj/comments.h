#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// The `/* comment */` Xcode writes after each mention of an object's id, derived from the objects
// alone (the comments of the file read are never kept). Computed once for the whole project, so
// writing stays linear.
class ObjectComments {
public:
    explicit ObjectComments(const ProjectModel& model);

    // The comment text, already safe to put between "/*" and "*/"; empty when the object gets none.
    std::string_view of(ObjectIndex index) const {
        const Span span = spans_[index];
        return std::string_view(text_).substr(span.offset, span.length);
    }

private:
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    void compute(ObjectIndex index);
    std::string_view settled_comment_of(std::optional<ObjectIndex> other) const;
    void add(ObjectIndex index, std::string_view comment);

    const ProjectModel& model_;
    std::string text_;
    std::vector<Span> spans_;
    std::vector<ObjectIndex> phase_of_build_file_;      // index + 1, 0 for none
    std::vector<ObjectIndex> owner_of_list_;            // configuration list -> its target or project
    std::vector<ObjectIndex> folder_of_exception_set_;  // exception set -> synchronized folder
    std::vector<ObjectIndex> target_of_phase_;
};

// The comment text made safe for a block comment: a name holding "*/" must not end it early.
std::string comment_safe(std::string_view text);

}  // namespace sdkwire::pbx
