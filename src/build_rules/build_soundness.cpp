#include "build_rules/build_soundness.h"

#include <algorithm>
#include <map>

#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/xcodeproj/file_kind.h"
#include "record/run_notes.h"
#include "build_rules/xcframework_slices.h"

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

}  // namespace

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
    // The warnings name the registration that stays, so none is moved out before all are written.
    std::vector<bool> stays_at(registrations.size(), true);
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
        stays_at[index] = stays;
    }
    std::vector<Registration> kept;
    for (std::size_t index = 0; index < registrations.size(); ++index)
        if (stays_at[index]) kept.push_back(std::move(registrations[index]));
    return kept;
}

}  // namespace sdkwire
