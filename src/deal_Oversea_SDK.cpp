#include "deal_Oversea_SDK.h"

#include <array>
#include <string_view>
#include <vector>

#include "delegate_patches.h"
#include "sdk_registration.h"

namespace sdkwire {
namespace {

// The SDK frameworks that are copied into the app; any other is linked only.
constexpr std::array<std::string_view, 7> oversea_embed_list = {
    "NaverThirdPartyLogin.framework", "TwitterKit.framework", "AppLovinSDK.framework", "AppAuth.framework",
    "GoogleSignIn.framework",         "GTMAppAuth.framework", "GTMSessionFetcher.framework",
};

// Which entries of the staged SDK the target gets, tested from the first row down.
const std::vector<RegistrationRule> registration_rules = {
    {EntryKind::subfolder, ends_with(".bundle"), {".framework"}, options_none_given},
    {EntryKind::subfolder, ends_with(".framework"), {}, embed_if_named_in(oversea_embed_list)},
    {EntryKind::file, ends_with(".h"), {".framework"}, options_none_given},
    {EntryKind::file, ends_with(".swift"), {".framework"}, options_none_given},
    {EntryKind::file, ends_with(".a"), {}, options_none_given},
    {EntryKind::file, contains("GoogleService-Info.plist"), {}, options_none_given},
};

}  // namespace

void deal_oversea_sdk::deal_project_SDK_file(const std::string& project_path, const std::string& sdk_framework_path,
                                           const std::string& pbxproj_path, const std::string& engine_ios_path,
                                           const std::string& target_name) {
    (void)project_path; (void)sdk_framework_path; (void)pbxproj_path; (void)engine_ios_path; (void)target_name;
}

void deal_oversea_sdk::update_info_plist(const std::string& plist_path) { (void)plist_path; }

void deal_oversea_sdk::update_delegate_code(const std::string& engine_ios_path) {
    const DelegateSources sources = delegate_sources(engine_ios_path);
    // The lifecycle forwarding must come before the bridge wiring: it stands down once the bridge
    // marker is there, and the bridge wiring is what writes the marker.
    update_header_file(sources.header);
    update_application_mfile(sources.implementation);
    update_appdelegate_mfile(sources.implementation);
}

void deal_oversea_sdk::update_header_file(const std::string& file_path) { patch_header_file(file_path); }

std::string deal_oversea_sdk::safe_insert(const std::string& content, const std::string& pattern,
                                           const std::string& new_content, RegexFlags flags) {
    return sdkwire::safe_insert(content, pattern, new_content, flags);
}

void deal_oversea_sdk::update_appdelegate_mfile(const std::string& file_path) { wire_bridge_file(file_path); }

void deal_oversea_sdk::update_application_mfile(const std::string& file_path) {
    constexpr std::string_view new_method =
        "\n"
        "- (BOOL)application:(UIApplication *)application continueUserActivity:(NSUserActivity *)userActivity "
        "restorationHandler:(void (^)(NSArray<id<UIUserActivityRestoring>> * _Nullable))restorationHandler\n"
        "{\n"
        "    return [SDKManager.getInstance application:application continueUserActivity:userActivity "
        "restorationHandler:restorationHandler];\n"
        "}\n"
        "\n"
        "- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url "
        "options:(NSDictionary<UIApplicationOpenURLOptionsKey,id> *)options\n"
        "{\n"
        "    return [SDKManager.getInstance application:app openURL:url options:options];\n"
        "}\n"
        "\n"
        "- (BOOL)application:(UIApplication *)application openURL:(NSURL *)url "
        "sourceApplication:(NSString *)sourceApplication annotation:(id)annotation\n"
        "{\n"
        "    return [SDKManager.getInstance application:application openURL:url "
        "sourceApplication:sourceApplication annotation:annotation];\n"
        "}\n"
        "\n"
        "- (void)application:(UIApplication *)application "
        "didRegisterForRemoteNotificationsWithDeviceToken:(NSData *)deviceToken\n"
        "{\n"
        "    [SDKManager.getInstance application:application didRegisterForRemoteNotificationsWithDeviceToken:deviceToken];\n"
        "}\n"
        "\n"
        "- (void)application:(UIApplication *)application didReceiveRemoteNotification:(NSDictionary *)userInfo\n"
        "{\n"
        "    [SDKManager.getInstance application:application didReceiveRemoteNotification:userInfo];\n"
        "}\n"
        "\n";
    forward_lifecycle_file(file_path, new_method);
}

}  // namespace sdkwire
