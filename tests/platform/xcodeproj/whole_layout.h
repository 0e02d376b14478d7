#pragma once

#include <string>
#include <string_view>

#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/parser.h"
#include "platform/xcodeproj/writer.h"

namespace sdkwire::testing {

// The text read, written whole as Xcode lays a project out: what a model without its source
// text gives, and what every object an edit reaches is written as.
// `project_folder` names the project in the comments, as the .xcodeproj folder does.
inline std::string written_whole(std::string_view text, std::string_view project_folder = "game.xcodeproj") {
    pbx::ProjectModel model;
    model.path = "p.pbxproj";
    model.project_name = project_folder.substr(0, project_folder.rfind(".xcodeproj"));
    pbx::parse_project(text, model);
    model.source = FileText();
    return pbx::write_project(model);
}

}  // namespace sdkwire::testing
