#include "sdk_generator.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sdkwire::bench {

namespace {

namespace fs = std::filesystem;

// Names the editions look for come first, so that even a small SDK holds them.
constexpr std::array<std::string_view, 8> named_frameworks = {
    "FirebaseSessions", "FBLPromises", "TwitterKit", "DXRiskWithIDFA",
    "GoogleSignIn",     "AppAuth",     "GTMAppAuth", "GTMSessionFetcher",
};

std::string framework_name(std::size_t number) {
    return number < named_frameworks.size() ? std::string(named_frameworks[number]) : "Kit" + std::to_string(number);
}

// The SDK is test data for the benchmarks, written once before they run: plain streams serve.
void write_file(const fs::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Bytes that do not compress to nothing, the same on every run.
std::string filler(std::size_t bytes, std::size_t seed) {
    std::string text(bytes, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15ULL * (seed + 1);
    for (char& c : text) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = static_cast<char>(state & 0xFF);
    }
    return text;
}

std::string header_text(std::string_view module, std::size_t number) {
    std::string text = "// " + std::string(module) + " public interface, part " + std::to_string(number) + "\n\n";
    text += "#import <Foundation/Foundation.h>\n\nNS_ASSUME_NONNULL_BEGIN\n\n";
    for (int method = 0; method < 12; ++method) {
        text += "- (void)" + std::string(module) + "Operation" + std::to_string(number) + "_" + std::to_string(method) +
                ":(NSString *)argument completion:(void (^)(NSError *_Nullable error))completion;\n";
    }
    text += "\nNS_ASSUME_NONNULL_END\n";
    return text;
}

std::string info_plist(std::string_view name) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\">\n<dict>\n\t<key>CFBundleExecutable</key>\n"
           "\t<string>" +
           std::string(name) +
           "</string>\n\t<key>CFBundlePackageType</key>\n\t<string>FMWK</string>\n"
           "</dict>\n</plist>\n";
}

class SdkWriter {
public:
    SdkWriter(fs::path folder, const SdkShape& shape) : folder_(std::move(folder)), shape_(shape) {}

    void write() {
        if (fs::exists(folder_)) throw std::runtime_error(folder_.string() + " already exists");
        fs::create_directories(folder_);
        const std::size_t framework_headers = shape_.headers / 2;
        const std::size_t slices = shape_.frameworks / 10 * 2 + (shape_.frameworks - shape_.frameworks / 10);
        std::size_t headers_left = framework_headers;
        std::size_t slices_left = slices;
        for (std::size_t number = 0; number < shape_.frameworks; ++number) {
            const std::string name = framework_name(number);
            const bool is_xcframework = number % 10 == 9;
            const auto share = [&] {
                const std::size_t count = slices_left == 0 ? 0 : headers_left / slices_left;
                headers_left -= count;
                --slices_left;
                return count;
            };
            if (is_xcframework) {
                const fs::path package = folder_ / (name + ".xcframework");
                for (const char* slice : {"ios-arm64", "ios-arm64_x86_64-simulator"})
                    write_framework(package / slice, name, number, share());
                write_file(package / "Info.plist", info_plist(name));
            } else {
                write_framework(folder_, name, number, share());
            }
        }
        write_loose_sources(shape_.headers - framework_headers + headers_left);
        for (std::size_t number = 0; number < shape_.bundles; ++number) {
            const fs::path bundle = folder_ / "Resources" / ("Module" + std::to_string(number) + ".bundle");
            fs::create_directories(bundle);
            for (int image = 0; image < 4; ++image)
                write_file(bundle / ("image" + std::to_string(image) + ".png"), filler(8 * 1024, number * 4 + image));
        }
        fs::create_directories(folder_ / "libs");
        for (std::size_t number = 0; number < shape_.static_libraries; ++number)
            write_file(folder_ / "libs" / ("libModule" + std::to_string(number) + ".a"),
                       filler(shape_.library_bytes, 100000 + number));
        write_file(folder_ / "GoogleService-Info.plist", info_plist("GoogleService"));
    }

private:
    void write_framework(const fs::path& parent, const std::string& name, std::size_t number, std::size_t headers) {
        const fs::path framework = parent / (name + ".framework");
        fs::create_directories(framework / "Headers");
        fs::create_directories(framework / "Modules");
        write_file(framework / name, filler(shape_.framework_binary_bytes, number));
        write_file(framework / "Info.plist", info_plist(name));
        write_file(framework / "Modules" / "module.modulemap",
                   "framework module " + name + " {\n  umbrella header \"" + name + ".h\"\n  export *\n}\n");
        for (std::size_t header = 0; header < headers; ++header) {
            const std::string file = header == 0 ? name + ".h" : name + "Part" + std::to_string(header) + ".h";
            write_file(framework / "Headers" / file, header_text(name, header));
        }
    }

    // Headers and Swift sources outside any framework, fifty to a folder as an SDK's sources are.
    void write_loose_sources(std::size_t headers) {
        for (std::size_t header = 0; header < headers; ++header) {
            const std::string module = "Module" + std::to_string(header / 50);
            const fs::path folder = folder_ / "Sources" / module / "include";
            if (header % 50 == 0) {
                fs::create_directories(folder);
                write_file(folder.parent_path() / (module + "Support.swift"),
                           "import Foundation\n\npublic enum " + module + "Support {}\n");
            }
            write_file(folder / (module + "Header" + std::to_string(header % 50) + ".h"), header_text(module, header));
        }
    }

    fs::path folder_;
    const SdkShape& shape_;
};

}  // namespace

void generate_sdk_folder(const std::filesystem::path& folder, const SdkShape& shape) {
    SdkWriter(folder, shape).write();
}

}  // namespace sdkwire::bench
