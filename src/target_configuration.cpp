#include "target_configuration.h"

#include <iostream>
#include <string>
#include <vector>

#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/xcodeproj/setting_parts.h"
#include "record/run_notes.h"
#include "build_rules/xcframework_slices.h"

namespace sdkwire {
namespace {

constexpr std::string_view runpath_entry = "@executable_path/Frameworks";
constexpr std::string_view header_search_entry = "\"$(SRCROOT)/sdklibs\"";
constexpr std::string_view staging_search_prefix = "$(PROJECT_DIR)/sdklibs/";

// Whether a search path entry names a folder below the staging folder that is not there.
bool names_missing_staged_folder(std::string_view entry, const std::string& staging_path) {
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') entry = entry.substr(1, entry.size() - 2);
    if (!entry.starts_with(staging_search_prefix)) return false;
    std::string_view below = entry.substr(staging_search_prefix.size());
    while (below.ends_with('/')) below.remove_suffix(1);
    // A pattern, another variable, an escape or a step up: not a plain folder of the staging folder.
    if (below.empty() || below.find_first_of("*$\\\"'") != std::string_view::npos || steps_up(below)) return false;
    const PathKind kind = disk().kind_of(join_path(staging_path, std::string(below)));
    return kind != PathKind::folder && kind != PathKind::link_to_folder;
}

}  // namespace

SettingValue merge_runpath(const std::optional<SettingValue>& current) {
    if (!current) return std::vector<std::string>{std::string(runpath_entry)};
    if (const auto* list = std::get_if<std::vector<std::string>>(&*current)) {
        for (const auto& element : *list) {
            if (element == runpath_entry) return *list;
        }
        std::vector<std::string> merged = *list;
        merged.emplace_back(runpath_entry);
        return merged;
    }
    const auto& text = std::get<std::string>(*current);
    const std::vector<std::string_view> parts = pbx::setting_parts(text);
    std::string merged;
    for (const auto part : parts) {
        if (part == runpath_entry) return text;
        merged.append(part).push_back(' ');
    }
    merged.append(runpath_entry);
    return merged;
}

void apply_build_settings(XcodeProject& project, const ObjectId& target, BuildSettingsChoice choice) {
    const ObjectId configuration_list = project.text_field(target, "buildConfigurationList");
    for (const ObjectId& configuration : project.list_field(configuration_list, "buildConfigurations")) {
        if (choice.print_configuration_ids) std::cout << "config_ref === " << configuration << '\n';
        project.set_setting(configuration, "SWIFT_VERSION", std::string("4.0"));
        project.append_to_setting(configuration, "HEADER_SEARCH_PATHS", header_search_entry);
        project.set_setting(configuration, "ARCHS", std::string("arm64"));
        project.set_setting(configuration, "ENABLE_BITCODE", std::string("NO"));
        project.set_setting(configuration, "ALWAYS_EMBED_SWIFT_STANDARD_LIBRARIES", std::string("YES"));
        if (choice.merge_runpath) {
            const auto runpath = project.read_setting(configuration, "LD_RUNPATH_SEARCH_PATHS");
            project.set_setting(configuration, "LD_RUNPATH_SEARCH_PATHS", merge_runpath(runpath));
        }
    }
}

void add_linker_flags(XcodeProject& project, std::string_view target_name) {
    project.add_flag("OTHER_LDFLAGS", "-ObjC", target_name);
    project.add_flag("OTHER_LDFLAGS", "-licucore", target_name);
}

void add_system_libraries(XcodeProject& project, std::string_view target_name,
                          std::span<const SystemLibrary> libraries) {
    const ObjectId frameworks_group = project.get_or_create_group("Frameworks");
    for (const SystemLibrary& library : libraries) {
        AddFileOptions options;
        options.source_tree = "SDKROOT";
        options.weak = library.weak;
        project.add_file("System/Library/Frameworks/" + std::string(library.name), target_name, frameworks_group,
                         options);
    }
}

void remove_stale_staging_search_paths(XcodeProject& project, const std::string& staging_path) {
    const auto stale = [&](std::string_view entry) { return names_missing_staged_folder(entry, staging_path); };
    project.remove_search_paths_if("FRAMEWORK_SEARCH_PATHS", stale);
    project.remove_search_paths_if("LIBRARY_SEARCH_PATHS", stale);
}

void exclude_frameworks(XcodeProject& project, std::string_view target_name, std::span<const std::string_view> names,
                        std::span<const Registration> registered) {
    for (const std::string_view name : names) {
        const std::vector<ObjectId> found = project.find_files_by_name(name);
        if (!found.empty()) project.remove_file_by_id(found.front(), target_name);
        bool held = false;
        for (const Registration& registration : registered) {
            if (!registration.path.ends_with(".xcframework")) continue;
            if (held_framework_name(registration.path) != name) continue;
            for (const ObjectId& reference : project.find_files_by_name(last_component(registration.path)))
                project.remove_file_by_id(reference, target_name);
            held = true;
        }
        if (found.empty() && !held) {
            warn({"excluded_not_found", "",
                  "the project holds no " + std::string(name) + ", so there is none to take out of " +
                      std::string(target_name)});
        }
    }
}

}  // namespace sdkwire
