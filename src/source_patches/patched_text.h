#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/objc/objc_structure.h"
#include "record/run_notes.h"

namespace sdkwire {

// A patch of the engine's sources by name, and what its user is told when it finds no place:
// "<looked_for> was not found, so <not_wired>".
struct NamedPatch {
    std::string_view name;
    std::string_view looked_for;
    std::string_view not_wired;
};

// A source text after some patch steps, what each step did and what the caller should warn of
// (a warning without a path names the patched file), for the caller to record.
struct PatchedText {
    std::string text;
    std::vector<SourcePatchStep> steps;
    std::vector<RunWarning> warnings;

    // The text `after` the patch, with the patch noted as applied when it changed the text and as
    // not found otherwise.
    void take(const NamedPatch& patch, std::string after);
    void note(const NamedPatch& patch, PatchOutcome outcome);
    // Another step's text, steps and warnings, after this one's.
    void follow(PatchedText next);
    // Warns that the patch leaves unedited `method` of `read` (the text its offsets are into), a
    // copy read in a preprocessor branch that the reading skips.
    void skipped(std::string_view patch, const ObjcMethod& method, std::string_view read);
    // The patch noted as not found, since the one method it goes into is in such a branch.
    void note_only_skipped(const NamedPatch& patch, const ObjcMethod& method, std::string_view read);
};

}  // namespace sdkwire
