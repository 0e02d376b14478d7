#!/usr/bin/env python3
"""Independent reference of sdkwire's AppDelegate patches, written in the regular-expression
dialect the patterns come from, to compare the tool's output with byte for byte.

Usage: appdelegate_patches.py china|oversea ENGINE_IOS_FOLDER...

Runs the patch sequence once on AppDelegate.h and AppDelegate.mm of every folder, in order.
"""

import os
import re
import sys

BRIDGE_MARKER = "// AUTO-ADDED BRIDGE INIT"

LAUNCH_SIGNATURE = ("- (BOOL)application:(UIApplication *)application "
                    "didFinishLaunchingWithOptions:(NSDictionary *)launchOptions")

METHOD_INSERTIONS = [
    (LAUNCH_SIGNATURE,
     "[SDKManager.getInstance application:application didFinishLaunchingWithOptions:launchOptions];"),
    ("- (void)applicationWillResignActive:(UIApplication *)application",
     "[SDKManager.getInstance applicationWillResignActive:application];"),
    ("- (void)applicationWillEnterForeground:(UIApplication *)application",
     "[SDKManager.getInstance applicationWillEnterForeground:application];"),
    ("- (void)applicationDidBecomeActive:(UIApplication *)application",
     "[SDKManager.getInstance applicationDidBecomeActive:application];"),
    ("- (void)applicationWillTerminate:(UIApplication *)application",
     "[SDKManager.getInstance applicationWillTerminate:application];"),
    ("- (void)applicationDidEnterBackground:(UIApplication *)application",
     "[SDKManager.getInstance applicationDidEnterBackground:application];"),
]

CONTINUE_ACTIVITY = ("- (BOOL)application:(UIApplication *)application continueUserActivity:(NSUserActivity *)userActivity "
                     "restorationHandler:(void (^)(NSArray<id<UIUserActivityRestoring>> * _Nullable))restorationHandler")
OPEN_URL = ("- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url "
            "options:(NSDictionary<UIApplicationOpenURLOptionsKey,id> *)options")
OPEN_URL_FROM_SOURCE = ("- (BOOL)application:(UIApplication *)application openURL:(NSURL *)url "
                        "sourceApplication:(NSString *)sourceApplication annotation:(id)annotation")
REMOTE_TOKEN = ("- (void)application:(UIApplication *)application "
                "didRegisterForRemoteNotificationsWithDeviceToken:(NSData *)deviceToken")
REMOTE_NOTIFICATION = ("- (void)application:(UIApplication *)application "
                       "didReceiveRemoteNotification:(NSDictionary *)userInfo")


def method(signature, *body):
    return [signature, "{"] + ["    " + line for line in body] + ["}", ""]


EDITION_METHODS = {
    "china": "\n".join([""]
                       + method(CONTINUE_ACTIVITY, "[SDKManager.getInstance application:application "
                                "continueUserActivity:userActivity restorationHandler:restorationHandler];",
                                "return YES;")
                       + method(OPEN_URL, "[SDKManager.getInstance application:app openURL:url options:options];",
                                "return YES;")
                       + method(REMOTE_TOKEN, "[SDKManager.getInstance application:application "
                                "didRegisterForRemoteNotificationsWithDeviceToken:deviceToken];")) + "\n",
    "oversea": "\n".join([""]
                         + method(CONTINUE_ACTIVITY, "return [SDKManager.getInstance application:application "
                                  "continueUserActivity:userActivity restorationHandler:restorationHandler];")
                         + method(OPEN_URL, "return [SDKManager.getInstance application:app openURL:url options:options];")
                         + method(OPEN_URL_FROM_SOURCE, "return [SDKManager.getInstance application:application "
                                  "openURL:url sourceApplication:sourceApplication annotation:annotation];")
                         + method(REMOTE_TOKEN, "[SDKManager.getInstance application:application "
                                  "didRegisterForRemoteNotificationsWithDeviceToken:deviceToken];")
                         + method(REMOTE_NOTIFICATION, "[SDKManager.getInstance application:application "
                                  "didReceiveRemoteNotification:userInfo];")) + "\n",
}

NEW_CODE_BLOCK = "\n" + "".join(line + "\n" for line in [
    "",
    "// AUTO-ADDED BRIDGE INIT",
    " BridgeFile *bridge = [BridgeFile sharedInstance];",
    "bridge.delegate = self;",
    "static ICallback cb = ^void (NSString* _arg0, NSString* _arg1){",
    "    [[BridgeFile sharedInstance] callIOSNative:_arg0 andJsonString:_arg1];",
    "};",
    "JsbBridge* m = [JsbBridge sharedInstance];",
    "[m setCallback:cb];",
    "// END AUTO-ADDED",
])

