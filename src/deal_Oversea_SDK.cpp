#include "deal_Oversea_SDK.h"

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "build_rules/embedding.h"
#include "build_rules/sdk_registration.h"
#include "build_rules/shipping_checks.h"
#include "credentials.h"
#include "game_settings.h"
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

// The SDK frameworks that are copied into the app; any other is linked only.
constexpr std::array<std::string_view, 7> oversea_embed_list = {
    "NaverThirdPartyLogin.framework", "TwitterKit.framework", "AppLovinSDK.framework",       "AppAuth.framework",
    "GoogleSignIn.framework",         "GTMAppAuth.framework", "GTMSessionFetcher.framework",
};

// Which entries of the staged SDK the target gets, tested from the first row down. An
// .xcframework is one item: Xcode picks its slice for each build, so nothing inside one is
// registered (each slice's framework would be linked and embedded once per platform).
const std::vector<RegistrationRule> registration_rules = {
    {EntryKind::subfolder, ends_with(".bundle"), {".framework"}, options_none_given},
    {EntryKind::subfolder, ends_with(".framework"), {}, embed_if_named_in(oversea_embed_list)},
    {EntryKind::subfolder, ends_with(".xcframework"), {}, embed_if_holding_one_named_in(oversea_embed_list)},
    {EntryKind::file, ends_with(".h"), {".framework"}, options_none_given},
    {EntryKind::file, ends_with(".swift"), {".framework"}, options_none_given},
    {EntryKind::file, ends_with(".a"), {}, options_none_given},
    {EntryKind::file, contains("GoogleService-Info.plist"), {}, options_none_given},
};

// A game's own value: its setting where the team gave one, else the value built into the tool,
// whose key `defaulted` collects for the warning.
struct GameValues {
    const GameSettings& settings;
    std::vector<std::string> defaulted;

    std::string of(std::string_view setting, std::string_view built_in, std::string_view key) {
        if (const std::string* value = settings.find(setting)) return *value;
        defaulted.emplace_back(key);
        return std::string(built_in);
    }
};

// The Oversea edition's key table and URL type, with the credentials read at the start of the run
// and the game's own values where its settings give them. The versions are the game's: set, they
// are written; otherwise the Info.plist keeps its own, and the table's go only where it has none.
PropertyListEdit oversea_property_list_edit(const Credentials& credentials, const GameSettings& settings,
                                            std::vector<std::string>* defaulted = nullptr) {
    GameValues game{settings, {}};
    const std::string facebook_app_id = game.of("SDKWIRE_FACEBOOK_APP_ID", "7105839928153402", "FacebookAppID");
    std::vector<PlistKeySetting> updates;
    for (const auto& [setting, key, built_in] :
         {std::tuple{"SDKWIRE_APP_VERSION", "CFBundleShortVersionString", "1.0.1"},
          std::tuple{"SDKWIRE_BUILD_NUMBER", "CFBundleVersion", "1.0.2"}}) {
        const std::string* value = settings.find(setting);
        updates.push_back({key, value ? *value : built_in, value == nullptr});
    }
    const std::vector<PlistKeySetting> privacy = privacy_usage_descriptions();
    updates.insert(updates.end(), privacy.begin(), privacy.end());
    const std::vector<PlistKeySetting> configuration = {
        {"NationalAreaID", "0"},
        {"LineSDKConfig",
         PlistDictionary{{"ChannelID", game.of("SDKWIRE_LINE_CHANNEL_ID", "3091847726", "LineSDKConfig.ChannelID")},
                         {"UniversalLink", game.of("SDKWIRE_UNIVERSAL_LINK", "https://lumendrift.page.link/",
                                                   "LineSDKConfig.UniversalLink")}}},
        {"Queried URL Schemes", PlistArray{"navercafe", "naversearchthirdlogin", "naversearchapp", "fbshareextension",
                                           "fbapi", "fb-messenger-share-api", "fbauth2"}},
        {"BrennockSuperTwitterConsumerSecret", credentials.twitter_consumer_secret},
        {"BrennockSuperTwitterConsumerKey", credentials.twitter_consumer_key},
        {"BrennockSuperProjectLog", "1"},
        {"BrennockSuperNaverSDKConfig",
         PlistDictionary{{"Board_ID", ""},
                         {"CLIENT_ID", game.of("SDKWIRE_NAVER_CLIENT_ID", "Lq7_ZpN3vRk2WtY8hXc5",
                                               "BrennockSuperNaverSDKConfig.CLIENT_ID")},
                         {"CLIENT_SECRET", credentials.naver_client_secret},
                         {"Feed_ID", ""},
                         {"LOUNGE_ID", game.of("SDKWIRE_NAVER_LOUNGE_ID", "naver_game_4developer",
                                               "BrennockSuperNaverSDKConfig.LOUNGE_ID")},
                         {"ServiceAppName", game.of("SDKWIRE_NAVER_APP_NAME", "BrennockSuperSDKDemo",
                                                    "BrennockSuperNaverSDKConfig.ServiceAppName")},
                         {"ServiceAppUrlScheme", game.of("SDKWIRE_NAVER_URL_SCHEME", "tovrelsdkdemo",
                                                         "BrennockSuperNaverSDKConfig.ServiceAppUrlScheme")}}},
        {"BrennockSuperIsShowAgreement", true},
        {"BrennockGDPR", false},
        {"BrennockSuperAllowTwitterLogin", true},
        {"BrennockSDK", false},
        {"GADApplicationIdentifier",
         game.of("SDKWIRE_ADMOB_APP_ID", "ca-app-pub-6072813355190468~7296330841", "GADApplicationIdentifier")},
        {"FirebaseAppDelegateProxyEnabled", false},
        {"FacebookDisplayName", game.of("SDKWIRE_FACEBOOK_DISPLAY_NAME", "Lumen Drift", "FacebookDisplayName")},
        {"FacebookClientToken", credentials.facebook_client_token},
        {"FacebookAutoLogAppEventsEnabled", false},
        {"FacebookAppID", facebook_app_id},
        {"EvtSnake", false},
        {"AppsflyerAppKey", credentials.appsflyer_app_key},
        {"BrennockCoreGameAge", game.of("SDKWIRE_GAME_AGE", "15", "BrennockCoreGameAge")},
        {"AppsflyerAppID", game.of("SDKWIRE_APPSFLYER_APP_ID", "8204716390", "AppsflyerAppID")},
    };
    // In place of the one an earlier run added.
    const PlistDictionary url_type = {{"CFBundleTypeRole", "Editor"},
                                      {"CFBundleURLSchemes", PlistArray{"fb" + facebook_app_id}}};
    updates.insert(updates.end(), configuration.begin(), configuration.end());
    if (defaulted) *defaulted = std::move(game.defaulted);
    return {updates, url_type};
}

