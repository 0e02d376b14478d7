/*
 * Edits the text of AppDelegate.h in two independent steps, each of which notes that it is already
 * present instead of adding a second copy. Both change only the first match of their pattern.
 */
#include "source_patches/header_patch.h"

#include "platform/text/regex.h"
#include "platform/text/source_text.h"

namespace sdkwire {
namespace {

constexpr NamedPatch adopt_protocol{
    "adopt BridgeFileDelegate", "the line \"@interface AppDelegate : NSObject <...>\"",
    "AppDelegate does not adopt BridgeFileDelegate and the SDK cannot call back into the app"};
constexpr NamedPatch import_bridge{"import BridgeFile.h", "a line \"#import <...h>\" or \"#import \"...h\"\"",
                                   "AppDelegate.h does not import BridgeFile.h"};

void adopt_bridge_protocol(PatchedText& header) {
    if (header.text.find("BridgeFileDelegate") != std::string::npos) {
        return header.note(adopt_protocol, PatchOutcome::already_present);
    }
    // Needs NSObject as the superclass and a protocol list that is not empty.
    // `<UIApplicationDelegate>` becomes `<UIApplicationDelegate, BridgeFileDelegate>`; the
    // trimming keeps spaces before `>` from ending up in front of the comma.
    static const Regex interface_pattern(R"((@interface\s+AppDelegate\s*:\s*NSObject\s*<)([^>]+)(>))");
    header.take(adopt_protocol, interface_pattern.replace_first(header.text, [](const RegexMatch& match) {
        return std::string(match.group(1)) + std::string(trim_whitespace(match.group(2))) + ", BridgeFileDelegate" +
               std::string(match.group(3));
    }));
}

void import_bridge_header(PatchedText& header) {
    static const Regex import_test(R"(#import\s+"BridgeFile\.h")");
    if (import_test.found_in(header.text)) return header.note(import_bridge, PatchOutcome::already_present);
    static const std::string import_pattern = R"(#import\s+[<"][\w/]+\.h[">])";
    // Matches imports with only whitespace between them, so the new line follows the first such
    // run, not the last import of the file. `#import <UIKit/UIKit.h>`, a blank line and
    // `@interface` become the two imports on successive lines, a blank line and `@interface`.
    static const Regex run_pattern("(?P<all_imports>(" + import_pattern + R"(\s*)+))");
    constexpr std::string_view bridge_import = "#import \"BridgeFile.h\"\n\n";
    header.take(import_bridge, run_pattern.replace_first(header.text, [&](const RegexMatch& match) {
        // The run starts with a directive, so trimming leaves its start alone and takes off only
        // the spacing after its last directive.
        return std::string(trim_whitespace(match.text())) + "\n" + std::string(bridge_import);
    }));
}

}  // namespace

PatchedText patch_header_text(std::string_view header) {
    PatchedText patched{std::string(header), {}, {}};
    adopt_bridge_protocol(patched);
    import_bridge_header(patched);
    return patched;
}

}  // namespace sdkwire
