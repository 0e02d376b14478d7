#include "build_rules/sdk_registration.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/xcodeproj/test_project.h"
#include "support/deep_tree.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

// The two editions' tables as users know them; the walk must give exactly these outcomes.
constexpr std::array<std::string_view, 7> oversea_embeds = {
    "NaverThirdPartyLogin.framework", "TwitterKit.framework", "AppLovinSDK.framework",       "AppAuth.framework",
    "GoogleSignIn.framework",         "GTMAppAuth.framework", "GTMSessionFetcher.framework",
};
const std::vector<RegistrationRule> china_rules = {
    {EntryKind::subfolder, ends_with(".bundle"), {}, options_none_given},
    {EntryKind::subfolder, ends_with(".framework"), {".xcframework"}, embed_if_name_contains("DXRiskWithIDFA")},
    {EntryKind::subfolder, ends_with(".xcframework"), {}, embed_no},
    {EntryKind::file, ends_with(".h"), {".framework", ".xcframework"}, options_none_given},
    {EntryKind::file, ends_with(".swift"), {".framework", ".xcframework"}, options_none_given},
    {EntryKind::file, ends_with(".a"), {".xcframework"}, options_none_given},
};
const std::vector<RegistrationRule> oversea_rules = {
    {EntryKind::subfolder, ends_with(".bundle"), {".framework"}, options_none_given},
    {EntryKind::subfolder, ends_with(".framework"), {}, embed_if_named_in(oversea_embeds)},
    {EntryKind::subfolder, ends_with(".xcframework"), {}, embed_if_holding_one_named_in(oversea_embeds)},
    {EntryKind::file, ends_with(".h"), {".framework"}, options_none_given},
    {EntryKind::file, ends_with(".swift"), {".framework"}, options_none_given},
    {EntryKind::file, ends_with(".a"), {}, options_none_given},
    {EntryKind::file, contains("GoogleService-Info.plist"), {}, options_none_given},
};

const RegistrationTable china{china_rules, InsideXcframework::device_slice_only};
const RegistrationTable oversea{oversea_rules, InsideXcframework::nothing};

const std::string staging = "/w/game/native/engine/ios/sdklibs";

// A staged SDK described by paths below the root, in the order each folder lists them: a
// trailing "/" marks a folder, a trailing "@" a link to a folder. Folders above an entry are
// made as they are first named.
class ListedTree final : public Disk {
public:
    ListedTree(std::string root, std::initializer_list<std::string_view> paths) : root_(std::move(root)) {
        listings_[root_];
        for (std::string_view path : paths) add(path);
    }

    void make_unlistable(const std::string& below_root) { unlistable_.insert(root_ + "/" + below_root); }
    const std::vector<std::string>& listed() const { return listed_; }

    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path) override {
        listed_.push_back(path);
        const auto found = listings_.find(path);
        if (found == listings_.end() || unlistable_.count(path)) return std::nullopt;
        return found->second;
    }
    std::string read_file(const std::string& path) override { throw Error::at(path, "not expected"); }
    void replace_file(const std::string& path, std::string_view) override { throw Error::at(path, "not expected"); }
    // What the listings say; an xcframework's Info.plist, when listed, is read as unreadable, so
    // that its slices are told by their folders' names.
    PathKind kind_of(const std::string& path) override {
        if (listings_.contains(path)) return PathKind::folder;
        const std::size_t slash = path.rfind('/');
        const auto parent = listings_.find(path.substr(0, slash));
        if (slash == std::string::npos || parent == listings_.end()) return PathKind::nothing;
        for (const FolderEntry& entry : parent->second)
            if (entry.name == path.substr(slash + 1)) return entry.kind;
        return PathKind::nothing;
    }
    void remove_tree(const std::string& path) override { throw Error::at(path, "not expected"); }
    void copy_tree(const std::string& from, const std::string&, const std::atomic<bool>*) override {
        throw Error::at(from, "not expected");
    }
    std::optional<std::string> put_folder_in_place(const std::string& staged, const std::string&,
                                                   const std::string&) override {
        throw Error::at(staged, "not expected");
    }

private:
    void add(std::string_view path) {
        PathKind kind = PathKind::other;
        if (path.ends_with('/')) kind = PathKind::folder;
        if (path.ends_with('@')) kind = PathKind::link_to_folder;
        if (kind != PathKind::other) path.remove_suffix(1);
        std::string folder = root_;
        std::size_t start = 0;
        for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', start)) {
            folder = enter(folder, path.substr(start, slash - start), PathKind::folder);
            start = slash + 1;
        }
        enter(folder, path.substr(start), kind);
    }

    std::string enter(const std::string& folder, std::string_view name, PathKind kind) {
        std::vector<FolderEntry>& listing = listings_[folder];
        const std::string path = folder + "/" + std::string(name);
        const bool known =
            std::any_of(listing.begin(), listing.end(), [&](const FolderEntry& e) { return e.name == name; });
        if (!known) listing.push_back({std::string(name), kind});
        if (kind == PathKind::folder) listings_[path];
        return path;
    }

    std::string root_;
    std::map<std::string, std::vector<FolderEntry>> listings_;
    std::set<std::string> unlistable_;
    std::vector<std::string> listed_;
};

