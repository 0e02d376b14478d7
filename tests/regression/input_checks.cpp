#include "regression/input_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "source_patches/bridge_wiring.h"
#include "source_patches/edition_methods.h"
#include "source_patches/header_patch.h"
#include "source_patches/lifecycle_forwarding.h"
#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "support/memory_disk.h"
#include "platform/macho/binary_linkage.h"
#include "platform/macho/minimum_ios.h"
#include "platform/macho/segment_names.h"
#include "platform/plist/plist_reader.h"
#include "platform/plist/xml_writer.h"
#include "platform/text/source_text.h"
#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/parser.h"
#include "platform/xcodeproj/self_check.h"
#include "platform/xcodeproj/writer.h"
#include "platform/xcodeproj/xcode_project.h"
#include "target_configuration.h"

namespace sdkwire::testing {
namespace {

using sdkwire::ScopedDisk;

constexpr const char* project_file_path = "Fuzz.xcodeproj/project.pbxproj";
constexpr const char* project_folder_name = "Fuzz.xcodeproj";

// Reads the text as a fresh model; nothing when it is refused.
std::optional<pbx::ProjectModel> parsed(std::string_view text) {
    pbx::ProjectModel model;
    model.path = project_file_path;
    model.project_name = "Fuzz";
    try {
        pbx::parse_project(text, model);
    } catch (const Error&) {
        return std::nullopt;
    }
    return model;
}

// The text a written project gives when read back and written again must be the same text.
std::string check_writes_back(std::string_view written, std::string_view what) {
    const std::optional<pbx::ProjectModel> again = parsed(written);
    if (!again) return std::string(what) + ": the written text is refused when read back";
    if (pbx::write_project(*again) != written) return std::string(what) + ": writing it again gives other bytes";
    return {};
}

std::string first_target_name(const pbx::ProjectModel& model) {
    const auto root = model.root();
    const pbx::Value* targets = root ? model.field(*root, "targets") : nullptr;
    const pbx::List* list = targets != nullptr ? targets->list() : nullptr;
    if (list == nullptr) return {};
    for (const pbx::Value& item : *list) {
        if (!item.is_text()) continue;
        if (const auto target = model.find_object(*item.text())) return std::string(model.text_field(*target, "name"));
    }
    return {};
}

// The edits of a run, on a project that may be anything that parses.
// What a run does to the project after its cleaning; a project without a main group, phases or
// settings of the usual kinds is refused part way, and what was edited before the refusal must
// still be written well.
void register_kit(XcodeProject& project, const std::string& target_name) {
    try {
        const ObjectId group = project.add_group("sdklibs");
        AddFileOptions embedded;
        embedded.embed = true;
        project.add_file("/w/native/engine/ios/sdklibs/Kit.framework", target_name, group, embedded);
        project.add_file("/w/native/engine/ios/sdklibs/libKit.a", target_name, group);
        project.add_file("/w/native/engine/ios/sdklibs/Bridge/Kit \"*/ {x};\n.h", target_name, group);
        if (const auto target = project.find_target_by_name(target_name)) {
            apply_build_settings(project, *target, {});
        }
        add_linker_flags(project, target_name);
        constexpr SystemLibrary libraries[] = {{"libz.tbd", false}, {"ReplayKit.framework", true}};
        add_system_libraries(project, target_name, libraries);
    } catch (const Error&) {
    }
}

void clean(XcodeProject& project) {
    project.remove_group_by_name("sdklibs");
    project.remove_library_search_path("$(PROJECT_DIR)/sdklibs");
    project.remove_framework_search_path("$(PROJECT_DIR)/sdklibs");
}

std::string check_run_edits(std::string_view bytes, const std::string& target_name) {
    std::optional<XcodeProject> opened;
    try {
        opened.emplace(XcodeProject::parse(bytes, project_file_path, project_folder_name));
    } catch (const Error&) {
        return {};  // a refusal by any reader is a refused input, not a finding
    }
    XcodeProject& project = *opened;
    clean(project);
    const std::string cleaned = project.write();
    if (std::string problem = check_writes_back(cleaned, "cleaned project"); !problem.empty()) return problem;

    register_kit(project, target_name);
    const std::string written = project.write();
    if (std::string problem = check_writes_back(written, "edited project"); !problem.empty()) return problem;
    // A run cleans and registers in one model and saves once: that must write what a save of the
    // cleaned project, read again and registered, would have.
    XcodeProject read_again = XcodeProject::parse(cleaned, project_file_path, project_folder_name);
    register_kit(read_again, target_name);
    if (read_again.write() != written)
        return "cleaned and edited in one model, it writes other bytes than with a save between";
    // A save writes the same text over the one read, where it stands, and leaves the project as
    // if read from what it wrote.
    MemoryDisk memory;
    const ScopedDisk installed(memory);
    memory.files[project_file_path] = "";
    project.save();
    if (memory.files[project_file_path] != written) return "the save writes other bytes than writing gives";
    if (project.write() != written) return "after the save, writing again gives other bytes";
    return {};
}

// Property-list values compared as the XML form keeps them: texts with LF line ends, and any
// NaN equal to any other.
bool same_value(const PlistValue& read_back, const PlistValue& original);

bool same_text(const std::string& read_back, const std::string& original) {
    return read_back == with_lf_line_ends(original);
}

bool same_dictionary(const PlistDictionary& read_back, const PlistDictionary& original) {
    if (read_back.size() != original.size()) return false;
    for (const auto& [key, value] : original) {
        const auto found = read_back.find(with_lf_line_ends(key));
        if (found == read_back.end() || !same_value(found->second, value)) return false;
    }
    return true;
}

bool same_value(const PlistValue& read_back, const PlistValue& original) {
    if (read_back.content.index() != original.content.index()) return false;
    if (original.is<std::string>()) return same_text(read_back.as<std::string>(), original.as<std::string>());
    if (original.is<double>()) {
        const double left = read_back.as<double>();
        const double right = original.as<double>();
        return (std::isnan(left) && std::isnan(right)) || left == right;
    }
    if (original.is<PlistArray>()) {
        const PlistArray& left = read_back.as<PlistArray>();
        const PlistArray& right = original.as<PlistArray>();
        if (left.size() != right.size()) return false;
        for (std::size_t i = 0; i < left.size(); ++i)
            if (!same_value(left[i], right[i])) return false;
        return true;
    }
    if (original.is<PlistDictionary>())
        return same_dictionary(read_back.as<PlistDictionary>(), original.as<PlistDictionary>());
    return read_back == original;
}

// Stand-ins for the two editions' methods: one method each, of different shapes.
constexpr std::string_view first_edition[] = {
    "- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url options:(NSDictionary *)options\n"
    "{\n"
    "    [SDKManager.getInstance application:app openURL:url options:options];\n"
    "    return YES;\n"
    "}\n"};
constexpr std::string_view second_edition[] = {
    "- (void)application:(UIApplication *)application didReceiveRemoteNotification:(NSDictionary *)userInfo\n"
    "{\n"
    "    [SDKManager.getInstance application:application didReceiveRemoteNotification:userInfo];\n"
    "}\n"};

std::string patched_implementation(std::string_view text, EditionMethods edition_methods) {
    PatchedText patched = forward_lifecycle_text(text);
    patched.follow(apply_edition_methods(patched.text, edition_methods));
    patched.follow(wire_bridge_text(patched.text));
    return patched.text;
}

}  // namespace

std::string check_project_file_input(std::string_view bytes) {
    const std::optional<pbx::ProjectModel> model = parsed(bytes);
    if (!model) return {};
    const std::string written = pbx::write_project(*model);
    try {
        pbx::check_reads_back(*model, written);
    } catch (const Error& error) {
        return std::string("the written text does not read back as the project: ") + error.what();
    }
    if (std::string problem = check_writes_back(written, "project as read"); !problem.empty()) return problem;
    return check_run_edits(bytes, first_target_name(*model));
}

std::string check_property_list_input(std::string_view bytes) {
    PlistDictionary root;
    std::string written;
    try {
        root = parse_property_list(bytes, "Info.plist");
        written = to_xml_property_list(root);
    } catch (const Error&) {
        return {};
    }
    PlistDictionary again;
    try {
        again = parse_property_list(written, "Info.plist");
    } catch (const Error& error) {
        return std::string("the XML written is refused when read back: ") + error.what();
    }
    if (!same_dictionary(again, root)) return "the XML written reads back as other values";
    if (to_xml_property_list(again) != written) return "writing the values read back gives other bytes";
    return {};
}

std::string check_binary_header_input(std::string_view bytes) {
    const Linkage linkage = linkage_of(bytes);
    if (const auto offset = first_architecture_offset(bytes); offset && *offset >= bytes.size()) {
        if (linkage != Linkage::unknown) return "a universal binary whose slice lies beyond the bytes was told";
    }
    // What a whole header told, more bytes after it cannot change.
    if (linkage != Linkage::unknown && linkage_of(std::string(bytes) + std::string(64, '\xff')) != linkage) {
        return "bytes after a header changed what it told";
    }
    const std::optional<std::string> minimum = minimum_ios_version(bytes);
    if (minimum) {
        if (!load_commands_end(bytes)) return "a minimum iOS was read from bytes without a whole header";
        if (minimum_ios_version(std::string(bytes) + std::string(64, '\xff')) != minimum) {
            return "bytes after the load commands changed the minimum iOS";
        }
    }
    // Segments are read from whole commands only: more bytes after them add none.
    const std::vector<std::string> segments = segment_names(bytes);
    const std::vector<std::string> longer = segment_names(std::string(bytes) + std::string(64, '\xff'));
    if (longer.size() < segments.size() || !std::equal(segments.begin(), segments.end(), longer.begin())) {
        return "bytes after the load commands changed the segments read before them";
    }
    for (const std::uint64_t offset : architecture_offsets(bytes)) {
        if (offset > 0 && offset < 8) return "an architecture was found inside the universal header";
    }
    return {};
}

std::string check_app_delegate_input(std::string_view bytes) {
    if (first_invalid_utf8(bytes)) return {};  // refused when read
    const std::string text = with_lf_line_ends(bytes);
    try {
        const std::string header = patch_header_text(text).text;
        if (patch_header_text(header).text != header) return "the header patch applied twice differs from once";
        const std::string implementation = patched_implementation(text, second_edition);
        if (patched_implementation(implementation, second_edition) != implementation) {
            return "the patch sequence applied twice differs from once";
        }
        if (patched_implementation(patched_implementation(text, first_edition), second_edition) != implementation) {
            return "a run of one edition after the other differs from one run of the last";
        }
    } catch (const Error&) {
        // A search that gives up on a pathological text is refused, never hangs.
    }
    return {};
}

}  // namespace sdkwire::testing

