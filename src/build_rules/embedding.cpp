#include "build_rules/embedding.h"

#include <algorithm>

#include "platform/fs/paths.h"
#include "record/run_notes.h"

namespace sdkwire {
namespace {

bool is_library(const ItemBinary& binary) {
    return binary.form == ItemForm::static_library || binary.form == ItemForm::dynamic_library;
}

bool is_dynamic_framework(const ItemBinary& binary) {
    return binary.form == ItemForm::framework && binary.linkage == Linkage::dynamic;
}

// The runpath-relative name the loader looks for: the framework's folder and its binary.
std::string loader_path(const ItemBinary& binary) {
    return std::string(last_component(binary.framework)) + "/" + std::string(last_component(binary.binary));
}

std::string library_message(const Registration& registration) {
    if (registration.binary.form == ItemForm::dynamic_library) {
        return "an xcframework of a dynamic library (.dylib): the app can ship it neither way, since an iOS app may "
               "hold no loose library (ITMS-90171) and, linked alone, it stops the app at launch (\"Library not "
               "loaded\"); it stays linked, not embedded, and the vendor must ship it as a framework";
    }
    return "an xcframework of a static library that the edition's list embeds: an iOS app may hold no loose library "
           "(ITMS-90171), and a static library is linked into the app's own binary, so the run links it and does "
           "not embed it";
}

}  // namespace

void embed_by_binary(std::span<Registration> registrations, std::span<const std::string_view> out_of_build) {
    for (Registration& registration : registrations) {
        registration.listed = registration.embed;
        if (registration.embed == EmbedDecision::yes) registration.embed_reason = EmbedReason::edition_list;
        if (!registration.path.ends_with(".framework") && !registration.path.ends_with(".xcframework")) continue;
        registration.binary = item_binary_of(registration.path);
        if (taken_out_of_build(registration, out_of_build)) continue;
        if (is_library(registration.binary)) {
            if (registration.embed == EmbedDecision::yes) registration.embed = EmbedDecision::no;
            registration.embed_reason = EmbedReason::none;
        } else if (is_dynamic_framework(registration.binary) && registration.embed != EmbedDecision::yes) {
            registration.embed = EmbedDecision::yes;
            registration.embed_reason = EmbedReason::dynamic_binary;
        }
    }
}

void warn_about_embedding(std::span<const Registration> registrations, const std::string& staging_path,
                          std::span<const std::string_view> out_of_build) {
    for (const Registration& registration : registrations) {
        if (taken_out_of_build(registration, out_of_build)) continue;
        const std::string path = below_staging(staging_path, registration.path);
        if (registration.embed_reason == EmbedReason::dynamic_binary) {
            warn({"dynamic_embedded", path,
                  "a dynamic framework that the edition's list does not embed, so the run embeds it (without it the "
                  "app stops at launch: Library not loaded: @rpath/" +
                      loader_path(registration.binary) + ")"});
        } else if (is_library(registration.binary) &&
                   (registration.listed == EmbedDecision::yes ||
                    registration.binary.form == ItemForm::dynamic_library)) {
            warn({"library_not_embedded", path, library_message(registration)});
        }
        if (registration.embed == EmbedDecision::yes) note_embedded(path, embed_reason_name(registration.embed_reason));
    }
}

bool embeds_anything(std::span<const Registration> registrations, std::span<const std::string_view> out_of_build) {
    return std::any_of(registrations.begin(), registrations.end(), [&](const Registration& registration) {
        return registration.embed == EmbedDecision::yes && !taken_out_of_build(registration, out_of_build);
    });
}

}  // namespace sdkwire
