#pragma once

#include <string_view>

namespace sdkwire {

// Whether an SDK of this name (a framework's or xcframework's name without its extension) is on
// Apple's list of commonly used third-party SDKs, which App Store Connect takes as a binary
// dependency only with a signature (ITMS-91065). Names are compared as written.
bool signature_required(std::string_view sdk_name);

}  // namespace sdkwire
