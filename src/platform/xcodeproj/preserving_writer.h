#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// Writes a model read from a text back as that text, but for what the edits changed, into `out`:
// - an object no edit reached keeps its bytes, the generator's comments included;
// - an object removed goes with its line;
// - an object added goes into its section at its place by id, or a new section at its place in
//   isa order, as Xcode writes it;
// - within an object an edit reached, an entry or list item that holds what it held keeps its
//   line; a changed entry is written anew in place, a new entry where Xcode would put it, a new
//   list item after the items kept, each as Xcode writes it. An object the edits left as it was
//   keeps its bytes; one written on a single line is written anew whole.
// False, with `out` unspecified, when the model holds no object read from its text, or adds
// objects and keeps none of those it read; the caller then writes the project whole.
bool write_preserving(const ProjectModel& model, std::string& out);

// The text to write: pieces of the source, in order, and texts written anew between them.
struct SplicePlan {
    static constexpr std::size_t from_source = static_cast<std::size_t>(-1);
    struct Piece {
        std::size_t source_begin;
        std::size_t length;
        std::size_t text;  // index into texts, or from_source
    };
    // An object a text written anew holds: where it stands in that text.
    struct Placed {
        ObjectIndex object;
        std::size_t text;
        std::size_t begin;
        std::size_t value;
        std::size_t end;
    };
    std::vector<Piece> pieces;
    std::vector<std::string> texts;
    std::vector<Placed> placed;
};

// The same as the pieces a save writes: spans of the model's own text and texts written anew, in
// order, so that no buffer of the project's size is made for them.
class PreservingSave {
public:
    // Nothing where write_preserving gives false.
    static std::optional<PreservingSave> plan(const ProjectModel& model);

    // Views into the model's text and into this plan: valid while both stand as they are.
    std::vector<std::string_view> pieces() const;
    // Once the pieces are saved as `written`: the model as if read from it (its objects' places
    // moved, no object changed), keeping it as its text.
    void settle(ProjectModel& model, FileText written) const;

private:
    PreservingSave(SplicePlan plan, std::string_view source) : plan_(std::move(plan)), source_(source) {}

    SplicePlan plan_;
    std::string_view source_;
};

}  // namespace sdkwire::pbx
