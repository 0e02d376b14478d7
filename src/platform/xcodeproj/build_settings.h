#pragma once

// Build settings of one build configuration, on the model: what the XcodeProject members of
// build_settings.cpp do, for the editor's own use (add_file's search paths, add_flag).

#include <optional>
#include <string_view>

#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire::pbx {

// The setting's value; nothing when absent. A value other than a text or a list of texts is an
// Error naming the setting.
std::optional<SettingValue> setting_of(const ProjectModel& model, ObjectIndex configuration, std::string_view name);

void put_setting(ProjectModel& model, ObjectIndex configuration, std::string_view name, const SettingValue& value);

// Appends to the list the setting holds. Absent: becomes ("$(inherited)", value); a text:
// becomes (text, value).
void append_to_setting(ProjectModel& model, ObjectIndex configuration, std::string_view name, std::string_view value);

// Adds the entry to a list-valued setting unless it holds it already, as an element of its list or
// as one of the parts of its text (setting_parts.h). Absent: ("$(inherited)", entry); a text:
// (text, entry); a blank text, which turns inheritance off on purpose: (entry). A setting that
// already holds a list, the common case, is looked at and extended in place, so adding thousands
// of entries one by one never copies the list.
void add_setting_entry_once(ProjectModel& model, ObjectIndex configuration, std::string_view setting,
                            std::string_view entry);

}  // namespace sdkwire::pbx
