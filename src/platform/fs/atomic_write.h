#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/fs/file_text.h"

namespace sdkwire {

// Replaces the file at `path` with `content` so that a reader sees either the old file or the new
// one, never a part: the content goes to a temporary file beside the target, is flushed to the
// disk and renamed over it. A symbolic link is followed to the file it leads to, which is the one
// replaced. The file keeps its permission bits (and its owner where the process may set it); a
// new file gets 0644 less the umask. A file this user may not open for writing (access(2), W_OK)
// is refused as read-only, although the rename alone could replace it. Any failure throws Error
// and leaves the old file as it was and no temporary file behind.
void replace_file_atomically(const std::string& path, std::string_view content);

// The same with the content in pieces, written one after another. `check` is shown the content
// as the temporary file holds it, flushed, before the rename; what it throws leaves the old file
// as it was and no temporary file behind. Gives the new file's content, read back from it, with
// its stamp, into the memory `take_room` gives once every piece is written (the buffer the pieces
// lie in, which is no longer needed then), where that is large enough.
FileText replace_file_atomically_checked(const std::string& path, std::span<const std::string_view> pieces,
                                         const std::function<void(std::string_view)>& check,
                                         const std::function<std::string()>& take_room);

// Whether a folder entry's name is that of a temporary file a replacement of the file named
// `file_name` in that folder makes: "." and that name (shortened where long), ".sdkwire-" and six
// characters. Such a file stays only where the process was killed during the replacement.
bool is_temporary_of(std::string_view entry_name, std::string_view file_name);

}  // namespace sdkwire
