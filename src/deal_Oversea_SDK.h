#pragma once

#include <string>

#include "credentials.h"
#include "game_settings.h"
#include "platform/text/regex.h"

namespace sdkwire {

class deal_oversea_sdk {
public:
    void deal_project_SDK_file(const std::string& project_path, const std::string& sdk_framework_path,
                               const std::string& pbxproj_path, const std::string& engine_ios_path,
                               const std::string& target_name);
    // The credentials are those the run read once at its start.
    // The game's own values from `settings`, the tool's built-in ones where it gives none.
    void update_info_plist(const std::string& plist_path, const Credentials& credentials,
                           const GameSettings& settings = {});
    // Given the app's Info.plist, the scene delegate too.
    void update_delegate_code(const std::string& engine_ios_path, const std::string& plist_path = "");
    void update_header_file(const std::string& file_path);
    std::string safe_insert(const std::string& content, const std::string& pattern, const std::string& new_content,
                            RegexFlags flags = RegexFlags::none);
    void update_appdelegate_mfile(const std::string& file_path);
    void update_application_mfile(const std::string& file_path);
};

}  // namespace sdkwire
