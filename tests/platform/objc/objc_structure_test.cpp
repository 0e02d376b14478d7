#include "platform/objc/objc_structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/objc/message_sends.h"

namespace sdkwire {
namespace {

// Each block as "kind name(category) [selectors]", definitions marked with "{}".
std::string outline(const std::string& source) {
    std::string text;
    for (const ObjcBlock& block : objc_blocks(source)) {
        text += block.kind == ObjcBlockKind::interface ? "interface " : block.kind == ObjcBlockKind::protocol ? "protocol " : "implementation ";
        text += block.class_name;
        if (block.category) text += "(" + *block.category + ")";
        text += " [";
        for (const ObjcMethod& method : block.methods) {
            text += (method.class_method ? " +" : " -") + method.selector;
            if (method.defined()) text += "{}";
            for (const std::string& name : method.parameter_names) text += " " + name;
        }
        for (const ObjcMethod& method : block.skipped_methods) {
            text += (method.class_method ? " skipped +" : " skipped -") + method.selector;
        }
        text += " ]";
        text += block.end < source.size() ? ";" : " unclosed;";
    }
    return text;
}

TEST(ObjcStructure, ReadsBlocksMethodsAndParameterNames) {
    const struct {
        const char* name;
        std::string source;
        std::string outline;
    } cases[] = {
        {"interface with a superclass, protocols over lines and a declaration",
         "@interface AppDelegate : NSObject <\n  A,\n  B\n>\n- (void)f:(int)x;\n@end\n",
         "interface AppDelegate [ -f: x ];"},
        {"class extension, category and class",
         "@interface AppDelegate ()\n@end\n@implementation UIApplication (Extra)\n- (void)g {\n}\n@end\n"
         "@implementation AppDelegate\n+ (void)g {}\n@end\n",
         "interface AppDelegate() [ ];implementation UIApplication(Extra) [ -g{} ];implementation AppDelegate [ +g{} "
         "];"},
        {"a selector over lines with types holding blocks and generics, and an availability attribute",
         "@implementation A\n- (BOOL)application:(UIApplication *)app\n  continueUserActivity:(NSUserActivity "
         "*)activity\n"
         "  restorationHandler:(void (^)(NSArray<id<R>> * _Nullable))handler API_AVAILABLE(ios(13.0)) {\n"
         "  return YES;\n}\n@end\n",
         "implementation A [ -application:continueUserActivity:restorationHandler:{} app activity handler ];"},
        {"comments, strings and preprocessor lines are not code",
         "@implementation A\n// - (void)f {\n/* @end */\n- (void)h {\n  x = @\"}\"; y = '{';\n#if X {\n}\n@end\n",
         "implementation A [ -h{} ];"},
        {"ivars, properties, synthesis and C functions are passed over",
         "@interface A : NSObject {\n  int x;\n}\n@property (nonatomic) int y;\n@end\nstatic void c() { if (1) {} }\n"
         "@implementation A\n@synthesize y;\nstatic int d(void) { return 0; }\n- (void)e {}\n@end\n",
         "interface A [ ];implementation A [ -e{} ];"},
        {"a protocol declared ahead opens no block", "@protocol P;\n@protocol Q <NSObject>\n- (void)q;\n@end\n",
         "protocol Q [ -q ];"},
        {"a statement between a signature and its brace",
         "@implementation A\n- (void)f:(int)a\n    [x f:a];\n{\n}\n@end\n", "implementation A [ -f:{} a ];"},
        {"text that closes nothing or ends without a body stops before the next method's line",
         "@implementation A\n- (void)f:(int)x junk]};\n}\n- (void)g {\n}\n- (void)h:(int)y (junk)\n- (void)k {\n}\n"
         "x = 1\n- (void)m {\n}\n@end\n",
         "implementation A [ -f: x -g{} -h: y -k{} -m{} ];"},
        {"unclosed", "@implementation A\n- (void)f {\n", "implementation A [ -f{} ] unclosed;"},
        {"branches that each end a signature with { give one method, and the other branch's is skipped",
         "@implementation A\n#if defined(__IPHONE_10_0)\n- (void)c:(int)x handler:(void(^)(void))h {\n#else\n"
         "- (void)c:(int)x handler:(void(^)())h {\n#endif\n  h();\n}\n- (void)d {\n}\n@end\n",
         "implementation A [ -c:handler:{} x h -d{} skipped -c:handler: ];"},
        {"a literal 0 or false skips its branch, the first other is read, a nested group inside a skipped one too",
         "@implementation A\n#if 0\n- (void)a {\n}\n#elif  false // never\n- (void)b {\n}\n#elif X\n- (void)c {\n}\n"
         "#else\n#  ifdef Y\n- (void)d {\n}\n#  else\n+ (void)e {\n}\n#  endif\n#endif\n@end\n",
         "implementation A [ -c{} skipped -a skipped -b skipped -d skipped +e ];"},
        {"a continued directive and a declaration in a skipped branch",
         "@implementation A\n#ifndef X \\\n  && Y\n- (void)a {\n}\n#else\n- (void)b;\n#endif\n@end\n",
         "implementation A [ -a{} ];"},
        {"groups that do not balance are read whole", "@implementation A\n#if 0\n- (void)a {\n}\n@end\n",
         "implementation A [ -a{} ];"},
        {"an #endif that closes nothing: read whole",
         "@implementation A\n- (void)a {\n}\n#endif\n#if 0\n- (void)b {\n}\n#endif\n@end\n",
         "implementation A [ -a{} -b{} ];"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(outline(c.source), c.outline) << c.name;
}

TEST(ObjcStructure, FindsTheSelectorsSentToAReceiver) {
    const struct {
        std::string code;
        std::string receiver;
        std::string selector;
        bool sent;
    } cases[] = {
        {"[SDKManager.getInstance application:app openURL:u options:o];", "SDKManager", "application:openURL:options:", true},
        {"return [[SDKManager getInstance]\n  application : app\n  openURL:[self url:1] options:@{}];", "SDKManager",
         "application:openURL:options:", true},
        {"[other application:app openURL:u options:o];", "SDKManager", "application:openURL:options:", false},
        {"[SDKManager.getInstance application:app openURL:u];", "SDKManager", "application:openURL:options:", false},
        {"// [SDKManager.getInstance application:app openURL:u options:o];", "SDKManager", "application:openURL:options:",
         false},
        {"[delegate applicationDidBecomeActive:[UIApplication sharedApplication]];", "", "applicationDidBecomeActive:",
         true},
    };
    for (const auto& c : cases) EXPECT_EQ(sends_selector(c.code, c.receiver, c.selector), c.sent) << c.code;
}

}  // namespace
}  // namespace sdkwire
