#include "env_file.h"

#include <algorithm>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"

namespace sdkwire {

std::string_view trimmed_blanks(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A value as the common .env form writes it, from the text after "=": in matching single or
// double quotes it is what stands between them, blanks included; bare, it ends where a "#" after
// a blank starts a comment, and blanks around it are ignored.
std::string value_of(std::string_view after_equals, const std::string& path, std::size_t line_number) {
    const std::string_view text = trimmed_blanks(after_equals);
    if (!text.empty() && (text.front() == '"' || text.front() == '\'')) {
        const char quote = text.front();
        const auto closing = text.find(quote, 1);
        if (closing == std::string_view::npos) {
            throw Error::at(path, "this line opens a quote that it does not close", line_number);
        }
        const std::string_view rest = trimmed_blanks(text.substr(closing + 1));
        if (!rest.empty() && !rest.starts_with('#')) {
            throw Error::at(path, "this line holds more than its quoted value (only a # comment may follow it)",
                            line_number);
        }
        const std::string_view value = text.substr(1, closing - 1);
        // Other readers of the form take backslash escapes in double quotes; this one does not,
        // and says so rather than take a different value than they would.
        if (quote == '"' && value.find('\\') != std::string_view::npos) {
            throw Error::at(path,
                            "this line's double-quoted value holds a backslash, and escapes are not read; put "
                            "the value in single quotes, where every character stands for itself",
                            line_number);
        }
        return std::string(value);
    }
    std::size_t end = after_equals.size();
    for (std::size_t at = 1; at < after_equals.size(); ++at) {
        if (after_equals[at] == '#' && is_blank(after_equals[at - 1])) {
            end = at;
            break;
        }
    }
    return std::string(trimmed_blanks(after_equals.substr(0, end)));
}

}  // namespace

// Messages about the file name its lines by number only: a line that is not what it should be
// may well hold a secret.
std::vector<EnvSetting> read_env_file(const std::string& path,
                                      const std::function<void(std::string_view name, std::size_t line)>& check_name) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    constexpr std::string_view export_word = "export";
    std::string content = disk().read_file(path);
    if (content.starts_with(byte_order_mark)) content.erase(0, byte_order_mark.size());
    std::vector<EnvSetting> values;
    std::size_t line_number = 0;
    for (std::size_t start = 0; start <= content.size();) {
        const auto end = std::min(content.find('\n', start), content.size());
        std::string_view line(content.data() + start, end - start);
        start = end + 1;
        ++line_number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trimmed_blanks(line);
        if (line.empty() || line.starts_with('#')) continue;
        if (line.starts_with(export_word) && line.size() > export_word.size() && is_blank(line[export_word.size()])) {
            line = trimmed_blanks(line.substr(export_word.size()));
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw Error::at(path, "this line is not a NAME=value setting", line_number);
        }
        const std::string_view name = trimmed_blanks(line.substr(0, equals));
        check_name(name, line_number);
        for (const EnvSetting& earlier : values) {
            if (earlier.name == name) {
                throw Error::at(path, "this line sets " + std::string(name) + " a second time", line_number);
            }
        }
        values.push_back({std::string(name), value_of(line.substr(equals + 1), path, line_number), line_number});
    }
    return values;
}

}  // namespace sdkwire