// The keys that carry one game's values built into the tool, said once, so that a second game
// sees it on its first run.
void warn_of_built_in_game_values(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    std::string listed;
    for (const std::string& key : keys) {
        if (!listed.empty()) listed += ", ";
        listed += key;
    }
    warn({"game_value_default", "",
          "the Info.plist gets values built into sdkwire, which belong to one game, for " + listed +
              ": set the game's own in sdkwire.env in the game's root folder (or the file named by "
              "SDKWIRE_SETTINGS_FILE, or the environment); the README lists the settings"});
}

// The methods this edition adds to AppDelegate, as a run writes them.
constexpr std::string_view edition_methods[] = {
    "- (BOOL)application:(UIApplication *)application continueUserActivity:(NSUserActivity *)userActivity "
    "restorationHandler:(void (^)(NSArray<id<UIUserActivityRestoring>> * _Nullable))restorationHandler\n"
    "{\n"
    "    return [SDKManager.getInstance application:application continueUserActivity:userActivity "
    "restorationHandler:restorationHandler];\n"
    "}\n",
    "- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url "
    "options:(NSDictionary<UIApplicationOpenURLOptionsKey,id> *)options\n"
    "{\n"
    "    return [SDKManager.getInstance application:app openURL:url options:options];\n"
    "}\n",
    "- (BOOL)application:(UIApplication *)application openURL:(NSURL *)url "
    "sourceApplication:(NSString *)sourceApplication annotation:(id)annotation\n"
    "{\n"
    "    return [SDKManager.getInstance application:application openURL:url "
    "sourceApplication:sourceApplication annotation:annotation];\n"
    "}\n",
    "- (void)application:(UIApplication *)application "
    "didRegisterForRemoteNotificationsWithDeviceToken:(NSData *)deviceToken\n"
    "{\n"
    "    [SDKManager.getInstance application:application "
    "didRegisterForRemoteNotificationsWithDeviceToken:deviceToken];\n"
    "}\n",
    "- (void)application:(UIApplication *)application didReceiveRemoteNotification:(NSDictionary *)userInfo\n"
    "{\n"
    "    [SDKManager.getInstance application:application didReceiveRemoteNotification:userInfo];\n"
    "}\n",
};

}  // namespace

