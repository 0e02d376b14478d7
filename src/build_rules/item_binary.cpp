#include "build_rules/item_binary.h"

#include <cstdint>

#include "platform/fs/disk.h"
#include "platform/macho/minimum_ios.h"
#include "platform/fs/paths.h"
#include "build_rules/xcframework_slices.h"

namespace sdkwire {
namespace {

// The first slice of a real universal binary starts within its first pages (aligned to 16 KiB at
// most), and its load commands take a few pages; reading further for one that says otherwise is
// not worth the memory.
constexpr std::uint64_t furthest_read = std::uint64_t{1} << 20;

// The bytes of a binary up to the end of its (first architecture's) load commands, as far as
// they lie within the first megabyte.
std::string binary_head(const std::string& binary) {
    constexpr std::size_t header_bytes = 4096;
    std::string head = disk().read_prefix(binary, header_bytes);
    if (const auto offset = first_architecture_offset(head); offset && *offset < furthest_read) {
        if (*offset + 32 > head.size()) head = disk().read_prefix(binary, static_cast<std::size_t>(*offset + 32));
    }
    if (const auto end = load_commands_end(head); end && *end > head.size() && *end <= furthest_read) {
        head = disk().read_prefix(binary, static_cast<std::size_t>(*end));
    }
    return head;
}

void read_binary(ItemBinary& item) {
    if (item.binary.empty() || disk().kind_of(item.binary) != PathKind::other) return;
    const std::string head = binary_head(item.binary);
    item.linkage = linkage_of(head);
    if (item.linkage == Linkage::dynamic) item.minimum_ios = minimum_ios_version(head);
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
