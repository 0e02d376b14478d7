#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace sdkwire {

// The head of AppDelegate.mm after which the bridge's include goes: the first run of whole lines,
// each a comment line starting "//" in its first column (not a line of the run's bridge block) or
// an "#import" or "#include" line, whose leading whitespace may take in blank lines before it.
// Read in one pass, so that no text (blank lines by the thousand, a line of megabytes) makes the
// search give up. The offset just past the run's last line end, or nothing where there is none.
std::optional<std::size_t> directive_run_end(std::string_view text);

}  // namespace sdkwire
