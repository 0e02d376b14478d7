// sdkwire_io_floor <project.pbxproj> [saves]: the physical floor of a run less the copy, timed in a
// fresh process: the file read, then written beside itself, flushed, read back and renamed over
// itself, through the same disk calls a run makes, once (as a run saves it) or as many times as
// given. Prints "floor <wall seconds>". The file's content is left as it was.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"

int main(int argc, char** argv) {
    const int saves = argc == 3 ? std::atoi(argv[2]) : 1;
    if ((argc != 2 && argc != 3) || saves < 1) {
        std::cerr << "usage: sdkwire_io_floor <project.pbxproj> [saves]\n";
        return 2;
    }
    try {
        const std::string path = argv[1];
        const auto start = std::chrono::steady_clock::now();
        sdkwire::FileText text = sdkwire::real_disk().read_text(path);
        for (int save = 0; save < saves; ++save) {
            const std::string_view pieces[] = {text.view()};
            // The text read back goes into the buffer of the text written, as a run's save reads
            // it, so what it is compared with is a hash of that text.
            const std::size_t expected = std::hash<std::string_view>{}(pieces[0]);
            text = sdkwire::real_disk().replace_file_checked(
                path, pieces,
                [&](std::string_view written) {
                    if (std::hash<std::string_view>{}(written) != expected)
                        throw sdkwire::Error::at(path, "does not read back");
                },
                [&] { return text.take_buffer(); });
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("floor %.4f\n", elapsed.count());
    } catch (const std::exception& error) {
        std::cerr << "sdkwire_io_floor: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