using Registrations = std::vector<std::pair<std::string, EmbedDecision>>;

// Registered paths below the staging folder, in the order the walk gave them.
Registrations walk(ListedTree& tree, const RegistrationTable& rules, const std::string& root = staging) {
    ScopedDisk installed(tree);
    Registrations registered;
    walk_sdk_registration(root, rules, [&](const std::string& path, EmbedDecision embed) {
        EXPECT_TRUE(path.starts_with(root + "/")) << path;
        registered.emplace_back(path.substr(root.size() + 1), embed);
    });
    return registered;
}

std::vector<std::string> paths_of(const Registrations& registrations) {
    std::vector<std::string> paths;
    for (const auto& registration : registrations) paths.push_back(registration.first);
    return paths;
}

constexpr auto none = EmbedDecision::none_given;
constexpr auto no = EmbedDecision::no;
constexpr auto yes = EmbedDecision::yes;
constexpr std::optional<EmbedDecision> not_registered;

struct EntryCase {
    const char* path;  // as ListedTree takes it
    std::optional<EmbedDecision> china;
    std::optional<EmbedDecision> oversea;
};

// Each entry alone in a staging folder: whether each edition registers it, and how.
TEST(RegistrationWalk, EachEditionsRulesDecideEachEntry) {
    const EntryCase cases[] = {
        {"Res.bundle/", none, none},
        {"A.framework/Res.bundle/", none, not_registered},
        {"X.xcframework/ios-arm64/Res.bundle/", none, not_registered},
        {"X.xcframework/ios-arm64_x86_64-simulator/Res.bundle/", not_registered, not_registered},
        {"Kit.framework/", no, no},
        {"A.framework/Inner.framework/", no, no},
        {"Foo.FRAMEWORK/", not_registered, not_registered},
        {"Kit.framework", not_registered, not_registered},
        {"Res.bundle", not_registered, not_registered},
        {"DXRiskWithIDFA.framework/", yes, no},
        {"libDXRiskWithIDFA_v2.framework/", yes, no},
        {"dxriskwithidfa.framework/", no, no},
        {"DXRiskWithIDFA.xcframework/", no, no},
        {"TwitterKit.xcframework/", no, yes},
        {"X.xcframework/ios-arm64/DXRiskWithIDFA.framework/", not_registered, not_registered},
        {"TwitterKit.framework/", no, yes},
        {"X.xcframework/ios-arm64/TwitterKit.framework/", not_registered, not_registered},
        {"A.framework/TwitterKit.framework/", no, yes},
        {"TwitterKitUI.framework/", no, no},
        {"twitterkit.framework/", no, no},
        {"a.h", none, none},
        {"._Bridge.h", none, none},
        {"Bar.H", not_registered, not_registered},
        {"include.h/", not_registered, not_registered},
        {"A.framework/Headers/A.h", not_registered, not_registered},
        {"X.xcframework/ios-arm64/Headers/x.h", not_registered, not_registered},
        {"Bridge.swift", none, none},
        {"A.framework/Bridge.swift", not_registered, not_registered},
        {"X.xcframework/ios-arm64/Bridge.swift", not_registered, not_registered},
        {"libx.a", none, none},
        {"lib.a/", not_registered, not_registered},
        {"A.framework/libx.a", none, none},
        {"X.xcframework/ios-arm64/libx.a", not_registered, not_registered},
        {"X.xcframework/ios-arm64/X.framework/libx.a", not_registered, not_registered},
        {"X.xcframework/ios-arm64/GoogleService-Info.plist", not_registered, not_registered},
        {"GoogleService-Info.plist", not_registered, none},
        {"A.framework/GoogleService-Info.plist", not_registered, none},
        {"GoogleService-Info.plist.bak", not_registered, none},
        {"GoogleService-Info (1).plist", not_registered, not_registered},
    };
    for (const EntryCase& c : cases) {
        std::string entry = c.path;
        if (entry.ends_with('/')) entry.pop_back();
        for (const auto& [rules, expected, edition] :
             {std::tuple{&china, c.china, "China"}, std::tuple{&oversea, c.oversea, "Oversea"}}) {
            ListedTree tree(staging, {c.path});
            std::optional<EmbedDecision> found;
            for (const auto& [path, embed] : walk(tree, *rules)) {
                if (path == entry) found = embed;
            }
            EXPECT_EQ(found, expected) << edition << ": " << c.path;
        }
    }
}

