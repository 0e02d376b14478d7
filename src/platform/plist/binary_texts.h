#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sdkwire {

// The trailer that ends every binary property list: how wide its numbers are, how many objects it
// holds, which is the root and where the table of object offsets starts.
struct BinaryTrailer {
    std::uint64_t offset_size = 0;     // bytes of each entry of the offset table
    std::uint64_t reference_size = 0;  // bytes of each reference from one object to another
    std::uint64_t object_count = 0;
    std::uint64_t top_object = 0;
    std::uint64_t offset_table = 0;  // where in the bytes the offset table starts
};

// The trailer of the binary form in `bytes`, or nothing when they are too short to hold the
// signature and a trailer. Its numbers are as written, not checked against the bytes.
std::optional<BinaryTrailer> binary_trailer(std::string_view bytes);

// The unsigned number of `size` (1 to 8) bytes at `at`, most significant first; nothing when it
// does not lie wholly inside the bytes.
std::optional<std::uint64_t> big_endian_number(std::string_view bytes, std::uint64_t at, std::uint64_t size);

// Where object `index` starts, as the offset table gives it; nothing when the table's entry lies
// outside the bytes or the trailer gives offsets of no size or more than 8 bytes.
std::optional<std::uint64_t> binary_object_offset(std::string_view bytes, const BinaryTrailer& trailer,
                                                  std::uint64_t index);

// Whether a text object of a binary property list holds a NUL character. libplist keeps such a
// text as a C string: 2.2.0 and 2.7.0 alike cut a dictionary key short at the NUL, and builds with
// assertions stop the process on it, so the bytes are looked at before libplist reads them. Objects that the offset table places outside the
// bytes, or that are cut short, are passed over: libplist refuses those itself.
bool binary_texts_hold_nul(std::string_view bytes);

}  // namespace sdkwire
