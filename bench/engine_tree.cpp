#include "engine_tree.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sdkwire::bench {

namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, std::string_view content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string info_plist(const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleExecutable</key>\n\t<string>" +
           name +
           "-mobile</string>\n"
           "\t<key>CFBundleIdentifier</key>\n\t<string>com.example." +
           name +
           "</string>\n"
           "\t<key>CFBundleShortVersionString</key>\n\t<string>1.0</string>\n"
           "\t<key>CFBundleVersion</key>\n\t<string>1</string>\n"
           "\t<key>UISupportedInterfaceOrientations</key>\n\t<array>\n"
           "\t\t<string>UIInterfaceOrientationLandscapeLeft</string>\n\t</array>\n"
           "</dict>\n</plist>\n";
}

constexpr std::string_view delegate_header =
    "#pragma once\n\n"
    "#import <UIKit/UIKit.h>\n\n"
    "@class ViewController;\n\n"
    "@interface AppDelegate : NSObject <UIApplicationDelegate>\n\n"
    "@property(nonatomic, readonly) ViewController *viewController;\n\n"
    "@end\n";

constexpr std::string_view delegate_implementation =
    "#import \"AppDelegate.h\"\n"
    "#import \"ViewController.h\"\n\n"
    "@implementation AppDelegate\n"
    "@synthesize window;\n\n"
    "- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions {\n"
    "    self.window = [[UIWindow alloc] initWithFrame:[[UIScreen mainScreen] bounds]];\n"
    "    _viewController = [[ViewController alloc] init];\n"
    "    [self.window setRootViewController:_viewController];\n"
    "    [self.window makeKeyAndVisible];\n"
    "    return YES;\n"
    "}\n\n"
    "- (void)applicationWillResignActive:(UIApplication *)application {\n"
    "}\n\n"
    "- (void)applicationDidBecomeActive:(UIApplication *)application {\n"
    "}\n\n"
    "@end\n";

}  // namespace

fs::path project_folder_of(const fs::path& root, const std::string& name) {
    return root / "build" / "ios" / "proj" / (name + ".xcodeproj");
}

void write_engine_tree(const fs::path& root, const EngineProjectShape& shape) {
    const fs::path project_folder = project_folder_of(root, shape.name);
    write_file(project_folder / "project.pbxproj", generate_engine_project(shape));
    write_file(project_folder.parent_path() / "CMakeFiles" / (shape.name + "-mobile.dir") / "Info.plist",
               info_plist(shape.name));
    const fs::path engine_ios = root / "native" / "engine" / "ios";
    write_file(engine_ios / "AppDelegate.h", delegate_header);
    write_file(engine_ios / "AppDelegate.mm", delegate_implementation);
}

}  // namespace sdkwire::bench
