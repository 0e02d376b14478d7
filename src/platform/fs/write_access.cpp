#include "platform/fs/write_access.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/fs/paths.h"

namespace sdkwire {
namespace {

// Only a refusal for want of permission counts; any other failure (a missing file, say) is left
// to the step that reads or writes the file, which names it in its own words.
bool refused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The folder that holds the file the path leads to, links followed.
std::string folder_of_file_reached(const std::string& path) {
    const std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr), &::free);
    const std::string folder = textual_parent(resolved ? std::string(resolved.get()) : path);
    return folder.empty() ? "." : folder;
}

}  // namespace

bool may_open_for_writing(const std::string& path) { return ::access(path.c_str(), W_OK) == 0 || !refused(errno); }

WriteAccess write_access_of(const std::string& path) {
    if (!may_open_for_writing(path)) return WriteAccess::file_read_only;
    const std::string folder = folder_of_file_reached(path);
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && refused(errno)) return WriteAccess::folder_read_only;
    return WriteAccess::allowed;
}

std::string read_only_problem() {
    return "is read-only for the user running sdkwire, so it is not replaced (make it writable, or open it for "
           "edit in version control, and run again)";
}

std::string read_only_folder_problem() {
    return "cannot be replaced: the folder that holds it does not let the user running sdkwire create files in "
           "it, and the new content is written there before it takes the file's place";
}

}  // namespace sdkwire
