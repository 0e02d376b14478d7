#pragma once

// What to embed, by what each binary is. The edition's list was right for the SDK of its day,
// but vendors change linkage between releases: a dynamic framework that is linked and not
// embedded stops the app at launch ("Library not loaded: @rpath/…"), and an iOS app may hold no
// loose library (ITMS-90171). So the binary decides where the list cannot be sound.

#include <span>
#include <string>
#include <string_view>

#include "build_rules/registration.h"

namespace sdkwire {

// Reads the binary of each framework and xcframework found, then embeds each one that is a
// dynamic framework (for an xcframework, its device slice's) and embeds no xcframework of
// libraries, whatever the list said. Items taken out of the build, and binaries that tell
// nothing, keep the list's decision.
void embed_by_binary(std::span<Registration> registrations, std::span<const std::string_view> out_of_build);

// Warns of each item embedded beyond the list (`dynamic_embedded`) and of each xcframework of
// libraries the list would embed or that is dynamic (`library_not_embedded`), and notes for the
// report why each item that stays in the build is embedded.
void warn_about_embedding(std::span<const Registration> registrations, const std::string& staging_path,
                          std::span<const std::string_view> out_of_build);

// Whether anything that stays in the build is embedded: the app then needs its Frameworks folder
// on the runpath.
bool embeds_anything(std::span<const Registration> registrations, std::span<const std::string_view> out_of_build);

}  // namespace sdkwire
