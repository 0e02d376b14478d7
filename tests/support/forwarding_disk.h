#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/disk.h"

namespace sdkwire::testing {

// The real disk, call for call; a test overrides the calls it wants to change.
class ForwardingDisk : public Disk {
public:
    std::string read_file(const std::string& path) override { return real_disk().read_file(path); }
    std::optional<FileStamp> stamp_of(const std::string& path) override { return real_disk().stamp_of(path); }
    void replace_file(const std::string& path, std::string_view content) override {
        real_disk().replace_file(path, content);
    }
    PathKind kind_of(const std::string& path) override { return real_disk().kind_of(path); }
    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path) override {
        return real_disk().list_folder(path);
    }
    void remove_tree(const std::string& path) override { real_disk().remove_tree(path); }
    bool remove_file(const std::string& path) override { return real_disk().remove_file(path); }
    void copy_tree(const std::string& from, const std::string& to, const std::atomic<bool>* stop) override {
        real_disk().copy_tree(from, to, stop);
    }
    std::optional<std::string> put_folder_in_place(const std::string& staged, const std::string& path,
                                                   const std::string& aside) override {
        return real_disk().put_folder_in_place(staged, path, aside);
    }
    std::optional<FileIdentity> identity_of(const std::string& path) override { return real_disk().identity_of(path); }
    WriteAccess write_access(const std::string& path) override { return real_disk().write_access(path); }
};

}  // namespace sdkwire::testing
