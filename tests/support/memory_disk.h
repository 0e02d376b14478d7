#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"

namespace sdkwire::testing {

// Files in memory, so that hundreds of runs take no time: every replacement is recorded in order,
// and writes can be made to fail. Folders are not kept; removing and copying trees do nothing.
class MemoryDisk final : public Disk {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> replaced;  // the paths replaced, in order
    bool writes_fail = false;

    std::string read_file(const std::string& path) override {
        const auto found = files.find(path);
        if (found == files.end()) throw Error::at(path, "cannot read: No such file or directory");
        return found->second;
    }
    void replace_file(const std::string& path, std::string_view content) override {
        if (writes_fail) throw Error::at(path, "cannot write: No space left on device");
        files[path] = std::string(content);
        replaced.push_back(path);
    }
    PathKind kind_of(const std::string& path) override {
        return files.contains(path) ? PathKind::other : PathKind::nothing;
    }
    std::optional<std::vector<FolderEntry>> list_folder(const std::string&) override { return std::nullopt; }
    void remove_tree(const std::string&) override {}
    void copy_tree(const std::string&, const std::string&, const std::atomic<bool>*) override {}
    std::optional<std::string> put_folder_in_place(const std::string&, const std::string&,
                                                   const std::string&) override {
        return std::nullopt;
    }
};

}  // namespace sdkwire::testing
