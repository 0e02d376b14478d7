#include "source_patches/bridge_wiring.h"

#include <algorithm>

#include "platform/objc/code_characters.h"
#include "platform/objc/code_mask.h"
#include "platform/objc/message_sends.h"
#include "platform/objc/objc_structure.h"
#include "source_patches/directive_run.h"
#include "source_patches/run_text.h"

namespace sdkwire {
namespace {

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

constexpr NamedPatch include_jsb_bridge{
    "include JsbBridge.h", "a run of comment, #import or #include lines at the start of a line",
    "AppDelegate.mm does not include platform/apple/JsbBridge.h and the bridge set-up cannot compile"};
constexpr NamedPatch bridge_at_launch{
    "bridge set-up at launch",
    "a launch method (application:didFinishLaunchingWithOptions:) in \"@implementation AppDelegate\"",
    "the SDK's BridgeFile is not connected to the script bridge JsbBridge"};

constexpr std::string_view launch_selector = "application:didFinishLaunchingWithOptions:";
constexpr NamedPatch callback{"callback method", "the line \"@end\" that closes \"@implementation AppDelegate\"",
                              "the script bridge gets no callbackFunctionWithData:andParams: method"};

constexpr std::string_view callback_selector = "callbackFunctionWithData:andParams:";

void include_bridge_header(PatchedText& implementation) {
    static const Regex include_test(R"(#include "platform/apple/JsbBridge.h")");
    if (include_test.found_in(implementation.text)) {
        return implementation.note(include_jsb_bridge, PatchOutcome::already_present);
    }
    // The bridge block's own marker lines are no comment lines of the file's head: where the block
    // starts in the first column, a repeated run would take them for the directive run and put the
    // include line inside the launch method.
    std::string text = implementation.text;
    if (const auto after_run = directive_run_end(text))
        text.insert(*after_run, "#include \"platform/apple/JsbBridge.h\"\n");
    implementation.take(include_jsb_bridge, std::move(text));
}

// The body's last return statement at its top level (not in a block, a nested statement's braces
// or a branch that the reading skips, and not the body of an unbraced if): its offset, or nothing.
std::size_t last_top_level_return(std::string_view mask, const ObjcMethod& method) {
    constexpr std::string_view keyword = "return";
    std::size_t found = no_offset;
    int depth = 0;
    char before = '{';
    for (std::size_t at = method.open_brace + 1; at < method.close_brace; ++at) {
        const char character = mask[at];
        if (character == '{') {
            ++depth;
        } else if (character == '}') {
            --depth;
        } else if (depth == 0 && mask.compare(at, keyword.size(), keyword) == 0 &&
                   !identifier_character(mask[at - 1]) && !identifier_character(mask[at + keyword.size()]) &&
                   (before == ';' || before == '{' || before == '}')) {
            found = at;
        }
        if (!space(character)) before = character;
    }
    return found;
}

// A line "#if …", "#ifdef …", "#ifndef …", "#elif …" or "#else": what follows it is in its branch.
bool opens_branch(std::string_view line) {
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string_view::npos || line[hash] != '#') return false;
    line.remove_prefix(hash + 1);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    for (const std::string_view name : {"if", "ifdef", "ifndef", "elif", "else"}) {
        if (line.starts_with(name) && (line.size() == name.size() || !identifier_character(line[name.size()])))
            return true;
    }
    return false;
}

struct BlockPlace {
    std::size_t at;
    bool own_lines;  // after a line end, with the anchor's line left as it is
};

// Where the block goes before `anchor` (the return statement, or the body's "}"): at the line end
// of the last line before it that holds anything, so that blank lines stay before the anchor; past
// a directive that opens a branch holding the anchor, so that every branch runs the block. Right
// before the anchor where code precedes it on its line.
BlockPlace block_place(std::string_view text, const ObjcMethod& method, std::size_t anchor) {
    std::size_t line = line_start_of(text, anchor);
    if (line <= method.open_brace ||
        text.substr(line, anchor - line).find_first_not_of(" \t") != std::string_view::npos)
        return {anchor, false};
    for (;;) {
        std::size_t last = text.find_last_not_of(" \t\r\n", line - 1);
        if (last == std::string_view::npos || last < method.open_brace) last = method.open_brace;
        const std::size_t last_line = line_start_of(text, last);
        if (last_line > method.open_brace && opens_branch(text.substr(last_line, last + 1 - last_line))) {
            line = last_line;
            continue;
        }
        return {text.find('\n', last), true};
    }
}

// The indentation of the block: what follows the method's first line end (its body's, where the
// signature is on one line) before the block's place; where there is none, that of the anchor's line.
std::string block_indent(std::string_view text, const ObjcMethod& method, BlockPlace place, std::size_t anchor) {
    const std::size_t first_line_end = text.find('\n', method.start);
    if (first_line_end < place.at) {
        const std::size_t indent_end = std::min(text.find_first_not_of(" \t\r\n", first_line_end + 1), place.at);
        return std::string(text.substr(first_line_end + 1, indent_end - first_line_end - 1));
    }
    const std::size_t line = line_start_of(text, anchor);
    const std::size_t indent_end = text.find_first_not_of(" \t", line);
    return std::string(text.substr(line, std::min(indent_end, anchor) - line));
}

std::string indented(std::string_view block, std::string_view indent) {
    std::string result;
    for (const char character : block) {
        result += character;
        if (character == '\n') result += indent;
    }
    return result;
}

constexpr std::string_view new_code_block =
    "\n"
    "\n"
    "// AUTO-ADDED BRIDGE INIT\n"
    " BridgeFile *bridge = [BridgeFile sharedInstance];\n"
    "bridge.delegate = self;\n"
    "static ICallback cb = ^void (NSString* _arg0, NSString* _arg1){\n"
    "    [[BridgeFile sharedInstance] callIOSNative:_arg0 andJsonString:_arg1];\n"
    "};\n"
    "JsbBridge* m = [JsbBridge sharedInstance];\n"
    "[m setCallback:cb];\n"
    "// END AUTO-ADDED\n";

// The bridge set-up block inserted into the launch method: before its last top-level return,
// whatever it returns (code after a return would never run), else before its closing brace.
std::string with_bridge_block(std::string_view text, const ObjcMethod& launch) {
    const std::string mask = code_mask(text);
    const std::size_t last_return = last_top_level_return(mask, launch);
    const std::size_t anchor = last_return == no_offset ? launch.close_brace : last_return;
    const BlockPlace place = block_place(text, launch, anchor);
    const std::string indent = block_indent(text, launch, place, anchor);
    const std::string block =
        place.own_lines ? indented(new_code_block, indent) + "\n" + indent : indented(new_code_block.substr(1), indent);
    std::string result(text);
    result.insert(place.at, block);
    return result;
}

void set_up_bridge_at_launch(PatchedText& implementation) {
    if (holds(implementation.text, bridge_marker)) {
        return implementation.note(bridge_at_launch, PatchOutcome::already_present);
    }
    const std::vector<ObjcBlock> blocks = objc_blocks(implementation.text);
    const ObjcBlock* delegate = class_implementation(blocks, "AppDelegate");
    const ObjcMethod* launch = delegate ? delegate->definition_of(launch_selector) : nullptr;
    if (!launch) {
        if (const ObjcMethod* skipped = delegate ? delegate->skipped_definition_of(launch_selector) : nullptr) {
            return implementation.note_only_skipped(bridge_at_launch, *skipped, implementation.text);
        }
        return implementation.note(bridge_at_launch, PatchOutcome::not_found);
    }
    if (const ObjcMethod* copy = delegate->skipped_copy_of(launch_selector)) {
        implementation.skipped(bridge_at_launch.name, *copy, implementation.text);
    }
    implementation.take(bridge_at_launch, with_bridge_block(implementation.text, *launch));
}

// The text less the run's bridge block, from its marker's line through its end line.
std::string without_bridge_block(std::string_view text) {
    const std::size_t marker = text.find(bridge_marker);
    if (marker == std::string_view::npos) return std::string(text);
    const std::size_t end_marker = text.find("// END AUTO-ADDED", marker);
    if (end_marker == std::string_view::npos) return std::string(text);
    std::string rest(text);
    const std::size_t from = line_start_of(text, marker);
    return rest.erase(from, next_line_of(text, end_marker) - from);
}

// JsbBridge keeps one callback: the SDK's, set at launch, takes the place of one the app sets
// itself (through [JsbBridge sharedInstance], or a variable declared as a JsbBridge).
void warn_of_app_script_callback(PatchedText& implementation) {
    if (!holds(implementation.text, bridge_marker)) return;
    const std::string code = without_bridge_block(implementation.text);
    static const Regex bridge_variable(R"(JsbBridge\s*\*\s*(\w+))");
    bool sent = sends_selector(code, "JsbBridge", "setCallback:");
    bridge_variable.replace_all(code, [&](const RegexMatch& match) {
        sent = sent || sends_selector(code, match.group(1), "setCallback:");
        return std::string(match.text());
    });
    if (!sent) return;
    implementation.warnings.push_back(RunWarning{
        "script_callback_replaced", "",
        "bridge set-up at launch: the file sends setCallback: to JsbBridge itself, and JsbBridge keeps one callback: "
        "the SDK's callback set at launch replaces the app's own, and script messages no longer reach the app's "
        "handler; hand them on from the SDK's BridgeFile, or set the app's callback only where the SDK is not used"});
}

// Where an earlier version put the callback method: before the first "@end" line of the file,
// whatever block that line closes. Its range there, outside `@implementation AppDelegate`.
std::optional<std::pair<std::size_t, std::size_t>> misplaced_callback(std::string_view text,
                                                                       const std::vector<ObjcBlock>& blocks) {
    for (const ObjcBlock& block : blocks) {
        if (block.kind == ObjcBlockKind::implementation && !block.category && block.class_name == "AppDelegate")
            continue;
        const std::size_t before_end = block.end;
        if (before_end < callback_method_text.size() + 1 || text[before_end - 1] != '\n') continue;
        const std::size_t start = before_end - 1 - callback_method_text.size();
        if (text.substr(start, callback_method_text.size()) == callback_method_text) {
            return std::pair{start, start + callback_method_text.size()};
        }
    }
    return std::nullopt;
}

void add_callback_method(PatchedText& implementation) {
    std::vector<ObjcBlock> blocks = objc_blocks(implementation.text);
    const ObjcBlock* delegate = class_implementation(blocks, "AppDelegate");
    if (delegate && delegate->definition_of(callback_selector)) {
        return implementation.note(callback, PatchOutcome::already_present);
    }
    // Added here it would be defined twice where that branch is compiled.
    if (const ObjcMethod* skipped = delegate ? delegate->skipped_definition_of(callback_selector) : nullptr) {
        return implementation.note_only_skipped(callback, *skipped, implementation.text);
    }
    if (!delegate || !end_line_of(implementation.text, *delegate)) return implementation.note(callback, PatchOutcome::not_found);
    std::string text = implementation.text;
    if (const auto misplaced = misplaced_callback(text, blocks)) {
        text.erase(misplaced->first, misplaced->second - misplaced->first);
        blocks = objc_blocks(text);
        delegate = class_implementation(blocks, "AppDelegate");
    }
    // Before the line end that precedes the "@end" line, as the callback has always gone.
    const std::optional<std::size_t> end_line = end_line_of(text, *delegate);
    if (!end_line || *end_line == 0) return implementation.note(callback, PatchOutcome::not_found);
    text.insert(*end_line - 1, callback_method_text);
    implementation.take(callback, std::move(text));
}

}  // namespace

std::string safe_insert(std::string_view content, std::string_view pattern, std::string_view new_content,
                        RegexFlags flags) {
    if (holds(content, new_content)) return std::string(content);
    return Regex(pattern, flags).replace_first(content, [&](const RegexMatch& match) {
        return std::string(match.text()) + std::string(new_content);
    });
}

PatchedText wire_bridge_text(std::string_view implementation) {
    PatchedText patched{std::string(implementation), {}, {}};
    include_bridge_header(patched);
    set_up_bridge_at_launch(patched);
    warn_of_app_script_callback(patched);
    add_callback_method(patched);
    return patched;
}

}  // namespace sdkwire
