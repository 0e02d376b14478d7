#include "platform/fs/parent_folder.h"

#include <fcntl.h>

#include "platform/fs/paths.h"

namespace sdkwire {

EntryInParent open_parent_of(const std::string& path) {
    const std::string_view entry = without_trailing_slashes(path);
    const std::string parent = textual_parent(entry);
    return {UniqueFd(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
            std::string(last_component(entry))};
}

}  // namespace sdkwire
