#pragma once

// A copy-on-write clone of a file, where the file system makes one (APFS, through fclonefileat):
// the copy then costs a metadata write. A clone is not what the copy makes, though: it carries the
// source's extended attributes (a downloaded SDK's com.apple.quarantine among them) and ACLs, and
// clears the set-id bits. So the copy settles each clone as it settles a file it wrote (mode and
// times) and takes every extended attribute off it.

#include <string>
#include <vector>

namespace sdkwire {

// The system calls behind a clone, the one place the copy reaches them; tests put in another to
// reach the clone path on a system that clones nothing.
class FileCloner {
public:
    virtual ~FileCloner() = default;
    // Makes `name` in the open folder a clone of the open file; false (errno set) where the file
    // system, or the system, makes none, or another failure stops it: the copy then copies.
    virtual bool clone(int source, int destination_folder, const std::string& name) = 0;
    // The names of the open file's extended attributes; nothing on failure (errno set).
    virtual bool attribute_names(int file, std::vector<std::string>& names) = 0;
    // Takes one extended attribute off the open file; false (errno set) on failure.
    virtual bool remove_attribute(int file, const std::string& name) = 0;
};

// The system's: fclonefileat and the xattr calls on macOS; no clone elsewhere.
FileCloner& system_file_cloner();
// The one the copy uses: the system's unless a test has put in another.
FileCloner& file_cloner();

// Puts another cloner in place for the lifetime of this object.
class ScopedFileCloner {
public:
    explicit ScopedFileCloner(FileCloner& replacement);
    ~ScopedFileCloner();
    ScopedFileCloner(const ScopedFileCloner&) = delete;
    ScopedFileCloner& operator=(const ScopedFileCloner&) = delete;

private:
    FileCloner* previous_;
};

// Takes every extended attribute off the open file. False (errno set) when one cannot be listed
// or taken off.
bool remove_extended_attributes(FileCloner& cloner, int file);

}  // namespace sdkwire
