#include "delegate_patches.h"

#include <array>
#include <utility>

#include "platform/diagnostics/error.h"
#include "platform/fs/deferred_replacement.h"
#include "platform/fs/paths.h"
#include "platform/text/source_text.h"
#include "record/run_notes.h"

namespace sdkwire {

namespace {

// Text searches know nothing of files; a search that gives up is reported against the file it ran on.
template <typename Patch>
void naming_file(const std::string& path, Patch patch) {
    try {
        patch();
    } catch (const Error& error) {
        if (!error.file().empty()) throw;
        throw Error::at(path, error.message());
    }
}

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

constexpr NamedPatch adopt_protocol{
    "adopt BridgeFileDelegate", "the line \"@interface AppDelegate : NSObject <...>\"",
    "AppDelegate does not adopt BridgeFileDelegate and the SDK cannot call back into the app"};
constexpr NamedPatch import_bridge{"import BridgeFile.h", "a line \"#import <...h>\" or \"#import \"...h\"\"",
                                   "AppDelegate.h does not import BridgeFile.h"};
constexpr NamedPatch include_jsb_bridge{
    "include JsbBridge.h", "a run of comment, #import or #include lines at the start of a line",
    "AppDelegate.mm does not include platform/apple/JsbBridge.h and the bridge set-up cannot compile"};
constexpr NamedPatch bridge_at_launch{
    "bridge set-up at launch",
    "the launch method \"- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary "
    "*)launchOptions {\", with \"{\" on the signature's line and its body ending with \"return YES;\"",
    "the SDK's BridgeFile is not connected to the script bridge JsbBridge"};
constexpr NamedPatch callback{"callback method", "the line \"@end\" that closes the implementation",
                              "the script bridge gets no callbackFunctionWithData:andParams: method"};
constexpr NamedPatch lifecycle{"lifecycle forwarding",
                               "an #include line, the launch method's signature or a lifecycle method's signature",
                               "the app's lifecycle events do not reach SDKManager"};

std::string adopt_bridge_protocol(std::string_view header) {
    if (holds(header, "BridgeFileDelegate")) return already_present(adopt_protocol, header);
    static const Regex interface_pattern(R"((@interface\s+AppDelegate\s*:\s*NSObject\s*<)([^>]+)(>))");
    std::string adopted = interface_pattern.replace_first(header, [](const RegexMatch& match) {
        return std::string(match.group(1)) + std::string(trim_whitespace(match.group(2))) + ", BridgeFileDelegate" +
               std::string(match.group(3));
    });
    return noted_patch(adopt_protocol, header, std::move(adopted));
}

std::string import_bridge_header(std::string_view header) {
    static const Regex import_test(R"(#import\s+"BridgeFile\.h")");
    if (import_test.found_in(header)) return already_present(import_bridge, header);
    static const std::string import_pattern = R"(#import\s+[<"][\w/]+\.h[">])";
    static const Regex run_pattern("(?P<all_imports>(" + import_pattern + R"(\s*)+))");
    constexpr std::string_view bridge_import = "#import \"BridgeFile.h\"\n\n";
    std::string imported = run_pattern.replace_first(header, [&](const RegexMatch& match) {
        // The run starts with a directive, so trimming leaves its start alone and takes off only
        // the spacing after its last directive.
        return std::string(trim_whitespace(match.text())) + "\n" + std::string(bridge_import);
    });
    return noted_patch(import_bridge, header, std::move(imported));
}

std::string include_bridge_header(std::string_view implementation) {
    static const Regex include_test(R"(#include "platform/apple/JsbBridge.h")");
    if (include_test.found_in(implementation)) return already_present(include_jsb_bridge, implementation);
    // The bridge block's own marker lines are no comment lines of the file's head: where the block
    // starts in the first column, a repeated run would take them for the directive run and put the
    // include line inside the launch method.
    constexpr std::string_view directive_run =
        R"((?P<all_imports>(^//(?! AUTO-ADDED BRIDGE INIT$| END AUTO-ADDED$).*?$\n|^\s*#(import|include).*?$\n)+))";
    return noted_patch(include_jsb_bridge, implementation,
                       safe_insert(implementation, directive_run, "#include \"platform/apple/JsbBridge.h\"\n",
                                   RegexFlags::multi_line | RegexFlags::dot_all));
}

std::string set_up_bridge_at_launch(std::string_view implementation) {
    if (holds(implementation, bridge_marker)) return already_present(bridge_at_launch, implementation);
    static const Regex launch_method_pattern(
        R"((-\s*\(BOOL\)application\s*:\s*\(UIApplication\s*\*\s*\)application\s*)"
        "\n"
        R"(didFinishLaunchingWithOptions\s*:\s*\(NSDictionary\s*\*\s*\)launchOptions\s*{[^}]*?))"
        "\n"
        R"((\n\s*return\s+YES;\s*\n\s*}))",
        RegexFlags::free_spacing | RegexFlags::dot_all);
    return noted_patch(bridge_at_launch, implementation,
                       launch_method_pattern.replace_all(implementation, replace_method));
}

std::string add_callback_method(std::string_view implementation) {
    // The space after the hyphen is escaped because it must match: free spacing would drop it.
    static const Regex callback_method_pattern(
        R"(^-\ \(void\)callbackFunctionWithData:\s*\(NSString\s*\*\s*\)funName\s*)"
        "\n"
        R"(andParams:\s*\(NSString\s*\*\s*\)params\s*\{\n)"
        "\n"
        R"((.*?)\n^\})",
        RegexFlags::free_spacing | RegexFlags::dot_all | RegexFlags::multi_line);
    if (callback_method_pattern.found_in(implementation)) return already_present(callback, implementation);
    constexpr std::string_view callback_method =
        "\n"
        "- (void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params \n"
        "{\n"
        "   [[JsbBridge sharedInstance] sendToScript:funName arg1:params];\n"
        "}\n"
        "\n";
    if (holds(implementation, callback_method)) return already_present(callback, implementation);
    return noted_patch(callback, implementation,
                       safe_insert(implementation, "(?=\n@end)", callback_method, RegexFlags::multi_line));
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

struct MethodForwarding {
    std::string_view signature;
    std::string_view forwarding_line;
};

constexpr std::string_view launch_signature =
    "- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions";

constexpr std::array<MethodForwarding, 6> method_insertions{{
    {launch_signature,
     "    [SDKManager.getInstance application:application didFinishLaunchingWithOptions:launchOptions];\n"},
    {"- (void)applicationWillResignActive:(UIApplication *)application",
     "    [SDKManager.getInstance applicationWillResignActive:application];\n"},
    {"- (void)applicationWillEnterForeground:(UIApplication *)application",
     "    [SDKManager.getInstance applicationWillEnterForeground:application];\n"},
    {"- (void)applicationDidBecomeActive:(UIApplication *)application",
     "    [SDKManager.getInstance applicationDidBecomeActive:application];\n"},
    {"- (void)applicationWillTerminate:(UIApplication *)application",
     "    [SDKManager.getInstance applicationWillTerminate:application];\n"},
    {"- (void)applicationDidEnterBackground:(UIApplication *)application",
     "    [SDKManager.getInstance applicationDidEnterBackground:application];\n"},
}};

}  // namespace

DelegateSources delegate_sources(const std::string& engine_ios_path) {
    return {join_path(engine_ios_path, "AppDelegate.h"), join_path(engine_ios_path, "AppDelegate.mm")};
}

std::string patch_header_text(std::string_view header) { return import_bridge_header(adopt_bridge_protocol(header)); }

void patch_header_file(const std::string& path) {
    const SourceFileNotes notes(path);
    naming_file(path, [&] { write_source_text(path, patch_header_text(read_source_text(path))); });
}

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

std::string wire_bridge_text(std::string_view implementation) {
    return add_callback_method(set_up_bridge_at_launch(include_bridge_header(implementation)));
}

void wire_bridge_file(const std::string& path) {
    const SourceFileNotes notes(path);
    naming_file(path, [&] { write_source_text(path, wire_bridge_text(read_source_text(path))); });
}

std::optional<std::string> forward_lifecycle_text(std::string_view implementation,
                                                  std::string_view edition_method_block) {
    if (holds(implementation, bridge_marker)) return std::nullopt;
    std::string result;
    bool new_method_inserted = false;
    std::size_t line_start = 0;
    while (line_start < implementation.size()) {
        const std::size_t line_end = implementation.find('\n', line_start);
        const std::size_t next_line = line_end == std::string_view::npos ? implementation.size() : line_end + 1;
        const std::string_view line = implementation.substr(line_start, next_line - line_start);
        if (!new_method_inserted && holds(line, launch_signature)) {
            result += edition_method_block;
            new_method_inserted = true;
        }
        result += line;
        if (holds(line, "#include")) result += "#import \"SDKManager.h\"\n";
        for (const MethodForwarding& method : method_insertions) {
            if (!holds(line, method.signature)) continue;
            result += method.forwarding_line;
            break;
        }
        line_start = next_line;
    }
    return result;
}

void forward_lifecycle_file(const std::string& path, std::string_view edition_method_block) {
    const SourceFileNotes notes(path);
    naming_file(path, [&] {
        const std::string text = read_source_text(path);
        if (const auto forwarded = forward_lifecycle_text(text, edition_method_block)) {
            write_source_text(path, noted_patch(lifecycle, text, *forwarded));
        } else {
            already_present(lifecycle, text);
        }
    });
}

void patch_delegate_sources(const DelegateSources& sources,
                            const std::function<void(const std::string&)>& forward_lifecycle) {
    patch_header_file(sources.header);
    // The lifecycle forwarding must come before the bridge wiring: it stands down once the bridge
    // marker is there, and the bridge wiring is what writes the marker. Both reach AppDelegate.mm
    // as one replacement: a run stopped between two would leave the forwarding without the
    // marker, and the next run would add it again.
    DeferredReplacement implementation(sources.implementation);
    forward_lifecycle(sources.implementation);
    wire_bridge_file(sources.implementation);
    implementation.commit();
}

}  // namespace sdkwire
