#include "deal_China_SDK.h"

#include <vector>

#include "sdk_registration.h"

namespace sdkwire {
namespace {

// Which entries of the staged SDK the target gets, tested from the first row down.
const std::vector<RegistrationRule> registration_rules = {
    {EntryKind::subfolder, ends_with(".bundle"), {}, options_none_given},
    {EntryKind::subfolder, ends_with(".framework"), {".xcframework"}, embed_if_name_contains("DXRiskWithIDFA")},
    {EntryKind::subfolder, ends_with(".xcframework"), {}, embed_no},
    {EntryKind::file, ends_with(".h"), {".framework", ".xcframework"}, options_none_given},
    {EntryKind::file, ends_with(".swift"), {".framework", ".xcframework"}, options_none_given},
    {EntryKind::file, ends_with(".a"), {".xcframework"}, options_none_given},
};

}  // namespace

void deal_china_sdk::deal_project_SDK_file(const std::string& project_path, const std::string& sdk_framework_path,
                                           const std::string& pbxproj_path, const std::string& engine_ios_path,
                                           const std::string& target_name) {
    (void)project_path; (void)sdk_framework_path; (void)pbxproj_path; (void)engine_ios_path; (void)target_name;
}

void deal_china_sdk::update_info_plist(const std::string& plist_path) { (void)plist_path; }

void deal_china_sdk::update_delegate_code(const std::string& engine_ios_path) { (void)engine_ios_path; }

void deal_china_sdk::update_header_file(const std::string& file_path) { (void)file_path; }

void deal_china_sdk::update_appdelegate_mfile(const std::string& file_path) { (void)file_path; }

void deal_china_sdk::update_application_mfile(const std::string& file_path) { (void)file_path; }

}  // namespace sdkwire
