#include "info_plist_update.h"

#include "platform/disk.h"
#include "platform/error.h"
#include "platform/plist_reader.h"
#include "platform/plist_xml_writer.h"

namespace sdkwire {

void update_app_property_list(const std::string& plist_path, const std::vector<PlistKeySetting>& updates,
                              const std::optional<PlistValue>& url_type) {
    PlistDictionary root = read_property_list(plist_path);
    for (const auto& [key, value] : updates) root.insert_or_assign(key, value);
    if (url_type) {
        auto& url_types = root.try_emplace("CFBundleURLTypes", PlistArray{}).first->second;
        if (!url_types.is<PlistArray>()) {
            throw Error::at(plist_path, "\"CFBundleURLTypes\" is of kind " + kind_name(url_types) +
                                            ", not an array, so no URL type can be added to it");
        }
        url_types.as<PlistArray>().push_back(*url_type);
    }
    std::string xml;
    try {
        xml = to_xml_property_list(root);
    } catch (const Error& problem) {
        throw Error::at(plist_path, problem.message());
    }
    disk().replace_file(plist_path, xml);
}

}  // namespace sdkwire
