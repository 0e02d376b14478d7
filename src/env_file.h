#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sdkwire {

// A setting of a file in the common .env form: NAME=value lines, blank lines and lines starting
// with "#" allowed, an optional "export " before the name, a value in matching single or double
// quotes taken without them (no escapes read: a backslash in double quotes is refused), a "#"
// after a blank in a bare value starting a comment, spaces and tabs around name and bare value
// ignored, and a UTF-8 byte-order mark at the start accepted.
struct EnvSetting {
    std::string name;
    std::string value;
    std::size_t line = 0;
};

// Every setting of the file, in its order. `check_name` is called on each name with its line, and
// throws where the name does not belong in the file. Throws Error naming the file and the line for
// a malformed line or a name set twice; a message never shows a value, which may be a secret.
std::vector<EnvSetting> read_env_file(const std::string& path,
                                      const std::function<void(std::string_view name, std::size_t line)>& check_name);

std::string_view trimmed_blanks(std::string_view text);

}  // namespace sdkwire
