#pragma once

// A small project as Xcode writes it, for the editor's tests: the app target "game-mobile"
// (Debug and Release, a Sources and a Frameworks phase, UIKit linked from the platform SDK) and
// the target "game-tests" (one configuration, no build phases at all).

#include <string>
#include <string_view>

#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire::testing {

inline constexpr std::string_view app_target_id = "A10000000000000000000001";
inline constexpr std::string_view other_target_id = "A10000000000000000000002";
inline constexpr std::string_view main_group_id = "A20000000000000000000001";
inline constexpr std::string_view frameworks_group_id = "A20000000000000000000002";
inline constexpr std::string_view app_debug_id = "A30000000000000000000001";
inline constexpr std::string_view app_release_id = "A30000000000000000000002";
inline constexpr std::string_view other_debug_id = "A30000000000000000000003";
inline constexpr std::string_view app_frameworks_phase_id = "A40000000000000000000002";
inline constexpr std::string_view uikit_ref_id = "A50000000000000000000001";
inline constexpr std::string_view uikit_build_file_id = "A60000000000000000000001";

// `project_dir_path` is written as the PBXProject's projectDirPath (omitted when null);
// `app_settings` are extra lines in both build configurations of the app target.
inline std::string small_project(const char* project_dir_path, std::string_view app_settings = "") {
    std::string text = R"pbx(// !$*UTF8*$!
{
	archiveVersion = 1;
	classes = {
	};
	objectVersion = 56;
	objects = {

/* Begin PBXBuildFile section */
		A60000000000000000000001 /* UIKit.framework in Frameworks */ = {isa = PBXBuildFile; fileRef = A50000000000000000000001 /* UIKit.framework */; };
/* End PBXBuildFile section */

/* Begin PBXFileReference section */
		A50000000000000000000001 /* UIKit.framework */ = {isa = PBXFileReference; lastKnownFileType = wrapper.framework; name = UIKit.framework; path = System/Library/Frameworks/UIKit.framework; sourceTree = SDKROOT; };
		A50000000000000000000002 /* game-mobile.app */ = {isa = PBXFileReference; explicitFileType = wrapper.application; includeInIndex = 0; path = "game-mobile.app"; sourceTree = BUILT_PRODUCTS_DIR; };
/* End PBXFileReference section */

/* Begin PBXFrameworksBuildPhase section */
		A40000000000000000000002 /* Frameworks */ = {
			isa = PBXFrameworksBuildPhase;
			buildActionMask = 2147483647;
			files = (
				A60000000000000000000001 /* UIKit.framework in Frameworks */,
			);
			runOnlyForDeploymentPostprocessing = 0;
		};
/* End PBXFrameworksBuildPhase section */

/* Begin PBXGroup section */
		A20000000000000000000001 = {
			isa = PBXGroup;
			children = (
				A20000000000000000000002 /* Frameworks */,
				A20000000000000000000003 /* Products */,
			);
			sourceTree = "<group>";
		};
		A20000000000000000000002 /* Frameworks */ = {
			isa = PBXGroup;
			children = (
				A50000000000000000000001 /* UIKit.framework */,
			);
			name = Frameworks;
			sourceTree = "<group>";
		};
		A20000000000000000000003 /* Products */ = {
			isa = PBXGroup;
			children = (
				A50000000000000000000002 /* game-mobile.app */,
			);
			name = Products;
			sourceTree = "<group>";
		};
/* End PBXGroup section */

/* Begin PBXNativeTarget section */
		A10000000000000000000001 /* game-mobile */ = {
			isa = PBXNativeTarget;
			buildConfigurationList = A70000000000000000000001 /* Build configuration list for PBXNativeTarget "game-mobile" */;
			buildPhases = (
				A40000000000000000000001 /* Sources */,
				A40000000000000000000002 /* Frameworks */,
			);
			buildRules = (
			);
			dependencies = (
			);
			name = "game-mobile";
			productName = "game-mobile";
			productReference = A50000000000000000000002 /* game-mobile.app */;
			productType = "com.apple.product-type.application";
		};
		A10000000000000000000002 /* game-tests */ = {
			isa = PBXNativeTarget;
			buildConfigurationList = A70000000000000000000002 /* Build configuration list for PBXNativeTarget "game-tests" */;
			buildPhases = (
			);
			buildRules = (
			);
			dependencies = (
			);
			name = "game-tests";
			productName = "game-tests";
			productType = "com.apple.product-type.bundle.unit-test";
		};
/* End PBXNativeTarget section */

/* Begin PBXProject section */
		A00000000000000000000001 /* Project object */ = {
			isa = PBXProject;
			buildConfigurationList = A70000000000000000000003 /* Build configuration list for PBXProject "game" */;
			compatibilityVersion = "Xcode 14.0";
			mainGroup = A20000000000000000000001;
			productRefGroup = A20000000000000000000003 /* Products */;
@PROJECT_DIR_PATH@			projectRoot = "";
			targets = (
				A10000000000000000000001 /* game-mobile */,
				A10000000000000000000002 /* game-tests */,
			);
		};
/* End PBXProject section */

/* Begin PBXSourcesBuildPhase section */
		A40000000000000000000001 /* Sources */ = {
			isa = PBXSourcesBuildPhase;
			buildActionMask = 2147483647;
			files = (
			);
			runOnlyForDeploymentPostprocessing = 0;
		};
/* End PBXSourcesBuildPhase section */

/* Begin XCBuildConfiguration section */
		A30000000000000000000001 /* Debug */ = {
			isa = XCBuildConfiguration;
			buildSettings = {
@APP_SETTINGS@				PRODUCT_NAME = "$(TARGET_NAME)";
			};
			name = Debug;
		};
		A30000000000000000000002 /* Release */ = {
			isa = XCBuildConfiguration;
			buildSettings = {
@APP_SETTINGS@				PRODUCT_NAME = "$(TARGET_NAME)";
			};
			name = Release;
		};
		A30000000000000000000003 /* Debug */ = {
			isa = XCBuildConfiguration;
			buildSettings = {
				PRODUCT_NAME = "$(TARGET_NAME)";
			};
			name = Debug;
		};
		A30000000000000000000004 /* Debug */ = {
			isa = XCBuildConfiguration;
			buildSettings = {
				SDKROOT = iphoneos;
			};
			name = Debug;
		};
/* End XCBuildConfiguration section */

/* Begin XCConfigurationList section */
		A70000000000000000000001 /* Build configuration list for PBXNativeTarget "game-mobile" */ = {
			isa = XCConfigurationList;
			buildConfigurations = (
				A30000000000000000000001 /* Debug */,
				A30000000000000000000002 /* Release */,
			);
			defaultConfigurationIsVisible = 0;
			defaultConfigurationName = Release;
		};
		A70000000000000000000002 /* Build configuration list for PBXNativeTarget "game-tests" */ = {
			isa = XCConfigurationList;
			buildConfigurations = (
				A30000000000000000000003 /* Debug */,
			);
			defaultConfigurationIsVisible = 0;
			defaultConfigurationName = Debug;
		};
		A70000000000000000000003 /* Build configuration list for PBXProject "game" */ = {
			isa = XCConfigurationList;
			buildConfigurations = (
				A30000000000000000000004 /* Debug */,
			);
			defaultConfigurationIsVisible = 0;
			defaultConfigurationName = Debug;
		};
/* End XCConfigurationList section */
	};
	rootObject = A00000000000000000000001 /* Project object */;
}
)pbx";
    const auto replace = [&text](std::string_view marker, const std::string& with) {
        text.replace(text.find(marker), marker.size(), with);
    };
    replace("@PROJECT_DIR_PATH@",
            project_dir_path ? "\t\t\tprojectDirPath = \"" + std::string(project_dir_path) + "\";\n" : std::string());
    const std::string settings(app_settings);
    replace("@APP_SETTINGS@", settings);
    replace("@APP_SETTINGS@", settings);
    return text;
}

// Options of add file, spelt out.
inline AddFileOptions embedded() {
    AddFileOptions options;
    options.embed = true;
    return options;
}
inline AddFileOptions forced() {
    AddFileOptions options;
    options.force = true;
    return options;
}
inline AddFileOptions in_tree(std::string source_tree, bool weak = false) {
    AddFileOptions options;
    options.source_tree = std::move(source_tree);
    options.weak = weak;
    return options;
}

}  // namespace sdkwire::testing