TEST(RegistrationWalk, OverseaEmbedsExactlyTheSevenNamedFrameworks) {
    for (const std::string_view name : oversea_embeds) {
        const std::string folder = std::string(name) + "/";
        ListedTree named(staging,
                         {folder, "Pre" + folder, std::string(name.substr(0, name.size() - 10)) + "Core.framework/"});
        EXPECT_EQ(walk(named, oversea),
                  (Registrations{{std::string(name), yes},
                                 {"Pre" + std::string(name), no},
                                 {std::string(name.substr(0, name.size() - 10)) + "Core.framework", no}}));
    }
}

TEST(RegistrationWalk, FolderEntriesFirstThenFilesThenEachSubtreeWhole) {
    ListedTree example(staging, {"a.h", "Kit.framework/libx.a"});
    EXPECT_EQ(paths_of(walk(example, china)),
              (std::vector<std::string>{"Kit.framework", "a.h", "Kit.framework/libx.a"}));
    EXPECT_EQ(paths_of(walk(example, oversea)),
              (std::vector<std::string>{"Kit.framework", "a.h", "Kit.framework/libx.a"}));

    // Listing order, not name order; the first subfolder's whole subtree before the second's.
    ListedTree deeper(staging, {"z.h", "Z.framework/Deep.framework/libdeep.a", "Z.framework/libz.a", "B.bundle/",
                                "A.framework/liba.a", "m.a"});
    EXPECT_EQ(
        paths_of(walk(deeper, china)),
        (std::vector<std::string>{"Z.framework", "B.bundle", "A.framework", "z.h", "m.a", "Z.framework/Deep.framework",
                                  "Z.framework/libz.a", "Z.framework/Deep.framework/libdeep.a", "A.framework/liba.a"}));
}

TEST(RegistrationWalk, XcframeworkWithTwoSlices) {
    ListedTree tree(staging,
                    {"Foo.xcframework/ios-arm64/Foo.framework/Headers/Foo.h",
                     "Foo.xcframework/ios-arm64_x86_64-simulator/Foo.framework/Foo", "Foo.xcframework/Info.plist"});
    EXPECT_EQ(walk(tree, oversea), (Registrations{{"Foo.xcframework", no}}));
    EXPECT_EQ(walk(tree, china), (Registrations{{"Foo.xcframework", no}}));
}

TEST(RegistrationWalk, FrameworkHoldingABundleALibraryAndHeaders) {
    ListedTree tree(staging, {"A.framework/Res.bundle/", "A.framework/lib.a", "A.framework/Headers/A.h"});
    EXPECT_EQ(walk(tree, china),
              (Registrations{{"A.framework", no}, {"A.framework/Res.bundle", none}, {"A.framework/lib.a", none}}));
    EXPECT_EQ(walk(tree, oversea), (Registrations{{"A.framework", no}, {"A.framework/lib.a", none}}));
}

// The folder-path tests read the whole path as text, the part above the staging folder included.
TEST(RegistrationWalk, FolderNamesAboveTheStagingFolderCount) {
    const std::initializer_list<std::string_view> sdk = {"a.h",         "s.swift",        "lib.a",
                                                         "Res.bundle/", "Kit.framework/", "X.xcframework/"};
    const struct {
        const char* root;
        std::vector<std::string> china;
        std::vector<std::string> oversea;
    } cases[] = {
        {"/w/tools.framework.old/native/engine/ios/sdklibs",
         {"Res.bundle", "Kit.framework", "X.xcframework", "lib.a"},
         {"Kit.framework", "X.xcframework", "lib.a"}},
        {"/w/old.xcframework.bak/native/engine/ios/sdklibs",
         {"Res.bundle", "X.xcframework"},
         {"Res.bundle", "Kit.framework", "X.xcframework", "a.h", "s.swift", "lib.a"}},
    };
    for (const auto& c : cases) {
        ListedTree tree(c.root, sdk);
        EXPECT_EQ(paths_of(walk(tree, china, c.root)), c.china) << c.root;
        EXPECT_EQ(paths_of(walk(tree, oversea, c.root)), c.oversea) << c.root;
    }
}

