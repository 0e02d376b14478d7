#include "info_plist_update.h"

#include <algorithm>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/plist/plist_reader.h"
#include "platform/plist/xml_writer.h"
#include "record/run_notes.h"

namespace sdkwire {

std::vector<PlistKeySetting> privacy_usage_descriptions() {
    return {
        {"NSUserTrackingUsageDescription",
         "为了游戏能更好地访问与跟踪您的数据或设备以便提供更好的个性化服务，请允许追踪您的广告标识权限"},
        {"NSPhotoLibraryUsageDescription", "App中需要配置您的头像、发布照片等功能。您是否允许此App访问相册?"},
        {"NSPhotoLibraryAddUsageDescription", "App中需要配置您的头像、发布照片等功能。您是否允许此App访问相册?"},
        {"NSCameraUsageDescription", "App中需要配置您的头像、发布照片等功能。您是否允许此App访问相机?"},
        {"NSMicrophoneUsageDescription", "App内的语音交流功能需要使用到麦克风。您是否允许此App使用您的麦克风?"},
        {"NSAppleMusicUsageDescription", "App内的介绍内容需要播放器功能。您是否允许此App播放视频?"},
        {"NSLocationAlwaysUsageDescription", "App社区分区中需要您提供的具体位置。您是否允许此App访问你的位置信息?"},
        // iOS 11 and later read only this key for "always" access; the one above serves iOS 10 and older.
        {"NSLocationAlwaysAndWhenInUseUsageDescription",
         "App社区分区中需要您提供的具体位置。您是否允许此App访问你的位置信息?"},
        {"NSLocationWhenInUseUsageDescription", "App社区分区中需要您提供的具体位置。您是否允许此App访问你的位置信息?"},
    };
}

namespace {

std::string decimal_text(const PlistInteger& number) {
    std::string text = number.negative ? "-" : "";
    text += std::to_string(number.magnitude);
    return text;
}

bool facebook_scheme(const PlistValue& scheme) {
    if (!scheme.is<std::string>()) return false;
    const std::string& text = scheme.as<std::string>();
    return text.size() > 2 && text.starts_with("fb") &&
           std::all_of(text.begin() + 2, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A URL type as the Oversea edition appends it: the role "Editor" and one Facebook scheme.
bool written_by_a_run(const PlistValue& url_type) {
    if (!url_type.is<PlistDictionary>()) return false;
    const PlistDictionary& entry = url_type.as<PlistDictionary>();
    const auto role = entry.find("CFBundleTypeRole");
    const auto schemes = entry.find("CFBundleURLSchemes");
    if (role == entry.end() || role->second != PlistValue("Editor") || schemes == entry.end() ||
        !schemes->second.is<PlistArray>())
        return false;
    const PlistArray& list = schemes->second.as<PlistArray>();
    return list.size() == 1 && facebook_scheme(list.front());
}

// The list at `path`, and the size of its file; its bytes are let go as soon as they are read.
PlistDictionary read_app_property_list(const std::string& path, std::size_t& read_size) {
    const std::string bytes = disk().read_file(path);
    read_size = bytes.size();
    return parse_property_list(bytes, path);
}

// The new text of the property list: the edition's keys set and its URL type added to `root`.
// `notes`, where given, hears of each key before it is written, for the record of the run.
std::string updated_property_list(const std::string& plist_path, PlistDictionary& root,
                                  const std::vector<PlistKeySetting>& updates,
                                  const std::optional<PlistValue>& url_type,
                                  const std::vector<std::string>& removed_keys, std::size_t read_size,
                                  PropertyListNotes* notes) {
    for (const std::string& key : removed_keys) {
        if (!root.contains(key)) continue;
        if (notes != nullptr) notes->key_written(key);
        root.erase(key);
    }
    for (const auto& [key, value, only_where_absent] : updates) {
        const auto found = root.find(key);
        if (only_where_absent && found != root.end() && found->second.is<std::string>()) continue;
        if (notes != nullptr) notes->key_written(key);
        if (only_where_absent && found != root.end() && found->second.is<PlistInteger>()) {
            found->second = decimal_text(found->second.as<PlistInteger>());
            continue;
        }
        root.insert_or_assign(key, value);
    }
    if (url_type) {
        if (notes != nullptr) notes->key_written("CFBundleURLTypes");
        auto& url_types = root.try_emplace("CFBundleURLTypes", PlistArray{}).first->second;
        if (!url_types.is<PlistArray>()) {
            throw Error::at(plist_path, "\"CFBundleURLTypes\" is of kind " + kind_name(url_types) +
                                            ", not an array, so no URL type can be added to it");
        }
        std::erase_if(url_types.as<PlistArray>(), written_by_a_run);
        url_types.as<PlistArray>().push_back(*url_type);
    }
    try {
        // The new text is about as long as the one read: room for it, and for the keys the run adds.
        return to_xml_property_list(root, read_size + read_size / 16 + 64 * 1024);
    } catch (const Error& problem) {
        throw Error::at(plist_path, problem.message());
    }
}

}  // namespace

void update_app_property_list(const std::string& plist_path, const std::vector<PlistKeySetting>& updates,
                              const std::optional<PlistValue>& url_type, const std::vector<std::string>& removed_keys) {
    std::size_t read_size = 0;
    PlistDictionary root = read_app_property_list(plist_path, read_size);
    PropertyListNotes notes(plist_path, root);
    const std::string xml = updated_property_list(plist_path, root, updates, url_type, removed_keys, read_size, &notes);
    disk().replace_file(plist_path, xml);
    notes.written(root);
}

void check_app_property_list(const std::string& plist_path, const std::vector<PlistKeySetting>& updates,
                             const std::optional<PlistValue>& url_type, const std::vector<std::string>& removed_keys) {
    std::size_t read_size = 0;
    PlistDictionary root = read_app_property_list(plist_path, read_size);
    [[maybe_unused]] const std::string xml =
        updated_property_list(plist_path, root, updates, url_type, removed_keys, read_size, nullptr);
}

}  // namespace sdkwire
