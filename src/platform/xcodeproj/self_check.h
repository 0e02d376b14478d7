#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// The check behind every save: `read_back` reads the text about to be saved and gives the
// fingerprint of what it read; a text that does not read, or reads as anything but `written` (the
// fingerprint of the model it was written from), throws Error "internal error: ..." naming `path`.
void check_read_back(const std::string& path, std::uint64_t written, const std::function<std::uint64_t()>& read_back);

// The check done by reading the text's structure alone, without building a model of it; the
// second form is given the model's fingerprint, taken beforehand.
void check_reads_back(const ProjectModel& model, std::string_view text);
void check_reads_back(const std::string& path, std::uint64_t written, std::string_view text);

// The fingerprint of the structure a text holds, as structure_fingerprint gives it for the model
// the text holds; a text that does not read throws Error. A large text is read in two halves
// side by side, which gives the same fingerprint and the same faults as reading it in one; the
// second form is told where the second half begins (it reads the text in one where no entry of
// the objects table begins there).
std::uint64_t text_fingerprint(std::string_view text, const std::string& path);
std::uint64_t text_fingerprint_split_at(std::string_view text, const std::string& path, std::size_t entry);
// The same read in one, whatever its size: what the reading in two halves must give.
std::uint64_t text_fingerprint_in_one(std::string_view text, const std::string& path);

// A fingerprint of the model's structure (every key, text and nesting; lists in order, the entries
// of a dictionary and the objects in any order, as a text kept from the source may hold them): a
// text that reads back as a model with the same fingerprint holds that model.
std::uint64_t structure_fingerprint(const ProjectModel& model);

}  // namespace sdkwire::pbx
