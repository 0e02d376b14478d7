/*
 * Makes AppDelegate adopt BridgeFileDelegate, in its header or, failing that, in a class extension
 * placed before its implementation. For the header, one PatchedText passes through two steps, the
 * protocol and then the import, each working on the text the one before left. Both look first for
 * what they would add, then try a pattern, then fall back on a search of the text's structure. The
 * outcome noted for the protocol step is what header_adopts_bridge_protocol reads to tell whether
 * the header took the protocol.
 */
#include "source_patches/header_patch.h"

#include <algorithm>

#include "platform/objc/objc_structure.h"
#include "platform/text/regex.h"
#include "platform/text/source_text.h"

namespace sdkwire {
namespace {

constexpr NamedPatch adopt_protocol{
    "adopt BridgeFileDelegate", "the line \"@interface AppDelegate : <superclass>\"",
    "AppDelegate does not adopt BridgeFileDelegate and the SDK cannot call back into the app"};
constexpr NamedPatch import_bridge{"import BridgeFile.h", "a line \"#import <...h>\" or \"#import \"...h\"\"",
                                   "AppDelegate.h does not import BridgeFile.h"};
// Has the same name as the header's patch, so the report shows one step name for either place; the
// line it looks for is the implementation's.
constexpr NamedPatch adopt_in_extension{
    "adopt BridgeFileDelegate", "the line \"@implementation AppDelegate\"",
    "AppDelegate does not adopt BridgeFileDelegate and the SDK cannot call back into the app"};

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The class's own interface, of any superclass, with its protocol list or without one.
std::string adopted_in_interface(const std::string& header) {
    const std::vector<ObjcBlock> blocks = objc_blocks(header);
    for (const ObjcBlock& block : blocks) {
        if (block.kind != ObjcBlockKind::interface || block.category || block.class_name != "AppDelegate") continue;
        std::string text = header;
        // The list between the brackets is trimmed and extended: "<UIApplicationDelegate>" becomes
        // "<UIApplicationDelegate, BridgeFileDelegate>". An empty list gets the name without a
        // comma.
        if (block.protocols_open != no_offset && block.protocols_close != no_offset) {
            const std::size_t inside = block.protocols_open + 1;
            const std::string_view list =
                trim_whitespace(std::string_view(header).substr(inside, block.protocols_close - inside));
            const std::string adopted =
                list.empty() ? "BridgeFileDelegate" : std::string(list) + ", BridgeFileDelegate";
            return text.replace(inside, block.protocols_close - inside, adopted);
        }
        // Without a superclass there is no place for the list, and the header goes back unchanged.
        // Otherwise "AppDelegate : UIResponder" becomes "AppDelegate : UIResponder
        // <BridgeFileDelegate>".
        if (block.superclass_end == no_offset) return text;
        return text.insert(block.superclass_end, " <BridgeFileDelegate>");
    }
    return header;
}

void adopt_bridge_protocol(PatchedText& header) {
    if (holds(header.text, "BridgeFileDelegate")) return header.note(adopt_protocol, PatchOutcome::already_present);
    // Matches an NSObject subclass that already has a protocol list, which may run over several
    // lines. Other superclasses, and an interface without a list, are left to
    // adopted_in_interface.
    static const Regex interface_pattern(R"((@interface\s+AppDelegate\s*:\s*NSObject\s*<)([^>]+)(>))");
    std::string adopted = interface_pattern.replace_first(header.text, [](const RegexMatch& match) {
        return std::string(match.group(1)) + std::string(trim_whitespace(match.group(2))) + ", BridgeFileDelegate" +
               std::string(match.group(3));
    });
    // A match always adds the protocol's name, so equal texts mean that the pattern found nothing.
    if (adopted == header.text) adopted = adopted_in_interface(header.text);
    header.take(adopt_protocol, std::move(adopted));
}

// The start of the first line that holds anything but blanks and comments: after the header's
// leading comment block.
std::size_t after_leading_comments(std::string_view text) {
    std::size_t at = 0;
    for (;;) {
        // At the end of the text the search gives npos; capped to the size, it makes the tests
        // below see an empty string and the loop end.
        at = std::min(text.find_first_not_of(" \t\r\n", at), text.size());
        if (text.substr(at, 2) == "//") {
            at = next_line_of(text, at);
        } else if (text.substr(at, 2) == "/*") {
            const std::size_t close = text.find("*/", at + 2);
            if (close == std::string_view::npos) return text.size();
            at = close + 2;
        } else {
            // Goes back to the start of the line, so that its indentation stays with it when text
            // is inserted there.
            return at == text.size() ? at : line_start_of(text, at);
        }
    }
}

void import_bridge_header(PatchedText& header) {
    static const Regex import_test(R"(#import\s+"BridgeFile\.h")");
    if (import_test.found_in(header.text)) return header.note(import_bridge, PatchOutcome::already_present);
    static const std::string import_pattern = R"(#import\s+[<"][\w/]+\.h[">])";
    // A run is import lines with nothing but whitespace between them; a comment or any other line
    // ends it. Only the first run gets the bridge's import.
    static const Regex run_pattern("(?P<all_imports>(" + import_pattern + R"(\s*)+))");
    constexpr std::string_view bridge_import = "#import \"BridgeFile.h\"\n\n";
    // The spacing after the run is replaced, not kept: "#import <UIKit/UIKit.h>", a blank line and
    // the interface become the two imports on adjoining lines, one blank line and the interface.
    std::string imported = run_pattern.replace_first(header.text, [&](const RegexMatch& match) {
        // The run starts with a directive, so trimming leaves its start alone and takes off only
        // the spacing after its last directive.
        return std::string(trim_whitespace(match.text())) + "\n" + std::string(bridge_import);
    });
    // A header without such a line (only "@import UIKit;", say) still needs the protocol's name.
    if (imported == header.text) imported.insert(after_leading_comments(imported), bridge_import);
    header.take(import_bridge, std::move(imported));
}

}  // namespace

PatchedText patch_header_text(std::string_view header) {
    PatchedText patched{std::string(header), {}, {}};
    adopt_bridge_protocol(patched);
    import_bridge_header(patched);
    return patched;
}

// Finds the step by its name, so it needs the result of patch_header_text; a text without that
// step gives false. A protocol that was already present counts as adopted.
bool header_adopts_bridge_protocol(const PatchedText& header) {
    for (const SourcePatchStep& step : header.steps) {
        if (step.patch == adopt_protocol.name) return step.outcome != PatchOutcome::not_found;
    }
    return false;
}

PatchedText adopt_bridge_protocol_in_extension(std::string_view implementation) {
    PatchedText patched{std::string(implementation), {}, {}};
    // Looks for the exact text inserted below, so that a repeat run does not add a second
    // extension.
    if (holds(implementation, class_extension_adopting_bridge)) {
        patched.note(adopt_in_extension, PatchOutcome::already_present);
        return patched;
    }
    const std::vector<ObjcBlock> blocks = objc_blocks(implementation);
    const ObjcBlock* delegate = class_implementation(blocks, "AppDelegate");
    if (!delegate) {
        patched.note(adopt_in_extension, PatchOutcome::not_found);
        return patched;
    }
    std::string text = patched.text;
    // The offset was found in the implementation, which this copy still equals, so it is valid
    // here. The extension ends with a blank line and leaves the "@implementation" line whole.
    text.insert(line_start_of(text, delegate->start), class_extension_adopting_bridge);
    patched.take(adopt_in_extension, std::move(text));
    return patched;
}

}  // namespace sdkwire
