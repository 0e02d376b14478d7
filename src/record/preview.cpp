#include "record/preview.h"

#include "platform/diagnostics/switch_setting.h"

#include <cstdlib>

#include "platform/fs/paths.h"
#include "platform/text/unified_diff.h"

namespace sdkwire {
namespace {

bool looks_binary(std::string_view content) { return content.find('\0') != std::string_view::npos; }

std::string staging_line(const RecordingDisk::TreeRecord& copy, std::uint64_t entries_removed,
                         const std::string& root) {
    return "Staging folder " + path_in_game(root, copy.path) + ": " + std::to_string(copy.entries) +
           " entries copied, " + std::to_string(entries_removed) + " entries removed, " + std::to_string(copy.bytes) +
           " bytes\n";
}

}  // namespace

bool preview_wanted() {
    // A value not understood stops the run before anything is touched; until then it holds
    // every change back, as the safer of the two readings.
    return switch_setting("SDKWIRE_PREVIEW").value_or(true);
}

std::string game_root(const std::string& engine_ios_path) {
    return textual_parent(textual_parent(textual_parent(engine_ios_path)));
}

std::string path_in_game(const std::string& root, const std::string& path) {
    std::string_view rest = path;
    if (!root.empty()) {
        if (!rest.starts_with(root)) return path;
        rest.remove_prefix(root.size());
        if (root.back() != '/' && !rest.starts_with('/')) return path;
    }
    while (rest.starts_with('/')) rest.remove_prefix(1);
    return std::string(rest);
}

std::string preview_text(const RecordingDisk& disk, const std::string& root, const Redaction& redaction) {
    std::string out;
    for (const RecordingDisk::FileRecord& file : disk.files()) {
        const std::string_view after = file.after.view();
        const std::optional<std::string> before = disk.content_before_run(file);
        if (before && *before == after) continue;
        const std::string name = path_in_game(root, file.path);
        const std::string before_label = before ? "a/" + name : "/dev/null";
        if ((before && looks_binary(*before)) || looks_binary(after)) {
            out += "Binary files " + before_label + " and b/" + name + " differ\n";
            continue;
        }
        const std::string_view old_text = before ? std::string_view(*before) : std::string_view();
        if (redaction.holds_secret_xml(old_text) || redaction.holds_secret_xml(after)) {
            out += unified_diff(redaction.redacted_xml(old_text), redaction.redacted_xml(after), before_label,
                                "b/" + name);
        } else {
            out += unified_diff(old_text, after, before_label, "b/" + name);
        }
    }
    std::uint64_t removed = 0;
    for (const RecordingDisk::TreeRecord& tree : disk.trees()) {
        if (tree.kind == RecordingDisk::TreeRecord::Kind::removed) {
            removed += tree.entries;
        } else {
            out += staging_line(tree, removed, root);
            removed = 0;
        }
    }
    return out;
}

}  // namespace sdkwire
