#pragma once

#include <string_view>

#include "platform/xcode_project.h"

namespace sdkwire {

// Whether a build setting already holds the entry: as an element of its list, or as one of the
// whitespace-separated parts of its text.
bool setting_holds(const SettingValue& value, std::string_view entry);

// Adds the entry to a list-valued build setting of one configuration unless it holds it already.
// Absent: ("$(inherited)", entry); a text: (text, entry); an empty text, which turns inheritance
// off on purpose: (entry).
void add_setting_entry_once(XcodeProject& project, const ObjectId& configuration, std::string_view setting,
                            std::string_view entry);

}  // namespace sdkwire
