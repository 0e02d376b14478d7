#pragma once

#include <optional>
#include <string>
#include <span>
#include <string_view>

#include "platform/xcodeproj/xcode_project.h"
#include "build_rules/sdk_registration.h"

namespace sdkwire {

struct SystemLibrary {
    std::string_view name;
    bool weak = false;
};

struct BuildSettingsChoice {
    bool print_configuration_ids = false;  // one "config_ref === <id>" line per configuration
    bool merge_runpath = false;            // add the app's Frameworks folder to the runpath search paths
};

// Sets the SDK's build settings in every build configuration of the target, in list order.
void apply_build_settings(XcodeProject& project, const ObjectId& target, BuildSettingsChoice choice);

// The runpath search paths with "@executable_path/Frameworks" added where it is not yet a whole
// element or a whole whitespace-separated part.
SettingValue merge_runpath(const std::optional<SettingValue>& current);

// "-ObjC" then "-licucore" into OTHER_LDFLAGS of every configuration of the target.
void add_linker_flags(XcodeProject& project, std::string_view target_name);

// Links the platform SDK's libraries under the "Frameworks" group, never embedded.
void add_system_libraries(XcodeProject& project, std::string_view target_name,
                          std::span<const SystemLibrary> libraries);

// Removes from FRAMEWORK_SEARCH_PATHS and LIBRARY_SEARCH_PATHS of every target's configurations
// each entry that names a folder below "$(PROJECT_DIR)/sdklibs/" (quoted or not) which the
// staging folder no longer holds, as an SDK update leaves them. Entries holding a pattern ("*")
// or another build variable are the user's, and stay.
void remove_stale_staging_search_paths(XcodeProject& project, const std::string& staging_path);

// Takes the first reference of each name out of the target's build, and every registered
// .xcframework that holds a framework of that name (its device slice's, see
// xcframework_slices.h). A name found nowhere is reported as a warning and passed over.
void exclude_frameworks(XcodeProject& project, std::string_view target_name, std::span<const std::string_view> names,
                        std::span<const Registration> registered = {});

}  // namespace sdkwire
