// sdkwire_parse_write <project.pbxproj> [<times>]: reads the file, parses it and writes it back
// to text, timing each (wall clock and processor time, in seconds) as a run does it: in a fresh
// process, the first time cold. Three lines per pass: "read <wall> <cpu>", "parse <wall> <cpu>",
// "write <wall> <cpu>".

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/xcodeproj/xcode_project.h"

namespace {

struct Clocks {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t processor = std::clock();
};

void report(std::string_view what, const Clocks& start) {
    const Clocks end;
    std::printf("%.*s %.4f %.4f\n", static_cast<int>(what.size()), what.data(),
                std::chrono::duration<double>(end.wall - start.wall).count(),
                static_cast<double>(end.processor - start.processor) / CLOCKS_PER_SEC);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: sdkwire_parse_write <project.pbxproj> [<times>]\n";
        return 2;
    }
    int times = 1;
    if (argc == 3) {
        const std::string_view text(argv[2]);
        if (std::from_chars(text.data(), text.data() + text.size(), times).ec != std::errc() || times < 1) times = 1;
    }
    try {
        const std::string path = argv[1];
        for (int pass = 0; pass < times; ++pass) {
            Clocks reading;
            const std::string text = sdkwire::disk().read_file(path);
            report("read", reading);
            Clocks parsing;
            const sdkwire::XcodeProject project = sdkwire::XcodeProject::parse(text, path, "game.xcodeproj");
            report("parse", parsing);
            Clocks writing;
            const std::string written = project.write();
            report("write", writing);
            if (written.empty()) return 1;
        }
        return 0;
    } catch (const sdkwire::Error& error) {
        std::cerr << "sdkwire_parse_write: " << error.what() << '\n';
    } catch (const std::exception& error) {
        std::cerr << "sdkwire_parse_write: " << error.what() << '\n';
    }
    return 1;
}
