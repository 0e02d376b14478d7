#include "build_rules/sdk_registration.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "build_rules/embedding.h"
#include "build_rules/build_soundness.h"
#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "record/run_notes.h"
#include "build_rules/xcframework_slices.h"

namespace sdkwire {
namespace {

bool name_passes(const NameTest& test, std::string_view name) {
    switch (test.kind) {
        case NameTest::Kind::ends_with: return name.ends_with(test.text);
        case NameTest::Kind::contains: return name.find(test.text) != std::string_view::npos;
    }
    return false;
}

bool folder_path_passes(const RegistrationRule& rule, std::string_view folder_path) {
    return std::none_of(rule.folder_path_lacks.begin(), rule.folder_path_lacks.end(),
                        [&](std::string_view text) { return folder_path.find(text) != std::string_view::npos; });
}

bool named_in(const EmbedChoice& choice, std::string_view name) {
    return std::find(choice.names.begin(), choice.names.end(), name) != choice.names.end();
}

EmbedDecision decide_embed(const EmbedChoice& choice, std::string_view name, const std::string& path) {
    switch (choice.kind) {
        case EmbedChoice::Kind::none_given: return EmbedDecision::none_given;
        case EmbedChoice::Kind::no: return EmbedDecision::no;
        case EmbedChoice::Kind::yes_if_name_contains:
            return name.find(choice.marker) != std::string_view::npos ? EmbedDecision::yes : EmbedDecision::no;
        case EmbedChoice::Kind::yes_if_in_list: return named_in(choice, name) ? EmbedDecision::yes : EmbedDecision::no;
        case EmbedChoice::Kind::yes_if_holds_one_in_list:
            return named_in(choice, held_framework_name(path)) ? EmbedDecision::yes : EmbedDecision::no;
    }
    return EmbedDecision::none_given;
}

const RegistrationRule* first_matching_rule(std::span<const RegistrationRule> rules, EntryKind kind,
                                            std::string_view name, std::string_view folder_path) {
    for (const RegistrationRule& rule : rules) {
        if (rule.kind == kind && name_passes(rule.name, name) && folder_path_passes(rule, folder_path)) return &rule;
    }
    return nullptr;
}

EntryKind entry_kind(PathKind kind) {
    return kind == PathKind::folder || kind == PathKind::link_to_folder ? EntryKind::subfolder : EntryKind::file;
}

class RegistrationWalk {
public:
    RegistrationWalk(const RegistrationTable& table, const RegistrationSink& register_entry,
                     const std::string& staging_path)
        : table_(table), register_entry_(register_entry), staging_path_(staging_path) {}

    void walk(const std::string& folder_path) {
        const std::optional<std::vector<FolderEntry>> entries = disk().list_folder(folder_path);
        // The staging folder is the copy just made: a folder of it that cannot be listed would
        // leave its content out of the project without a word, so the run stops on it instead.
        if (!entries) {
            throw Error::at(folder_path,
                            "cannot list this folder of the staged SDK, so what it holds cannot be "
                            "registered; the run stops rather than leave it out");
        }
        test_entries(*entries, EntryKind::subfolder, folder_path);
        test_entries(*entries, EntryKind::file, folder_path);
        std::optional<std::string> only_slice;
        if (folder_path.ends_with(".xcframework")) {
            const std::optional<DeviceSlice> slice = device_slice_of(folder_path);
            if (!slice) {
                warn({"no_device_slice", below_staging(staging_path_, folder_path),
                      "an xcframework without a slice for iOS devices; Xcode finds nothing to link for a device "
                      "build"});
                return;
            }
            if (table_.inside_xcframework == InsideXcframework::nothing) return;
            only_slice = slice->folder;
        }
        // Only real folders are entered: a link could lead back up the tree, and the walk must end.
        for (const FolderEntry& entry : *entries) {
            if (entry.kind != PathKind::folder) continue;
            const std::string subfolder = folder_path + "/" + entry.name;
            if (!only_slice || subfolder == *only_slice) walk(subfolder);
        }
    }

private:
    void test_entries(const std::vector<FolderEntry>& entries, EntryKind kind, const std::string& folder_path) {
        for (const FolderEntry& entry : entries) {
            if (entry_kind(entry.kind) != kind) continue;
            const RegistrationRule* rule = first_matching_rule(table_.rules, kind, entry.name, folder_path);
            if (!rule) continue;
            const std::string path = folder_path + "/" + entry.name;
            register_entry_(path, decide_embed(rule->embed, entry.name, path));
        }
    }

    const RegistrationTable& table_;
    const RegistrationSink& register_entry_;
    const std::string& staging_path_;
};

}  // namespace

void walk_sdk_registration(const std::string& staging_path, const RegistrationTable& table,
                           const RegistrationSink& register_entry) {
    RegistrationWalk(table, register_entry, staging_path).walk(staging_path);
}

std::vector<Registration> register_sdk_content(XcodeProject& project, const std::string& staging_path,
                                               const RegistrationTable& table, const ObjectId& sdk_group,
                                               std::string_view target_name,
                                               std::span<const std::string_view> out_of_build) {
    std::vector<Registration> found;
    walk_sdk_registration(staging_path, table, [&](const std::string& registered_path, EmbedDecision embed) {
        Registration registration;
        registration.path = registered_path;
        registration.embed = embed;
        found.push_back(std::move(registration));
    });
    // What each item embeds decides where it lands in the app, so it is settled before two of one
    // name are looked for.
    embed_by_binary(found, out_of_build);
    std::vector<Registration> kept = one_of_each_name(std::move(found), staging_path);
    for (const Registration& registration : kept) {
        project.add_file(registration.path, target_name, sdk_group, add_file_options(registration.embed));
    }
    warn_about_embedding(kept, staging_path, out_of_build);
    return kept;
}

AddFileOptions add_file_options(EmbedDecision embed) {
    AddFileOptions options;
    if (embed == EmbedDecision::yes) options.embed = true;
    return options;
}

}  // namespace sdkwire
