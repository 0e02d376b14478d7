#include "source_patches/delegate_sources.h"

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

PatchedText lifecycle_and_edition_patches(std::string_view text, EditionMethods edition_methods) {
    PatchedText patched = forward_lifecycle_text(text);
    patched.follow(apply_edition_methods(patched.text, edition_methods));
    return patched;
}

PatchedText implementation_patches(std::string_view text, EditionMethods edition_methods) {
    PatchedText patched = lifecycle_and_edition_patches(text, edition_methods);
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
void note_unpatched(const std::string& path, const PatchedText& patched) {
    std::vector<SourcePatchStep> steps;
    for (const SourcePatchStep& step : patched.steps) {
        steps.push_back({step.patch, PatchOutcome::not_found,
                         "\"@implementation AppDelegate\" was not found in AppDelegate.mm, so neither AppDelegate "
                         "source was changed and the SDK is not wired into the app"});
    }
    note_source_patch_steps(path, steps);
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

// The scene delegate's patches: into `implementation` (AppDelegate.mm's patched text) where the
// class is there, else into its own file, written here. Its warnings join the implementation's,
// so that they come once AppDelegate.mm is written.
void patch_scene_delegate(const DelegateSources& sources, const std::string& plist_path, PatchedText& implementation) {
    const PlistDictionary info_plist = read_property_list(plist_path);
    if (!uses_scenes(info_plist)) return implementation.warnings.push_back(no_scene_life_cycle(plist_path));
    const std::optional<std::string> class_name = scene_delegate_class(implementation.text, info_plist);
    if (!class_name || is_swift_class_name(*class_name)) {
        return implementation.warnings.push_back(scene_delegate_not_found(plist_path, class_name.value_or("")));
    }
    if (implements_class(implementation.text, *class_name)) {
        return implementation.follow(naming_file(sources.implementation, [&] {
            return patch_scene_delegate_text(implementation.text, *class_name, false);
        }));
    }
    const std::optional<std::string> own_file = own_file_of(sources, *class_name);
    if (!own_file) return implementation.warnings.push_back(scene_delegate_not_found(plist_path, *class_name));
    const std::string text = read_source_text(*own_file);
    write_patched(*own_file, naming_file(*own_file, [&] { return patch_scene_delegate_text(text, *class_name, true); }));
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

void patch_delegate_sources(const DelegateSources& sources, EditionMethods edition_methods,
                            const std::string& plist_path) {
    const std::string header_text = read_source_text(sources.header);
    PatchedText header = naming_file(sources.header, [&] { return patch_header_text(header_text); });
    const std::string text = read_source_text(sources.implementation);
    PatchedText implementation =
        naming_file(sources.implementation, [&] { return implementation_patches(text, edition_methods); });
    if (!implements_class(text, "AppDelegate")) {
        note_unpatched(sources.header, header);
        note_unpatched(sources.implementation, implementation);
        return;
    }
    if (!header_adopts_bridge_protocol(header)) {
        implementation.follow(adopt_bridge_protocol_in_extension(implementation.text));
        std::erase_if(header.steps,
                      [](const SourcePatchStep& step) { return step.patch == "adopt BridgeFileDelegate"; });
    }
    if (!plist_path.empty()) patch_scene_delegate(sources, plist_path, implementation);
    write_patched(sources.header, header);
    write_patched(sources.implementation, implementation);
}

}  // namespace sdkwire
