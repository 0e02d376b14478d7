#include "run_report.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "delegate_patches.h"
#include "integration_sequence.h"
#include "platform/diagnostics/error.h"
#include "platform/diagnostics/run_timings.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_message.h"
#include "platform/xcodeproj/xcode_project.h"
#include "preview.h"

namespace sdkwire {
namespace {

using json = nlohmann::ordered_json;

json text_or_null(const std::string* text) { return text ? json(*text) : json(nullptr); }

json setting_json(const std::optional<SettingValue>& value) {
    if (!value) return nullptr;
    if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    return std::get<std::vector<std::string>>(*value);
}

std::vector<std::string> setting_parts(const std::optional<SettingValue>& value) {
    if (!value) return {};
    if (const auto* list = std::get_if<std::vector<std::string>>(&*value)) return *list;
    std::vector<std::string> parts;
    const std::string& text = std::get<std::string>(*value);
    constexpr std::string_view blanks = " \t\n\r";
    for (std::size_t start = text.find_first_not_of(blanks); start != std::string::npos;) {
        const std::size_t end = std::min(text.find_first_of(blanks, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(blanks, end);
    }
    return parts;
}


json plist_json(const PlistValue& value) {
    if (value.is<std::string>()) return value.as<std::string>();
    if (value.is<bool>()) return value.as<bool>();
    if (value.is<PlistInteger>()) {
        const PlistInteger& number = value.as<PlistInteger>();
        if (!number.negative) return number.magnitude;
        // The magnitude of a negative property-list integer is at most 2^63.
        return -static_cast<std::int64_t>(number.magnitude - 1) - 1;
    }
    if (value.is<double>()) {
        const double number = value.as<double>();
        if (std::isfinite(number)) return number;
        return std::isnan(number) ? "nan" : number > 0 ? "inf" : "-inf";
    }
    if (value.is<PlistDate>()) {
        const auto time = value.as<PlistDate>().time;
        const auto day = std::chrono::floor<std::chrono::days>(time);
        const std::chrono::year_month_day calendar{day};
        const std::chrono::hh_mm_ss clock{time - day};
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(calendar.year()),
                      static_cast<unsigned>(calendar.month()), static_cast<unsigned>(calendar.day()),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count()));
        return text;
    }
    if (value.is<PlistData>()) {
        std::string text = std::to_string(value.as<PlistData>().bytes.size());
        text.append(" bytes of data");
        return text;
    }
    if (value.is<PlistArray>()) {
        json array = json::array();
        for (const PlistValue& item : value.as<PlistArray>()) array.push_back(plist_json(item));
        return array;
    }
    json object = json::object();
    for (const auto& [key, item] : value.as<PlistDictionary>()) object[key] = plist_json(item);
    return object;
}

// The project as the run found it, as its cleaning save left it and as its last save left it.
struct ProjectStates {
    std::optional<XcodeProject> original;
    std::optional<XcodeProject> cleaned;
    std::optional<XcodeProject> last;  // the integrated project, when the run saved it
};

ProjectStates project_states(const RecordingDisk::FileRecord* file, const std::string& pbxproj_path) {
    ProjectStates states;
    if (!file || !file->before) return states;
    const std::string folder(last_component(textual_parent(pbxproj_path)));
    const auto parsed = [&](const std::string& text) -> std::optional<XcodeProject> {
        try {
            return XcodeProject::parse(text, pbxproj_path, folder);
        } catch (const Error&) {
            return std::nullopt;
        }
    };
    states.original = parsed(*file->before);
    states.cleaned = parsed(file->written.front());
    if (file->written.size() > 1) states.last = parsed(file->written.back());
    return states;
}

json object_json(const XcodeProject& project, const ObjectId& id) {
    const std::string file_ref = project.text_field(id, "fileRef");
    std::string path = project.text_field(id, "path");
    if (path.empty() && !file_ref.empty()) path = project.text_field(file_ref, "path");
    return {{"id", id},
            {"isa", project.text_field(id, "isa")},
            {"name", project.text_field(id, "name")},
            {"path", path},
            {"source_tree", project.text_field(id, "sourceTree")},
            {"file_ref", file_ref}};
}

// The ids of `from` that `without` lacks, in the order of `from`.
std::vector<ObjectId> ids_missing(const XcodeProject& from, const XcodeProject& without) {
    const std::vector<ObjectId> others = without.object_ids();
    const std::unordered_set<std::string_view> present(others.begin(), others.end());
    std::vector<ObjectId> missing;
    for (ObjectId& id : from.object_ids())
        if (!present.contains(id)) missing.push_back(std::move(id));
    return missing;
}

void add_project(json& report, const ProjectStates& states) {
    json added = json::array();
    json removed = json::array();
    json settings = json::array();
    json flags = json::array();
    json libraries = json::array();
    if (states.original && states.cleaned) {
        for (const ObjectId& id : ids_missing(*states.original, *states.cleaned))
            removed.push_back(object_json(*states.original, id));
    }
    if (states.cleaned && states.last) {
        const XcodeProject& last = *states.last;
        for (const ObjectId& id : ids_missing(last, *states.cleaned)) {
            added.push_back(object_json(last, id));
            if (last.text_field(id, "isa") != "PBXBuildFile") continue;
            const std::string file_ref = last.text_field(id, "fileRef");
            if (last.text_field(file_ref, "sourceTree") != "SDKROOT") continue;
            libraries.push_back({{"build_file", id}, {"file_ref", file_ref}, {"path", last.text_field(file_ref, "path")}});
        }
    }
    const XcodeProject* after = states.last ? &*states.last : states.cleaned ? &*states.cleaned : nullptr;
    if (states.original && after) {
        const XcodeProject& before = *states.original;
        // Who owns each build configuration: a target (by its name) or the project (null).
        std::unordered_map<std::string, json> owners;
        for (const ObjectId& id : after->object_ids()) {
            const std::string list = after->text_field(id, "buildConfigurationList");
            if (list.empty()) continue;
            const json owner = after->text_field(id, "isa") == "PBXProject" ? json(nullptr) : json(after->text_field(id, "name"));
            for (const std::string& configuration : after->list_field(list, "buildConfigurations")) owners[configuration] = owner;
        }
        for (const ObjectId& id : after->object_ids()) {
            if (after->text_field(id, "isa") != "XCBuildConfiguration" || !before.has_object(id)) continue;
            std::vector<std::string> names = after->setting_names(id);
            for (std::string& name : before.setting_names(id))
                if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
            const auto owner = owners.find(id);
            const json target = owner == owners.end() ? json(nullptr) : owner->second;
            const std::string configuration = after->text_field(id, "name");
            for (const std::string& name : names) {
                std::optional<SettingValue> old_value;
                std::optional<SettingValue> new_value;
                try {
                    old_value = before.read_setting(id, name);
                    new_value = after->read_setting(id, name);
                } catch (const Error&) {
                    continue;  // neither a text nor a list of texts: never written by a run
                }
                if (old_value == new_value) continue;
                settings.push_back({{"target", target},
                                    {"configuration", configuration},
                                    {"configuration_id", id},
                                    {"setting", name},
                                    {"before", setting_json(old_value)},
                                    {"after", setting_json(new_value)}});
                if (name != "OTHER_LDFLAGS") continue;
                const std::vector<std::string> old_parts = setting_parts(old_value);
                for (const std::string& flag : setting_parts(new_value)) {
                    if (std::find(old_parts.begin(), old_parts.end(), flag) != old_parts.end()) continue;
                    flags.push_back({{"target", target}, {"configuration", configuration}, {"configuration_id", id}, {"flag", flag}});
                }
            }
        }
    }
    report["objects_added"] = std::move(added);
    report["objects_removed"] = std::move(removed);
    report["build_settings_changed"] = std::move(settings);
    report["linker_flags_added"] = std::move(flags);
    report["system_libraries_added"] = std::move(libraries);
}

}  // namespace

std::optional<std::string> report_wanted() {
    const char* value = std::getenv("SDKWIRE_REPORT");
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

void check_report_location(const std::string& path) {
    const PathKind kind = real_disk().kind_of(path);
    if (kind == PathKind::folder || kind == PathKind::link_to_folder) {
        throw Error::at(path, "cannot write the report (SDKWIRE_REPORT) here: is a folder");
    }
    const std::string parent = textual_parent(path);
    const std::string folder = parent.empty() ? "." : parent;
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw Error::at(path, "cannot write the report (SDKWIRE_REPORT) in " + folder + ": " + system_message());
    }
}

std::string report_text(const ReportInput& input) {
    json report = json::object();
    report["schema"] = report_schema;
    report["preview"] = input.preview;

    json arguments = json::array();
    for (std::size_t i = 1; i < input.arguments.size(); ++i) arguments.push_back(std::string(input.arguments[i]));
    report["arguments"] = arguments;
    const auto argument = [&](std::size_t i) { return i < input.arguments.size() ? json(std::string(input.arguments[i])) : json(nullptr); };
    report["target_base_name"] = argument(1);
    report["project_path"] = argument(2);
    report["sdk_path"] = argument(3);
    report["edition_argument"] = argument(4);

    const RunPaths* paths = input.paths;
    report["edition"] = paths ? json(paths->is_oversea ? "Oversea" : "China") : json(nullptr);
    report["target_name"] = text_or_null(paths ? &paths->target_name : nullptr);
    report["pbxproj_path"] = text_or_null(paths ? &paths->pbxproj_path : nullptr);
    report["engine_ios_path"] = text_or_null(paths ? &paths->engine_ios_path : nullptr);
    if (paths) {
        const DelegateSources sources = delegate_sources(paths->engine_ios_path);
        report["staging_path"] = staging_path_of(paths->engine_ios_path);
        report["property_list_path"] = app_property_list_path(paths->project_path, paths->target_name);
        report["app_delegate_header_path"] = sources.header;
        report["app_delegate_implementation_path"] = sources.implementation;
        report["game_root"] = game_root(paths->engine_ios_path);
    } else {
        for (const char* key : {"staging_path", "property_list_path", "app_delegate_header_path",
                                "app_delegate_implementation_path", "game_root"})
            report[key] = nullptr;
    }

    const RunOutcome& outcome = input.outcome;
    report["outcome"] = outcome.stopped ? "stopped" : "ok";
    report["exit_status"] = outcome.exit_status;
    report["error_message"] = outcome.stopped ? json(outcome.message) : json(nullptr);
    report["error_file"] = outcome.stopped && !outcome.file.empty() ? json(outcome.file) : json(nullptr);
    report["error_line"] = outcome.stopped && outcome.line != 0 ? json(outcome.line) : json(nullptr);
    report["error_column"] = outcome.stopped && outcome.column != 0 ? json(outcome.column) : json(nullptr);

    std::uint64_t entries_removed = 0, bytes_removed = 0, entries_copied = 0, bytes_copied = 0;
    json files = json::array();
    if (input.disk) {
        for (const RecordingDisk::TreeRecord& tree : input.disk->trees()) {
            const bool removal = tree.kind == RecordingDisk::TreeRecord::Kind::removed;
            (removal ? entries_removed : entries_copied) += tree.entries;
            (removal ? bytes_removed : bytes_copied) += tree.bytes;
        }
        for (const RecordingDisk::FileRecord& file : input.disk->files())
            files.push_back({{"path", file.path}, {"changed", !file.before || *file.before != file.written.back()}});
    }
    report["staging_entries_removed"] = entries_removed;
    report["staging_bytes_removed"] = bytes_removed;
    report["staging_entries_copied"] = entries_copied;
    report["staging_bytes_copied"] = bytes_copied;
    report["files_written"] = std::move(files);

    add_project(report, project_states(input.disk && paths ? input.disk->file(paths->pbxproj_path) : nullptr,
                                       paths ? paths->pbxproj_path : std::string()));

    json keys = json::array();
    json patches = json::array();
    if (input.notes) {
        for (const PropertyListKeyNote& key : input.notes->property_list_keys) {
            const auto shown = [&](const std::optional<PlistValue>& value) {
                if (!value) return json(nullptr);
                return plist_json(input.redaction ? input.redaction->redacted(*value) : *value);
            };
            keys.push_back({{"file", key.file}, {"key", key.key}, {"before", shown(key.before)}, {"after", shown(key.after)}});
        }
        for (const SourcePatchNote& patch : input.notes->source_patches)
            patches.push_back({{"file", patch.file}, {"patch", patch.patch}, {"outcome", outcome_name(patch.outcome)}});
    }
    report["property_list_keys_written"] = std::move(keys);
    report["source_patches"] = std::move(patches);

    json timings = json::array();
    for (const PhaseTime& phase : phase_times()) timings.push_back({{"phase", std::string(phase.phase)}, {"seconds", phase.seconds}});
    report["phase_timings"] = std::move(timings);

    return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace sdkwire
