#pragma once

#include <string_view>

#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

// Whether a build setting already holds the entry: as an element of its list, or as one of the
// whitespace-separated parts of its text.
bool setting_holds(const SettingValue& value, std::string_view entry);

// Adds the entry to a list-valued build setting of one configuration unless it holds it already.
// Absent: ("$(inherited)", entry); a text: (text, entry); an empty text, which turns inheritance
// off on purpose: (entry). `model` is the project's own: a setting that already holds a list,
// the common case, is looked at and extended in place, so adding thousands of entries one by
// one never copies the list.
void add_setting_entry_once(XcodeProject& project, pbx::ProjectModel& model, pbx::ObjectIndex configuration,
                            std::string_view setting, std::string_view entry);

}  // namespace sdkwire
