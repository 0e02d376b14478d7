// sdkwire_io_floor <project.pbxproj>: the physical floor of a run less the copy, timed in a fresh
// process: the file read, then twice written beside itself, flushed, renamed over itself and read
// back, through the same disk calls a run makes. Prints "floor <wall seconds>". The file's
// content is left as it was.

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sdkwire_io_floor <project.pbxproj>\n";
        return 2;
    }
    try {
        const std::string path = argv[1];
        const auto start = std::chrono::steady_clock::now();
        sdkwire::FileText text = sdkwire::real_disk().read_text(path);
        for (int save = 0; save < 2; ++save) {
            const std::string_view pieces[] = {text.view()};
            text = sdkwire::real_disk().replace_file_checked(path, pieces, [&](std::string_view written) {
                if (written != pieces[0]) throw sdkwire::Error::at(path, "does not read back");
            });
            if (!sdkwire::real_disk().holds(path, text.view())) throw sdkwire::Error::at(path, "does not read back");
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("floor %.4f\n", elapsed.count());
    } catch (const std::exception& error) {
        std::cerr << "sdkwire_io_floor: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
