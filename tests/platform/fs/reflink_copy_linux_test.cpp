// On Linux the copy goes through copy_file_range, which XFS (made with reflink=1) and Btrfs answer
// by sharing the file's extents: the staged copy then costs no data blocks. Guarded here on a
// loop-mounted XFS, which needs root and xfsprogs; the test skips, saying why, where either is
// missing or the mount is refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/disk.h"
#include "platform/fs/file_copy.h"
#include "platform/fs/unique_fd.h"
#include "support/run_binary.h"
#include "support/signed_xcframework.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;

// A file system image mounted for the lifetime of the object.
class LoopMountedXfs {
public:
    explicit LoopMountedXfs(const fs::path& folder) : mount_point_(folder / "mnt") {
        if (::geteuid() != 0) {
            refusal_ = "mounting a file system image needs root";
            return;
        }
        const fs::path image = folder / "xfs.img";
        fs::create_directories(mount_point_);
        testing::write_whole_file(image, "");
        fs::resize_file(image, 300u * 1024 * 1024);  // the least XFS takes; sparse, so it costs little
        if (std::system(("mkfs.xfs -q -m reflink=1 '" + image.string() + "' >/dev/null 2>&1").c_str()) != 0) {
            refusal_ = "mkfs.xfs with reflink=1 is not available (Debian's xfsprogs)";
            return;
        }
        if (std::system(("mount -o loop '" + image.string() + "' '" + mount_point_.string() + "' 2>/dev/null").c_str()) !=
            0) {
            refusal_ = "this machine refuses to mount a loop device";
            return;
        }
        mounted_ = true;
    }
    ~LoopMountedXfs() {
        if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
    }
    LoopMountedXfs(const LoopMountedXfs&) = delete;
    LoopMountedXfs& operator=(const LoopMountedXfs&) = delete;

    const std::optional<std::string>& refusal() const { return refusal_; }
    const fs::path& root() const { return mount_point_; }

private:
    fs::path mount_point_;
    bool mounted_ = false;
    std::optional<std::string> refusal_;
};

struct Extent {
    std::uint64_t physical = 0;
    bool shared = false;
};

std::vector<Extent> extents_of(const fs::path& file) {
    const UniqueFd descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    constexpr std::size_t most = 32;
    std::vector<char> room(sizeof(fiemap) + most * sizeof(fiemap_extent), '\0');
    auto* map = reinterpret_cast<fiemap*>(room.data());
    map->fm_length = FIEMAP_MAX_OFFSET;
    map->fm_flags = FIEMAP_FLAG_SYNC;
    map->fm_extent_count = most;
    std::vector<Extent> extents;
    if (!descriptor || ::ioctl(descriptor.get(), FS_IOC_FIEMAP, map) != 0) return extents;
    for (std::uint32_t index = 0; index < map->fm_mapped_extents; ++index) {
        const fiemap_extent& extent = map->fm_extents[index];
        extents.push_back({extent.fe_physical, (extent.fe_flags & FIEMAP_EXTENT_SHARED) != 0});
    }
    return extents;
}

TEST(ReflinkCopy, TheStagedCopyOnXfsSharesItsExtentsWithTheSdkAndHoldsTheSameBytes) {
    if (!copies_through_the_kernel()) GTEST_SKIP() << "this build takes the portable copy, through the process alone";
    testing::TemporaryFolder folder;
    const LoopMountedXfs xfs(folder.path());
    if (xfs.refusal()) GTEST_SKIP() << *xfs.refusal();

    const fs::path sdk = xfs.root() / "sdk";
    const std::vector<std::pair<std::string, std::size_t>> files = {
        {"Kit.framework/Kit", 3u * 1024 * 1024 + 17}, {"Kit.framework/Info.plist", 5000}, {"libCore.a", 70000}};
    for (const auto& [name, size] : files) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 131 + size) % 251);
        testing::write_whole_file(sdk / name, content);
    }
    ::sync();
    const fs::path staging = xfs.root() / "native/engine/ios/sdklibs";
    real_disk().copy_tree(sdk.string(), staging.string(), nullptr);

    for (const auto& [name, size] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(testing::read_whole_file(staging / name), testing::read_whole_file(sdk / name));
        const std::vector<Extent> source = extents_of(sdk / name);
        const std::vector<Extent> copy = extents_of(staging / name);
        ASSERT_FALSE(copy.empty());
        ASSERT_EQ(copy.size(), source.size());
        for (std::size_t index = 0; index < copy.size(); ++index) {
            EXPECT_TRUE(copy[index].shared);
            EXPECT_EQ(copy[index].physical, source[index].physical);
        }
    }
}

// Where the copy shares extents, a signed xcframework keeps its links as links all the same.
TEST(ReflinkCopy, ASignedXcframeworkOnXfsKeepsItsLinks) {
    if (!copies_through_the_kernel()) GTEST_SKIP() << "this build takes the portable copy, through the process alone";
    testing::TemporaryFolder folder;
    const LoopMountedXfs xfs(folder.path());
    if (xfs.refusal()) GTEST_SKIP() << *xfs.refusal();

    const fs::path sdk = xfs.root() / "sdk";
    testing::make_sdk_with_signed_xcframework(sdk, xfs.root() / "outside");
    ::sync();
    const fs::path staging = xfs.root() / "native/engine/ios/sdklibs";
    real_disk().copy_tree(sdk.string(), staging.string(), nullptr);
    for (const auto& [path, target] : testing::versioned_framework_links()) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(fs::is_symlink(staging / path));
        EXPECT_EQ(fs::read_symlink(staging / path).string(), target);
    }
    const std::string binary = "Vendor.xcframework/macos-arm64_x86_64/Vendor.framework/Versions/A/Vendor";
    EXPECT_EQ(testing::read_whole_file(staging / binary), testing::read_whole_file(sdk / binary));
    EXPECT_FALSE(fs::is_symlink(staging / "Extras"));
}

}  // namespace
}  // namespace sdkwire
