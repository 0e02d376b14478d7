#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objc/objc_structure.h"
#include "source_patches/text_edits.h"

namespace sdkwire {

// What a run writes into the engine's sources, of either edition, of this version or an earlier
// one, recognised by its exact text at the place where a run writes it. The same text elsewhere is
// the user's.

// "[SDKManager.getInstance keyword:parameter …]": the SDK call for `selector` with the given
// parameters, in the order of the selector's keywords.
std::string sdk_call(std::string_view selector, const std::vector<std::string>& parameters);

// The keywords of a selector: "application:openURL:options:" gives application, openURL, options.
std::vector<std::string> selector_keywords(std::string_view selector);

// A line as a run writes a statement into a method: four spaces, the statement, a line end.
std::string statement_line(std::string_view statement);

// The return lines through which an added application:openURL:options: (`method`) hands the URL
// to an older URL method of the class: through application:openURL:sourceApplication:annotation:,
// then through application:handleOpenURL:. Nothing for any other method.
std::vector<std::string> older_url_returns(const ObjcMethod& method);

// The offset just past the line that holds the method's "{", where a run puts a method's first
// statement.
std::size_t first_statement_offset(std::string_view text, const ObjcMethod& method);

// `line` put in as the method's first statement: after the line that holds its "{", or right after
// the "{" where the body closes on that line.
TextEdit first_statement_insertion(std::string_view text, const ObjcMethod& method, std::string_view line);

// The method's line that a run wrote as its first statement, or directly after its signature's
// first line as earlier versions did: the range of the line that reads `line`.
std::optional<std::pair<std::size_t, std::size_t>> run_statement(std::string_view text, const ObjcMethod& method,
                                                                 std::string_view line);

// Whether the method, from its line's start to its line end, is one that an edition block adds:
// its signature on one line, "{" on the next, then the SDK call for its own selector and
// parameters as a statement, "return YES;" after it or "return" before it, or the call and a
// return through an older URL method.
bool is_run_edition_method(std::string_view text, const ObjcMethod& method);

// The range of the edition block that a run put right before `anchor` (a line start), or
// nothing. `methods` are those of the block where the anchor lies.
std::optional<std::pair<std::size_t, std::size_t>> run_edition_block_before(std::string_view text,
                                                                            const std::vector<ObjcMethod>& methods,
                                                                            std::size_t anchor);

// The start of the line of the block's "@end", where a run puts what goes before it; nothing where
// the block is never closed, or code comes before its "@end" on that line.
std::optional<std::size_t> end_line_of(std::string_view text, const ObjcBlock& block);

// Where what goes at the end of `@implementation AppDelegate` goes: the start of the line of its
// "@end", or of the callback method that a run put right before it, so that what a later step adds
// stays after it. Nothing where the class has no "@end" line.
std::optional<std::size_t> before_class_end(std::string_view text, const ObjcBlock& delegate);

// The callback method through which the SDK reaches the script side, as a run writes it, with
// the blank lines around it.
inline constexpr std::string_view callback_method_text =
    "\n"
    "- (void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params \n"
    "{\n"
    "   [[JsbBridge sharedInstance] sendToScript:funName arg1:params];\n"
    "}\n"
    "\n";

// Once this line is in AppDelegate.mm the launch method sets up the bridge.
inline constexpr std::string_view bridge_marker = "// AUTO-ADDED BRIDGE INIT";

inline constexpr std::string_view jsb_bridge_include = "#include \"platform/apple/JsbBridge.h\"";

inline constexpr std::string_view sdk_manager_import = "#import \"SDKManager.h\"\n";

}  // namespace sdkwire
