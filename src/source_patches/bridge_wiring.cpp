#include "source_patches/bridge_wiring.h"

#include <algorithm>

#include "platform/objc/objc_structure.h"
#include "source_patches/run_text.h"

namespace sdkwire {
namespace {

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

constexpr NamedPatch include_jsb_bridge{
    "include JsbBridge.h", "a run of comment, #import or #include lines at the start of a line",
    "AppDelegate.mm does not include platform/apple/JsbBridge.h and the bridge set-up cannot compile"};
constexpr NamedPatch bridge_at_launch{
    "bridge set-up at launch",
    "the launch method \"- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary "
    "*)launchOptions {\", with \"{\" on the signature's line and its body ending with \"return YES;\"",
    "the SDK's BridgeFile is not connected to the script bridge JsbBridge"};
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
    constexpr std::string_view directive_run =
        R"((?P<all_imports>(^//(?! AUTO-ADDED BRIDGE INIT$| END AUTO-ADDED$).*?$\n|^\s*#(import|include).*?$\n)+))";
    implementation.take(include_jsb_bridge,
                        safe_insert(implementation.text, directive_run, "#include \"platform/apple/JsbBridge.h\"\n",
                                    RegexFlags::multi_line | RegexFlags::dot_all));
}

void set_up_bridge_at_launch(PatchedText& implementation) {
    if (holds(implementation.text, bridge_marker)) {
        return implementation.note(bridge_at_launch, PatchOutcome::already_present);
    }
    static const Regex launch_method_pattern(
        R"((-\s*\(BOOL\)application\s*:\s*\(UIApplication\s*\*\s*\)application\s*)"
        "\n"
        R"(didFinishLaunchingWithOptions\s*:\s*\(NSDictionary\s*\*\s*\)launchOptions\s*{[^}]*?))"
        "\n"
        R"((\n\s*return\s+YES;\s*\n\s*}))",
        RegexFlags::free_spacing | RegexFlags::dot_all);
    // Only a whole launch method of the class: text that reads like one elsewhere (in a comment, or
    // across methods where a body is not closed) is not the launch method.
    const std::vector<ObjcBlock> blocks = objc_blocks(implementation.text);
    const ObjcBlock* delegate = class_implementation(blocks, "AppDelegate");
    const auto whole_launch_method = [&](const RegexMatch& match) {
        if (!delegate) return false;
        return std::any_of(delegate->methods.begin(), delegate->methods.end(), [&](const ObjcMethod& method) {
            return method.defined() && method.start == match.begin() && method.end == match.end();
        });
    };
    implementation.take(bridge_at_launch,
                        launch_method_pattern.replace_all(implementation.text, [&](const RegexMatch& match) {
                            return whole_launch_method(match) ? replace_method(match) : std::string(match.text());
                        }));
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

// The indentation of the method body: what follows the first line end of the signature and body.
// When the body's first line is already the return line, that line's own indentation.
std::string launch_body_indent(std::string_view signature_and_body, std::string_view return_and_brace) {
    static const Regex indent_pattern(R"(\n(\s*))");
    if (const auto indent = indent_pattern.search(signature_and_body)) return std::string(indent->group(1));
    const std::size_t return_word = return_and_brace.find("return");
    const std::size_t line_start = return_and_brace.rfind('\n', return_word) + 1;
    return std::string(return_and_brace.substr(line_start, return_word - line_start));
}

std::string indented(std::string_view block, std::string_view indent) {
    std::string result;
    for (const char character : block) {
        result += character;
        if (character == '\n') result += indent;
    }
    return result;
}

}  // namespace

std::string safe_insert(std::string_view content, std::string_view pattern, std::string_view new_content,
                        RegexFlags flags) {
    if (holds(content, new_content)) return std::string(content);
    return Regex(pattern, flags).replace_first(content, [&](const RegexMatch& match) {
        return std::string(match.text()) + std::string(new_content);
    });
}

std::string replace_method(const RegexMatch& match) {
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
    const std::string indent = launch_body_indent(match.group(1), match.group(2));
    return std::string(match.group(1)) + indented(new_code_block, indent) + "\n" + indent + std::string(match.group(2));
}

PatchedText wire_bridge_text(std::string_view implementation) {
    PatchedText patched{std::string(implementation), {}, {}};
    include_bridge_header(patched);
    set_up_bridge_at_launch(patched);
    add_callback_method(patched);
    return patched;
}

}  // namespace sdkwire
