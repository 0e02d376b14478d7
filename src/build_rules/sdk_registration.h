#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "build_rules/registration.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

// An entry of the staged SDK is a subfolder (a folder, or a symbolic link to one) or a file.
enum class EntryKind { subfolder, file };

// A test on an entry's name alone; letter case counts.
struct NameTest {
    enum class Kind { ends_with, contains } kind = Kind::ends_with;
    std::string_view text;
};

constexpr NameTest ends_with(std::string_view text) { return {NameTest::Kind::ends_with, text}; }
constexpr NameTest contains(std::string_view text) { return {NameTest::Kind::contains, text}; }

struct EmbedChoice {
    enum class Kind {
        none_given,
        no,
        yes_if_name_contains,
        yes_if_in_list,
        yes_if_holds_one_in_list
    } kind = Kind::none_given;
    std::string_view marker;                  // for yes_if_name_contains
    std::span<const std::string_view> names;  // for yes_if_in_list and yes_if_holds_one_in_list: exact names
};

constexpr EmbedChoice options_none_given{};
constexpr EmbedChoice embed_no{EmbedChoice::Kind::no, {}, {}};
constexpr EmbedChoice embed_if_name_contains(std::string_view marker) {
    return {EmbedChoice::Kind::yes_if_name_contains, marker, {}};
}
constexpr EmbedChoice embed_if_named_in(std::span<const std::string_view> names) {
    return {EmbedChoice::Kind::yes_if_in_list, {}, names};
}
// For an .xcframework: embedded when the framework it holds (xcframework_slices.h) is named in the list.
constexpr EmbedChoice embed_if_holding_one_named_in(std::span<const std::string_view> names) {
    return {EmbedChoice::Kind::yes_if_holds_one_in_list, {}, names};
}

// One row of an edition's registration table. An entry matches when it is of this kind, its
// name passes the test and none of the texts stands anywhere in the path of the folder that
// lists it (plain text, not path components, the staging path itself included).
struct RegistrationRule {
    EntryKind kind = EntryKind::file;
    NameTest name;
    std::vector<std::string_view> folder_path_lacks;
    EmbedChoice embed;
};

// What the walk enters of an .xcframework folder: the slice for iOS devices alone, or nothing.
enum class InsideXcframework { device_slice_only, nothing };

// An edition's registration table and what it takes from inside an .xcframework.
struct RegistrationTable {
    std::span<const RegistrationRule> rules;
    InsideXcframework inside_xcframework = InsideXcframework::device_slice_only;
};

// Receives each registered path, in walk order, with what the matching rule decided.
using RegistrationSink = std::function<void(const std::string& registered_path, EmbedDecision embed)>;

// Walks the staging folder top-down: each folder's subfolder entries, then its file entries, in
// the order the disk lists them, are tested against the rules from the first down (the first
// match registers the entry); then its subfolders are entered one by one, each with its whole
// subtree. Links to folders are tested but never entered. A folder that cannot be listed stops
// the walk with an Error naming it: nothing staged is left out in silence.
// Of an .xcframework folder at most the slice for iOS devices is entered: each slice holds the
// same items for another platform, and Xcode picks the slice of each build itself. An
// xcframework without such a slice is warned of, and nothing inside it is entered.
void walk_sdk_registration(const std::string& staging_path, const RegistrationTable& table,
                           const RegistrationSink& register_entry);

// The editor's options for a decision: none given means the editor's defaults.
AddFileOptions add_file_options(EmbedDecision embed);

// Registers the staged SDK in the project: each matched entry becomes a file reference in the
// SDK group and part of the target's build, embedded where its binary needs it
// (build_rules/embedding.h), but for those that would copy a second item of the same name to one
// place in the app (build_soundness.h). Items that the edition takes out of the build again are
// named in `out_of_build`. Gives back what was registered.
std::vector<Registration> register_sdk_content(XcodeProject& project, const std::string& staging_path,
                                               const RegistrationTable& table, const ObjectId& sdk_group,
                                               std::string_view target_name,
                                               std::span<const std::string_view> out_of_build = {});

}  // namespace sdkwire
