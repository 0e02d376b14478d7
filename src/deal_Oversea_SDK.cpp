#include "deal_Oversea_SDK.h"

namespace sdkwire {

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
