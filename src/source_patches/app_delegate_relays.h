#pragma once

#include <string_view>

namespace sdkwire {

// How a scene delegate hands an event on: to the app delegate, whose method the patches wire, or
// to another method of its own class.

// Whether the code (a method's body) sends `selector` to the app delegate: to
// UIApplication.sharedApplication.delegate in any spelling, casts and parentheses included, or to
// a variable that the code assigns from it.
bool sends_to_app_delegate(std::string_view code, std::string_view selector);

// Whether the code sends `selector` to self.
bool sends_to_self(std::string_view code, std::string_view selector);

}  // namespace sdkwire
