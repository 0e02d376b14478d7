#pragma once

#include <cstddef>
#include <filesystem>

namespace sdkwire::bench {

struct SdkShape {
    // Frameworks; every tenth one is an .xcframework with a device and a simulator slice.
    std::size_t frameworks = 300;
    // Headers; half in the frameworks' Headers folders, half in loose source folders.
    std::size_t headers = 5000;
    std::size_t bundles = 10;
    std::size_t static_libraries = 10;
    std::size_t framework_binary_bytes = 64 * 1024;
    std::size_t library_bytes = 256 * 1024;
};

// Lays out an SDK folder of that shape at `folder` (created; it must not exist yet). Among the
// frameworks are the ones the editions treat specially: the two the Oversea edition takes out of
// the build, the ones it embeds, and the one the China edition embeds.
void generate_sdk_folder(const std::filesystem::path& folder, const SdkShape& shape);

}  // namespace sdkwire::bench
