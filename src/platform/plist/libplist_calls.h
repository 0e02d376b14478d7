#pragma once

// The libplist calls whose names or forms differ between the versions sdkwire is built against:
// Debian 12 ships 2.2.0, Homebrew 2.7.0. CMake compiles and links a call to each newer form and
// defines SDKWIRE_LIBPLIST_HAS_<NAME> where it exists; these helpers take that form, and the older
// one only where the newer is absent, so that no deprecated call is ever made.

#include <plist/plist.h>

#include <cstdint>
#include <string>

namespace sdkwire::libplist {

// The node type of integers: PLIST_UINT up to 2.2.0, PLIST_INT from 2.3.0 (where PLIST_UINT
// stays only as another name for it).
#if SDKWIRE_LIBPLIST_HAS_INT_TYPE
inline constexpr plist_type integer_type = PLIST_INT;
#else
inline constexpr plist_type integer_type = PLIST_UINT;
#endif

// Memory that plist_to_xml and plist_to_bin hand out. 2.3.0 removed plist_to_xml_free and
// plist_to_bin_free in favour of plist_mem_free.
inline void free_xml(char* xml) {
#if SDKWIRE_LIBPLIST_HAS_MEM_FREE
    plist_mem_free(xml);
#else
    plist_to_xml_free(xml);
#endif
}

inline void free_binary(char* binary) {
#if SDKWIRE_LIBPLIST_HAS_MEM_FREE
    plist_mem_free(binary);
#else
    plist_to_bin_free(binary);
#endif
}

// libplist's own XML form of one node; empty when it gives none.
inline std::string xml_of(plist_t node) {
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &raw, &length);
    std::string xml = raw ? std::string(raw, length) : std::string();
    free_xml(raw);
    return xml;
}

// Whether an integer node holds a negative number. libplist keeps 64 bits and a flag that tells a
// negative number from an unsigned one above the signed range. 2.3.0 added a getter for the flag;
// up to 2.2.0 none shows it, but libplist's own XML form of the number does.
inline bool integer_is_negative(plist_t node) {
#if SDKWIRE_LIBPLIST_HAS_INT_VAL_IS_NEGATIVE
    return plist_int_val_is_negative(node) != 0;
#else
    const std::string xml = xml_of(node);
    const auto content = xml.find("<integer>");
    return content != std::string::npos && xml.compare(content + 9, 1, "-") == 0;
#endif
}

// The whole seconds since 2001-01-01T00:00:00Z of a date node. Only exact for dates of whole
// seconds within 2^31 seconds of 2001, which is all that sdkwire hands libplist (see
// scalar_texts.h): 2.7.0 counts Unix seconds and deprecates the older getter, which counts
// seconds and microseconds from 2001 and is all that 2.2.0 has.
inline std::int64_t whole_seconds_since_2001(plist_t node) {
#if SDKWIRE_LIBPLIST_HAS_UNIX_DATE
    constexpr std::int64_t unix_seconds_of_2001 = 978307200;
    std::int64_t unix_seconds = 0;
    plist_get_unix_date_val(node, &unix_seconds);
    return unix_seconds - unix_seconds_of_2001;
#else
    std::int32_t seconds = 0;
    std::int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    return seconds;
#endif
}

}  // namespace sdkwire::libplist
