#include "record/run_report.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "source_patches/delegate_sources.h"
#include "integration_sequence.h"
#include "platform/diagnostics/error.h"
#include "platform/diagnostics/run_timings.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_message.h"
#include "platform/xcodeproj/xcode_project.h"
#include "record/preview.h"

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

// A build file is named by the path of the file it builds.
json object_json(const ObjectSummary& object, const std::unordered_map<std::string_view, const ObjectSummary*>& by_id) {
    std::string_view path = object.path;
    if (path.empty() && !object.file_ref.empty())
        if (const auto file = by_id.find(object.file_ref); file != by_id.end()) path = file->second->path;
    return {{"id", object.id},
            {"isa", object.isa},
            {"name", object.name},
            {"path", path},
            {"source_tree", object.source_tree},
            {"file_ref", object.file_ref}};
}

std::unordered_map<std::string_view, const ObjectSummary*> index_of(const std::vector<ObjectSummary>& objects) {
    std::unordered_map<std::string_view, const ObjectSummary*> index;
    index.reserve(objects.size());
    for (const ObjectSummary& object : objects) index.emplace(object.id, &object);
    return index;
}

std::optional<SettingValue> setting_in(const ConfigurationSnapshot& configuration, const std::string& name) {
    for (const auto& [setting, value] : configuration.settings)
        if (setting == name) return value;
    return std::nullopt;
}

// Each setting of a configuration found in both snapshots whose value the run changed.
void add_setting_changes(json& settings, json& flags, const ConfigurationSnapshot& before,
                         const ConfigurationSnapshot& after) {
    std::vector<std::string> names;
    for (const auto& [name, value] : after.settings) names.push_back(name);
    for (const auto& [name, value] : before.settings)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    const json target = after.target ? json(*after.target) : json(nullptr);
    for (const std::string& name : names) {
        const std::optional<SettingValue> old_value = setting_in(before, name);
        const std::optional<SettingValue> new_value = setting_in(after, name);
        if (old_value == new_value) continue;
        settings.push_back({{"target", target},
                            {"configuration", after.name},
                            {"configuration_id", after.id},
                            {"setting", name},
                            {"before", setting_json(old_value)},
                            {"after", setting_json(new_value)}});
        if (name != "OTHER_LDFLAGS") continue;
        const std::vector<std::string> old_parts = setting_parts(old_value);
        for (const std::string& flag : setting_parts(new_value)) {
            if (std::find(old_parts.begin(), old_parts.end(), flag) != old_parts.end()) continue;
            flags.push_back(
                {{"target", target}, {"configuration", after.name}, {"configuration_id", after.id}, {"flag", flag}});
        }
    }
}

// Objects are compared by id: what the cleaning left of the project as found, and what the save
// holds beyond that. The cleaning and the registration reach the file together, in the run's one
// save: a run stopped before it changed nothing of the project file.
void add_project(json& report, const RunNotes* notes) {
    json added = json::array();
    json removed = json::array();
    json settings = json::array();
    json flags = json::array();
    json libraries = json::array();
    if (notes && notes->project_found && notes->project_cleaned && notes->project_saved) {
        const ProjectSnapshot& found = *notes->project_found;
        std::unordered_set<std::string_view> cleaned;
        for (const ObjectSummary& object : notes->project_cleaned->objects) cleaned.insert(object.id);
        const auto found_by_id = index_of(found.objects);
        for (const ObjectSummary& object : found.objects)
            if (!cleaned.contains(object.id)) removed.push_back(object_json(object, found_by_id));
        const ProjectSnapshot& last = *notes->project_saved;
        const auto by_id = index_of(last.objects);
        for (const ObjectSummary& object : last.objects) {
            if (cleaned.contains(object.id)) continue;
            added.push_back(object_json(object, by_id));
            const auto file = by_id.find(object.file_ref);
            if (object.isa == "PBXBuildFile" && file != by_id.end() && file->second->source_tree == "SDKROOT") {
                libraries.push_back(
                    {{"build_file", object.id}, {"file_ref", object.file_ref}, {"path", file->second->path}});
            }
        }
        for (const ConfigurationSnapshot& after : last.configurations)
            for (const ConfigurationSnapshot& before : found.configurations)
                if (before.id == after.id) add_setting_changes(settings, flags, before, after);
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
    const auto argument = [&](std::size_t i) {
        return i < input.arguments.size() ? json(std::string(input.arguments[i])) : json(nullptr);
    };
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

    json files = json::array();
    if (input.disk) {
        for (const RecordingDisk::FileRecord& file : input.disk->files()) {
            const std::optional<std::string> before = input.disk->content_before_run(file);
            files.push_back({{"path", file.path}, {"changed", !before || *before != file.after.view()}});
        }
    }
    report["files_written"] = std::move(files);

    add_project(report, input.notes);

    json keys = json::array();
    json patches = json::array();
    if (input.notes) {
        for (const PropertyListKeyNote& key : input.notes->property_list_keys) {
            const auto shown = [&](const std::optional<PlistValue>& value) {
                if (!value) return json(nullptr);
                return plist_json(input.redaction ? input.redaction->redacted(*value) : *value);
            };
            keys.push_back(
                {{"file", key.file}, {"key", key.key}, {"before", shown(key.before)}, {"after", shown(key.after)}});
        }
        for (const SourcePatchNote& patch : input.notes->source_patches)
            patches.push_back({{"file", patch.file}, {"patch", patch.patch}, {"outcome", outcome_name(patch.outcome)}});
    }
    report["property_list_keys_written"] = std::move(keys);
    report["source_patches"] = std::move(patches);

    json warnings = json::array();
    if (input.notes) {
        for (const RunWarning& warning : input.notes->warnings)
            warnings.push_back({{"kind", warning.kind}, {"path", warning.path}, {"message", warning.message}});
    }
    report["warnings"] = std::move(warnings);

    json embedded = json::array();
    if (input.notes) {
        for (const EmbedNote& item : input.notes->embedded)
            embedded.push_back({{"path", item.path}, {"embed_reason", item.reason}});
    }
    report["embedded"] = std::move(embedded);
    report["temporaries_removed"] = input.notes ? json(input.notes->temporaries_removed) : json::array();

    json timings = json::array();
    for (const PhaseTime& phase : phase_times())
        timings.push_back({{"phase", std::string(phase.phase)}, {"seconds", phase.seconds}});
    report["phase_timings"] = std::move(timings);

    return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace sdkwire
