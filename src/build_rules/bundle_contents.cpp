#include "build_rules/bundle_contents.h"

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/plist/plist_reader.h"

namespace sdkwire {
namespace {

// Deeper than any vendor's framework nests its resources; a bound keeps the walk finite.
constexpr int deepest_folder = 32;

void collect_bundles(const std::string& folder, int depth, std::vector<std::string>& found) {
    if (depth > deepest_folder) return;
    const auto entries = disk().list_folder(folder);
    if (!entries) return;
    for (const FolderEntry& entry : *entries) {
        // Only real folders are entered: a link could lead back up the tree.
        if (entry.kind != PathKind::folder) continue;
        const std::string path = join_path(folder, entry.name);
        if (entry.name.ends_with(".bundle")) found.push_back(path);
        collect_bundles(path, depth + 1, found);
    }
}

}  // namespace

std::optional<PlistDictionary> readable_property_list(const std::string& path) {
    if (disk().kind_of(path) != PathKind::other) return std::nullopt;
    try {
        // An SDK bundle's Info.plist is read as Apple reads it: a key twice keeps its last value.
        return parse_property_list(disk().read_file(path), path, RepeatedKeys::last_kept);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<PlistDictionary> bundle_info(const std::string& folder) {
    return readable_property_list(join_path(folder, "Info.plist"));
}

std::string text_of(const PlistDictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->second.is<std::string>()) return {};
    return found->second.as<std::string>();
}

std::vector<std::string> bundles_inside(const std::string& folder) {
    std::vector<std::string> found;
    collect_bundles(folder, 0, found);
    return found;
}

}  // namespace sdkwire
