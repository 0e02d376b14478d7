#include "build_rules/xcframework_slices.h"

#include <string_view>

#include "build_rules/bundle_contents.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"

namespace sdkwire {
namespace {

constexpr std::string_view xcframework_extension = ".xcframework";
constexpr std::string_view framework_extension = ".framework";

bool is_device_slice_name(std::string_view name) {
    return name.starts_with("ios-") && name.find("simulator") == std::string_view::npos &&
           name.find("maccatalyst") == std::string_view::npos;
}

std::optional<DeviceSlice> slice_from_property_list(const std::string& xcframework_path) {
    const auto plist = readable_property_list(join_path(xcframework_path, "Info.plist"));
    if (!plist) return std::nullopt;
    const auto libraries = plist->find("AvailableLibraries");
    if (libraries == plist->end() || !libraries->second.is<PlistArray>()) return std::nullopt;
    for (const PlistValue& library : libraries->second.as<PlistArray>()) {
        if (!library.is<PlistDictionary>()) continue;
        const PlistDictionary& entry = library.as<PlistDictionary>();
        if (text_of(entry, "SupportedPlatform") != "ios" || entry.contains("SupportedPlatformVariant")) continue;
        const std::string identifier = text_of(entry, "LibraryIdentifier");
        // An identifier that would lead out of the xcframework names no slice of it.
        if (identifier.empty() || identifier.find('/') != std::string::npos || identifier == "..") continue;
        return DeviceSlice{join_path(xcframework_path, identifier), text_of(entry, "LibraryPath"),
                           text_of(entry, "BinaryPath")};
    }
    return DeviceSlice{};  // read, and no device slice in it
}

bool stays_inside(std::string_view relative) {
    return !relative.empty() && !is_absolute(relative) && !steps_up(relative);
}

}  // namespace

std::optional<DeviceSlice> device_slice_of(const std::string& xcframework_path) {
    if (std::optional<DeviceSlice> from_plist = slice_from_property_list(xcframework_path)) {
        if (from_plist->folder.empty()) return std::nullopt;
        return from_plist;
    }
    const auto entries = disk().list_folder(xcframework_path);
    if (!entries) return std::nullopt;
    for (const FolderEntry& entry : *entries) {
        if (entry.kind == PathKind::folder && is_device_slice_name(entry.name)) {
            return DeviceSlice{join_path(xcframework_path, entry.name), {}, {}};
        }
    }
    return std::nullopt;
}

std::string held_framework_name(const std::string& xcframework_path) {
    const std::optional<DeviceSlice> slice = device_slice_of(xcframework_path);
    if (slice && slice->library_path.ends_with(framework_extension) &&
        slice->library_path.find('/') == std::string::npos) {
        return slice->library_path;
    }
    std::string name(last_component(xcframework_path));
    if (name.ends_with(xcframework_extension)) name.resize(name.size() - xcframework_extension.size());
    return name + std::string(framework_extension);
}

std::optional<std::string> framework_binary_path(const std::string& framework_path) {
    std::string executable;
    if (const auto plist = bundle_info(framework_path)) {
        executable = text_of(*plist, "CFBundleExecutable");
    }
    if (executable.empty() || !stays_inside(executable)) {
        executable = std::string(last_component(framework_path));
        if (!executable.ends_with(framework_extension)) return std::nullopt;
        executable.resize(executable.size() - framework_extension.size());
    }
    return join_path(framework_path, executable);
}

std::optional<std::string> xcframework_binary_path(const std::optional<DeviceSlice>& slice) {
    if (!slice) return std::nullopt;
    if (!slice->binary_path.empty() && stays_inside(slice->binary_path))
        return join_path(slice->folder, slice->binary_path);
    if (slice->library_path.empty() || !stays_inside(slice->library_path)) return std::nullopt;
    const std::string library = join_path(slice->folder, slice->library_path);
    if (slice->library_path.ends_with(framework_extension)) return framework_binary_path(library);
    return library;
}

}  // namespace sdkwire
