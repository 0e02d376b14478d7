#include "project_generator.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/xcodeproj/parser.h"
#include "platform/xcodeproj/canonical_writer.h"

namespace sdkwire::bench {

namespace {

// Ids that sort in the order they are made, as the writer would order them anyway.
std::string id(char kind, std::uint64_t number) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text(24, '0');
    text[0] = kind;
    for (int i = 23; i > 0 && number != 0; --i, number >>= 4) text[static_cast<std::size_t>(i)] = hex[number & 0xF];
    return text;
}

constexpr std::size_t bytes_per_source = 545;  // as written, comments included
constexpr std::size_t app_target = 1;
constexpr std::array<std::string_view, 2> configuration_names = {"Debug", "Release"};

struct Group {
    std::string id;
    std::string name;
    std::vector<std::string> children;
};

class Generator {
public:
    explicit Generator(const EngineProjectShape& shape)
        : sources_(shape.bytes / bytes_per_source + 1),
          earlier_sdk_files_(shape.earlier_sdk_files),
          target_names_{"engine", shape.name + "-mobile", "plugins"} {}

    std::string text() {
        build_tree();
        std::string out =
            "// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tclasses = {\n\t};\n\tobjectVersion = 54;\n\tobjects = {\n";
        out += build_files_;
        out += file_references_;
        write_groups(out);
        write_targets(out);
        out += "\t};\n\trootObject = " + id('E', 99) + ";\n}\n";
        return out;
    }

private:
    void build_tree() {
        Group main_group{id('A', 0), "", {}};
        const std::size_t per_leaf = 40;
        std::size_t source = 0;
        for (std::size_t module = 0; source < sources_; ++module) {
            Group module_group{id('A', groups_.size() + 1), "module" + std::to_string(module), {}};
            groups_.push_back({});
            const std::size_t module_slot = groups_.size() - 1;
            for (std::size_t part = 0; part < 8 && source < sources_; ++part) {
                Group part_group{id('A', groups_.size() + 1), "part" + std::to_string(part), {}};
                groups_.push_back({});
                const std::size_t part_slot = groups_.size() - 1;
                for (std::size_t leaf = 0; leaf < 4 && source < sources_; ++leaf) {
                    Group leaf_group{id('A', groups_.size() + 1), "leaf" + std::to_string(leaf), {}};
                    groups_.push_back({});
                    const std::size_t leaf_slot = groups_.size() - 1;
                    for (std::size_t i = 0; i < per_leaf && source < sources_; ++i, ++source)
                        leaf_group.children.push_back(add_source(source, leaf_group.name));
                    part_group.children.push_back(leaf_group.id);
                    groups_[leaf_slot] = std::move(leaf_group);
                }
                module_group.children.push_back(part_group.id);
                groups_[part_slot] = std::move(part_group);
            }
            main_group.children.push_back(module_group.id);
            groups_[module_slot] = std::move(module_group);
        }
        Group sdk_group{id('A', groups_.size() + 1), "sdklibs", {}};
        for (std::size_t i = 0; i < earlier_sdk_files_; ++i) sdk_group.children.push_back(add_framework(i));
        main_group.children.push_back(sdk_group.id);
        groups_.push_back(std::move(sdk_group));
        groups_.push_back(std::move(main_group));
    }

    std::string add_source(std::size_t number, const std::string& folder) {
        const std::string name = "Source" + std::to_string(number) + (number % 3 == 0 ? ".mm" : ".cpp");
        const std::string reference = id('F', number);
        const std::string build_file = id('B', number);
        file_references_ += "\t\t" + reference + " = {isa = PBXFileReference; fileEncoding = 4; lastKnownFileType = " +
                            (number % 3 == 0 ? "sourcecode.cpp.objcpp" : "sourcecode.cpp.cpp") + "; name = " + name +
                            "; path = \"../../engine/native/" + folder + "/" + name +
                            "\"; sourceTree = SOURCE_ROOT; };\n";
        build_files_ += "\t\t" + build_file + " = {isa = PBXBuildFile; fileRef = " + reference +
                        "; settings = {COMPILER_FLAGS = \"-Wno-unused\"; }; };\n";
        sources_of_target_[number % target_names_.size()].push_back(build_file);
        return reference;
    }

    std::string add_framework(std::size_t number) {
        const std::string name = "Sdk" + std::to_string(number) + ".framework";
        const std::string reference = id('F', 900'000'000 + number);
        const std::string build_file = id('B', 900'000'000 + number);
        file_references_ += "\t\t" + reference +
                            " = {isa = PBXFileReference; lastKnownFileType = wrapper.framework; name = " + name +
                            "; path = \"sdklibs/" + name + "\"; sourceTree = SOURCE_ROOT; };\n";
        build_files_ += "\t\t" + build_file + " = {isa = PBXBuildFile; fileRef = " + reference + "; };\n";
        frameworks_of_app_.push_back(build_file);
        return reference;
    }

    void write_groups(std::string& out) const {
        for (const Group& group : groups_) {
            out += "\t\t" + group.id + " = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = (\n";
            for (const std::string& child : group.children) out += "\t\t\t\t" + child + ",\n";
            out += "\t\t\t);\n";
            if (!group.name.empty()) out += "\t\t\tname = " + group.name + ";\n";
            out += "\t\t\tsourceTree = \"<group>\";\n\t\t};\n";
        }
    }

