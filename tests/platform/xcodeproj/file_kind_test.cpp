/*
 * Runs a table of paths through file_kind_of and checks the file type, build phase and search path
 * setting that come back. The paths need not exist, as the expected answers follow from the file
 * name alone.
 */
#include "platform/xcodeproj/file_kind.h"

#include <gtest/gtest.h>

namespace sdkwire {
namespace {

// The last component's final extension decides, and case counts. A trailing slash is ignored, so
// Kit.framework/ is still a framework, while sdklibs.framework/README is a plain file because only
// its folder has the extension. Likewise .plist.bak isn't a plist, and Bar.H isn't a header.
TEST(FileKind, ExtensionGivesTypePhaseAndSearchPath) {
    const struct {
        const char* path;
        const char* type;
        // A header is known but belongs to no phase, whereas an unknown name falls back to
        // resources. The two must not be confused when a new extension is added to the table.
        BuildPhaseRole phase;
        const char* search_path_setting;
    } cases[] = {
        {"/w/ios/sdklibs/Kit.framework", "wrapper.framework", BuildPhaseRole::frameworks, "FRAMEWORK_SEARCH_PATHS"},
        {"sdklibs/Kit.framework/", "wrapper.framework", BuildPhaseRole::frameworks, "FRAMEWORK_SEARCH_PATHS"},
        {"sdklibs/Ads.xcframework", "wrapper.xcframework", BuildPhaseRole::frameworks, ""},
        {"sdklibs/libads.a", "archive.ar", BuildPhaseRole::frameworks, "LIBRARY_SEARCH_PATHS"},
        {"System/Library/Frameworks/libz.tbd", "sourcecode.text-based-dylib-definition", BuildPhaseRole::frameworks,
         ""},
        {"sdklibs/Res.bundle", "wrapper.plug-in", BuildPhaseRole::resources, ""},
        {"sdklibs/GoogleService-Info.plist", "text.plist.xml", BuildPhaseRole::resources, ""},
        {"sdklibs/Bridge.h", "sourcecode.c.h", BuildPhaseRole::none, ""},
        {"sdklibs/._Bridge.h", "sourcecode.c.h", BuildPhaseRole::none, ""},
        {"sdklibs/Bridge.swift", "sourcecode.swift", BuildPhaseRole::sources, ""},
        {"sdklibs/Bridge.m", "sourcecode.c.objc", BuildPhaseRole::sources, ""},
        {"sdklibs/Bridge.mm", "sourcecode.cpp.objcpp", BuildPhaseRole::sources, ""},
        {"sdklibs/bridge.c", "sourcecode.c.c", BuildPhaseRole::sources, ""},
        {"sdklibs/bridge.cpp", "sourcecode.cpp.cpp", BuildPhaseRole::sources, ""},
        // Names the table does not know are plain resource files.
        {"sdklibs/GoogleService-Info.plist.bak", "file", BuildPhaseRole::resources, ""},
        {"sdklibs/README", "file", BuildPhaseRole::resources, ""},
        {"sdklibs.framework/README", "file", BuildPhaseRole::resources, ""},
        {"sdklibs/Bar.H", "file", BuildPhaseRole::resources, ""},
        {"sdklibs/Kit.FRAMEWORK", "file", BuildPhaseRole::resources, ""},
        {"sdklibs/archive.", "file", BuildPhaseRole::resources, ""},
    };
    for (const auto& c : cases) {
        // The path is handed over as written, so the trailing slash and the leading dots of
        // ._Bridge.h reach the function untouched.
        const FileKind kind = file_kind_of(c.path);
        EXPECT_EQ(kind.last_known_file_type, c.type) << c.path;
        EXPECT_EQ(kind.phase, c.phase) << c.path;
        EXPECT_EQ(kind.search_path_setting, c.search_path_setting) << c.path;
    }
}

}  // namespace
}  // namespace sdkwire