CALLBACK_METHOD = "".join(line + "\n" for line in [
    "- (void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params ",
    "{",
    "   [[JsbBridge sharedInstance] sendToScript:funName arg1:params];",
    "}",
    "",
])

LAUNCH_METHOD_PATTERN = r"""(-\s*\(BOOL\)application\s*:\s*\(UIApplication\s*\*\s*\)application\s*
didFinishLaunchingWithOptions\s*:\s*\(NSDictionary\s*\*\s*\)launchOptions\s*{[^}]*?)  # signature and body
(\n\s*return\s+YES;\s*\n\s*})  # the closing return and brace"""

# The space after the hyphen must match one space, so it is escaped from free spacing.
CALLBACK_METHOD_PATTERN = r"""^-\ \(void\)callbackFunctionWithData:\s*\(NSString\s*\*\s*\)funName\s*
andParams:\s*\(NSString\s*\*\s*\)params\s*\{\n
(.*?)\n^\}"""


def read_text(path):
    with open(path, encoding="utf-8", newline=None) as source:
        return source.read()


def write_text(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as source:
        source.write(text)


def update_header_file(path):
    text = read_text(path)
    if "BridgeFileDelegate" not in text:
        text = re.sub(r"(@interface\s+AppDelegate\s*:\s*NSObject\s*<)([^>]+)(>)",
                      lambda m: m.group(1) + m.group(2).strip() + ", BridgeFileDelegate" + m.group(3),
                      text, count=1)
    if not re.search(r'#import\s+"BridgeFile\.h"', text):
        import_pattern = r'#import\s+[<"][\w/]+\.h[">]'
        run_pattern = r"(?P<all_imports>(%s\s*)+)" % import_pattern
        text = re.sub(run_pattern,
                      lambda m: m.group("all_imports").rstrip() + "\n" + '#import "BridgeFile.h"\n\n',
                      text, count=1)
    write_text(path, text)


def safe_insert(content, pattern, new_content, flags=0):
    if new_content in content:
        return content
    match = re.search(pattern, content, flags)
    if not match:
        return content
    return content[:match.end()] + new_content + content[match.end():]


def replace_method(match):
    signature_and_body, return_and_brace = match.group(1), match.group(2)
    indent_match = re.search(r"\n(\s*)", signature_and_body)
    if indent_match:
        indent = indent_match.group(1)
    else:
        # Nothing between the brace and the return line: indent like the return line.
        before_return = return_and_brace[:return_and_brace.index("return")]
        indent = before_return[before_return.rindex("\n") + 1:]
    return signature_and_body + NEW_CODE_BLOCK.replace("\n", "\n" + indent) + "\n" + indent + return_and_brace


def update_appdelegate_mfile(path):
    text = read_text(path)
    include_line = '#include "platform/apple/JsbBridge.h"'
    if not re.search(include_line, text):
        text = safe_insert(text, r"(?P<all_imports>(^//.*?$\n|^\s*#(import|include).*?$\n)+)",
                           include_line + "\n", re.MULTILINE | re.DOTALL)
    if BRIDGE_MARKER not in text:
        text = re.sub(LAUNCH_METHOD_PATTERN, replace_method, text, flags=re.VERBOSE | re.DOTALL)
    if not re.search(CALLBACK_METHOD_PATTERN, text, re.VERBOSE | re.DOTALL | re.MULTILINE):
        text = safe_insert(text, r"(?=\n@end)", "\n" + CALLBACK_METHOD, re.MULTILINE)
    write_text(path, text)


def update_application_mfile(path, edition_methods):
    if BRIDGE_MARKER in read_text(path):
        return
    with open(path, encoding="utf-8", newline=None) as source:
        lines = source.readlines()
    written = []
    new_method_inserted = False
    for line in lines:
        if not new_method_inserted and LAUNCH_SIGNATURE in line:
            written.append(edition_methods)
            new_method_inserted = True
        written.append(line)
        if "#include" in line:
            written.append('#import "SDKManager.h"\n')
        for signature, forwarding in METHOD_INSERTIONS:
            if signature in line:
                written.append("    " + forwarding + "\n")
                break
    write_text(path, "".join(written))


def update_delegate_code(edition, engine_ios_path):
    hfile_path = os.path.join(engine_ios_path, "AppDelegate.h")
    mfile_path = os.path.join(engine_ios_path, "AppDelegate.mm")
    if edition == "china":
        print("hfile_path = " + hfile_path)
        print("mfile_path = " + mfile_path)
    update_header_file(hfile_path)
    update_application_mfile(mfile_path, EDITION_METHODS[edition])
    update_appdelegate_mfile(mfile_path)


def main(arguments):
    if len(arguments) < 2 or arguments[0] not in EDITION_METHODS:
        sys.exit(__doc__)
    for folder in arguments[1:]:
        update_delegate_code(arguments[0], folder)


if __name__ == "__main__":
    main(sys.argv[1:])
