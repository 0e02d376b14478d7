#pragma once

#include <string_view>

namespace sdkwire {

// Whether a text object of a binary property list holds a NUL character. libplist keeps such a
// text as a C string and stops the process with an assertion when it is a dictionary key, so the
// bytes are looked at before libplist reads them. Objects that the offset table places outside the
// bytes, or that are cut short, are passed over: libplist refuses those itself.
bool binary_texts_hold_nul(std::string_view bytes);

}  // namespace sdkwire
