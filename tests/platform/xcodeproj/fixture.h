#pragma once

// A small project for the editor core's tests, in Xcode's own layout so that reading and writing
// it unchanged gives back the same bytes:
// - targets "game-mobile" (app) and "game-extra", each with Debug and Release configurations;
// - the main group holds "sdklibs" (with Foo.framework, libbar.a and the subgroup "inner" with
//   inner.m and a localized variant group), "Frameworks" (UIKit) and "Products";
// - both targets link Foo.framework; the app also builds inner.m and the localized strings.

#include <string>

#include "platform/xcodeproj/parser.h"

namespace sdkwire::testing {

inline const std::string fixture_project = R"pbx(// !$*UTF8*$!
{
	archiveVersion = 1;
	classes = {
	};
	objectVersion = 56;
	objects = {

/* Begin PBXBuildFile section */
		B00000000000000000000001 /* Foo.framework in Frameworks */ = {isa = PBXBuildFile; fileRef = F00000000000000000000001 /* Foo.framework */; };
		B00000000000000000000002 /* Foo.framework in Frameworks */ = {isa = PBXBuildFile; fileRef = F00000000000000000000001 /* Foo.framework */; };
		B00000000000000000000003 /* inner.m in Sources */ = {isa = PBXBuildFile; fileRef = F00000000000000000000003 /* inner.m */; };
		B00000000000000000000004 /* UIKit.framework in Frameworks */ = {isa = PBXBuildFile; fileRef = F00000000000000000000004 /* UIKit.framework */; };
		B00000000000000000000005 /* Localizable.strings in Resources */ = {isa = PBXBuildFile; fileRef = F00000000000000000000006 /* Localizable.strings */; };
		B00000000000000000000006 /* Foo.framework in Embed Frameworks */ = {isa = PBXBuildFile; fileRef = F00000000000000000000001 /* Foo.framework */; settings = {ATTRIBUTES = (CodeSignOnCopy, RemoveHeadersOnCopy, ); }; };
/* End PBXBuildFile section */

/* Begin PBXCopyFilesBuildPhase section */
		D00000000000000000000005 /* Embed Frameworks */ = {
			isa = PBXCopyFilesBuildPhase;
			buildActionMask = 2147483647;
			dstPath = "";
			dstSubfolderSpec = 10;
			files = (
				B00000000000000000000006 /* Foo.framework in Embed Frameworks */,
			);
			name = "Embed Frameworks";
			runOnlyForDeploymentPostprocessing = 0;
		};
/* End PBXCopyFilesBuildPhase section */

/* Begin PBXFileReference section */
		F00000000000000000000001 /* Foo.framework */ = {isa = PBXFileReference; lastKnownFileType = wrapper.framework; path = Foo.framework; sourceTree = "<group>"; };
		F00000000000000000000002 /* libbar.a */ = {isa = PBXFileReference; lastKnownFileType = archive.ar; path = libbar.a; sourceTree = "<group>"; };
		F00000000000000000000003 /* inner.m */ = {isa = PBXFileReference; lastKnownFileType = sourcecode.c.objc; path = inner.m; sourceTree = "<group>"; };
		F00000000000000000000004 /* UIKit.framework */ = {isa = PBXFileReference; lastKnownFileType = wrapper.framework; name = UIKit.framework; path = System/Library/Frameworks/UIKit.framework; sourceTree = SDKROOT; };
		F00000000000000000000005 /* en */ = {isa = PBXFileReference; lastKnownFileType = text.plist.strings; name = en; path = en.lproj/Localizable.strings; sourceTree = "<group>"; };
		F00000000000000000000007 /* game-mobile.app */ = {isa = PBXFileReference; explicitFileType = wrapper.application; includeInIndex = 0; path = "game-mobile.app"; sourceTree = BUILT_PRODUCTS_DIR; };
		F00000000000000000000008 /* other/Foo.framework */ = {isa = PBXFileReference; lastKnownFileType = wrapper.framework; path = other/Foo.framework; sourceTree = "<group>"; };
/* End PBXFileReference section */

/* Begin PBXFrameworksBuildPhase section */
		D00000000000000000000001 /* Frameworks */ = {
			isa = PBXFrameworksBuildPhase;
			buildActionMask = 2147483647;
			files = (
				B00000000000000000000004 /* UIKit.framework in Frameworks */,
				B00000000000000000000001 /* Foo.framework in Frameworks */,
			);
			runOnlyForDeploymentPostprocessing = 0;
		};
		D00000000000000000000003 /* Frameworks */ = {
			isa = PBXFrameworksBuildPhase;
			buildActionMask = 2147483647;
			files = (
				B00000000000000000000002 /* Foo.framework in Frameworks */,
			);
			runOnlyForDeploymentPostprocessing = 0;
		};
/* End PBXFrameworksBuildPhase section */

/* Begin PBXGroup section */
		A00000000000000000000001 = {
			isa = PBXGroup;
			children = (
				A00000000000000000000002 /* sdklibs */,
				A00000000000000000000004 /* Frameworks */,
				A00000000000000000000005 /* Products */,
				F00000000000000000000008 /* other/Foo.framework */,
			);
			sourceTree = "<group>";
		};
		A00000000000000000000002 /* sdklibs */ = {
			isa = PBXGroup;
			children = (
				F00000000000000000000001 /* Foo.framework */,
				F00000000000000000000002 /* libbar.a */,
				A00000000000000000000003 /* inner */,
			);
			name = sdklibs;
			sourceTree = "<group>";
		};
		A00000000000000000000003 /* inner */ = {
			isa = PBXGroup;
			children = (
				F00000000000000000000003 /* inner.m */,
				F00000000000000000000006 /* Localizable.strings */,
			);
			path = inner;
			sourceTree = "<group>";
		};
		A00000000000000000000004 /* Frameworks */ = {
			isa = PBXGroup;
			children = (
				F00000000000000000000004 /* UIKit.framework */,
			);
			name = Frameworks;
			sourceTree = "<group>";
		};
		A00000000000000000000005 /* Products */ = {
			isa = PBXGroup;
			children = (
				F00000000000000000000007 /* game-mobile.app */,
			);
			name = Products;
			sourceTree = "<group>";
		};
/* End PBXGroup section */

/* Begin PBXNativeTarget section */
		E00000000000000000000001 /* game-mobile */ = {
			isa = PBXNativeTarget;
			buildConfigurationList = C00000000000000000000001 /* Build configuration list for PBXNativeTarget "game-mobile" */;
			buildPhases = (
				D00000000000000000000002 /* Sources */,
				D00000000000000000000001 /* Frameworks */,
				D00000000000000000000004 /* Resources */,
				D00000000000000000000005 /* Embed Frameworks */,
			);
			buildRules = (
			);
			dependencies = (
			);
			name = "game-mobile";
			productName = "game-mobile";
			productReference = F00000000000000000000007 /* game-mobile.app */;
			productType = "com.apple.product-type.application";
		};
		E00000000000000000000002 /* game-extra */ = {
			isa = PBXNativeTarget;
			buildConfigurationList = C00000000000000000000002 /* Build configuration list for PBXNativeTarget "game-extra" */;
			buildPhases = (
				D00000000000000000000003 /* Frameworks */,
			);
			buildRules = (
			);
			dependencies = (
			);
			name = "game-extra";
			productName = "game-extra";
			productType = "com.apple.product-type.framework";
		};
/* End PBXNativeTarget section */

/* Begin PBXProject section */
		E00000000000000000000009 /* Project object */ = {
			isa = PBXProject;
			attributes = {
				LastUpgradeCheck = 0930;
				TargetAttributes = {
					E00000000000000000000001 = {
						CreatedOnToolsVersion = 9.3.1;
					};
				};
			};
			buildConfigurationList = C00000000000000000000003 /* Build configuration list for PBXProject "game" */;
			compatibilityVersion = "Xcode 14.0";
			developmentRegion = en;
			hasScannedForEncodings = 0;
			knownRegions = (
				en,
				Base,
			);
			mainGroup = A00000000000000000000001;
			productRefGroup = A00000000000000000000005 /* Products */;
			projectDirPath = "";
			projectRoot = "";
			targets = (
				E00000000000000000000001 /* game-mobile */,
				E00000000000000000000002 /* game-extra */,
			);
		};
/* End PBXProject section */

/* Begin PBXResourcesBuildPhase section */
		D00000000000000000000004 /* Resources */ = {
			isa = PBXResourcesBuildPhase;
			buildActionMask = 2147483647;
			files = (
				B00000000000000000000005 /* Localizable.strings in Resources */,
			);
			runOnlyForDeploymentPostprocessing = 0;
		};
/* End PBXResourcesBuildPhase section */

/* Begin PBXSourcesBuildPhase section */
		D00000000000000000000002 /* Sources */ = {
			isa = PBXSourcesBuildPhase;
			buildActionMask = 2147483647;
			files = (
				B00000000000000000000003 /* inner.m in Sources */,
			);
			runOnlyForDeploymentPostprocessing = 0;
		};
/* End PBXSourcesBuildPhase section */

/* Begin PBXVariantGroup section */
		F00000000000000000000006 /* Localizable.strings */ = {
			isa = PBXVariantGroup;
			children = (
				F00000000000000000000005 /* en */,
			);
			name = Localizable.strings;
			sourceTree = "<group>";
		};
/* End PBXVariantGroup section */

/* Begin XCBuildConfiguration section */
		C10000000000000000000001 /* Debug */ = {
			isa = XCBuildConfiguration;
			buildSettings = {
				FRAMEWORK_SEARCH_PATHS = (
					"$(inherited)",
					"$(PROJECT_DIR)/sdklibs",
				);
				HEADER_SEARCH_PATHS = (
					"$(inherited)",
				);
				LIBRARY_SEARCH_PATHS = (
					"$(inherited)",
					"$(PROJECT_DIR)/sdklibs",
					"$(PROJECT_DIR)/sdklibs/more",
				);
				PRODUCT_NAME = "$(TARGET_NAME)";
			};
			name = Debug;
		};
		C10000000000000000000002 /* Release */ = {
			isa = XCBuildConfiguration;
			buildSettings = {
				FRAMEWORK_SEARCH_PATHS = "$(PROJECT_DIR)/sdklibs";
				LIBRARY_SEARCH_PATHS = "$(inherited)  \"$(PROJECT_DIR)/my libs\"\t$(PROJECT_DIR)/sdklibs $(PROJECT_DIR)/sdklibs2";
				PRODUCT_NAME = "$(TARGET_NAME)";
				SWIFT_VERSION = 5.0;
			};
			name = Release;
		};
		C10000000000000000000003 /* Debug */ = {
			isa = XCBuildConfiguration;
			buildSettings = {
				LIBRARY_SEARCH_PATHS = "$(PROJECT_DIR)/sdklibs $(inherited)";
			};
			name = Debug;
		};
		C10000000000000000000004 /* Release */ = {
			isa = XCBuildConfiguration;
			buildSettings = {
			};
			name = Release;
		};
		C10000000000000000000005 /* Debug */ = {
			isa = XCBuildConfiguration;
			buildSettings = {
				LIBRARY_SEARCH_PATHS = "$(PROJECT_DIR)/sdklibs";
			};
			name = Debug;
		};
/* End XCBuildConfiguration section */

/* Begin XCConfigurationList section */
		C00000000000000000000001 /* Build configuration list for PBXNativeTarget "game-mobile" */ = {
			isa = XCConfigurationList;
			buildConfigurations = (
				C10000000000000000000001 /* Debug */,
				C10000000000000000000002 /* Release */,
			);
			defaultConfigurationIsVisible = 0;
			defaultConfigurationName = Release;
		};
		C00000000000000000000002 /* Build configuration list for PBXNativeTarget "game-extra" */ = {
			isa = XCConfigurationList;
			buildConfigurations = (
				C10000000000000000000003 /* Debug */,
				C10000000000000000000004 /* Release */,
			);
			defaultConfigurationIsVisible = 0;
			defaultConfigurationName = Release;
		};
		C00000000000000000000003 /* Build configuration list for PBXProject "game" */ = {
			isa = XCConfigurationList;
			buildConfigurations = (
				C10000000000000000000005 /* Debug */,
			);
			defaultConfigurationIsVisible = 0;
			defaultConfigurationName = Debug;
		};
/* End XCConfigurationList section */
	};
	rootObject = E00000000000000000000009 /* Project object */;
}
)pbx";

// The fixture read into a model, for tests of the model and its checks.
inline pbx::ProjectModel fixture_model() {
    pbx::ProjectModel model;
    model.path = "/w/game.xcodeproj/project.pbxproj";
    model.project_name = "game";
    pbx::parse_project(fixture_project, model);
    return model;
}

}  // namespace sdkwire::testing
