#include "deal_China_SDK.h"

#include <iostream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "build_rules/sdk_registration.h"
#include "build_rules/shipping_checks.h"
#include "info_plist_update.h"
#include "integration_sequence.h"
#include "platform/diagnostics/run_timings.h"
#include "record/run_notes.h"
#include "scenes_setting.h"
#include "source_patches/bridge_wiring.h"
#include "source_patches/delegate_sources.h"
#include "target_configuration.h"

namespace sdkwire {
namespace {

// Which entries of the staged SDK the target gets, tested from the first row down. Inside an
// .xcframework only the bundles reach the target, from the slice for iOS devices: a static
// framework's resources reach the app no other way, and once is enough.
const std::vector<RegistrationRule> registration_rules = {
    {EntryKind::subfolder, ends_with(".bundle"), {}, options_none_given},
    {EntryKind::subfolder, ends_with(".framework"), {".xcframework"}, embed_if_name_contains("DXRiskWithIDFA")},
    {EntryKind::subfolder, ends_with(".xcframework"), {}, embed_no},
    {EntryKind::file, ends_with(".h"), {".framework", ".xcframework"}, options_none_given},
    {EntryKind::file, ends_with(".swift"), {".framework", ".xcframework"}, options_none_given},
    {EntryKind::file, ends_with(".a"), {".xcframework"}, options_none_given},
};

// The methods this edition adds to AppDelegate, as a run writes them. iOS reads the result of both BOOL methods, and flowing off the end of one is undefined (clang
// takes it for unreachable in Objective-C++). The forwarding call is kept as it is, since the
// SDK's SDKManager may answer void; "return YES" compiles either way.
constexpr std::string_view edition_methods[] = {
    "- (BOOL)application:(UIApplication *)application continueUserActivity:(NSUserActivity *)userActivity "
    "restorationHandler:(void (^)(NSArray<id<UIUserActivityRestoring>> * _Nullable))restorationHandler\n"
    "{\n"
    "    [SDKManager.getInstance application:application continueUserActivity:userActivity "
    "restorationHandler:restorationHandler];\n"
    "    return YES;\n"
    "}\n",
    "- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url "
    "options:(NSDictionary<UIApplicationOpenURLOptionsKey,id> *)options\n"
    "{\n"
    "    [SDKManager.getInstance application:app openURL:url options:options];\n"
    "    return YES;\n"
    "}\n",
    "- (void)application:(UIApplication *)application "
    "didRegisterForRemoteNotificationsWithDeviceToken:(NSData *)deviceToken\n"
    "{\n"
    "    [SDKManager.getInstance application:application "
    "didRegisterForRemoteNotificationsWithDeviceToken:deviceToken];\n"
    "}\n",
};

// The sources about to be patched, as the China edition tells them.
void print_source_paths(const DelegateSources& sources) {
    std::cout << "hfile_path = " << sources.header << "\n";
    std::cout << "mfile_path = " << sources.implementation << "\n";
}

}  // namespace

void deal_china_sdk::deal_project_SDK_file(const std::string& project_path, const std::string& sdk_framework_path,
                                           const std::string& pbxproj_path, const std::string& engine_ios_path,
                                           const std::string& target_name) {
    const RunLock lock = lock_project(engine_ios_path, project_path);
    const std::string staging_path = staging_path_of(engine_ios_path);
    StagingCopy staging_copy(sdk_framework_path, staging_path, lock.holds(engine_ios_path));
    XcodeProject checked = check_run_inputs(project_path, sdk_framework_path, pbxproj_path, engine_ios_path,
                                            target_name, {privacy_usage_descriptions(), std::nullopt}, staging_copy);
    // Every patch of the app delegate's sources is computed before the first change, so that one
    // that cannot be made stops the run with nothing touched.
    const DelegateSources sources = delegate_sources(engine_ios_path);
    const DelegatePatch delegate_code = timed("patches", [&] {
        return delegate_patch(sources, edition_methods, app_property_list_path(project_path, target_name),
                              scenes_request());
    });
    StagedProject staged = clean_and_stage_sdk(std::move(checked), staging_copy, target_name);
    remove_killed_run_temporaries(lock, {engine_ios_path, project_path, pbxproj_path,
                                         app_property_list_path(project_path, target_name)});
    XcodeProject& project = staged.project;
    const std::vector<Registration> registered = timed("registration", [&] {
        return register_sdk_content(project, staging_path, {registration_rules, InsideXcframework::device_slice_only},
                                    staged.sdk_group, target_name);
    });

    constexpr SystemLibrary system_libraries[] = {{"libresolv.tbd", false}};
    timed("configuration", [&] {
        apply_build_settings(project, staged.target, {.print_configuration_ids = true, .merge_runpath = true});
        add_linker_flags(project, target_name);
        add_system_libraries(project, target_name, system_libraries);
        remove_stale_staging_search_paths(project, staging_path);
        check_what_the_app_carries(project, staged.target, registered, staging_path);
    });

    timed("save", [&] { project.save(); });
    note_project_saved(project);
    timed("property list", [&] {
        const PropertyListEdit edit = with_scene_manifest({privacy_usage_descriptions(), std::nullopt}, delegate_code);
        update_app_property_list(app_property_list_path(project_path, target_name), edit.updates, edit.url_type,
                                 edit.removed_keys);
    });
    print_source_paths(sources);
    timed("sources", [&] { write_delegate_patch(delegate_code); });
    timed("removal", [&] { staging_copy.finish(); });
}

void deal_china_sdk::update_info_plist(const std::string& plist_path) {
    update_app_property_list(plist_path, privacy_usage_descriptions(), std::nullopt);
}

void deal_china_sdk::update_delegate_code(const std::string& engine_ios_path, const std::string& plist_path) {
    const DelegateSources sources = delegate_sources(engine_ios_path);
    print_source_paths(sources);
    patch_delegate_sources(sources, edition_methods, plist_path, scenes_request());
}

void deal_china_sdk::update_header_file(const std::string& file_path) { patch_header_file(file_path); }

std::string deal_china_sdk::safe_insert(const std::string& content, const std::string& pattern,
                                        const std::string& new_content, RegexFlags flags) {
    return sdkwire::safe_insert(content, pattern, new_content, flags);
}

void deal_china_sdk::update_appdelegate_mfile(const std::string& file_path) { wire_bridge_file(file_path); }

void deal_china_sdk::update_application_mfile(const std::string& file_path) {
    forward_lifecycle_file(file_path, edition_methods);
}

}  // namespace sdkwire