void deal_oversea_sdk::deal_project_SDK_file(const std::string& project_path, const std::string& sdk_framework_path,
                                             const std::string& pbxproj_path, const std::string& engine_ios_path,
                                             const std::string& target_name) {
    const RunLock lock = lock_project(engine_ios_path, project_path);
    // The credentials go into the Info.plist late in the run; they are read once, here, so that a
    // run that lacks one stops before anything is touched.
    const Credentials credentials = load_credentials();
    const GameSettings settings = load_game_settings(game_root_of(engine_ios_path));
    std::vector<std::string> defaulted;
    const PropertyListEdit property_list_edit = oversea_property_list_edit(credentials, settings, &defaulted);
    const std::string staging_path = staging_path_of(engine_ios_path);
    StagingCopy staging_copy(sdk_framework_path, staging_path, lock.holds(engine_ios_path));
    XcodeProject checked = check_run_inputs(project_path, sdk_framework_path, pbxproj_path, engine_ios_path,
                                            target_name, property_list_edit, staging_copy);
    // Once the run's paths are known to be the game's: where they are not, its settings were not found.
    warn_of_built_in_game_values(defaulted);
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
    constexpr std::string_view excluded_frameworks[] = {"FirebaseSessions.framework", "FBLPromises.framework"};
    const std::vector<Registration> registered = timed("registration", [&] {
        return register_sdk_content(project, staging_path, {registration_rules, InsideXcframework::nothing},
                                    staged.sdk_group, target_name, excluded_frameworks);
    });

    constexpr SystemLibrary system_libraries[] = {
        {"Accelerate.framework", false},
        {"AdSupport.framework", false},
        {"AVFoundation.framework", false},
        {"CoreGraphics.framework", false},
        {"CoreLocation.framework", false},
        {"CoreMedia.framework", false},
        {"CoreTelephony.framework", false},
        {"GameKit.framework", false},
        {"iAd.framework", false},
        {"libsqlite3.tbd", false},
        {"libxml2.tbd", false},
        {"libz.tbd", false},
        {"MapKit.framework", false},
        {"QuartzCore.framework", false},
        {"SafariServices.framework", false},
        {"StoreKit.framework", false},
        {"SystemConfiguration.framework", false},
        {"UIKit.framework", false},
        {"UserNotifications.framework", false},
        {"WebKit.framework", false},
        {"AVKit.framework", false},
        {"MobileCoreServices.framework", false},
        {"MediaPlayer.framework", false},
        {"AssetsLibrary.framework", false},
        {"Security.framework", false},
        {"ImageIO.framework", false},
        {"AppTrackingTransparency.framework", false},
        {"AudioToolbox.framework", false},
        {"CoreMotion.framework", false},
        {"Foundation.framework", false},
        {"MessageUI.framework", false},
        {"ReplayKit.framework", true},
    };
    timed("configuration", [&] {
        add_system_libraries(project, target_name, system_libraries);
        // An embedded framework loads only through the app's runpath, which the engine's projects
        // do not set.
        apply_build_settings(project, staged.target,
                             {.print_configuration_ids = false,
                              .merge_runpath = embeds_anything(registered, excluded_frameworks)});
        add_linker_flags(project, target_name);
        exclude_frameworks(project, target_name, excluded_frameworks, registered);
        remove_stale_staging_search_paths(project, staging_path);
        check_what_the_app_carries(project, staged.target, registered, staging_path, excluded_frameworks);
    });

    timed("save", [&] { project.save(); });
    note_project_saved(project);
    timed("property list", [&] {
        const PropertyListEdit edit = with_scene_manifest(property_list_edit, delegate_code);
        update_app_property_list(app_property_list_path(project_path, target_name), edit.updates, edit.url_type,
                                 edit.removed_keys);
    });
    timed("sources", [&] { write_delegate_patch(delegate_code); });
    timed("removal", [&] { staging_copy.finish(); });
}

void deal_oversea_sdk::update_info_plist(const std::string& plist_path, const Credentials& credentials,
                                         const GameSettings& settings) {
    const PropertyListEdit edit = oversea_property_list_edit(credentials, settings);
    update_app_property_list(plist_path, edit.updates, edit.url_type);
}

void deal_oversea_sdk::update_delegate_code(const std::string& engine_ios_path, const std::string& plist_path) {
    const DelegateSources sources = delegate_sources(engine_ios_path);
    patch_delegate_sources(sources, edition_methods, plist_path, scenes_request());
}

void deal_oversea_sdk::update_header_file(const std::string& file_path) { patch_header_file(file_path); }

std::string deal_oversea_sdk::safe_insert(const std::string& content, const std::string& pattern,
                                          const std::string& new_content, RegexFlags flags) {
    return sdkwire::safe_insert(content, pattern, new_content, flags);
}

void deal_oversea_sdk::update_appdelegate_mfile(const std::string& file_path) { wire_bridge_file(file_path); }

void deal_oversea_sdk::update_application_mfile(const std::string& file_path) {
    forward_lifecycle_file(file_path, edition_methods);
}

}  // namespace sdkwire
