#include "source_patches/delegate_sources.h"

#include <utility>

#include "platform/diagnostics/error.h"
#include "platform/fs/paths.h"
#include "platform/text/source_text.h"
#include "source_patches/bridge_wiring.h"
#include "source_patches/header_patch.h"
#include "source_patches/lifecycle_forwarding.h"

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

PatchedText implementation_patches(std::string_view text, EditionMethods edition_methods) {
    PatchedText patched = forward_lifecycle_text(text);
    patched.follow(apply_edition_methods(patched.text, edition_methods));
    patched.follow(wire_bridge_text(patched.text));
    return patched;
}

// Replaces the file, which also gives a file read with CR line ends back with LF ones, and notes
// what the steps did.
void write_patched(const std::string& path, const PatchedText& patched) {
    write_source_text(path, patched.text);
    note_source_patch_steps(path, patched.steps);
    for (RunWarning warning : patched.warnings) {
        warning.path = path;
        warn(std::move(warning));
    }
}

void patch_file(const std::string& path, PatchedText (*patch)(std::string_view)) {
    const std::string text = read_source_text(path);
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
    write_patched(path, naming_file(path, [&] {
                      PatchedText patched = forward_lifecycle_text(text);
                      patched.follow(apply_edition_methods(patched.text, edition_methods));
                      return patched;
                  }));
}

void patch_delegate_sources(const DelegateSources& sources, EditionMethods edition_methods) {
    patch_header_file(sources.header);
    const std::string text = read_source_text(sources.implementation);
    write_patched(sources.implementation,
                  naming_file(sources.implementation, [&] { return implementation_patches(text, edition_methods); }));
}

}  // namespace sdkwire
