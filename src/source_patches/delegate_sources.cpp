#include "source_patches/delegate_sources.h"

#include <algorithm>
#include <utility>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/plist/plist_reader.h"
#include "platform/text/source_text.h"
#include "source_patches/bridge_wiring.h"
#include "source_patches/header_patch.h"
#include "source_patches/lifecycle_forwarding.h"
#include "source_patches/scene_delegate.h"

namespace sdkwire {
namespace {

// Text searches know nothing of files; a search that gives up is reported against the file it ran on.
template <typename Patch>
PatchedText naming_file(const std::string& path, Patch patch) {
    try {
        return patch();
    } catch (const Error& error) {
        if (!error.file().empty()) throw;
        throw Error::at(path, error.message());
    }
}

PatchedText lifecycle_and_edition_patches(std::string_view text, EditionMethods edition_methods,
                                          std::span<const std::string_view> lifecycle_added_when_missing = {}) {
    PatchedText patched = forward_lifecycle_text(text, lifecycle_added_when_missing);
    patched.follow(apply_edition_methods(patched.text, edition_methods));
    return patched;
}

PatchedText implementation_patches(std::string_view text, EditionMethods edition_methods,
                                   std::span<const std::string_view> lifecycle_added_when_missing) {
    PatchedText patched = lifecycle_and_edition_patches(text, edition_methods, lifecycle_added_when_missing);
    patched.follow(wire_bridge_text(patched.text));
    return patched;
}

// Replaces the file, which also gives a file read with CR line ends back with LF ones, and notes
// what the steps did.
void write_patched(const std::string& path, const PatchedText& patched) {
    write_source_text(path, patched.text);
    note_source_patch_steps(path, patched.steps);
    for (RunWarning warning : patched.warnings) {
        if (warning.path.empty()) warning.path = path;
        warn(std::move(warning));
    }
}

// Without `@implementation AppDelegate` no patch has its place, whatever each found: every step is
// noted as not found, and the file is left as it is.
PatchedText unpatched(const PatchedText& patched) {
    PatchedText left{{}, {}, {}};
    for (const SourcePatchStep& step : patched.steps) {
        left.steps.push_back({step.patch, PatchOutcome::not_found,
                              "\"@implementation AppDelegate\" was not found in AppDelegate.mm, so neither "
                              "AppDelegate source was changed and the SDK is not wired into the app"});
    }
    return left;
}

void patch_file(const std::string& path, PatchedText (*patch)(std::string_view)) {
    const std::string text = read_source_text(path);
    write_patched(path, naming_file(path, [&] { return patch(text); }));
}

// X.mm, else X.m, beside AppDelegate.mm.
std::optional<std::string> own_file_of(const DelegateSources& sources, const std::string& class_name) {
    const std::string folder = textual_parent(sources.implementation);
    for (const char* extension : {".mm", ".m"}) {
        const std::string path = join_path(folder, class_name + extension);
        if (disk().kind_of(path) != PathKind::nothing) return path;
    }
    return std::nullopt;
}

// `class_name` empty: no class is named.
RunWarning scene_delegate_not_found(const std::string& plist_path, const std::string& class_name) {
    const std::string where =
        class_name.empty()
            ? "neither AppDelegate.mm's application:configurationForConnectingSceneSession:options: nor the Info.plist's "
              "scene configuration names its scene delegate class"
            : "its scene delegate " + class_name +
                  " is in none of AppDelegate.mm and its own .mm or .m file beside it (a Swift class, say)";
    return RunWarning{"scene_delegate_not_found", plist_path,
                      "the app uses scenes, but " + where +
                          ", so the SDK hears no URL and no scene event: forward scene:openURLContexts:, "
                          "scene:continueUserActivity:, scene:willConnectToSession:options: and the active and "
                          "background events to SDKManager there by hand"};
}

RunWarning no_scene_life_cycle(const std::string& plist_path) {
    return RunWarning{"no_scene_life_cycle", plist_path,
                      "the app has no UIApplicationSceneManifest, so it does not use scenes: built with the iOS 27 SDK "
                      "it stops at launch (\"UIScene life cycle is required for apps built with this SDK\"); Apple's "
                      "TN3187 tells how to move to scenes"};
}

// How the app hears its events: through scenes or not, and where its scene delegate is.
struct SceneContext {
    bool uses_scenes = false;
    std::optional<RunWarning> warning;    // no scene life cycle, or no scene delegate to patch
    std::string class_name;               // the scene delegate to patch; empty if none
    std::optional<std::string> own_file;  // its own source, where it is not in AppDelegate.mm
    std::string own_text;                 // that file's text
};

SceneContext scene_context(const DelegateSources& sources, const std::string& plist_path,
                           const std::string& implementation) {
    SceneContext context;
    const PlistDictionary info_plist = read_property_list(plist_path);
    context.uses_scenes = uses_scenes(info_plist);
    if (!context.uses_scenes) {
        context.warning = no_scene_life_cycle(plist_path);
        return context;
    }
    const std::optional<std::string> class_name = scene_delegate_class(implementation, info_plist);
    if (!class_name || is_swift_class_name(*class_name)) {
        context.warning = scene_delegate_not_found(plist_path, class_name.value_or(""));
        return context;
    }
    if (!implements_class(implementation, *class_name)) {
        context.own_file = own_file_of(sources, *class_name);
        if (!context.own_file) {
            context.warning = scene_delegate_not_found(plist_path, *class_name);
            return context;
        }
        context.own_text = read_source_text(*context.own_file);
    }
    context.class_name = *class_name;
    return context;
}

// The lifecycle methods a class lacking them gets: every one where UIKit reports the events to the
// app delegate; with scenes, applicationWillTerminate:, which UIKit still reports there, and those
// whose events the scene delegate relays to the app delegate. None where the run knows nothing of
// the app (no Info.plist given).
std::vector<std::string_view> lifecycle_methods_needed(const SceneContext& scenes, bool app_known,
                                                       std::string_view implementation) {
    if (!app_known) return {};
    if (!scenes.uses_scenes) return {lifecycle_event_selectors.begin(), lifecycle_event_selectors.end()};
    std::vector<std::string_view> needed = {"applicationWillTerminate:"};
    if (scenes.class_name.empty()) return needed;
    const std::string_view scene_text = scenes.own_file ? std::string_view(scenes.own_text) : implementation;
    for (const std::string_view relayed : events_relayed_to_app_delegate(scene_text, scenes.class_name)) {
        needed.push_back(relayed);
    }
    return needed;
}

}  // namespace

std::optional<std::string> scene_delegate_file(const DelegateSources& sources, const std::string& plist_path) {
    try {
        const PlistDictionary info_plist = read_property_list(plist_path);
        if (!uses_scenes(info_plist)) return std::nullopt;
        const std::string implementation = read_source_text(sources.implementation);
        const std::optional<std::string> class_name = scene_delegate_class(implementation, info_plist);
        if (!class_name || is_swift_class_name(*class_name) || implements_class(implementation, *class_name))
            return std::nullopt;
        return own_file_of(sources, *class_name);
    } catch (const Error&) {
        return std::nullopt;
    }
}

DelegateSources delegate_sources(const std::string& engine_ios_path) {
    return {join_path(engine_ios_path, "AppDelegate.h"), join_path(engine_ios_path, "AppDelegate.mm")};
}

void patch_header_file(const std::string& path) { patch_file(path, patch_header_text); }

void wire_bridge_file(const std::string& path) { patch_file(path, wire_bridge_text); }

void forward_lifecycle_file(const std::string& path, EditionMethods edition_methods) {
    const std::string text = read_source_text(path);
    write_patched(path, naming_file(path, [&] { return lifecycle_and_edition_patches(text, edition_methods); }));
}

DelegatePatch delegate_patch(const DelegateSources& sources, EditionMethods edition_methods,
                             const std::string& plist_path) {
    DelegatePatch patch{sources, edition_methods, plist_path, {}};
    const std::string header_text = read_source_text(sources.header);
    PatchedText header = naming_file(sources.header, [&] { return patch_header_text(header_text); });
    const std::string text = read_source_text(sources.implementation);
    const SceneContext scenes = plist_path.empty() ? SceneContext{} : scene_context(sources, plist_path, text);
    const std::vector<std::string_view> lifecycle_needed = lifecycle_methods_needed(scenes, !plist_path.empty(), text);
    PatchedText implementation = naming_file(
        sources.implementation, [&] { return implementation_patches(text, edition_methods, lifecycle_needed); });
    if (!implements_class(text, "AppDelegate")) {
        patch.sources.push_back({sources.header, header_text, unpatched(header), false});
        patch.sources.push_back({sources.implementation, text, unpatched(implementation), false});
        return patch;
    }
    if (!header_adopts_bridge_protocol(header)) {
        implementation.follow(adopt_bridge_protocol_in_extension(implementation.text));
        std::erase_if(header.steps,
                      [](const SourcePatchStep& step) { return step.patch == "adopt BridgeFileDelegate"; });
    }
    std::optional<PatchedSource> scene_file;
    if (!scenes.class_name.empty() && !scenes.own_file) {
        implementation.follow(naming_file(sources.implementation, [&] {
            return patch_scene_delegate_text(implementation.text, scenes.class_name, false);
        }));
    } else if (!scenes.class_name.empty()) {
        scene_file = PatchedSource{
            *scenes.own_file, scenes.own_text,
            naming_file(*scenes.own_file,
                        [&] { return patch_scene_delegate_text(scenes.own_text, scenes.class_name, true); }),
            true};
    }
    // The app-wide warnings come once AppDelegate.mm is written.
    if (scenes.warning) implementation.warnings.push_back(*scenes.warning);
    patch.sources.push_back({sources.header, header_text, std::move(header), true});
    patch.sources.push_back({sources.implementation, text, std::move(implementation), true});
    if (scene_file) patch.sources.push_back(std::move(*scene_file));
    return patch;
}

void write_delegate_patch(const DelegatePatch& patch) {
    // A source that another program changed since it was read is patched again as it is now, so
    // that nothing of that program's is lost (once: a program that goes on writing has the last word).
    const bool changed = std::any_of(patch.sources.begin(), patch.sources.end(), [](const PatchedSource& source) {
        return read_source_text(source.path) != source.read;
    });
    const DelegatePatch written =
        changed ? delegate_patch(patch.files, patch.edition_methods, patch.plist_path) : patch;
    for (const PatchedSource& source : written.sources) {
        if (source.replaced) {
            write_patched(source.path, source.patched);
        } else {
            note_source_patch_steps(source.path, source.patched.steps);
        }
    }
}

void patch_delegate_sources(const DelegateSources& sources, EditionMethods edition_methods,
                            const std::string& plist_path) {
    write_delegate_patch(delegate_patch(sources, edition_methods, plist_path));
}

}  // namespace sdkwire
