#pragma once

// One registered item of the staged SDK, as the registration walk found it and the build rules
// settle it: what the edition's table decided, and what the app gets of it.

#include <span>
#include <string>
#include <string_view>

#include "build_rules/item_binary.h"

namespace sdkwire {

// What a rule asks of add file for the entry it registers.
enum class EmbedDecision { none_given, no, yes };

// Why an item is embedded: the edition's list names it, or its binary is dynamic.
enum class EmbedReason { none, edition_list, dynamic_binary };

// "edition list" and "dynamic binary", as the report writes them; empty for none.
std::string_view embed_reason_name(EmbedReason reason);

struct Registration {
    std::string path;
    EmbedDecision embed = EmbedDecision::none_given;  // what add file is asked
    EmbedDecision listed = EmbedDecision::none_given;  // what the edition's table decided
    EmbedReason embed_reason = EmbedReason::none;
    ItemBinary binary;  // for frameworks and xcframeworks
};

// Whether the edition takes the item out of the build again: by its name, or, for an
// xcframework, by the name of the framework it holds.
bool taken_out_of_build(const Registration& registration, std::span<const std::string_view> out_of_build);

// The path of an SDK item as a warning names it: below the staging folder.
std::string below_staging(const std::string& staging_path, const std::string& path);

}  // namespace sdkwire