    void write_targets(std::string& out) const {
        std::string targets;
        for (std::size_t t = 0; t < target_names_.size(); ++t) {
            const std::string target = id('E', t);
            const std::string sources = id('D', t * 2);
            const std::string frameworks = id('D', t * 2 + 1);
            const std::string list = id('C', t);
            write_phase(out, sources, "PBXSourcesBuildPhase", sources_of_target_[t]);
            write_phase(out, frameworks, "PBXFrameworksBuildPhase",
                        t == app_target ? frameworks_of_app_ : std::vector<std::string>{});
            out += "\t\t" + target + " = {\n\t\t\tisa = PBXNativeTarget;\n\t\t\tbuildConfigurationList = " + list +
                   ";\n\t\t\tbuildPhases = (\n\t\t\t\t" + sources + ",\n\t\t\t\t" + frameworks +
                   ",\n\t\t\t);\n\t\t\tbuildRules = (\n\t\t\t);\n\t\t\tdependencies = (\n\t\t\t);\n\t\t\tname = \"" +
                   target_names_[t] + "\";\n\t\t\tproductName = \"" + target_names_[t] +
                   "\";\n\t\t\tproductType = \"com.apple.product-type.application\";\n\t\t};\n";
            write_configurations(out, list, t);
            targets += "\t\t\t\t" + target + ",\n";
        }
        const std::string project_list = id('C', 99);
        write_configurations(out, project_list, 99);
        out += "\t\t" + id('E', 99) + " = {\n\t\t\tisa = PBXProject;\n\t\t\tbuildConfigurationList = " + project_list +
               ";\n\t\t\tcompatibilityVersion = \"Xcode 3.2\";\n\t\t\tdevelopmentRegion = "
               "en;\n\t\t\thasScannedForEncodings = 0;\n"
               "\t\t\tknownRegions = (\n\t\t\t\ten,\n\t\t\t);\n\t\t\tmainGroup = " +
               groups_.back().id + ";\n\t\t\tprojectDirPath = \"\";\n\t\t\tprojectRoot = \"\";\n\t\t\ttargets = (\n" +
               targets + "\t\t\t);\n\t\t};\n";
    }

    static void write_phase(std::string& out, const std::string& phase, std::string_view isa,
                            const std::vector<std::string>& files) {
        out += "\t\t" + phase + " = {\n\t\t\tisa = " + std::string(isa) +
               ";\n\t\t\tbuildActionMask = 2147483647;\n\t\t\tfiles = (\n";
        for (const std::string& file : files) out += "\t\t\t\t" + file + ",\n";
        out += "\t\t\t);\n\t\t\trunOnlyForDeploymentPostprocessing = 0;\n\t\t};\n";
    }

    static void write_configurations(std::string& out, const std::string& list, std::size_t owner) {
        std::string configurations;
        for (std::size_t c = 0; c < configuration_names.size(); ++c) {
            const std::string configuration = id('9', owner * 10 + c);
            out += "\t\t" + configuration +
                   " = {\n\t\t\tisa = XCBuildConfiguration;\n\t\t\tbuildSettings = {\n"
                   "\t\t\t\tFRAMEWORK_SEARCH_PATHS = "
                   "(\n\t\t\t\t\t\"$(inherited)\",\n\t\t\t\t\t\"$(PROJECT_DIR)/sdklibs\",\n\t\t\t\t);\n"
                   "\t\t\t\tHEADER_SEARCH_PATHS = "
                   "(\n\t\t\t\t\t\"$(inherited)\",\n\t\t\t\t\t\"../../engine/native\",\n\t\t\t\t);\n"
                   "\t\t\t\tLIBRARY_SEARCH_PATHS = \"$(inherited) $(PROJECT_DIR)/sdklibs\";\n"
                   "\t\t\t\tOTHER_LDFLAGS = (\n\t\t\t\t\t\"$(inherited)\",\n\t\t\t\t\t\"-ObjC\",\n\t\t\t\t);\n"
                   "\t\t\t\tPRODUCT_NAME = \"$(TARGET_NAME)\";\n\t\t\t\tSDKROOT = iphoneos;\n\t\t\t};\n\t\t\tname = " +
                   std::string(configuration_names[c]) + ";\n\t\t};\n";
            configurations += "\t\t\t\t" + configuration + ",\n";
        }
        out +=
            "\t\t" + list + " = {\n\t\t\tisa = XCConfigurationList;\n\t\t\tbuildConfigurations = (\n" + configurations +
            "\t\t\t);\n\t\t\tdefaultConfigurationIsVisible = 0;\n\t\t\tdefaultConfigurationName = Release;\n\t\t};\n";
    }

    std::size_t sources_;
    std::size_t earlier_sdk_files_;
    std::array<std::string, 3> target_names_;
    std::vector<Group> groups_;
    std::string build_files_;
    std::string file_references_;
    std::array<std::vector<std::string>, 3> sources_of_target_;
    std::vector<std::string> frameworks_of_app_;
};

}  // namespace

std::string generate_engine_project(const EngineProjectShape& shape) {
    // Written once through the editor, so the text is in Xcode's exact layout with its comments.
    // The canonical writer is asked for by name: the project's own writer keeps the text it read.
    pbx::ProjectModel model;
    model.path = "generated.pbxproj";
    model.project_name = shape.name;
    pbx::parse_project(Generator(shape).text(), model);
    std::string out;
    pbx::CanonicalWriter(model, out).write_project();
    return out;
}

}  // namespace sdkwire::bench
