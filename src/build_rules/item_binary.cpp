#include "build_rules/item_binary.h"

#include <cstdint>

#include "platform/fs/disk.h"
#include "platform/macho/minimum_ios.h"
#include "platform/macho/segment_names.h"
#include "platform/fs/paths.h"
#include "build_rules/xcframework_slices.h"

namespace sdkwire {
namespace {

// The first slice of a real universal binary starts within its first pages (aligned to 16 KiB at
// most), and its load commands take a few pages; reading further for one that says otherwise is
// not worth the memory.
constexpr std::uint64_t furthest_read = std::uint64_t{1} << 20;

// Room for a universal header of every architecture a real binary has, or for a thin header and
// the load commands of most binaries.
constexpr std::size_t header_bytes = 4096;

// The bytes of a binary up to the end of its (first architecture's) load commands, as far as
// they lie within the first megabyte.
std::string binary_head(const std::string& binary) {
    std::string head = disk().read_part(binary, 0, header_bytes);
    if (const auto offset = first_architecture_offset(head); offset && *offset < furthest_read) {
        if (*offset + 32 > head.size()) head = disk().read_part(binary, 0, static_cast<std::size_t>(*offset + 32));
    }
    if (const auto end = load_commands_end(head); end && *end > head.size() && *end <= furthest_read) {
        head = disk().read_part(binary, 0, static_cast<std::size_t>(*end));
    }
    return head;
}

// Whether the load commands of any architecture declare the __LLVM segment that bitcode is kept
// in. Vendors' universal binaries often list the device architecture last, so each one is read
// where it starts, however far into the file.
bool holds_bitcode(const std::string& binary, const std::string& head) {
    for (const std::uint64_t offset : architecture_offsets(head)) {
        std::string slice = offset == 0 ? head : disk().read_part(binary, offset, header_bytes);
        if (const auto end = load_commands_end(slice); end && *end > slice.size() && *end <= furthest_read) {
            slice = disk().read_part(binary, offset, static_cast<std::size_t>(*end));
        }
        for (const std::string& name : segment_names(slice)) {
            if (name == "__LLVM") return true;
        }
    }
    return false;
}

void read_binary(ItemBinary& item) {
    if (item.binary.empty() || disk().kind_of(item.binary) != PathKind::other) return;
    const std::string head = binary_head(item.binary);
    item.linkage = linkage_of(head);
    if (item.linkage != Linkage::dynamic) return;
    item.minimum_ios = minimum_ios_version(head);
    item.bitcode = holds_bitcode(item.binary, head);
}

ItemBinary framework_item(const std::string& framework) {
    ItemBinary item;
    item.form = ItemForm::framework;
    item.framework = framework;
    if (const auto binary = framework_binary_path(framework)) item.binary = *binary;
    read_binary(item);
    return item;
}

ItemBinary xcframework_item(const std::string& xcframework) {
    const std::optional<DeviceSlice> slice = device_slice_of(xcframework);
    if (!slice) return {};
    const std::string& library = slice->library_path;
    if (library.ends_with(".framework") && library.find('/') == std::string::npos) {
        return framework_item(join_path(slice->folder, library));
    }
    ItemBinary item;
    if (library.ends_with(".a")) item.form = ItemForm::static_library;
    if (library.ends_with(".dylib")) item.form = ItemForm::dynamic_library;
    if (const auto binary = xcframework_binary_path(slice)) item.binary = *binary;
    read_binary(item);
    return item;
}

}  // namespace

ItemBinary item_binary_of(const std::string& registered_path) {
    if (registered_path.ends_with(".xcframework")) return xcframework_item(registered_path);
    if (registered_path.ends_with(".framework")) return framework_item(registered_path);
    return {};
}

}  // namespace sdkwire
