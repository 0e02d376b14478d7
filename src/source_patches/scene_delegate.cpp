/*
 * Finds the class that serves as an app's scene delegate and rewrites its source so that scene
 * events reach SDKManager. The class comes from AppDelegate.mm or the Info.plist's manifest. One
 * table, scene_forwardings, drives the rest: its rows say which methods to look for, what counts
 * as already handed on, what to insert and which events are relayed to the app delegate.
 * patch_scene_delegate_text gathers its edits as offsets into the unchanged text, applies them
 * together and only then adds the import. A method that already hands its event on is left alone,
 * which keeps a repeated run from adding a second call.
 */
#include "source_patches/scene_delegate.h"

#include <array>
#include <vector>

#include "platform/objc/code_mask.h"
#include "platform/objc/message_sends.h"
#include "platform/objc/objc_structure.h"
#include "platform/text/regex.h"
#include "source_patches/app_delegate_relays.h"
#include "source_patches/lifecycle_forwarding.h"
#include "source_patches/run_text.h"
#include "source_patches/text_edits.h"

namespace sdkwire {
namespace {

constexpr NamedPatch scene_import{"import SDKManager.h", "an #import line before the first class",
                                  "the scene delegate cannot call SDKManager"};

// Lives in the unnamed namespace, so it does not clash with the helper of the same name in
// scene_context.cpp. The pointer is into `dictionary` and must not outlive it.
const PlistValue* entry(const PlistDictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

// The first application scene configuration that names a delegate class names it.
std::optional<std::string> configured_in_info_plist(const PlistDictionary& info_plist) {
    const PlistValue* manifest = entry(info_plist, "UIApplicationSceneManifest");
    // The type is tested at each level before the value is read, so a manifest of an unexpected
    // shape names no delegate and raises no failure.
    if (!manifest || !manifest->is<PlistDictionary>()) return std::nullopt;
    const PlistValue* configurations = entry(manifest->as<PlistDictionary>(), "UISceneConfigurations");
    if (!configurations || !configurations->is<PlistDictionary>()) return std::nullopt;
    // A delegate named only under another role, such as an external display's, does not count.
    const PlistValue* roles = entry(configurations->as<PlistDictionary>(), "UIWindowSceneSessionRoleApplication");
    if (!roles || !roles->is<PlistArray>()) return std::nullopt;
    for (const PlistValue& configuration : roles->as<PlistArray>()) {
        if (!configuration.is<PlistDictionary>()) continue;
        const PlistValue* name = entry(configuration.as<PlistDictionary>(), "UISceneDelegateClassName");
        // An empty name is passed over and the search goes on: configurations naming "" and then
        // "SceneDelegate" give SceneDelegate.
        if (name && name->is<std::string>() && !name->as<std::string>().empty()) return name->as<std::string>();
    }
    return std::nullopt;
}

// Reads the first `delegateClass` assignment in the app delegate's configuration method. Nothing
// is returned where the class, the method or a known form of the assignment is missing.
std::optional<std::string> configured_in_code(std::string_view implementation) {
    const std::vector<ObjcBlock> blocks = objc_blocks(implementation);
    const ObjcBlock* delegate = class_implementation(blocks, "AppDelegate");
    if (!delegate) return std::nullopt;
    const ObjcMethod* configuration =
        delegate->definition_of("application:configurationForConnectingSceneSession:options:");
    if (!configuration) return std::nullopt;
    const std::string_view source =
        implementation.substr(configuration->open_brace, configuration->close_brace - configuration->open_brace);
    // Matching on the mask keeps text inside string literals from passing for code. The mask must
    // keep every character's offset, because the end of the match is used below as a position in
    // `source`.
    const std::string body = code_mask(source);
    // Three forms are known: `[SceneDelegate class]` fills group 1, `SceneDelegate.class` fills
    // group 2, and NSClassFromString fills neither and ends just after the @. A comparison with ==
    // does not match, since nothing the pattern takes may start with the second equals sign.
    static const Regex delegate_class(
        R"(delegateClass\s*=\s*(?:\[\s*(\w+)\s+class\s*\]|(\w+)\s*\.\s*class\b|NSClassFromString\s*\(\s*@))");
    const auto match = delegate_class.search(body);
    if (!match) return std::nullopt;
    if (!match->group(1).empty()) return std::string(match->group(1));
    if (!match->group(2).empty()) return std::string(match->group(2));
    // The class's name is in the string literal, which the code mask hides: read from the source.
    static const Regex quoted_name(R"re(^"(\w+)"\s*\))re");
    // The pattern is anchored, so the literal must start right where the match ended. A dotted
    // name does not fit \w+ and gives nothing, which leaves the choice to the Info.plist.
    const auto name = quoted_name.search(source.substr(match->end()));
    if (!name) return std::nullopt;
    return std::string(name->group(1));
}

// A scene method and what it forwards.
struct SceneForwarding {
    // The views in a row point at string literals, so a selector taken from the table stays valid
    // for the whole program.
    std::string_view selector;
    std::string_view signature;        // as an added method reads
    std::string_view sdk_selector;     // what the body must already send for the call to stand
    std::string_view relay_selector;   // the app delegate method that a relay sends it to; empty if none
    // Lets the connection method finish its own setup, such as making the window, before the URLs
    // and activities go out.
    bool last = false;                 // the call goes after the method's own code
};

// Row order is the order in which missing methods are added and steps are reported. The connection
// row has no relay selector because a connection carries two kinds of event, which
// connection_forwarded checks apart.
constexpr std::array<SceneForwarding, 7> scene_forwardings{{
    {"scene:willConnectToSession:options:",
     "- (void)scene:(UIScene *)scene willConnectToSession:(UISceneSession *)session "
     "options:(UISceneConnectionOptions *)connectionOptions",
     "application:openURL:options:", "", true},
    {"scene:openURLContexts:",
     "- (void)scene:(UIScene *)scene openURLContexts:(NSSet<UIOpenURLContext *> *)URLContexts",
     "application:openURL:options:", "application:openURL:options:", false},
    {"scene:continueUserActivity:",
     "- (void)scene:(UIScene *)scene continueUserActivity:(NSUserActivity *)userActivity",
     "application:continueUserActivity:restorationHandler:", "application:continueUserActivity:restorationHandler:",
     false},
    {"sceneWillResignActive:", "- (void)sceneWillResignActive:(UIScene *)scene",
     "applicationWillResignActive:", "applicationWillResignActive:", false},
    {"sceneDidBecomeActive:", "- (void)sceneDidBecomeActive:(UIScene *)scene",
     "applicationDidBecomeActive:", "applicationDidBecomeActive:", false},
    {"sceneWillEnterForeground:", "- (void)sceneWillEnterForeground:(UIScene *)scene",
     "applicationWillEnterForeground:", "applicationWillEnterForeground:", false},
    {"sceneDidEnterBackground:", "- (void)sceneDidEnterBackground:(UIScene *)scene",
     "applicationDidEnterBackground:", "applicationDidEnterBackground:", false},
}};

// Goes into the generated code as the application argument, since a scene method is handed a
// UIScene and no UIApplication.
constexpr std::string_view shared_application = "UIApplication.sharedApplication";

// Each URL context of `contexts` through application:openURL:options:, its options set only where
// not nil: a nil value in a dictionary literal throws.
std::string url_contexts_forwarding(std::string_view contexts) {
    // `contexts` is an Objective-C expression, either a parameter name or something like
    // `connectionOptions.URLContexts`. An empty set makes the generated loop send nothing.
    return "    for (UIOpenURLContext *context in " + std::string(contexts) +
           ") {\n"
           "        NSMutableDictionary<UIApplicationOpenURLOptionsKey, id> *urlOptions = [NSMutableDictionary "
           "dictionary];\n"
           "        if (context.options.sourceApplication) "
           "urlOptions[UIApplicationOpenURLOptionsSourceApplicationKey] = context.options.sourceApplication;\n"
           "        if (context.options.annotation) urlOptions[UIApplicationOpenURLOptionsAnnotationKey] = "
           "context.options.annotation;\n"
           "        [SDKManager.getInstance application:" +
           std::string(shared_application) + " openURL:context.URL options:urlOptions];\n    }\n";
}

std::string user_activity_forwarding(std::string_view activity) {
    // The handler is an empty block rather than nil, because calling a nil block crashes; objects
    // passed to it for restoration are dropped.
    return "    [SDKManager.getInstance application:" + std::string(shared_application) +
           " continueUserActivity:" + std::string(activity) +
           " restorationHandler:^(NSArray<id<UIUserActivityRestoring>> *restorable) {}];\n";
}

// What of a connection the scene method already hands on.
struct ConnectionForwarded {
    // False stands for not handed on yet, so a default value makes forwarding_lines write both
    // loops, as a newly added method needs.
    bool urls = false;
    bool activities = false;
};

// The lines that forward the method's event, with its parameter names; of a connection, what it
// does not hand on yet.
std::string forwarding_lines(const SceneForwarding& forwarding, const std::vector<std::string>& parameters,
                             ConnectionForwarded connection = {}) {
    const std::string_view selector = forwarding.selector;
    if (selector == "scene:willConnectToSession:options:") {
        // Parameters are counted from the scene: 0 is the scene, 1 the session, 2 the options. A
        // list that is too short makes at() throw.
        const std::string& options = parameters.at(2);
        std::string lines;
        // Each half is written only if missing: a body that already forwards its URLs but not its
        // activities gets the activity loop alone.
        if (!connection.urls) lines += url_contexts_forwarding(options + ".URLContexts");
        if (!connection.activities) {
            // The four spaces that end this piece add to the helper's own four, so the call sits
            // one level deeper inside the loop.
            lines += "    for (NSUserActivity *activity in " + options + ".userActivities) {\n    " +
                     user_activity_forwarding("activity") + "    }\n";
        }
        return lines;
    }
    if (selector == "scene:openURLContexts:") return url_contexts_forwarding(parameters.at(1));
    if (selector == "scene:continueUserActivity:") return user_activity_forwarding(parameters.at(1));
    // The remaining selectors take one argument and end in a colon, so the application can follow
    // directly: `applicationDidBecomeActive:UIApplication.sharedApplication`.
    return statement_line("[SDKManager.getInstance " + std::string(forwarding.sdk_selector) +
                          std::string(shared_application) + "];");
}

// Whether the scene method's body hands its event on: to SDKManager itself, or to the app
// delegate, whose method the patches wire.
bool hands_on(std::string_view body, const SceneForwarding& forwarding) {
    // The test for an empty relay selector keeps a row without a counterpart from being searched
    // for under an empty name.
    return sends_selector(body, "SDKManager", forwarding.sdk_selector) ||
           (!forwarding.relay_selector.empty() && sends_to_app_delegate(body, forwarding.relay_selector));
}

// A connection's URLs and activities go on where the body hands them to SDKManager or the app
// delegate, or to the class's own method for them, which the patch wires in turn.
ConnectionForwarded connection_forwarded(std::string_view body) {
    // URLs and activities are judged apart. A send to self counts because the class's own method
    // for that event has its own row, so the same run wires or adds it.
    return {sends_selector(body, "SDKManager", "application:openURL:options:") ||
                sends_to_app_delegate(body, "application:openURL:options:") ||
                sends_to_self(body, "scene:openURLContexts:"),
            sends_selector(body, "SDKManager", "application:continueUserActivity:restorationHandler:") ||
                sends_to_app_delegate(body, "application:continueUserActivity:restorationHandler:") ||
                sends_to_self(body, "scene:continueUserActivity:")};
}

// Before the line that holds the method's closing brace, or right before the brace where code
// shares its line.
TextEdit last_statement_insertion(std::string_view text, const ObjcMethod& method, std::string_view lines) {
    const std::size_t line_start = line_start_of(text, method.close_brace);
    const std::string_view before_brace = text.substr(line_start, method.close_brace - line_start);
    // The first test rules out a method written on one line, whose line starts before its opening
    // brace; inserting there would put the code outside the body.
    if (line_start > method.open_brace && before_brace.find_first_not_of(" \t") == std::string_view::npos) {
        return {line_start, line_start, std::string(lines)};
    }
    // The newline ends the line that the code shares with the brace, so `[self setUp]; }` keeps
    // its statement and the brace moves below the inserted lines.
    std::string inserted(1, '\n');
    inserted += lines;
    return {method.close_brace, method.close_brace, std::move(inserted)};
}

}  // namespace

std::vector<std::string_view> events_relayed_to_app_delegate(std::string_view text, std::string_view class_name) {
    const std::vector<ObjcBlock> blocks = objc_blocks(text);
    const ObjcBlock* scene_delegate = class_implementation(blocks, class_name);
    std::vector<std::string_view> relayed;
    // A text without the class relays nothing, which callers cannot tell from a class that has no
    // relays.
    if (!scene_delegate) return relayed;
    for (const SceneForwarding& forwarding : scene_forwardings) {
        const ObjcMethod* method = scene_delegate->definition_of(forwarding.selector);
        if (!method || forwarding.relay_selector.empty()) continue;
        const std::string_view body = text.substr(method->open_brace, method->close_brace - method->open_brace);
        // What is added is the table's view and not a piece of `text`, so the result may outlive
        // the source it was read from.
        if (sends_to_app_delegate(body, forwarding.relay_selector)) relayed.push_back(forwarding.relay_selector);
    }
    return relayed;
}

SceneLifeCycle scene_life_cycle(const PlistDictionary& info_plist, std::string_view implementation) {
    // Tested first: without the manifest, a delegate class set in code does not make the app use
    // scenes.
    if (!info_plist.contains("UIApplicationSceneManifest")) return SceneLifeCycle::none;
    if (configured_in_info_plist(info_plist) || configured_in_code(implementation)) return SceneLifeCycle::scenes;
    return SceneLifeCycle::manifest_without_delegate;
}

bool uses_scenes(const PlistDictionary& info_plist, std::string_view implementation) {
    return scene_life_cycle(info_plist, implementation) == SceneLifeCycle::scenes;
}

std::optional<std::string> scene_delegate_class(std::string_view implementation, const PlistDictionary& info_plist) {
    // The order matters here, unlike in scene_life_cycle, which asks only whether either place
    // names a class.
    if (auto in_code = configured_in_code(implementation)) return in_code;
    return configured_in_info_plist(info_plist);
}

// An Objective-C class name cannot hold a dot, while a module-qualified one does, even with its
// build variable unexpanded. A Swift class exposed under a plain name passes as Objective-C and is
// then looked for in the sources.
bool is_swift_class_name(std::string_view class_name) { return class_name.find('.') != std::string_view::npos; }

bool implements_class(std::string_view text, std::string_view class_name) {
    // The parsed blocks last only to the end of this expression, so the pointer is compared at
    // once and not kept.
    return class_implementation(objc_blocks(text), class_name) != nullptr;
}

PatchedText patch_scene_delegate_text(std::string_view text, std::string_view class_name, bool import_sdk_manager) {
    // Starts as a copy of the input, so the early return below hands back the text unchanged with
    // the failed step recorded.
    PatchedText patched{std::string(text), {}, {}};
    const std::vector<ObjcBlock> blocks = objc_blocks(text);
    const ObjcBlock* scene_delegate = class_implementation(blocks, class_name);
    const std::optional<std::size_t> end_line = scene_delegate ? end_line_of(text, *scene_delegate) : std::nullopt;
    if (!end_line) {
        patched.steps.push_back({"scene delegate " + std::string(class_name), PatchOutcome::not_found,
                                 "the line \"@implementation " + std::string(class_name) +
                                     "\" and its \"@end\" was not found, so the SDK hears no URL or scene event"});
        return patched;
    }
    std::vector<TextEdit> edits;
    std::vector<std::string> added;
    for (const SceneForwarding& forwarding : scene_forwardings) {
        const std::string patch = "scene delegate " + std::string(forwarding.selector);
        const ObjcMethod* method = scene_delegate->definition_of(forwarding.selector);
        // Looks for a further copy beside the definition in use or, where there is none in use,
        // for a definition that was passed over.
        const ObjcMethod* skipped = method ? scene_delegate->skipped_copy_of(forwarding.selector)
                                           : scene_delegate->skipped_definition_of(forwarding.selector);
        if (skipped) patched.skipped(patch, *skipped, text);
        // The selector is already written somewhere in the class, so adding a method could define
        // it twice; the step is reported and the class left as it is.
        if (!method && skipped) continue;
        if (!method) {
            const std::string full = std::string(forwarding.signature) + "\n{\n";
            // The parameter names are parsed from the table's own signature, so the added body
            // uses exactly the names that its signature declares.
            added.push_back(full + forwarding_lines(forwarding, method_of_text(forwarding.signature).parameter_names) +
                            "}\n");
            patched.steps.push_back({patch, PatchOutcome::applied, ""});
            continue;
        }
        const std::string_view body = std::string_view(text).substr(method->open_brace, method->close_brace - method->open_brace);
        const ConnectionForwarded connection = connection_forwarded(body);
        // A connection is done only when both halves are handed on; with one missing, the method
        // is still edited, but just for that half.
        const bool forwarded = forwarding.selector == "scene:willConnectToSession:options:"
                                   ? connection.urls && connection.activities
                                   : hands_on(body, forwarding);
        if (forwarded) {
            patched.steps.push_back({patch, PatchOutcome::already_present, ""});
            continue;
        }
        // Uses the names in the app's own method: an options parameter called `opts` gives
        // `opts.URLContexts`.
        const std::string lines = forwarding_lines(forwarding, method->parameter_names, connection);
        edits.push_back(forwarding.last ? last_statement_insertion(text, *method, lines)
                                        : first_statement_insertion(text, *method, lines));
        patched.steps.push_back({patch, PatchOutcome::applied, ""});
    }
    // `end_line` is where the line of "@end" starts, so a newline two characters back means that
    // the line above is already empty. After "}\n\n" nothing is put first; after "}\n" one newline
    // is.
    if (!added.empty()) {
        // A blank line before each added method and before the "@end".
        std::string inserted = *end_line >= 2 && text[*end_line - 2] == '\n' ? "" : "\n";
        for (const std::string& method : added) inserted += method + "\n";
        edits.push_back({*end_line, *end_line, std::move(inserted)});
    }
    // Every edit was measured against the original text, so they are applied in one go; inserting
    // them one by one would shift the later offsets.
    patched.text = with_edits(patched.text, std::move(edits));
    if (import_sdk_manager) {
        // Searches the whole text, so an import below the leading ones also counts as present.
        if (patched.text.find(sdk_manager_import) != std::string::npos) {
            patched.note(scene_import, PatchOutcome::already_present);
        } else if (const auto after = after_leading_imports(patched.text)) {
            // Comes after the other edits because text inserted near the top would shift every
            // offset they hold.
            patched.text.insert(*after, sdk_manager_import);
            patched.note(scene_import, PatchOutcome::applied);
        } else {
            // The forwarding edits stay in the text even where no place for the import was found.
            patched.note(scene_import, PatchOutcome::not_found);
        }
    }
    return patched;
}

}  // namespace sdkwire
