#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/disk.h"

namespace sdkwire {

// Holds back the replacements of one file while several edits of it run one after another, so
// that the file is replaced once, by commit(), with the last content: a run stopped part way, by
// an error or a kill, leaves the file as it was instead of half edited. While the object lives,
// the edits read the content held back. Every other path goes straight to the disk.
class DeferredReplacement final : public Disk {
public:
    explicit DeferredReplacement(std::string path);

    // Replaces the file with the content held back, if any edit wrote one.
    void commit();

    std::string read_file(const std::string& path) override;
    void replace_file(const std::string& path, std::string_view content) override;
    PathKind kind_of(const std::string& path) override { return underlying_.kind_of(path); }
    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path) override {
        return underlying_.list_folder(path);
    }
    void remove_tree(const std::string& path) override { underlying_.remove_tree(path); }
    bool remove_file(const std::string& path) override { return underlying_.remove_file(path); }
    void copy_tree(const std::string& from, const std::string& to, const std::atomic<bool>* stop) override {
        underlying_.copy_tree(from, to, stop);
    }
    bool copies_beside() override { return underlying_.copies_beside(); }
    std::optional<std::string> put_folder_in_place(const std::string& staged, const std::string& path,
                                                   const std::string& aside) override {
        return underlying_.put_folder_in_place(staged, path, aside);
    }
    std::optional<FileIdentity> identity_of(const std::string& path) override { return underlying_.identity_of(path); }
    WriteAccess write_access(const std::string& path) override { return underlying_.write_access(path); }

private:
    std::string path_;
    Disk& underlying_;
    std::optional<std::string> held_back_;
    ScopedDisk installed_;  // last, so that it is installed once the rest is ready and goes first
};

}  // namespace sdkwire
