#include "build_rules/upload_checks.h"

#include "build_rules/signature_required_sdks.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "record/run_notes.h"

namespace sdkwire {
namespace {

constexpr std::string_view xcframework_extension = ".xcframework";
constexpr std::string_view framework_extension = ".framework";

bool is_xcframework(const std::string& path) { return path.ends_with(xcframework_extension); }

// An xcframework's signature covers everything in it, so a vendor's signed one stays as it came.
bool signed_xcframework(const std::string& path) {
    return is_xcframework(path) && disk().kind_of(join_path(path, "_CodeSignature")) == PathKind::folder;
}

std::string_view sdk_name_of(const std::string& path) {
    std::string_view name = last_component(path);
    for (const std::string_view extension : {xcframework_extension, framework_extension}) {
        if (name.ends_with(extension)) return name.substr(0, name.size() - extension.size());
    }
    return name;
}

void check_bitcode(const Registration& registration, const std::string& staging_path) {
    if (!registration.binary.bitcode) return;
    const std::string binary = below_staging(staging_path, registration.binary.binary);
    std::string fix = "take a build without bitcode from the vendor";
    if (signed_xcframework(registration.path)) {
        fix += " (the xcframework is signed, and stripping its binary would break the seal)";
    } else {
        fix += ", or strip it in the SDK folder, not in sdklibs, which every run replaces: xcrun bitcode_strip -r " +
               binary + " -o " + binary;
    }
    warn({"bitcode_embedded", below_staging(staging_path, registration.path),
          "the embedded binary " + binary +
              " holds bitcode (an __LLVM segment): App Store Connect refuses the upload (ITMS-90482: Invalid "
              "Executable, the executable contains bitcode); " +
              fix});
}

void check_signature(const Registration& registration, const std::string& staging_path) {
    const std::string_view name = sdk_name_of(registration.path);
    if (!signature_required(name) || signed_xcframework(registration.path)) return;
    const std::string unsigned_form = is_xcframework(registration.path)
                                          ? "this xcframework has no signature (_CodeSignature at its root)"
                                          : "a plain framework cannot carry one";
    warn({"sdk_signature_missing", below_staging(staging_path, registration.path),
          std::string(name) + " is on Apple's list of commonly used third-party SDKs, which must be signed, and " +
              unsigned_form +
              ": App Store Connect refuses a new app, or an update that adds this SDK, that embeds it unsigned "
              "(ITMS-91065: Missing signature); take the vendor's signed xcframework"});
}

}  // namespace

void check_uploaded_binaries(std::span<const Registration> registrations, const std::string& staging_path,
                             std::span<const std::string_view> out_of_build) {
    for (const Registration& registration : registrations) {
        if (registration.embed != EmbedDecision::yes || taken_out_of_build(registration, out_of_build)) continue;
        check_bitcode(registration, staging_path);
        check_signature(registration, staging_path);
    }
}

}  // namespace sdkwire
