#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/xcodeproj/comments.h"
#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// Writes the project, or pieces of it, as Xcode lays them out, with Xcode's comments.
class CanonicalWriter {
public:
    CanonicalWriter(const ProjectModel& model, std::string& out);

    void write_project();
    void begin_section(std::string_view isa);  // "\n/* Begin <isa> section */\n"
    void end_section(std::string_view isa);    // "/* End <isa> section */\n"; nothing for ""
    // Where an object's text was put in the output: its id, its value's "{", just past its ";".
    struct Placement {
        std::size_t begin = 0;
        std::size_t value = 0;
        std::size_t end = 0;
    };
    // "\t\t<id> /* comment */ = {...};\n", on one line or several as Xcode writes that isa.
    Placement write_object(ObjectIndex index);
    // A field on lines of its own at `indent` tabs: "key = value;\n".
    void write_field(std::string_view key, const Value& value, int indent, bool one_line, bool comments);
    // A list item on a line of its own: "value,\n".
    void write_item(const Value& item, int indent, bool comments);
    // Whether ids in the object's field get comments (not in the project's attributes, nor the
    // far end of a proxy).
    bool comments_in_field(ObjectIndex index, std::string_view key) const;

private:
    void write_objects();
    void write_value(const Value& value, int indent, bool one_line, bool comments);
    void write_reference(Atom id, ObjectIndex object);
    void tabs(int count);

    const ProjectModel& model_;
    ObjectComments comments_;
    std::string& out_;
};

// Appends a text as it is written in the file: bare where Xcode leaves it bare, else quoted.
void append_text(std::string& out, std::string_view text);

}  // namespace sdkwire::pbx