TEST(RegistrationWalk, LinksAreTestedButNotEntered) {
    ListedTree tree(staging, {"Linked.framework@", "Fine.framework/libfine.a"});
    EXPECT_EQ(walk(tree, oversea),
              (Registrations{{"Linked.framework", no}, {"Fine.framework", no}, {"Fine.framework/libfine.a", none}}));
    for (const std::string& listed : tree.listed()) EXPECT_EQ(listed.find("Linked"), std::string::npos) << listed;

    ListedTree empty(staging, {});
    EXPECT_TRUE(walk(empty, china).empty());
}

// Nothing staged is left out in silence: a folder that cannot be listed stops the walk, naming it.
TEST(RegistrationWalk, AnUnlistableFolderStopsTheWalkNamingIt) {
    ListedTree tree(staging, {"Broken.framework/libbroken.a", "Fine.framework/libfine.a"});
    tree.make_unlistable("Broken.framework");
    try {
        walk(tree, oversea);
        ADD_FAILURE() << "the walk went on";
    } catch (const Error& error) {
        EXPECT_EQ(error.file(), staging + "/Broken.framework");
        EXPECT_NE(error.message().find("cannot be registered"), std::string::npos) << error.message();
    }
    ListedTree gone("/w/elsewhere", {});
    EXPECT_THROW(walk(gone, china, staging), Error);
}

// A staged folder whose path is longer than the system takes in one call (PATH_MAX) is listed one
// folder at a time, as the copy made it, and what it holds is registered.
TEST(RegistrationWalk, FoldersDeeperThanTheLongestPathAreListedAndRegistered) {
    testing::TemporaryFolder folder;
    const std::string top = (folder.path() / "sdklibs").string();
    std::filesystem::create_directories(top);
    const std::string deep = testing::make_deep_folders(top, 300, "nested_folder_");
    ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
    testing::write_deep_file(deep + "/libDeep.a", "!<arch>\n");
    testing::write_deep_file(deep + "/Deep.h", "// deep\n");
    std::vector<std::string> registered;
    walk_sdk_registration(top, oversea, [&](const std::string& path, EmbedDecision) { registered.push_back(path); });
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered, (std::vector<std::string>{deep + "/Deep.h", deep + "/libDeep.a"}));
    testing::remove_deep_tree(top);
}

// On the real disk a link back up the tree must not make the walk go round for ever.
TEST(RegistrationWalk, ALinkBackToTheTopEndsOnTheRealDisk) {
    testing::TemporaryFolder folder;
    const std::filesystem::path top = folder.path() / "sdklibs";
    std::filesystem::create_directories(top / "A.framework");
    std::filesystem::create_directory_symlink(top, top / "A.framework" / "Loop.framework");
    std::vector<std::string> registered;
    walk_sdk_registration(top.string(), oversea,
                          [&](const std::string& path, EmbedDecision) { registered.push_back(path); });
    EXPECT_EQ(registered, (std::vector<std::string>{(top / "A.framework").string(),
                                                    (top / "A.framework" / "Loop.framework").string()}));
}

TEST(RegisterSdkContent, EachRegistrationBecomesAReferenceInTheGroupAndOnlyEmbedYesIsEmbedded) {
    XcodeProject project = XcodeProject::parse(testing::small_project("/w/game/native/engine/ios"),
                                               "/w/game/proj/game.xcodeproj/project.pbxproj", "game.xcodeproj");
    const ObjectId group = project.add_group("sdklibs");
    ListedTree tree(staging, {"a.h", "TwitterKit.framework/", "Other.framework/"});
    {
        ScopedDisk installed(tree);
        register_sdk_content(project, staging, oversea, group, "game-mobile");
    }

    const std::vector<std::string> children = project.list_field(group, "children");
    std::vector<std::string> names;
    for (const std::string& child : children) names.emplace_back(last_component(project.text_field(child, "path")));
    EXPECT_EQ(names, (std::vector<std::string>{"TwitterKit.framework", "Other.framework", "a.h"}));

    std::vector<std::string> embedded;
    for (const std::string& phase : project.list_field(std::string(testing::app_target_id), "buildPhases")) {
        if (project.text_field(phase, "name") != "Embed Frameworks") continue;
        for (const std::string& file : project.list_field(phase, "files"))
            embedded.push_back(project.text_field(file, "fileRef"));
    }
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(embedded, std::vector<std::string>{children.front()});
}

TEST(AddFileOptions, OnlyEmbedYesEmbeds) {
    EXPECT_TRUE(add_file_options(EmbedDecision::yes).embed);
    for (const EmbedDecision decision : {EmbedDecision::no, EmbedDecision::none_given}) {
        const AddFileOptions options = add_file_options(decision);
        EXPECT_FALSE(options.embed);
        EXPECT_FALSE(options.weak);
        EXPECT_FALSE(options.force);
        EXPECT_TRUE(options.source_tree.empty());
    }
}

}  // namespace
}  // namespace sdkwire
