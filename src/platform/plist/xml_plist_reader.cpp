/*
 * Turns the text of an XML property list into a tree of PlistValue in one forward pass of
 * recursive descent. After the UTF-8 check and the prolog, document() hands the one value in
 * <plist> to value(), which calls array() or dictionary() for a container, and these call value()
 * again for what they hold. The methods share the cursor at_, the nesting count depth_ and the key
 * path path_. Scalars are first collected as text by content() and then converted. The first
 * problem throws an Error, so the shared state is not restored on failure and a reader serves for
 * one document.
 */
#include "platform/plist/xml_plist_reader.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/diagnostics/error.h"
#include "platform/text/source_text.h"
#include "platform/text/text_position.h"
#include "platform/text/utf8_encoding.h"

namespace sdkwire {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The slash is left out on purpose of the scan: in "<true/>" the name ends before it, and
// start_tag() finds it separately.
bool name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':';
}

// The result is a view into the caller's text, so it lives no longer than that text; a text of
// blanks alone gives an empty view.
std::string_view without_blanks(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A character that XML forbids, in a reference as in the text: the C0 controls but tab, line
// feed and carriage return, the surrogates, U+FFFE and U+FFFF, and what lies past U+10FFFF.
bool forbidden_character(std::uint32_t code) {
    return (code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0D) || (code >= 0xD800 && code <= 0xDFFF) ||
           code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF;
}

int base64_digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Base64 with blanks anywhere, "=" padding only at its end; nothing where it is not that.
std::optional<std::string> base64_decoded(std::string_view text) {
    // Digits are shifted in six bits at a time and a byte is taken out as soon as eight are there.
    // For "TWE=", T and W (19, 22) make 12 bits, which give 77 'M' and leave 4; E (4) makes 10,
    // which give 97 'a' and leave 2 that are dropped.
    std::string bytes;
    std::uint32_t bits = 0;
    int bit_count = 0;
    std::size_t digits = 0;
    std::size_t padding = 0;
    for (const char c : text) {
        if (blank(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int digit = base64_digit(c);
        if (digit < 0 || padding > 0) return std::nullopt;
        ++digits;
        // At most 12 bits are still wanted at this point, the six new ones and up to six left
        // over, so the mask cuts off only bits already written out.
        bits = ((bits << 6) | static_cast<std::uint32_t>(digit)) & 0xFFFFFF;
        bit_count += 6;
        if (bit_count >= 8) {
            bit_count -= 8;
            bytes += static_cast<char>((bits >> bit_count) & 0xFF);
        }
    }
    // A single digit over holds 6 bits and makes no byte, hence the refusal of a remainder of 1.
    // Padding may be missing altogether ("TWE" reads like "TWE="), but where it stands it must
    // fill the last group of four: "TQ=" has 2 digits and 1 sign, 3 in all, and is refused.
    if (digits % 4 == 1 || padding > 2 || (padding > 0 && (digits + padding) % 4 != 0)) return std::nullopt;
    return bytes;
}

// One start or empty-element tag: its name, and whether it closes itself.
struct Tag {
    // A view into the document's text, still good after the cursor has moved on.
    std::string_view name;
    // Where this is set no end tag follows, so the caller must not read content: it would take
    // what belongs to the enclosing element.
    bool empty = false;
};

class XmlReader {
public:
    // Text and file name are kept as a view and a reference, so both must outlive the reader.
    XmlReader(std::string_view text, const std::string& file, RepeatedKeys repeated)
        : text_(text), file_(file), repeated_(repeated) {}

    PlistValue document() {
        // This comes before all parsing because the rest goes byte by byte: in valid UTF-8 an
        // ASCII byte such as '<' or '&' never occurs inside a longer character.
        if (const auto invalid = first_invalid_utf8(text_)) {
            throw Error::at(file_, "holds text that is not valid UTF-8", invalid->line, invalid->column);
        }
        // The blank after "<?xml" tells the declaration from a processing instruction such as
        // "<?xml-stylesheet", which misc() passes over.
        if (starts("<?xml") && at_ + 5 < text_.size() && blank(text_[at_ + 5])) declaration();
        misc(true);
        // The character behind the name is looked at so that a longer name, such as <plists>, does
        // not pass for <plist>.
        if (!starts("<plist") || !(blank(peek(6)) || peek(6) == '>' || peek(6) == '/')) {
            malformed(at_, "no <plist> element where the document starts");
        }
        const std::size_t plist_start = at_;
        const Tag plist = start_tag();
        if (plist.empty) malformed(plist_start, "holds an empty <plist/>, with no value");
        misc(false);
        if (starts("</")) malformed(at_, "holds a <plist> with no value");
        PlistValue root = value();
        misc(false);
        // Three cases are told apart here for the message: another element, another end tag or
        // stray text, and the right end. The test sees only a prefix, so "</plistx>" gets through
        // it and is refused by end_tag().
        if (!starts("</plist")) {
            if (starts("<") && !starts("</")) malformed(at_, "holds a second value in <plist>, where there is one");
            malformed(at_, "has no </plist> where <plist> ends");
        }
        end_tag("plist");
        misc(false);
        if (at_ < text_.size()) malformed(at_, "holds text after </plist>");
        return root;
    }

private:
    // Parsing carries byte offsets alone; line and column are worked out here, once, when there is
    // something to report.
    [[noreturn]] void fail(std::size_t offset, const std::string& message) const {
        const TextPosition position = position_of(text_, offset);
        throw Error::at(file_, message, position.line, position.column);
    }

    // A document that is no well-formed XML property list, said as before with what is wrong.
    [[noreturn]] void malformed(std::size_t offset, const std::string& what) const {
        fail(offset, "is not a property list: it is neither binary nor a well-formed XML property list (" + what + ")");
    }

    // substr() throws when at_ is past the end, so each step must keep at_ at or below the text's
    // size. At the very end the view is empty and matches no tag.
    bool starts(std::string_view part) const { return text_.substr(at_, part.size()) == part; }
    // The NUL given past the end equals no character that callers test for, so they need no bounds
    // check of their own.
    char peek(std::size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    void skip_blanks() {
        while (at_ < text_.size() && blank(text_[at_])) ++at_;
    }

    // Past `end`, or a refusal naming `what` where it never comes.
    void skip_past(std::string_view end, std::string_view what) {
        const std::size_t found = text_.find(end, at_);
        if (found == std::string_view::npos) malformed(at_, "holds " + std::string(what) + " that is never closed");
        at_ = found + end.size();
    }

    void declaration() {
        const std::size_t start = at_;
        const std::size_t end = text_.find("?>", at_);
        if (end == std::string_view::npos) malformed(start, "holds an XML declaration that is never closed");
        const std::string_view inside = text_.substr(at_, end - at_);
        const std::size_t encoding = inside.find("encoding");
        // A declaration that names no encoding passes, as the text has already been checked as
        // UTF-8.
        if (encoding != std::string_view::npos) {
            // Past the 8 letters of "encoding", then over the equals sign and the blanks on either
            // side of it.
            std::size_t at = encoding + 8;
            while (at < inside.size() && (blank(inside[at]) || inside[at] == '=')) ++at;
            if (at < inside.size() && (inside[at] == '"' || inside[at] == '\'')) {
                const std::size_t close = inside.find(inside[at], at + 1);
                // A name whose quote is not closed becomes empty here and so fails the comparison
                // below.
                std::string name(inside.substr(at + 1, close == std::string_view::npos ? 0 : close - at - 1));
                // Encoding names are compared without regard to case, so "utf-8" is accepted like
                // "UTF-8".
                for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
                if (name != "UTF-8" && name != "UTF8") {
                    fail(start, "declares the encoding " + std::string(inside.substr(at + 1, close - at - 1)) +
                                    ", where only UTF-8 is read");
                }
            }
        }
        at_ = end + 2;
    }

    // Blanks, comments and processing instructions; before the root a DOCTYPE too.
    void misc(bool before_root) {
        // Every branch but the last moves the cursor forward, so the loop ends, with the cursor on
        // a tag, on text or at the end of the document. A DOCTYPE met when before_root is false is
        // left standing, and the caller then refuses it.
        for (;;) {
            skip_blanks();
            if (starts("<!--")) {
                skip_past("-->", "a comment");
            } else if (starts("<?")) {
                skip_past("?>", "a processing instruction");
            } else if (before_root && starts("<!DOCTYPE")) {
                doctype();
            } else {
                return;
            }
        }
    }

    // Onto the first of `stops` that stands outside quoted text, or the text's end.
    void skip_to_unquoted(std::string_view stops) {
        // Holds the quote character that is open, or 0. Only the same character closes it, so the
        // apostrophe and the '>' in version="it's > 1" are both passed over. A quote left open
        // runs to the end of the text, which callers must check for.
        char quote = 0;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (stops.find(c) != std::string_view::npos) {
                return;
            }
        }
    }

    void doctype() {
        const std::size_t start = at_;
        // Whichever comes first decides: '>' ends the DOCTYPE, '[' opens an internal subset.
        // Either one inside a quoted identifier does not count.
        skip_to_unquoted("[>");
        if (at_ >= text_.size()) malformed(start, "holds a DOCTYPE that is never closed");
        if (text_[at_] == '[') {
            fail(at_, "holds an internal DTD subset in its DOCTYPE, which a property list has none of");
        }
        ++at_;
    }

    // May be empty, as after "< "; callers compare the result with the names they know, and an
    // empty one equals none of them.
    std::string_view name() {
        const std::size_t start = at_;
        while (at_ < text_.size() && name_character(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    // At "<name ...>" or "<name .../>": attributes are passed over.
    Tag start_tag() {
        const std::size_t start = at_;
        ++at_;
        Tag tag{name(), false};
        // Stopping at '<' as well makes a tag without its '>' fail here, at its own start, instead
        // of swallowing the tag that follows.
        skip_to_unquoted("<>");
        if (at_ < text_.size() && text_[at_] == '>') {
            // The index is valid because at least the '<' stands before the cursor. A quoted
            // attribute value that ends in a slash does not count, since its closing quote comes
            // last.
            tag.empty = text_[at_ - 1] == '/';
            ++at_;
            return tag;
        }
        malformed(start, "holds a tag <" + std::string(tag.name) + " that is never closed");
    }

    // Blanks may stand before the '>' but not before the name: "</dict >" passes, "</ dict>"
    // yields an empty name and is refused.
    void end_tag(std::string_view expected) {
        const std::size_t start = at_;
        if (!starts("</"))
            malformed(start, "has no </" + std::string(expected) + "> where <" + std::string(expected) + "> ends");
        at_ += 2;
        const std::string_view found = name();
        skip_blanks();
        if (found != expected || peek(0) != '>') {
            malformed(start, "has </" + std::string(found) + "> where </" + std::string(expected) + "> belongs");
        }
        ++at_;
    }

    // The character data of an element up to its end tag: entities and character references
    // replaced, CDATA sections taken as they are, comments and processing instructions left out.
    // `as_written`: every character as it stands between the tags, markup included, as Apple's
    // reader takes an integer or a date, so that a reference or a comment in one makes it none.
    std::string content(std::string_view element, bool as_written = false) {
        std::string result;
        for (;;) {
            // With as_written an ampersand is no stopping point, so "&#49;" reaches the integer
            // reading as those five characters and is not turned into 1.
            const std::size_t next = text_.find_first_of(as_written ? "<" : "<&", at_);
            if (next == std::string_view::npos) {
                malformed(at_, "has no </" + std::string(element) + "> where <" + std::string(element) + "> ends");
            }
            result.append(text_.substr(at_, next - at_));
            at_ = next;
            const std::size_t markup = at_;
            if (text_[at_] == '&') {
                reference(result);
            } else if (starts("<![CDATA[")) {
                skip_past("]]>", "a CDATA section");
                // 9 is the length of the opening mark and 3 that of the closing one: for
                // "<![CDATA[a]]>", 13 characters, 13 - 3 - 9 leaves 1, the "a". The opening mark
                // has no ']' in it, so the count cannot fall below zero.
                result.append(as_written ? text_.substr(markup, at_ - markup)
                                         : text_.substr(markup + 9, at_ - 3 - markup - 9));
            } else if (starts("<!--") || starts("<?")) {
                skip_past(starts("<!--") ? "-->" : "?>", starts("<!--") ? "a comment" : "a processing instruction");
                // Were the markup dropped here too, "1<!--x-->2" would read as the integer 12.
                if (as_written) result.append(text_.substr(markup, at_ - markup));
            } else if (starts("</")) {
                end_tag(element);
                return result;
            } else {
                malformed(at_, "holds an element inside <" + std::string(element) + ">, which holds text only");
            }
        }
    }

    void reference(std::string& result) {
        const std::size_t start = at_;
        const std::size_t end = text_.find(';', at_);
        // The limit allows 11 characters between '&' and ';', enough for "#x10FFFF" with 8, and
        // keeps a bare ampersand from being paired with a semicolon far behind it.
        if (end == std::string_view::npos || end - at_ > 12) malformed(start, "holds an & that starts no reference");
        const std::string_view name_text = text_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        for (const auto& [entity, character] : {std::pair{"lt", '<'}, std::pair{"gt", '>'}, std::pair{"amp", '&'},
                                                std::pair{"quot", '"'}, std::pair{"apos", '\''}}) {
            if (name_text == entity) {
                result += character;
                return;
            }
        }
        if (!name_text.starts_with('#')) {
            fail(start, "holds the entity &" + std::string(name_text) +
                            "; where a property list knows only &lt; &gt; &amp; &quot; and &apos;");
        }
        std::string_view digits = name_text.substr(1);
        int base = 10;
        if (!digits.empty() && (digits.front() == 'x' || digits.front() == 'X')) {
            base = 16;
            digits.remove_prefix(1);
        }
        std::uint32_t code = 0;
        // "&#;" and "&#x;" have no digits at all and start out as invalid.
        bool valid = !digits.empty();
        for (const char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) valid = false;
            // Once past 0x10FFFF the code stays as it is: one more step from the limit still fits
            // 32 bits, so nothing wraps round into a permitted character, and
            // forbidden_character() refuses the result. For "#x41" the steps are 4, then 4 * 16 +
            // 1 = 65, 'A'.
            if (code <= 0x10FFFF)
                code = code * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
        }
        if (!valid) fail(start, "holds the character reference &" + std::string(name_text) + "; which is no number");
        if (forbidden_character(code)) {
            fail(start, "holds the character reference &" + std::string(name_text) + "; to a " +
                            (code < 0x20 ? "control character" : "character") + " that XML forbids");
        }
        append_utf8(result, code);
    }

    // The cursor must stand on the value's '<', so callers run misc() first; on return it is just
    // behind the value's last tag.
    PlistValue value() {
        const std::size_t start = at_;
        if (!starts("<") || starts("</")) {
            if (at_ >= text_.size()) malformed(start, "ends where a value must be");
            malformed(start,
                      starts("</") ? "has an end tag where a value must be" : "holds text where a value must be");
        }
        const Tag tag = start_tag();
        const std::string_view kind = tag.name;
        // Containers branch off before content() is called, because content() refuses any element
        // inside.
        if (kind == "dict") return dictionary(tag);
        if (kind == "array") return array(tag);
        const bool number_or_date = kind == "integer" || kind == "date";
        // An empty element counts as one with empty text: <string/> is an empty string and <data/>
        // has no bytes, while <integer/>, <date/> and <real/> are refused by their conversions.
        const std::string text = tag.empty ? std::string() : content(kind, number_or_date);
        if (kind == "string") return text;
        if (kind == "true" || kind == "false") {
            // Blanks between the tags are tolerated, so "<true> </true>" is true.
            if (!without_blanks(text).empty())
                malformed(start, "holds text in <" + std::string(kind) + ">, which has none");
            return kind == "true";
        }
        if (kind == "integer") return value_or_refusal(file_, "integer", path_, read_integer_text(text));
        if (kind == "date") return value_or_refusal(file_, "date", path_, read_date_text(text));
        if (kind == "real") return real(text);
        if (kind == "data") {
            const auto bytes = base64_decoded(text);
            if (!bytes) throw Error::at(file_, "the data at " + rendered_key_path(path_) + " is not Base64");
            return PlistData{*bytes};
        }
        if (kind == "key") malformed(start, "holds a <key> outside a dictionary");
        malformed(start, "holds the element <" + std::string(kind) + ">, which a property list has none of");
    }

    // As strtod reads a number, the whole text: infinities and NaN included.
    PlistValue real(const std::string& text) const {
        const std::string trimmed(without_blanks(text));
        char* end = nullptr;
        const double number = trimmed.empty() ? 0 : std::strtod(trimmed.c_str(), &end);
        // strtod stops at the first character it cannot use, so the end it reports must be the end
        // of the text: "1.5x" stops before the x and is refused. The blanks are trimmed beforehand
        // because trailing ones would stop it too.
        if (trimmed.empty() || end != trimmed.c_str() + trimmed.size()) {
            throw Error::at(file_, "the real at " + rendered_key_path(path_) + " is not a number");
        }
        return number;
    }

    // Each container calls this before it reads its items, which bounds the recursion through
    // value(): level 512 is read, level 513 refused. The caller lowers depth_ again when it is
    // done, for an empty container too.
    void enter() {
        if (++depth_ > max_plist_depth) {
            throw Error::at(file_, "nests dictionaries and arrays more than " + std::to_string(max_plist_depth) +
                                       " levels deep, far more than an app property list");
        }
    }

    PlistValue array(const Tag& tag) {
        enter();
        PlistArray items;
        if (!tag.empty) {
            for (;;) {
                misc(false);
                if (starts("</")) break;
                // The number of items read so far is the index of the one about to be read, 0 for
                // the first.
                path_.emplace_back(items.size());
                items.push_back(value());
                path_.pop_back();
            }
            end_tag("array");
        }
        --depth_;
        return items;
    }

    PlistValue dictionary(const Tag& tag) {
        enter();
        PlistDictionary entries;
        if (!tag.empty) {
            for (;;) {
                misc(false);
                if (starts("</")) break;
                const std::size_t key_start = at_;
                // A prefix test only, which "<keys>" passes as well; the name is compared in full
                // once the tag has been read.
                if (!starts("<key")) malformed(key_start, "holds a value where a dictionary's <key> must be");
                const Tag key_tag = start_tag();
                if (key_tag.name != "key") malformed(key_start, "holds a value where a dictionary's <key> must be");
                std::string key = key_tag.empty ? std::string() : content("key");
                misc(false);
                // Checked before value() is called so that the message can name the key that lacks
                // its value; two keys in a row end up here.
                if (starts("</") || starts("<key") || at_ >= text_.size()) {
                    malformed(key_start, "holds the key \"" + key + "\" without a value");
                }
                // The path holds a pointer to this local string, so the key must stay in place
                // until pop_back(); that is why it is moved into the dictionary only further down.
                // A refusal inside value() renders the path while the string is still alive.
                path_.emplace_back(&key);
                PlistValue item = value();
                path_.pop_back();
                // Keys are compared after references are replaced, so "&#97;" repeats "a". The
                // value has been read by now, so a repeated key whose value is unreadable is
                // refused for the value.
                if (entries.contains(key) && repeated_ == RepeatedKeys::refused) {
                    fail(key_start, "holds the key \"" + key + "\" twice in one dictionary");
                }
                // Under last_kept a repeated key replaces the earlier value: "a" with 1 and then
                // "a" with 2 leaves 2.
                entries.insert_or_assign(std::move(key), std::move(item));
            }
            end_tag("dict");
        }
        --depth_;
        return entries;
    }

    std::string_view text_;
    const std::string& file_;
    RepeatedKeys repeated_;
    // Byte offset of the next unread character, from 0 to the size of the text.
    std::size_t at_ = 0;
    std::size_t depth_ = 0;
    // Grows and shrinks in step with the recursion, so at any refusal it names the value being
    // read.
    KeyPath path_;
};

}  // namespace

PlistValue read_xml_property_list(std::string_view text, const std::string& file, RepeatedKeys repeated) {
    // The reader lasts for this one expression; the returned tree owns its strings and does not
    // point into the text.
    return XmlReader(text, file, repeated).document();
}

}  // namespace sdkwire
