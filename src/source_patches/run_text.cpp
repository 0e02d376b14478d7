/*
 * Builds the exact lines a run writes into the engine's Objective-C sources and finds them again
 * by comparing text. The same builders serve both directions: sdk_call gives the call,
 * statement_line makes it a line, and run_bodies combines them into the method bodies that
 * is_run_edition_method accepts. A change to a builder's spacing or wording therefore also changes
 * which text already in a project is recognised. The functions hold no state, and their offsets
 * are valid only for the text from which the blocks and methods were read.
 */
#include "source_patches/run_text.h"

#include <utility>

namespace sdkwire {
namespace {

bool starts_line(std::string_view text, std::size_t offset) { return offset == 0 || text[offset - 1] == '\n'; }

// The bodies an edition block's method has: the SDK call alone, then "return YES;" (the China
// edition), returned (the Oversea edition), or followed by a return through an older URL method.
std::vector<std::string> run_bodies(const ObjcMethod& method) {
    // Built from the method's own parameter names, so "app" or "application" both match as long as
    // the signature and the call agree.
    const std::string call = sdk_call(method.selector, method.parameter_names);
    std::vector<std::string> bodies = {statement_line(call + ";"), statement_line(call + ";") + "    return YES;\n",
                                       statement_line("return " + call + ";")};
    for (const std::string& older : older_url_returns(method)) bodies.push_back(statement_line(call + ";") + older);
    return bodies;
}

}  // namespace

std::optional<std::size_t> end_line_of(std::string_view text, const ObjcBlock& block) {
    if (block.end >= text.size()) return std::nullopt;
    const std::size_t line_start = line_start_of(text, block.end);
    // Only blanks may precede "@end": for "} @end" the line start lies before the brace, and text
    // put there would land inside the method.
    if (text.substr(line_start, block.end - line_start).find_first_not_of(" \t") != std::string_view::npos)
        return std::nullopt;
    return line_start;
}

std::optional<std::size_t> before_class_end(std::string_view text, const ObjcBlock& delegate) {
    const std::optional<std::size_t> end_line = end_line_of(text, delegate);
    // Keeps the subtraction below from wrapping when the file is shorter than the callback text.
    if (end_line && *end_line > callback_method_text.size()) {
        // One more line end stands between the callback text and the "@end" line, hence the extra
        // 1. The callback text opens with a line end of its own, so the start of its signature
        // line is callback + 1.
        const std::size_t callback = *end_line - 1 - callback_method_text.size();
        if (text.substr(callback, callback_method_text.size()) == callback_method_text) return callback + 1;
    }
    return end_line;
}

std::vector<std::string> selector_keywords(std::string_view selector) {
    std::vector<std::string> keywords;
    std::size_t from = 0;
    for (std::size_t colon = selector.find(':'); colon != std::string_view::npos; colon = selector.find(':', from)) {
        keywords.emplace_back(selector.substr(from, colon - from));
        from = colon + 1;
    }
    // A selector without a colon, such as "window", takes no argument and is its own single
    // keyword.
    if (keywords.empty()) keywords.emplace_back(selector);
    return keywords;
}

std::string sdk_call(std::string_view selector, const std::vector<std::string>& parameters) {
    const std::vector<std::string> keywords = selector_keywords(selector);
    std::string call = "[SDKManager.getInstance";
    for (std::size_t index = 0; index < keywords.size(); ++index) {
        call += " " + keywords[index];
        // With "application:openURL:options:" and app, url, opts this gives
        // "[SDKManager.getInstance application:app openURL:url options:opts]". A keyword beyond
        // the parameters gets no colon.
        if (index < parameters.size()) call += ":" + parameters[index];
    }
    return call + "]";
}

std::string statement_line(std::string_view statement) { return "    " + std::string(statement) + "\n"; }

std::vector<std::string> older_url_returns(const ObjcMethod& method) {
    // The count is checked because the three names are read by index below.
    if (method.selector != "application:openURL:options:" || method.parameter_names.size() != 3) return {};
    const std::string& application = method.parameter_names[0];
    const std::string& url = method.parameter_names[1];
    const std::string& options = method.parameter_names[2];
    return {"    return [self application:" + application + " openURL:" + url + " sourceApplication:" + options +
                "[UIApplicationOpenURLOptionsSourceApplicationKey] annotation:" + options +
                "[UIApplicationOpenURLOptionsAnnotationKey]];\n",
            "    return [self application:" + application + " handleOpenURL:" + url + "];\n"};
}

std::size_t first_statement_offset(std::string_view text, const ObjcMethod& method) {
    return next_line_of(text, method.open_brace);
}

TextEdit first_statement_insertion(std::string_view text, const ObjcMethod& method, std::string_view line) {
    const std::size_t first = first_statement_offset(text, method);
    // Equality is the empty body whose "}" opens the next line; the line still fits before it. For
    // "{ return; }" on one line the next line is past the brace, so the edit goes after "{" with a
    // line end of its own.
    if (first <= method.close_brace) return {first, first, std::string(line)};
    std::string inserted(1, '\n');
    inserted += line;
    return {method.open_brace + 1, method.open_brace + 1, std::move(inserted)};
}

std::optional<std::pair<std::size_t, std::size_t>> run_statement(std::string_view text, const ObjcMethod& method,
                                                                 std::string_view line) {
    const std::size_t first = first_statement_offset(text, method);
    // The bounds check comes first, as it also keeps substr within the text.
    if (first < method.close_brace && text.substr(first, line.size()) == line) {
        return std::pair{first, first + line.size()};
    }
    const std::size_t after_signature = next_line_of(text, method.start);
    if (after_signature < method.open_brace && text.substr(after_signature, line.size()) == line) {
        return std::pair{after_signature, after_signature + line.size()};
    }
    return std::nullopt;
}

bool is_run_edition_method(std::string_view text, const ObjcMethod& method) {
    if (!method.defined() || !starts_line(text, method.start) || method.end >= text.size()) return false;
    // Without a line end, npos + 1 wraps to 0, which cannot be the brace's offset, so the method
    // is refused.
    const std::size_t signature_end = text.find('\n', method.start);
    if (signature_end + 1 != method.open_brace || text.substr(method.open_brace, 2) != "{\n") return false;
    if (!starts_line(text, method.close_brace) || text[method.end] != '\n') return false;
    // "{" and its line end were checked above, so "}" is at least two past the open brace and the
    // length cannot wrap. One extra statement or space makes the method the user's.
    const std::string_view body = text.substr(method.open_brace + 2, method.close_brace - method.open_brace - 2);
    for (const std::string& run_body : run_bodies(method)) {
        if (body == run_body) return true;
    }
    return false;
}

std::optional<std::pair<std::size_t, std::size_t>> run_edition_block_before(std::string_view text,
                                                                            const std::vector<ObjcMethod>& methods,
                                                                            std::size_t anchor) {
    // The block is "\n" before each method and one "\n" after the last, inserted at a line's start.
    if (anchor < 2 || text[anchor - 1] != '\n') return std::nullopt;
    std::optional<std::size_t> block_start;
    // Walks upwards from the block's last line end. With a method from 100 whose line end is at
    // 149, and the anchor at 151, the cursor is 150 and matches 149 + 1; the block then starts at
    // 99, and a method above it must have its line end at 98.
    std::size_t cursor = anchor - 1;
    for (;;) {
        const ObjcMethod* before = nullptr;
        for (const ObjcMethod& method : methods) {
            if (method.defined() && method.end + 1 == cursor) before = &method;
        }
        // Stops at the first method that a run did not write, so the user's methods above stay out
        // of the range.
        if (!before || !is_run_edition_method(text, *before) || before->start < 2 || text[before->start - 1] != '\n')
            break;
        block_start = before->start - 1;
        cursor = before->start - 1;
    }
    if (!block_start) return std::nullopt;
    return std::pair{*block_start, anchor};
}

}  // namespace sdkwire
