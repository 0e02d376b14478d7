/*
 * Gives AppDelegate the methods of one edition by first undoing what an earlier run wrote, then
 * adding afresh. The text goes through without_run_text, which cuts out the old block and the
 * merged calls and records them in RunText; every offset used after that belongs to the cleaned
 * text. Each edition method then joins the new block, becomes a call merged into a method the
 * class has, or is passed over. The edits are collected and applied together, since one applied
 * early would shift the offsets of the rest. The record of what was cut out decides the outcomes,
 * so an unchanged repeat is reported as already present.
 */
#include "source_patches/edition_methods.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/objc/message_sends.h"
#include "platform/objc/objc_structure.h"
#include "source_patches/lifecycle_forwarding.h"
#include "source_patches/run_text.h"
#include "source_patches/text_edits.h"

namespace sdkwire {
namespace {

constexpr NamedPatch edition_block{"edition methods",
                                   "the line \"@implementation AppDelegate\" and its \"@end\"",
                                   "the SDK hears no URL, user activity or notification"};

constexpr std::string_view launch_selector = "application:didFinishLaunchingWithOptions:";
constexpr std::string_view open_url_selector = "application:openURL:options:";
constexpr std::string_view source_application_selector = "application:openURL:sourceApplication:annotation:";
constexpr std::string_view handle_open_url_selector = "application:handleOpenURL:";
constexpr std::string_view remote_notification_selector = "application:didReceiveRemoteNotification:";
// UIKit calls only this one where a class has both, so the notification call goes there.
constexpr std::string_view fetching_notification_selector =
    "application:didReceiveRemoteNotification:fetchCompletionHandler:";

// The text is a view of the caller's string, so these entries must not outlive the edition's
// methods.
struct EditionMethod {
    std::string_view text;
    ObjcMethod parsed;  // offsets into nothing: its selector and parameter names
};

std::vector<EditionMethod> parsed_methods(EditionMethods edition_methods) {
    std::vector<EditionMethod> parsed;
    for (const std::string_view text : edition_methods) {
        parsed.push_back({text, method_of_text(text)});
    }
    return parsed;
}

// Null where the class has no implementation. The result is used alongside the vector it was
// looked up in, so callers keep that vector in a named local.
const ObjcBlock* delegate_implementation(const std::vector<ObjcBlock>& blocks) {
    return class_implementation(blocks, "AppDelegate");
}

// Where the block goes: the start of the launch method's line, else of the "@end" line (nothing
// where there is no such line). There a run's callback method, added after the block, stands
// between them: the block goes before it.
std::optional<std::size_t> block_anchor(std::string_view text, const ObjcBlock& delegate) {
    if (const ObjcMethod* launch = delegate.definition_of(launch_selector)) return line_start_of(text, launch->start);
    return before_class_end(text, delegate);
}

// Calls in these methods belong to the lifecycle forwarding, which writes them in the same form as
// a merged call. Without this test the clean-up would take them out as merged calls, and nothing
// here would put them back.
bool forwarded(std::string_view selector) {
    return std::find(forwarded_selectors.begin(), forwarded_selectors.end(), selector) != forwarded_selectors.end();
}

// The selector whose SDK call a method of the class carries as a merged call.
std::string_view merged_selector(const ObjcMethod& method) {
    // The view may point into the method's own selector, so it is valid as long as the method is.
    return method.selector == fetching_notification_selector ? remote_notification_selector
                                                             : std::string_view(method.selector);
}

// Built with the parameter names the existing method declares, so that the call fits its body. The
// clean-up rebuilds the same line to recognise an earlier run's call, so writing and finding must
// both go through here.
std::string merged_line(const ObjcMethod& method) {
    return statement_line(sdk_call(merged_selector(method), method.parameter_names) + ";");
}

// What a run of either edition wrote, as the run found it.
struct RunText {
    std::string block;
    // Selectors as sent to the SDK: a call found in the fetchCompletionHandler method is recorded
    // as application:didReceiveRemoteNotification:.
    std::vector<std::string> merged_selectors;
};

// The text without the block before the anchor and without every merged call.
std::string without_run_text(std::string text, RunText& found) {
    {
        // These blocks hold offsets into the text before the erase below, so they are confined to
        // this scope and the shortened text is parsed again after it.
        const std::vector<ObjcBlock> blocks = objc_blocks(text);
        const ObjcBlock* delegate = delegate_implementation(blocks);
        if (!delegate) return text;
        const std::optional<std::size_t> anchor = block_anchor(text, *delegate);
        if (const auto block = anchor ? run_edition_block_before(text, delegate->methods, *anchor) : std::nullopt) {
            found.block = text.substr(block->first, block->second - block->first);
            text.erase(block->first, block->second - block->first);
        }
    }
    const std::vector<ObjcBlock> blocks = objc_blocks(text);
    std::vector<TextEdit> edits;
    for (const ObjcMethod& method : delegate_implementation(blocks)->methods) {
        if (!method.defined() || method.class_method || forwarded(method.selector)) continue;
        const std::string line = merged_line(method);
        const std::size_t first = first_statement_offset(text, method);
        // The call is taken out where it is the first statement, character for character. One that
        // was edited or moved stays, and apply_edition_methods then finds it by its selector
        // instead. The bound keeps an empty body from being compared with text past its closing
        // brace.
        if (first < method.close_brace && text.compare(first, line.size(), line) == 0) {
            edits.push_back({first, first + line.size(), ""});
            found.merged_selectors.emplace_back(merged_selector(method));
        }
    }
    return with_edits(std::move(text), std::move(edits));
}

// The edition's application:openURL:options: as the class needs it: returning through an older
// URL method where the class has one and not the method itself.
std::string added_method_text(const EditionMethod& method, const ObjcBlock& delegate) {
    if (method.parsed.selector != open_url_selector) return std::string(method.text);
    const std::vector<std::string> returns = older_url_returns(method.parsed);
    std::string_view older_return;
    // Where the class has both older methods, the sourceApplication one is used. The indexes rely
    // on the order in which older_url_returns lists its statements: this one first, handleOpenURL
    // second.
    if (delegate.definition_of(source_application_selector)) {
        older_return = returns.at(0);
    } else if (delegate.definition_of(handle_open_url_selector)) {
        older_return = returns.at(1);
    } else {
        return std::string(method.text);
    }
    const ObjcMethod& parsed = method.parsed;
    // The first line of an edition's text is its signature. That line is kept and the body written
    // anew: the SDK call, then the return through the older method.
    const std::size_t signature_end = method.text.find('\n');
    return std::string(method.text.substr(0, signature_end)) + "\n{\n" +
           statement_line(sdk_call(parsed.selector, parsed.parameter_names) + ";") + std::string(older_return) + "}\n";
}

// The older URL method that an added application:openURL:options: already hands its URLs to, so
// that the SDK does not hear them twice.
bool reached_through_open_url(std::string_view selector, const ObjcBlock& delegate, bool open_url_added) {
    if (!open_url_added || selector != source_application_selector) return false;
    return delegate.definition_of(source_application_selector) != nullptr;
}

}  // namespace

PatchedText apply_edition_methods(std::string_view implementation, EditionMethods edition_methods) {
    PatchedText patched{std::string(implementation), {}, {}};
    RunText found;
    const std::string cleaned = without_run_text(patched.text, found);
    const std::string& old_block = found.block;
    const std::vector<ObjcBlock> blocks = objc_blocks(cleaned);
    const ObjcBlock* delegate = delegate_implementation(blocks);
    const std::optional<std::size_t> anchor = delegate ? block_anchor(cleaned, *delegate) : std::nullopt;
    if (!anchor) {
        // The text is still as it came in, with an earlier run's block and calls in place, because
        // the cleaned text is not assigned before the end.
        patched.note(edition_block, PatchOutcome::not_found);
        return patched;
    }

    const std::vector<EditionMethod> methods = parsed_methods(edition_methods);
    const bool open_url_added = !delegate->definition_of(open_url_selector);
    std::string block;
    std::vector<TextEdit> edits;
    // Held back until the block's outcome is known, so that the report lists the block before the
    // merged calls.
    std::vector<std::pair<std::string, PatchOutcome>> merges;
    for (const EditionMethod& method : methods) {
        const std::string& selector = method.parsed.selector;
        const ObjcMethod* existing = delegate->definition_of(selector);
        if (selector == remote_notification_selector) {
            // This also holds where the class has the fetching method alone: the call is merged
            // there and no plain notification method is added to the block.
            if (const ObjcMethod* fetching = delegate->definition_of(fetching_notification_selector)) existing = fetching;
        }
        // Looked up by the existing method's own selector, which is the fetching one after the
        // switch above. A skipped copy beside an existing method is reported, and the merge still
        // goes ahead.
        const ObjcMethod* skipped =
            existing ? delegate->skipped_copy_of(existing->selector) : delegate->skipped_definition_of(selector);
        if (skipped) patched.skipped(edition_block.name, *skipped, cleaned);
        // Added, it would be defined twice where that branch is compiled.
        if (!existing && skipped) continue;
        if (!existing) {
            block += '\n';
            block += added_method_text(method, *delegate);
            continue;
        }
        if (reached_through_open_url(selector, *delegate, open_url_added)) continue;
        const std::string patch = selector + " call";
        // An earlier run's unedited call is already gone from this text, so a call found here was
        // written or changed by hand, and a second would send the event twice. The edition's
        // selector is sought, not the method's, since the fetching method carries the plain one.
        if (sends_selector(cleaned.substr(existing->open_brace, existing->close_brace - existing->open_brace),
                           "SDKManager", selector)) {
            merges.emplace_back(patch, PatchOutcome::already_present);
            continue;
        }
        edits.push_back(first_statement_insertion(cleaned, *existing, merged_line(*existing)));
        // The clean-up took this call out and the edit above puts it back, so a repeat run reports
        // it as already present, not as merged.
        const bool merged_before = std::find(found.merged_selectors.begin(), found.merged_selectors.end(),
                                             selector) != found.merged_selectors.end();
        merges.emplace_back(patch, merged_before ? PatchOutcome::already_present : PatchOutcome::merged);
    }
    if (!block.empty()) {
        // Each method text ends with its own line end, so this one makes the blank line that parts
        // the last method from the anchor's line.
        block += "\n";
        edits.push_back({*anchor, *anchor, block});
    }

    // Goes through the class's methods, not the edition's, to find calls for selectors this
    // edition lacks. The clean-up has removed the unedited ones of another edition, so those left
    // are warned of and not touched.
    for (const ObjcMethod& method : delegate->methods) {
        if (!method.defined() || method.class_method || forwarded(method.selector)) continue;
        const bool this_edition = std::any_of(methods.begin(), methods.end(), [&](const EditionMethod& edition) {
            return edition.parsed.selector == merged_selector(method);
        });
        if (this_edition) continue;
        const std::string_view body = std::string_view(cleaned).substr(method.open_brace,
                                                                       method.close_brace - method.open_brace);
        if (sends_selector(body, "SDKManager", merged_selector(method))) {
            patched.warnings.push_back(RunWarning{"other_edition_method", "",
                 "the method " + method.selector + " sends " + std::string(merged_selector(method)) +
                     " to SDKManager, which this edition does not call: it was edited, so it stays; remove the call "
                     "if this edition's SDKManager does not declare it"});
        }
    }

    const std::string result = with_edits(cleaned, std::move(edits));
    PatchOutcome block_outcome = PatchOutcome::applied;
    // With no old block and a new one, the outcome stays applied; with equal blocks it is already
    // present. An old block that differs counts as replaced, even where the new one is empty and
    // the old one is simply taken out. Where both are empty, as when every method was merged, no
    // step is noted for the block.
    if (block == old_block) {
        block_outcome = PatchOutcome::already_present;
    } else if (!old_block.empty()) {
        block_outcome = PatchOutcome::replaced_other_edition;
    }
    if (!block.empty() || !old_block.empty()) patched.note(edition_block, block_outcome);
    for (const auto& [patch, outcome] : merges) {
        patched.steps.push_back({patch, outcome, ""});
    }
    patched.text = result;
    return patched;
}

}  // namespace sdkwire