namespace sdkwire::testing {
namespace {

// Past 256 KiB, where the check starts reading in two halves, by a margin.
constexpr std::size_t grown_size = 300 * 1024;

// Where the key that starts an entry ends: after its closing quote, or after the bare text.
std::size_t end_of_key(std::string_view text, std::size_t begin, std::size_t bare_length) {
    if (begin >= text.size() || text[begin] != '"') return std::min(text.size(), begin + bare_length);
    for (std::size_t at = begin + 1; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            return at + 1;
        }
    }
    return text.size();
}

struct FaultOrFingerprint {
    std::optional<std::uint64_t> fingerprint;
    std::string fault;
    bool operator==(const FaultOrFingerprint&) const = default;
};

template <typename Read>
FaultOrFingerprint reading(Read read) {
    try {
        return {read(), {}};
    } catch (const Error& error) {
        return {std::nullopt, error.what()};
    }
}

}  // namespace

std::optional<std::string> grown_past_halving_size(std::string_view bytes) {
    const std::optional<pbx::ProjectModel> model = parsed(bytes);
    if (!model) return std::nullopt;
    std::vector<const pbx::Object*> objects;
    for (const pbx::Object& object : model->objects)
        if (object.from_source()) objects.push_back(&object);
    if (objects.empty()) return std::nullopt;
    std::sort(objects.begin(), objects.end(),
              [](const pbx::Object* a, const pbx::Object* b) { return a->source_begin < b->source_begin; });
    const std::size_t begin = objects.front()->source_begin;
    const std::size_t end = objects.back()->source_end;
    if (end <= begin || end > bytes.size()) return std::nullopt;
    std::string copies;
    for (std::size_t copy = 1; bytes.size() + copies.size() < grown_size; ++copy) {
        // Letters and digits stay bare, and inside quotes need no escape.
        const std::string suffix = "Zq" + std::to_string(copy) + "q";
        std::size_t at = begin;
        for (const pbx::Object* object : objects) {
            const std::size_t key_end = end_of_key(bytes, object->source_begin, model->view(object->id).size());
            const bool quoted = bytes[object->source_begin] == '"';
            const std::size_t name_end = quoted ? key_end - 1 : key_end;
            copies.append(bytes.substr(at, name_end - at)).append(suffix);
            at = name_end;
        }
        copies.append(bytes.substr(at, end - at));
        copies.push_back('\n');
    }
    std::string grown(bytes.substr(0, end));
    grown.push_back('\n');
    grown += copies;
    grown.append(bytes.substr(end));
    return grown;
}

bool grown_text_reads(std::string_view grown) {
    return reading([&] { return pbx::text_fingerprint_in_one(grown, "project.pbxproj"); }).fingerprint.has_value();
}

std::string check_halved_reading_input(std::string_view bytes) {
    const std::optional<std::string> grown = grown_past_halving_size(bytes);
    if (!grown) return {};
    const std::string path = "project.pbxproj";
    const FaultOrFingerprint one = reading([&] { return pbx::text_fingerprint_in_one(*grown, path); });
    if (reading([&] { return pbx::text_fingerprint(*grown, path); }) != one) {
        return "the reading in two halves at the place guessed differs from one reading";
    }
    // Any offset may be told: where no entry of the objects table begins, the text is read in one.
    for (const std::size_t entry : {grown->size() / 3, grown->size() / 2 + bytes.size() % 97, bytes.size()}) {
        if (reading([&] { return pbx::text_fingerprint_split_at(*grown, path, entry); }) != one) {
            return "the reading in two halves split at " + std::to_string(entry) + " differs from one reading";
        }
    }
    return {};
}

}  // namespace sdkwire::testing
