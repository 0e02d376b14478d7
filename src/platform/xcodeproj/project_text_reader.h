#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sdkwire::pbx {

// What the reader finds in a project file, in reading order. Texts are decoded (escapes resolved)
// and valid only during the call.
class ReadEvents {
public:
    virtual ~ReadEvents() = default;
    virtual void begin_dict(std::size_t offset) = 0;
    virtual void key(std::string_view text, std::size_t offset) = 0;
    virtual void end_dict() = 0;
    virtual void begin_list() = 0;
    virtual void end_list() = 0;
    virtual void text(std::string_view text) = 0;
    // Where the text of things lies, for a reader that keeps it: a value starts (its first
    // byte), a dictionary entry ends (just past its ";"), a list item ends (just past its ",",
    // or its value where no "," follows).
    virtual void value_start(std::size_t /*offset*/) {}
    virtual void entry_end(std::size_t /*offset*/) {}
    virtual void item_end(std::size_t /*offset*/) {}
};

// Thrown by a ReadEvents handler that finds the content wrong; the reader reports it as an Error
// at that offset of the text.
struct ReadProblem {
    std::string message;
    std::size_t offset = 0;
};

// Entries of a dictionary read elsewhere, on another thread, while the reader reads the text
// before them. When the reader comes to a dictionary entry at `offset`, `depth` deep (the
// outermost dictionary is 1 deep), it asks `take` for where the "}" closing that dictionary stands,
// and goes on from there; the events of the entries skipped are take's to report. Given nothing,
// or never reached at that depth, the reader reads on as usual, so no offset can make it read the
// text otherwise.
struct EntriesReadElsewhere {
    std::size_t offset = 0;
    int depth = 0;
    std::function<std::optional<std::size_t>()> take;
};

// Reads the property-list text of a project file (one value, with comments and white space
// around it) and reports what it finds. A malformed text throws Error with the path and the
// line and column of the fault.
void read_project_text(std::string_view text, const std::string& path, ReadEvents& events,
                       const EntriesReadElsewhere* elsewhere = nullptr);

// Reads the entries of a dictionary `depth` deep from `start`, where one begins, up to the "}"
// that closes the dictionary, and gives where that "}" stands. The events and the faults are those
// read_project_text would report for that stretch of the text.
std::size_t read_dictionary_entries(std::string_view text, std::size_t start, int depth, const std::string& path,
                                    ReadEvents& events);

}  // namespace sdkwire::pbx
