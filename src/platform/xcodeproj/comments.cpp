#include "platform/xcodeproj/comments.h"

#include <optional>
#include <unordered_map>

#include "platform/fs/paths.h"
#include "platform/xcodeproj/writing_order.h"

namespace sdkwire::pbx {

namespace {

constexpr std::string_view build_phase_suffix = "BuildPhase";
constexpr std::string_view exceptions_for_target = "PBXFileSystemSynchronizedBuildFileExceptionSet";
constexpr std::string_view exceptions_for_phase = "PBXFileSystemSynchronizedGroupBuildPhaseMembershipExceptionSet";

bool is_build_phase(std::string_view isa) { return isa.ends_with(build_phase_suffix); }

// Kinds whose comment is their name, else their path, else nothing.
bool is_named_by_name_or_path(std::string_view isa) {
    static constexpr std::string_view kinds[] = {
        "PBXFileReference",     "PBXGroup",           "PBXVariantGroup",
        "XCVersionGroup",       "PBXReferenceProxy",  "PBXFileSystemSynchronizedRootGroup",
        "PBXNativeTarget",      "PBXAggregateTarget", "PBXLegacyTarget",
        "XCBuildConfiguration", "PBXBuildStyle",
    };
    for (const std::string_view kind : kinds)
        if (isa == kind) return true;
    return false;
}

// Kinds whose comment is made of the comments of other objects.
bool is_named_after_others(std::string_view isa) {
    return isa == "PBXBuildFile" || isa == exceptions_for_target || isa == exceptions_for_phase;
}

// Kinds whose comment is their own isa.
bool is_named_by_isa(std::string_view isa) {
    return isa == "PBXContainerItemProxy" || isa == "PBXTargetDependency" || isa == "PBXBuildRule";
}

// "https://github.com/groue/GRDB.swift.git/" names the package "GRDB.swift".
std::string_view package_name_of_url(std::string_view url) {
    std::string_view name = last_component(without_trailing_slashes(url));
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot != 0) name = name.substr(0, dot);
    return name;
}

// The object a text field names, if it names a live one.
std::optional<ObjectIndex> named_object(const ProjectModel& model, ObjectIndex index, std::string_view key) {
    const Value* value = model.field(index, key);
    if (value == nullptr || !value->is_text()) return std::nullopt;
    return model.find_object(*value->text());
}

template <class Visit>
void for_each_named_object(const ProjectModel& model, ObjectIndex index, std::string_view key, Visit visit) {
    const Value* value = model.field(index, key);
    const List* list = value != nullptr ? value->list() : nullptr;
    if (list == nullptr) return;
    for (const Value& item : *list) {
        if (!item.is_text()) continue;
        if (const auto named = model.find_object(*item.text())) visit(*named);
    }
}

// Of two objects that both claim another (a build file listed by two phases), the one written
// first names it: the order the objects were read in is lost once the file is written, so a
// comment taken from the first one read would change when the written file is read back.
template <class Map>
void remember_first(const ProjectModel& model, Map& map, ObjectIndex key, ObjectIndex value) {
    if (map[key] == 0 || written_before(model, value, map[key] - 1)) map[key] = value + 1;
}

std::optional<ObjectIndex> recalled(const std::vector<ObjectIndex>& map, ObjectIndex key) {
    if (map[key] == 0) return std::nullopt;
    return map[key] - 1;
}

std::optional<ObjectIndex> recalled(const std::unordered_map<ObjectIndex, ObjectIndex>& map, ObjectIndex key) {
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    return found->second - 1;
}

}  // namespace

std::string comment_safe(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        safe += text[i];
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/') safe += ' ';
    }
    return safe;
}

