#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/plist/property_list.h"

namespace sdkwire {

// One row of an edition's key table: the root-level key and the value it gets, which replaces
// whatever the key held before, whole.
struct PlistKeySetting {
    std::string key;
    PlistValue value;
    // Only where the list has no such key: a text the list holds stays, and a whole number becomes
    // its decimal text, as a version key must be.
    bool only_where_absent = false;
};

// The usage texts of the privacy-protected services the SDK asks for, which both editions write.
std::vector<PlistKeySetting> privacy_usage_descriptions();

// Reads the app property list at `plist_path` (XML or binary), sets every key of `updates`,
// appends `url_type` to the "CFBundleURLTypes" array when one is given (making the array when the
// key is absent), in place of every entry that a run appended before (role "Editor", one scheme
// "fb" and digits), and writes the whole list back in XML form.
//
// Throws Error naming the file when it is missing or unreadable, is not a property list, has a
// root that is not a dictionary, has a "CFBundleURLTypes" that is not an array (only when a URL
// type is to be appended) or holds what the XML form cannot; the file is then left as it was.
// Each key of `removed_keys` is taken out first.
void update_app_property_list(const std::string& plist_path, const std::vector<PlistKeySetting>& updates,
                              const std::optional<PlistValue>& url_type,
                              const std::vector<std::string>& removed_keys = {});

// Everything update_app_property_list does but the write: the same reading and tests, and the
// whole new text made, so that it throws the same Error the update would, with the file untouched.
void check_app_property_list(const std::string& plist_path, const std::vector<PlistKeySetting>& updates,
                             const std::optional<PlistValue>& url_type,
                             const std::vector<std::string>& removed_keys = {});

}  // namespace sdkwire
