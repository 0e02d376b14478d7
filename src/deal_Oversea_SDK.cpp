#include "deal_Oversea_SDK.h"

#include <array>
#include <string_view>
#include <vector>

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

void deal_oversea_sdk::update_delegate_code(const std::string& engine_ios_path) { (void)engine_ios_path; }

void deal_oversea_sdk::update_header_file(const std::string& file_path) { (void)file_path; }

void deal_oversea_sdk::update_appdelegate_mfile(const std::string& file_path) { (void)file_path; }

void deal_oversea_sdk::update_application_mfile(const std::string& file_path) { (void)file_path; }

}  // namespace sdkwire
