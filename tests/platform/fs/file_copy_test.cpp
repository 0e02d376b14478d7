#include "platform/fs/file_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/fs/unique_fd.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

// Bytes that differ from position to position, so that a block copied twice or skipped shows.
std::string patterned(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7919 + i / 4093) & 0xFF);
    return text;
}

struct CopyCase {
    std::size_t file_size;
    std::uint64_t size_asked;
    std::size_t start;  // both files are positioned here first, as after a partial kernel copy
    bool kernel_refused;
};

TEST(CopyFileContent, CopiesFromTheCurrentOffsetsOnEitherPath) {
    const std::size_t over_one_buffer = (std::size_t{1} << 20) * 2 + 12345;
    const CopyCase cases[] = {
        {0, 0, 0, false},
        {0, 0, 0, true},
        {1, 1, 0, false},
        {over_one_buffer, over_one_buffer, 0, false},
        {over_one_buffer, over_one_buffer, 0, true},
        {over_one_buffer, over_one_buffer - 70000, 70000, true},
        {over_one_buffer, over_one_buffer - 70000, 70000, false},
        {1000, 5000, 0, true},  // the file is shorter than its size said: what is there is copied
        {1000, 5000, 0, false},
    };
    for (const CopyCase& c : cases) {
        TemporaryFolder folder;
        const std::string content = patterned(c.file_size);
        write_whole_file(folder.path() / "from", content);
        write_whole_file(folder.path() / "to", content.substr(0, c.start));
        UniqueFd from(::open((folder.path() / "from").c_str(), O_RDONLY));
        UniqueFd to(::open((folder.path() / "to").c_str(), O_WRONLY));
        ASSERT_TRUE(from && to);
        ::lseek(from.get(), static_cast<off_t>(c.start), SEEK_SET);
        ::lseek(to.get(), static_cast<off_t>(c.start), SEEK_SET);

        FileCopyState state;
        state.kernel_copy_refused = c.kernel_refused;
        EXPECT_TRUE(copy_file_content(from.get(), to.get(), c.size_asked, state));
        to = UniqueFd();
        EXPECT_TRUE(read_whole_file(folder.path() / "to") == content)
            << "size " << c.file_size << " from " << c.start << (c.kernel_refused ? " through the buffer" : "");
    }
}

TEST(CopyFileContent, ReportsAFailureWithTheSystemsReason) {
    TemporaryFolder folder;
    write_whole_file(folder.path() / "from", "content");
    for (const bool kernel_refused : {false, true}) {
        UniqueFd from(::open((folder.path() / "from").c_str(), O_RDONLY));
        UniqueFd read_only_target(::open((folder.path() / "from").c_str(), O_RDONLY));
        FileCopyState state;
        state.kernel_copy_refused = kernel_refused;
        errno = 0;
        EXPECT_FALSE(copy_file_content(from.get(), read_only_target.get(), 7, state));
        EXPECT_NE(errno, 0);
    }
}

}  // namespace
}  // namespace sdkwire
