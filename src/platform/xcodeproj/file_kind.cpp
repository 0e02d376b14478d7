#include "platform/xcodeproj/file_kind.h"

#include <array>

#include "platform/fs/paths.h"

namespace sdkwire {

namespace {

struct KindByExtension {
    std::string_view extension;
    FileKind kind;
};

constexpr std::array kinds_by_extension{
    KindByExtension{"framework", {"wrapper.framework", BuildPhaseRole::frameworks, "FRAMEWORK_SEARCH_PATHS"}},
    // An xcframework names its slices itself, so the linker needs no search path for it.
    KindByExtension{"xcframework", {"wrapper.xcframework", BuildPhaseRole::frameworks, ""}},
    KindByExtension{"a", {"archive.ar", BuildPhaseRole::frameworks, "LIBRARY_SEARCH_PATHS"}},
    KindByExtension{"tbd", {"sourcecode.text-based-dylib-definition", BuildPhaseRole::frameworks, ""}},
    KindByExtension{"bundle", {"wrapper.plug-in", BuildPhaseRole::resources, ""}},
    KindByExtension{"plist", {"text.plist.xml", BuildPhaseRole::resources, ""}},
    KindByExtension{"h", {"sourcecode.c.h", BuildPhaseRole::none, ""}},
    KindByExtension{"swift", {"sourcecode.swift", BuildPhaseRole::sources, ""}},
    KindByExtension{"m", {"sourcecode.c.objc", BuildPhaseRole::sources, ""}},
    KindByExtension{"mm", {"sourcecode.cpp.objcpp", BuildPhaseRole::sources, ""}},
    KindByExtension{"c", {"sourcecode.c.c", BuildPhaseRole::sources, ""}},
    KindByExtension{"cpp", {"sourcecode.cpp.cpp", BuildPhaseRole::sources, ""}},
};

constexpr FileKind unknown_kind{"file", BuildPhaseRole::resources, ""};

}  // namespace

FileKind file_kind_of(std::string_view path) {
    const std::string_view name = last_component(without_trailing_slashes(path));
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return unknown_kind;
    const std::string_view extension = name.substr(dot + 1);
    for (const auto& entry : kinds_by_extension) {
        if (entry.extension == extension) return entry.kind;
    }
    return unknown_kind;
}

std::string_view build_phase_isa(BuildPhaseRole role) {
    switch (role) {
        case BuildPhaseRole::frameworks: return "PBXFrameworksBuildPhase";
        case BuildPhaseRole::resources: return "PBXResourcesBuildPhase";
        case BuildPhaseRole::sources: return "PBXSourcesBuildPhase";
        case BuildPhaseRole::none: break;
    }
    return {};
}

}  // namespace sdkwire
