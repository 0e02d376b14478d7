#pragma once

// What App Store Connect refuses in the binaries of the frameworks that the app embeds, beyond
// their Info.plists (embedded_frameworks.h): bitcode, and an SDK of Apple's list without its
// signature.

#include <span>
#include <string>
#include <string_view>

#include "build_rules/registration.h"

namespace sdkwire {

// Warns (`bitcode_embedded`, ITMS-90482) of each embedded item whose binary (for an xcframework,
// its device slice's) holds bitcode in any architecture, and (`sdk_signature_missing`, ITMS-91065)
// of each embedded item named after an SDK of Apple's list that carries no signature: a plain
// framework, or an xcframework without `_CodeSignature` at its root. Items taken out of the build
// are passed over.
void check_uploaded_binaries(std::span<const Registration> registrations, const std::string& staging_path,
                             std::span<const std::string_view> out_of_build);

}  // namespace sdkwire
