#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdkwire::testing {

// The promises each reader and writer makes about any input whatever, checked on one input. Each
// returns what was broken, or an empty text when the input kept every promise. An input that is
// refused with sdkwire::Error keeps them: refusing is what bad input should get. Any other
// exception escapes, and a crash is a crash. The fuzz targets and the regression test share these,
// so an input kept from a fuzzing run is replayed through exactly the code that failed on it.

// Project file: whatever parses is written as text that reads back as the same project, and
// writing the project read back gives the same bytes. The run's edits (cleaning, the SDK group,
// files, settings, flags and libraries) keep the file well formed in the same way.
std::string check_project_file_input(std::string_view bytes);

// Property list, XML or binary: whatever is read and can be written as XML reads back as the same
// values (line ends in texts as LF), and writing those again gives the same bytes.
std::string check_property_list_input(std::string_view bytes);

// AppDelegate sources: the header patch applied twice gives the bytes of one application, and an
// implementation that the patch sequence gave the bridge marker is left as it is by the sequence.
std::string check_app_delegate_input(std::string_view bytes);

// Binary headers: any bytes are read without a crash or a read past their end; a universal
// header whose first slice lies beyond the bytes tells nothing, and what a header told, bytes
// appended after it do not change.
std::string check_binary_header_input(std::string_view bytes);

// A project text grown past the size from which the read-back check reads in two halves: the
// entries of its objects table repeated after the last one, the key of each copy renamed (ids
// given twice would make every grown text end at the same fault). Nothing when the text does not
// parse, or holds no object.
std::optional<std::string> grown_past_halving_size(std::string_view bytes);

// Whether a grown text reads without a fault.
bool grown_text_reads(std::string_view grown);

// The fingerprint of a grown text read in two halves, at the place the check guesses and at
// others, must be what one reading gives, or the same fault.
std::string check_halved_reading_input(std::string_view bytes);

}  // namespace sdkwire::testing
