#include "platform/xcodeproj/project_text_reader.h"

#include <cstring>
#include <optional>

#include "platform/diagnostics/error.h"
#include "platform/text/hex.h"
#include "platform/text/text_position.h"
#include "platform/text/utf8_encoding.h"
#include "platform/xcodeproj/bare_text.h"

namespace sdkwire::pbx {

namespace {

// Deeper nesting than any project file has is taken for a broken or hostile file.
constexpr int max_depth = 100;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool is_high_surrogate(unsigned code) { return code >= 0xD800 && code <= 0xDBFF; }
bool is_low_surrogate(unsigned code) { return code >= 0xDC00 && code <= 0xDFFF; }

std::string describe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7F) return std::string("'") + c + "'";
    return "byte 0x" + hex_digits(byte, 2);
}

class Reader {
public:
    Reader(std::string_view text, ReadEvents& events, const EntriesReadElsewhere* elsewhere = nullptr)
        : text_(text), events_(events), elsewhere_(elsewhere) {}

    void read_document() {
        skip_space();
        if (at_end()) fail("the file holds no project: it is empty", pos_);
        read_value();
        skip_space();
        if (!at_end()) fail("unexpected text after the end of the project", pos_);
    }

    // The entries of a dictionary `depth` deep from `start`, up to the "}" that closes it: where
    // that "}" stands.
    std::size_t read_entries_from(std::size_t start, int depth) {
        pos_ = start;
        depth_ = depth;
        read_entries(start);
        return pos_;
    }

private:
    [[noreturn]] void fail(std::string message, std::size_t offset) { throw ReadProblem{std::move(message), offset}; }

    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }

    // The scanning loops work on a local position: stores through the text's bytes could reach
    // a member as far as the compiler knows, so it would write the member back at every byte.
    void skip_space() {
        const char* const data = text_.data();
        const std::size_t size = text_.size();
        std::size_t at = pos_;
        while (at < size) {
            const char c = data[at];
            if (is_space(c)) {
                ++at;
            } else if (c == '/' && at + 1 < size && data[at + 1] == '*') {
                at = comment_end(at);
            } else if (c == '/' && at + 1 < size && data[at + 1] == '/') {
                const void* newline = std::memchr(data + at + 2, '\n', size - at - 2);
                at = newline == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(newline) - data) + 1;
            } else {
                break;
            }
        }
        pos_ = at;
    }

    // Just past the "*/" closing the comment that opens at `start`.
    std::size_t comment_end(std::size_t start) {
        const char* const data = text_.data();
        const std::size_t size = text_.size();
        for (std::size_t at = start + 2; at < size;) {
            const void* star = std::memchr(data + at, '*', size - at);
            if (star == nullptr) break;
            at = static_cast<std::size_t>(static_cast<const char*>(star) - data) + 1;
            if (at < size && data[at] == '/') return at + 1;
        }
        fail("unterminated comment", start);
    }

    void expect(char wanted, const char* what) {
        skip_space();
        if (at_end()) fail(std::string("unexpected end of file: expected ") + what, pos_);
        if (peek() != wanted) fail(std::string("expected ") + what + ", found " + describe(peek()), pos_);
        ++pos_;
    }

    void read_value() {
        skip_space();
        if (at_end()) fail("unexpected end of file: expected a value", pos_);
        events_.value_start(pos_);
        const char c = peek();
        if (c == '{') {
            read_dict();
        } else if (c == '(') {
            read_list();
        } else if (c == '"' || read_bare[static_cast<unsigned char>(c)]) {
            events_.text(read_string());
        } else {
            fail("expected a value, found " + describe(c), pos_);
        }
    }

    void enter(std::size_t offset) {
        if (++depth_ > max_depth) fail("values nested more than " + std::to_string(max_depth) + " levels deep", offset);
    }

    void read_dict() {
        const std::size_t start = pos_++;
        enter(start);
        events_.begin_dict(start);
        read_entries(start);
        ++pos_;
        --depth_;
        events_.end_dict();
    }

    // Up to the "}" closing the dictionary opened at `start`, which is left unread.
    void read_entries(std::size_t start) {
        for (;;) {
            skip_space();
            if (at_end()) fail("unexpected end of file: the dictionary opened here is not closed", start);
            const char c = peek();
            if (c == '}') return;
            if (elsewhere_ != nullptr && pos_ == elsewhere_->offset && depth_ == elsewhere_->depth) {
                if (const std::optional<std::size_t> end = elsewhere_->take()) {
                    pos_ = *end;
                    continue;
                }
            }
            if (c != '"' && !read_bare[static_cast<unsigned char>(c)])
                fail("expected a key or '}', found " + describe(c), pos_);
            const std::size_t key_offset = pos_;
            events_.key(read_string(), key_offset);
            expect('=', "'=' after the key");
            read_value();
            expect(';', "';' after the value");
            events_.entry_end(pos_);
        }
    }

    void read_list() {
        const std::size_t start = pos_++;
        enter(start);
        events_.begin_list();
        for (;;) {
            skip_space();
            if (at_end()) fail("unexpected end of file: the list opened here is not closed", start);
            if (peek() == ')') {
                ++pos_;
                break;
            }
            read_value();
            const std::size_t value_end = pos_;
            skip_space();
            if (at_end()) fail("unexpected end of file: the list opened here is not closed", start);
            if (peek() == ',') {
                events_.item_end(++pos_);
            } else if (peek() == ')') {
                events_.item_end(value_end);
            } else {
                fail("expected ',' or ')' in the list, found " + describe(peek()), pos_);
            }
        }
        --depth_;
        events_.end_list();
    }

    std::string_view read_string() {
        const char* const data = text_.data();
        const std::size_t size = text_.size();
        if (data[pos_] != '"') {
            const std::size_t start = pos_;
            std::size_t end = start;
            while (end < size && read_bare[static_cast<unsigned char>(data[end])]) ++end;
            pos_ = end;
            return text_.substr(start, end - start);
        }
        const std::size_t quote = pos_;
        const std::size_t start = quote + 1;
        std::size_t end = start;
        while (end < size && data[end] != '"' && data[end] != '\\') ++end;
        pos_ = end;
        if (pos_ >= size) fail("unterminated quoted text", quote);
        if (data[pos_] == '"') return text_.substr(start, pos_++ - start);
        decoded_.assign(text_.substr(start, pos_ - start));
        while (pos_ < text_.size() && text_[pos_] != '"') {
            const char c = text_[pos_++];
            if (c != '\\') {
                decoded_ += c;
                continue;
            }
            if (pos_ >= text_.size()) break;
            read_escape();
        }
        if (pos_ >= text_.size()) fail("unterminated quoted text", quote);
        ++pos_;
        return decoded_;
    }

    static constexpr const char* lone_surrogate =
        "a \\U escape names half of a UTF-16 surrogate pair without the other half, which no UTF-8 text can "
        "hold";

    // The up to four hexadecimal digits after "\U"; nothing when there is none.
    std::optional<unsigned> read_unicode_digits() {
        unsigned code = 0;
        int digits = 0;
        for (; digits < 4 && pos_ < text_.size() && hex_digit_value(text_[pos_]) >= 0; ++digits)
            code = code * 16 + static_cast<unsigned>(hex_digit_value(text_[pos_++]));
        if (digits == 0) return std::nullopt;
        return code;
    }

    // After a backslash: the escapes of the property-list text format.
    void read_escape() {
        const char c = text_[pos_++];
        switch (c) {
            case 'n': decoded_ += '\n'; return;
            case 't': decoded_ += '\t'; return;
            case 'r': decoded_ += '\r'; return;
            case 'a': decoded_ += '\a'; return;
            case 'b': decoded_ += '\b'; return;
            case 'f': decoded_ += '\f'; return;
            case 'v': decoded_ += '\v'; return;
            case 'U': {
                const std::size_t escape = pos_ - 2;
                const std::optional<unsigned> code = read_unicode_digits();
                if (!code) {
                    decoded_ += 'U';
                } else if (is_high_surrogate(*code) && text_.substr(pos_).starts_with("\\U")) {
                    // A character beyond the first 65,536 is written as a UTF-16 pair of escapes.
                    pos_ += 2;
                    const std::optional<unsigned> low = read_unicode_digits();
                    if (!low || !is_low_surrogate(*low)) fail(lone_surrogate, escape);
                    append_utf8(decoded_, 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00));
                } else if (is_high_surrogate(*code) || is_low_surrogate(*code)) {
                    fail(lone_surrogate, escape);
                } else {
                    append_utf8(decoded_, *code);
                }
                return;
            }
            default:
                if (c >= '0' && c <= '7') {
                    unsigned code = static_cast<unsigned>(c - '0');
                    for (int digits = 1; digits < 3 && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '7';
                         ++digits)
                        code = code * 8 + static_cast<unsigned>(text_[pos_++] - '0');
                    decoded_ += static_cast<char>(code & 0xFF);
                    return;
                }
                decoded_ += c;  // \" \\ \' and any other character stand for themselves
        }
    }

    std::string_view text_;
    ReadEvents& events_;
    const EntriesReadElsewhere* elsewhere_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::string decoded_;
};

}  // namespace

namespace {

[[noreturn]] void report(std::string_view text, const std::string& path, const ReadProblem& problem) {
    const TextPosition position = position_of(text, problem.offset);
    throw Error::at(path, problem.message, position.line, position.column);
}

}  // namespace

void read_project_text(std::string_view text, const std::string& path, ReadEvents& events,
                       const EntriesReadElsewhere* elsewhere) {
    try {
        Reader(text, events, elsewhere).read_document();
    } catch (const ReadProblem& problem) {
        report(text, path, problem);
    }
}

std::size_t read_dictionary_entries(std::string_view text, std::size_t start, int depth, const std::string& path,
                                    ReadEvents& events) {
    try {
        return Reader(text, events).read_entries_from(start, depth);
    } catch (const ReadProblem& problem) {
        report(text, path, problem);
    }
}

}  // namespace sdkwire::pbx
