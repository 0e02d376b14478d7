#include "source_patches/delegate_sources.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/plist/plist_reader.h"
#include "platform/text/source_text.h"
#include "source_patches/bridge_wiring.h"
#include "source_patches/header_patch.h"
#include "source_patches/lifecycle_forwarding.h"
#include "source_patches/scene_adoption.h"
#include "source_patches/scene_delegate.h"

namespace sdkwire {
namespace {

// Text searches know nothing of files; a search that gives up is reported against the file it ran on.
template <typename Patch>
PatchedText naming_file(const std::string& path, Patch patch) {
    try {
        return patch();
    } catch (const Error& error) {
        // An error that already names a file goes on unchanged; only one without a file is given
        // `path`.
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
    // `patched` is const, so each warning is copied before it is completed and moved on. One with
    // an empty path, such as `other_edition_method`, gets this file's path, while one about the
    // Info.plist keeps its own.
    for (RunWarning warning : patched.warnings) {
        if (warning.path.empty()) warning.path = path;
        warn(std::move(warning));
    }
}

constexpr NamedPatch scene_life_cycle_adoption{
    "adopt the scene life cycle", "the line \"@end\" that closes \"@implementation AppDelegate\"",
    "the app does not use scenes and, built with the iOS 27 SDK, stops at launch"};

// The run's scene delegate after `@implementation AppDelegate`, where it adopts the scene life
// cycle now; a run's class already there is noted as present.
void adopt_scene_life_cycle(PatchedText& implementation, bool adopt_now) {
    if (!adopt_now) return implementation.note(scene_life_cycle_adoption, PatchOutcome::already_present);
    std::optional<std::string> adopted = with_adopted_scene_delegate(implementation.text);
    implementation.take(scene_life_cycle_adoption, adopted ? std::move(*adopted) : implementation.text);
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
    // The patch finishes before the write begins, so a patch that throws leaves the file as it
    // was.
    write_patched(path, naming_file(path, [&] { return patch(text); }));
}

}  // namespace

DelegateSources delegate_sources(const std::string& engine_ios_path) {
    return {join_path(engine_ios_path, "AppDelegate.h"), join_path(engine_ios_path, "AppDelegate.mm")};
}

void patch_header_file(const std::string& path) { patch_file(path, patch_header_text); }

void wire_bridge_file(const std::string& path) { patch_file(path, wire_bridge_text); }

void forward_lifecycle_file(const std::string& path, EditionMethods edition_methods) {
    const std::string text = read_source_text(path);
    // `patch_file` takes a plain function of the text alone, so the edition's methods have to come
    // in through a lambda here.
    write_patched(path, naming_file(path, [&] { return lifecycle_and_edition_patches(text, edition_methods); }));
}

DelegatePatch delegate_patch(const DelegateSources& sources, EditionMethods edition_methods,
                             const std::string& plist_path, ScenesRequest request) {
    DelegatePatch patch{sources, edition_methods, plist_path, request, {}, {}, false, false};
    const std::string header_text = read_source_text(sources.header);
    PatchedText header = naming_file(sources.header, [&] { return patch_header_text(header_text); });
    const std::string text = read_source_text(sources.implementation);
    // Without the class there is nothing to adopt the scene life cycle for.
    const ScenesRequest asked = implements_class(text, "AppDelegate") ? request : ScenesRequest::warn;
    const SceneContext scenes =
        plist_path.empty() ? SceneContext{} : scene_context(sources, plist_path, header_text, text, asked);
    const std::vector<std::string_view> lifecycle_needed = lifecycle_methods_needed(scenes, !plist_path.empty());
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
    if (scenes.manifest) adopt_scene_life_cycle(implementation, scenes.adopt);
    // The app-wide warnings come once AppDelegate.mm is written.
    implementation.warnings.insert(implementation.warnings.end(), scenes.warnings.begin(), scenes.warnings.end());
    patch.scene_manifest = scenes.manifest;
    patch.remove_scene_manifest = scenes.remove_manifest;
    patch.scene_life_cycle_adopted = scenes.adopt;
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
        changed ? delegate_patch(patch.files, patch.edition_methods, patch.plist_path, patch.scenes_request) : patch;
    for (const PatchedSource& source : written.sources) {
        if (source.replaced) {
            write_patched(source.path, source.patched);
        } else {
            note_source_patch_steps(source.path, source.patched.steps);
        }
    }
    if (written.scene_life_cycle_adopted) {
        std::cout << "sdkwire: the app now uses the scene life cycle: " << adopted_scene_delegate_class
                  << " in AppDelegate.mm shows its window and relays its scene events to the app delegate\n";
    }
}

void patch_delegate_sources(const DelegateSources& sources, EditionMethods edition_methods,
                            const std::string& plist_path, ScenesRequest request) {
    write_delegate_patch(delegate_patch(sources, edition_methods, plist_path, request));
}

}  // namespace sdkwire
