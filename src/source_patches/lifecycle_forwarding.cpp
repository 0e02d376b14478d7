#include "source_patches/lifecycle_forwarding.h"

#include <algorithm>

#include "platform/objc/objc_structure.h"
#include "source_patches/run_text.h"
#include "source_patches/text_edits.h"

namespace sdkwire {
namespace {

constexpr NamedPatch import_sdk_manager{"import SDKManager.h",
                                        "an #include line, or an #import line before the first class",
                                        "AppDelegate.mm cannot call SDKManager"};
constexpr NamedPatch lifecycle{"lifecycle forwarding",
                               "a lifecycle method of \"@implementation AppDelegate\"",
                               "the app's lifecycle events do not reach SDKManager"};

std::string_view trimmed_start(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

// A line after which the import goes: one that holds "#include", as the import has always gone.
bool holds_include(std::string_view line) { return line.find("#include") != std::string_view::npos; }

struct Line {
    std::size_t start;
    std::string_view text;  // with its line end
};

std::vector<Line> lines_of(std::string_view text) {
    std::vector<Line> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t next = next_line_of(text, start);
        lines.push_back({start, text.substr(start, next - start)});
        start = next;
    }
    return lines;
}

// The import as a line of its own, wherever it stands: a run's or the user's, it lets the file
// call SDKManager.
bool sdk_manager_imported(const std::vector<Line>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const Line& line) { return line.text == sdk_manager_import; });
}

// The import line as it follows `line`, which may be the last and have no line end.
std::string import_after(std::string_view line) {
    std::string inserted = line.ends_with('\n') ? "" : "\n";
    inserted += sdk_manager_import;
    return inserted;
}

void import_sdk_manager_header(PatchedText& implementation) {
    const std::vector<Line> lines = lines_of(implementation.text);
    if (sdk_manager_imported(lines)) return implementation.note(import_sdk_manager, PatchOutcome::already_present);
    std::vector<TextEdit> edits;
    bool bridge_include_only = true;
    for (const Line& line : lines) {
        if (!holds_include(line.text)) continue;
        bridge_include_only = bridge_include_only && line.text.starts_with(jsb_bridge_include);
        const std::size_t after = line.start + line.text.size();
        edits.push_back({after, after, import_after(line.text)});
    }
    // The bridge's include alone is what a run writes into a file with no #include line of its
    // own: the import goes where it went then, so that a run after an earlier one places it as one
    // run does.
    if (bridge_include_only) edits.clear();
    if (edits.empty()) {
        // No #include line: once, after the leading #import lines.
        if (const auto after = after_leading_imports(implementation.text)) {
            edits.push_back({*after, *after, import_after(implementation.text.substr(0, *after))});
        }
    }
    implementation.take(import_sdk_manager, with_edits(implementation.text, std::move(edits)));
}

// The lifecycle methods of `added_when_missing` that the class defines in no branch, each with its
// SDK call, to go before its "@end"; nothing where it has no "@end" line.
std::optional<TextEdit> missing_lifecycle_methods(std::string_view text, const ObjcBlock& delegate,
                                                  std::span<const std::string_view> added_when_missing) {
    std::string methods;
    for (const std::string_view selector : lifecycle_event_selectors) {
        if (std::find(added_when_missing.begin(), added_when_missing.end(), selector) == added_when_missing.end() ||
            delegate.defines_in_any_branch(selector))
            continue;
        methods += "- (void)" + std::string(selector) + "(UIApplication *)application {\n" +
                   statement_line(sdk_call(selector, {"application"}) + ";") + "}\n\n";
    }
    const std::optional<std::size_t> anchor = before_class_end(text, delegate);
    if (methods.empty() || !anchor) return std::nullopt;
    return TextEdit{*anchor, *anchor, std::move(methods)};
}

void forward_lifecycle_events(PatchedText& implementation, std::span<const std::string_view> added_when_missing) {
    const std::vector<ObjcBlock> blocks = objc_blocks(implementation.text);
    const ObjcBlock* delegate = class_implementation(blocks, "AppDelegate");
    if (!delegate) return implementation.note(lifecycle, PatchOutcome::not_found);
    for (const std::string_view selector : forwarded_selectors) {
        const ObjcMethod* skipped = delegate->skipped_definition_of(selector);
        if (!skipped) skipped = delegate->skipped_copy_of(selector);
        if (skipped) implementation.skipped(lifecycle.name, *skipped, implementation.text);
    }
    std::vector<TextEdit> edits;
    bool any_method = false;
    for (const ObjcMethod& method : delegate->methods) {
        if (!method.defined() || method.class_method) continue;
        bool forwarded = false;
        for (const std::string_view selector : forwarded_selectors) forwarded = forwarded || method.selector == selector;
        if (!forwarded) continue;
        any_method = true;
        const std::string line = statement_line(sdk_call(method.selector, method.parameter_names) + ";");
        const std::size_t first = first_statement_offset(implementation.text, method);
        const auto present = run_statement(implementation.text, method, line);
        if (present && present->first == first) continue;
        if (present) edits.push_back({present->first, present->second, ""});
        edits.push_back(first_statement_insertion(implementation.text, method, line));
    }
    if (auto added = missing_lifecycle_methods(implementation.text, *delegate, added_when_missing)) {
        edits.push_back(std::move(*added));
        any_method = true;
    }
    if (!any_method) return implementation.note(lifecycle, PatchOutcome::not_found);
    if (edits.empty()) return implementation.note(lifecycle, PatchOutcome::already_present);
    implementation.take(lifecycle, with_edits(implementation.text, std::move(edits)));
}

}  // namespace

std::optional<std::size_t> after_leading_imports(std::string_view text) {
    const std::vector<ObjcBlock> blocks = objc_blocks(text);
    const std::size_t first_block = blocks.empty() ? text.size() : blocks.front().start;
    std::optional<std::size_t> after;
    for (const Line& line : lines_of(text)) {
        if (line.start >= first_block) break;
        if (trimmed_start(line.text).starts_with("#import")) after = line.start + line.text.size();
    }
    return after;
}

PatchedText forward_lifecycle_text(std::string_view implementation,
                                   std::span<const std::string_view> added_when_missing) {
    PatchedText patched{std::string(implementation), {}, {}};
    import_sdk_manager_header(patched);
    forward_lifecycle_events(patched, added_when_missing);
    return patched;
}

}  // namespace sdkwire