ObjectComments::ObjectComments(const ProjectModel& model)
    : model_(model), comment_of_(model.objects.size(), 0), phase_of_build_file_(model.objects.size(), 0) {
    const auto count = static_cast<ObjectIndex>(model.objects.size());
    for (ObjectIndex index = 0; index < count; ++index) {
        if (model.objects[index].erased) continue;
        const std::string_view isa = model.isa(index);
        if (is_build_phase(isa))
            for_each_named_object(model, index, "files",
                                  [&](ObjectIndex file) { remember_first(model, phase_of_build_file_, file, index); });
        if (const auto list = named_object(model, index, "buildConfigurationList"))
            remember_first(model, owner_of_list_, *list, index);
        if (isa == "PBXFileSystemSynchronizedRootGroup")
            for_each_named_object(model, index, "exceptions", [&](ObjectIndex set) {
                remember_first(model, folder_of_exception_set_, set, index);
            });
        for_each_named_object(model, index, "buildPhases",
                              [&](ObjectIndex phase) { remember_first(model, target_of_phase_, phase, index); });
    }
}

std::string_view ObjectComments::of(ObjectIndex index) const {
    if (model_.objects[index].erased) return {};
    if (comment_of_[index] == 0) comment_of_[index] = made_.intern(comment_safe(make(index))).index + 1;
    return made_.view(Atom{comment_of_[index] - 1});
}

std::string_view ObjectComments::settled_comment_of(std::optional<ObjectIndex> other) const {
    // An object named after others is no name for another one: which of the two were named first
    // would depend on the order of the objects, which writing the file changes.
    if (!other || is_named_after_others(model_.isa(*other))) return {};
    return of(*other);
}

std::string ObjectComments::make(ObjectIndex index) const {
    const std::string_view isa = model_.isa(index);
    const auto comment_of = [this](std::optional<ObjectIndex> other) -> std::string {
        const std::string_view comment = settled_comment_of(other);
        return comment.empty() ? "(null)" : std::string(comment);
    };

    if (isa == "PBXProject") return std::string("Project object");
    if (isa == "PBXBuildFile") {
        auto reference = named_object(model_, index, "fileRef");
        if (!reference) reference = named_object(model_, index, "productRef");
        return comment_of(reference) + " in " + comment_of(recalled(phase_of_build_file_, index));
    }
    if (is_build_phase(isa)) {
        const std::string_view name = model_.text_field(index, "name");
        if (!name.empty()) return std::string(name);
        std::string_view kind = isa.substr(0, isa.size() - build_phase_suffix.size());
        if (kind.starts_with("PBX")) kind.remove_prefix(3);
        return std::string(kind);
    }
    if (isa == "XCConfigurationList") {
        const auto owner = recalled(owner_of_list_, index);
        if (!owner) return {};
        const std::string_view owner_name = model_.isa(*owner) == "PBXProject" ? std::string_view(model_.project_name)
                                                                               : model_.text_field(*owner, "name");
        return "Build configuration list for " + std::string(model_.isa(*owner)) + " " + in_quotes(owner_name);
    }
    if (isa == "XCRemoteSwiftPackageReference")
        return std::string(isa) + " " + in_quotes(package_name_of_url(model_.text_field(index, "repositoryURL")));
    if (isa == "XCLocalSwiftPackageReference")
        return std::string(isa) + " " + in_quotes(model_.text_field(index, "relativePath"));
    if (isa == "XCSwiftPackageProductDependency") {
        std::string_view product = model_.text_field(index, "productName");
        if (product.starts_with("plugin:")) product.remove_prefix(7);
        return std::string(product);
    }
    if (isa == exceptions_for_target || isa == exceptions_for_phase) {
        const auto folder = recalled(folder_of_exception_set_, index);
        if (model_.object_version() < 77 || !folder) return std::string(isa);
        std::string comment = "Exceptions for " + in_quotes(of(*folder)) + " folder in ";
        if (isa == exceptions_for_target) {
            const auto target = named_object(model_, index, "target");
            comment += in_quotes(target ? model_.text_field(*target, "name") : "") + " target";
        } else {
            const auto phase = named_object(model_, index, "buildPhase");
            const auto target = phase ? recalled(target_of_phase_, *phase) : std::nullopt;
            comment += in_quotes(settled_comment_of(phase)) + " phase from " +
                       in_quotes(target ? model_.text_field(*target, "name") : "") + " target";
        }
        return comment;
    }
    if (is_named_by_isa(isa)) return std::string(isa);
    const std::string_view name = model_.name_or_path(index);
    if (!name.empty() || is_named_by_name_or_path(isa)) return std::string(name);
    return std::string(isa);
}

}  // namespace sdkwire::pbx
