// The China edition's method block, as a run writes it into AppDelegate.mm, compiles as
// Objective-C++ with every BOOL method returning a value, whether the SDK's SDKManager answers
// void or BOOL. Flowing off the end of a BOOL method is undefined behaviour that clang takes for
// unreachable, so a missing return is an error here, as -Wreturn-type makes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/example_engine.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;

// The methods that the edition adds before the launch method.
std::string added_methods(const std::string& implementation) {
    const std::size_t start =
        implementation.find("- (BOOL)application:(UIApplication *)application continueUserActivity");
    const std::size_t end = implementation.find("- (BOOL)application:(UIApplication *)application didFinishLaunching");
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    return implementation.substr(start, end - start);
}

// Just enough of Foundation, UIKit and the SDK for the methods to be checked.
std::string stubs(const std::string& sdk_answer) {
    return "typedef signed char BOOL;\n"
           "static const BOOL YES = 1;\n"
           "@protocol UIUserActivityRestoring @end\n"
           "@interface NSObject @end\n"
           "@interface NSArray<T> : NSObject @end\n"
           "@interface NSDictionary<K, V> : NSObject @end\n"
           "@interface NSUserActivity : NSObject @end\n"
           "@interface NSURL : NSObject @end\n"
           "@interface NSData : NSObject @end\n"
           "@interface UIApplication : NSObject @end\n"
           "typedef NSObject *UIApplicationOpenURLOptionsKey;\n"
           "@interface SDKManager : NSObject\n"
           "+ (SDKManager *)getInstance;\n"
           "- (" +
           sdk_answer +
           ")application:(UIApplication *)application continueUserActivity:(NSUserActivity "
           "*)userActivity restorationHandler:(void (^)(NSArray<id<UIUserActivityRestoring>> * _Nullable))"
           "restorationHandler;\n"
           "- (" +
           sdk_answer +
           ")application:(UIApplication *)app openURL:(NSURL *)url "
           "options:(NSDictionary<UIApplicationOpenURLOptionsKey, id> *)options;\n"
           "- (void)application:(UIApplication *)application didRegisterForRemoteNotificationsWithDeviceToken:(NSData "
           "*)deviceToken;\n"
           "@end\n"
           "@interface AppDelegate : NSObject @end\n";
}

TEST(ChinaEdition, AddedBoolMethodsReturnYesAndCompileWhateverSdkManagerAnswers) {
    if (std::system("clang --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "clang is not installed here";
    testing::TemporaryFolder folder;
    const testing::EngineFiles files(folder.path() / "lumen");
    testing::copy_example(files.root);
    const auto run = testing::run_on_example(files, "0");
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    const std::string methods = added_methods(testing::read_whole_file(files.implementation));
    ASSERT_NE(methods, "");
    EXPECT_NE(methods.find("options:options];\n    return YES;\n}"), std::string::npos) << methods;
    EXPECT_NE(methods.find("restorationHandler:restorationHandler];\n    return YES;\n}"), std::string::npos)
        << methods;

    for (const std::string sdk_answer : {"void", "BOOL"}) {
        SCOPED_TRACE("SDKManager answers " + sdk_answer);
        const fs::path source = folder.path() / ("block-" + sdk_answer + ".mm");
        testing::write_whole_file(source, stubs(sdk_answer) + "@implementation AppDelegate\n" + methods + "@end\n");
        const std::string command = "clang -fsyntax-only -x objective-c++ -fblocks -Werror=return-type '" +
                                    source.string() + "' > '" + folder.path().string() + "/clang.txt' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << testing::read_whole_file(folder.path() / "clang.txt");
    }
}

}  // namespace
}  // namespace sdkwire
