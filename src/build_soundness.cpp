#include "build_soundness.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/macho/binary_linkage.h"
#include "platform/xcodeproj/file_kind.h"
#include "run_notes.h"
#include "xcframework_slices.h"

namespace sdkwire {
namespace {

enum class Place { resources, embedded, linked };

struct NamedPlace {
    Place place;
    std::string name;
    bool operator<(const NamedPlace& other) const {
        return place != other.place ? place < other.place : name < other.name;
    }
};

std::string embedded_name(const std::string& path) {
    if (path.ends_with(".xcframework")) return held_framework_name(path);
    return std::string(last_component(path));
}

// Where in the app, or in the link, each registration puts an item of which name.
std::vector<NamedPlace> places_of(const Registration& registration) {
    std::vector<NamedPlace> places;
    const std::string name(last_component(registration.path));
    switch (file_kind_of(registration.path).phase) {
        case BuildPhaseRole::resources: places.push_back({Place::resources, name}); break;
        case BuildPhaseRole::frameworks: places.push_back({Place::linked, name}); break;
        case BuildPhaseRole::sources:
        case BuildPhaseRole::none: break;
    }
    if (registration.embed == EmbedDecision::yes) places.push_back({Place::embedded, embedded_name(registration.path)});
    return places;
}

std::size_t folders_above(const std::string& relative) { return std::count(relative.begin(), relative.end(), '/'); }

// Whether `a` stays rather than `b`: nearer the top, then first in byte order.
bool stays_before(const std::string& a, const std::string& b, const std::string& staging_path) {
    const std::size_t depth_a = folders_above(below_staging(staging_path, a));
    const std::size_t depth_b = folders_above(below_staging(staging_path, b));
    return depth_a != depth_b ? depth_a < depth_b : a < b;
}

std::string consequence(const NamedPlace& place) {
    switch (place.place) {
        case Place::resources:
            return "Xcode would stop with \"Multiple commands produce '.../App.app/" + place.name + "'\"";
        case Place::embedded:
            return "Xcode would stop with \"Multiple commands produce '.../App.app/Frameworks/" + place.name + "'\"";
        case Place::linked: return "the linker would take one of the two by the order of the search paths";
    }
    return {};
}

bool taken_out(const Registration& registration, std::span<const std::string_view> out_of_build) {
    const std::string name(last_component(registration.path));
    const std::string held = embedded_name(registration.path);
    return std::any_of(out_of_build.begin(), out_of_build.end(),
                       [&](std::string_view excluded) { return excluded == name || excluded == held; });
}

Linkage linkage_of_binary(const std::string& binary) {
    if (disk().kind_of(binary) != PathKind::other) return Linkage::unknown;
    constexpr std::size_t header_bytes = 4096;
    // The first slice of a real universal binary starts within its first pages (aligned to 16 KiB at
    // most); reading further for one that says otherwise is not worth the memory.
    constexpr std::uint64_t furthest_slice = std::uint64_t{1} << 20;
    std::string head = disk().read_prefix(binary, header_bytes);
    if (const auto offset = first_architecture_offset(head); offset && *offset < furthest_slice) {
        if (*offset + 32 > head.size()) head = disk().read_prefix(binary, static_cast<std::size_t>(*offset + 32));
    }
    return linkage_of(head);
}

std::optional<std::string> binary_of(const std::string& path) {
    if (path.ends_with(".xcframework")) return xcframework_binary_path(device_slice_of(path));
    if (path.ends_with(".framework")) return framework_binary_path(path);
    return std::nullopt;
}

}  // namespace

std::string below_staging(const std::string& staging_path, const std::string& path) {
    if (path.size() > staging_path.size() && path.starts_with(staging_path) && path[staging_path.size()] == '/') {
        return path.substr(staging_path.size() + 1);
    }
    return path;
}

std::vector<Registration> one_of_each_name(std::vector<Registration> registrations, const std::string& staging_path) {
    // Found once: an xcframework's place is read from its Info.plist.
    std::vector<std::vector<NamedPlace>> places;
    places.reserve(registrations.size());
    for (const Registration& registration : registrations) places.push_back(places_of(registration));
    std::map<NamedPlace, std::size_t> keeper;  // the registration that stays at each place
    for (std::size_t index = 0; index < registrations.size(); ++index) {
        for (const NamedPlace& place : places[index]) {
            const auto [found, fresh] = keeper.try_emplace(place, index);
            if (!fresh && stays_before(registrations[index].path, registrations[found->second].path, staging_path)) {
                found->second = index;
            }
        }
    }
    std::vector<Registration> kept;
    for (std::size_t index = 0; index < registrations.size(); ++index) {
        bool stays = true;
        for (const NamedPlace& place : places[index]) {
            const std::size_t other = keeper.at(place);
            if (other == index) continue;
            stays = false;
            warn({"duplicate_left_out", below_staging(staging_path, registrations[index].path),
                  "has the same name as " + below_staging(staging_path, registrations[other].path) +
                      ", which lies nearer the top of the SDK, so it is not registered; with both, " +
                      consequence(place)});
            break;
        }
        if (stays) kept.push_back(std::move(registrations[index]));
    }
    return kept;
}

void warn_about_linkage(std::span<const Registration> registrations, const std::string& staging_path,
                        std::span<const std::string_view> out_of_build) {
    for (const Registration& registration : registrations) {
        const std::optional<std::string> binary = binary_of(registration.path);
        if (!binary || taken_out(registration, out_of_build)) continue;
        const Linkage linkage = linkage_of_binary(*binary);
        const bool embedded = registration.embed == EmbedDecision::yes;
        if (linkage == Linkage::dynamic && !embedded) {
            warn({"dynamic_not_embedded", below_staging(staging_path, registration.path),
                  "a dynamic framework that the run links but does not embed; the app stops at launch with "
                  "\"Library not loaded: @rpath/" +
                      std::string(last_component(textual_parent(*binary))) + "/" +
                      std::string(last_component(*binary)) + "\""});
        } else if (linkage == Linkage::static_library && embedded) {
            warn({"static_embedded", below_staging(staging_path, registration.path),
                  "a static framework on the embed list; App Store validation refuses a static binary in the app's "
                  "Frameworks folder"});
        }
    }
}

}  // namespace sdkwire
