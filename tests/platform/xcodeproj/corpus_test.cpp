// Every project file of the shared corpus, read and written back.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/paths.h"
#include "platform/xcodeproj/whole_layout.h"
#include "platform/xcodeproj/xcode_project.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

// One row of the corpus manifest, reduced to what the tests need to select, read and parse the
// file.
struct CorpusFile {
    std::string file;    // under the corpus folder
    std::string writer;  // xcode, cmake, other, edited, invalid
    std::string folder;  // the .xcodeproj folder it came from
};

// Reads the manifest afresh on each call and keeps its row order. Rows for files outside pbxproj/
// are passed over.
std::vector<CorpusFile> project_files() {
    std::vector<CorpusFile> files;
    std::istringstream manifest(testing::read_whole_file(testing::corpus_folder() / "MANIFEST.tsv"));
    std::string line;
    std::getline(manifest, line);  // column names
    while (std::getline(manifest, line)) {
        std::vector<std::string> columns;
        std::istringstream cells(line);
        // getline yields no cell after a trailing tab, so a row whose fourth column is blank
        // counts three cells and is skipped below.
        for (std::string cell; std::getline(cells, cell, '\t');) columns.push_back(cell);
        if (columns.size() < 4 || !columns[0].starts_with("pbxproj/")) continue;
        // The fourth column is a path to the project file itself; its parent's last component is
        // the folder. For example a/game.xcodeproj/project.pbxproj gives game.xcodeproj.
        files.push_back({columns[0], columns[1], std::string(last_component(textual_parent(columns[3])))});
    }
    return files;
}

// Matches the writer column exactly. A name that no row carries simply adds nothing, so callers
// that need files check the result's size themselves.
std::vector<CorpusFile> files_written_by(std::initializer_list<std::string_view> writers) {
    std::vector<CorpusFile> chosen;
    for (const CorpusFile& file : project_files())
        if (std::find(writers.begin(), writers.end(), file.writer) != writers.end()) chosen.push_back(file);
    return chosen;
}

std::string read_corpus(const CorpusFile& file) {
    return testing::read_whole_file(testing::corpus_folder() / file.file);
}

// The corpus-relative name goes in as the project's path, which is the name a parse error is later
// expected to report.
XcodeProject parse_corpus(const CorpusFile& file, const std::string& text) {
    return XcodeProject::parse(text, file.file, file.folder);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "" when equal, else the first line that differs, for a readable failure.
std::string first_difference(const std::string& expected, const std::string& actual) {
    // An empty result means equality, so the tests below compare against "" and a failure prints
    // the differing line instead of two whole files.
    if (expected == actual) return {};
    const auto want = lines_of(expected);
    const auto got = lines_of(actual);
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        // The shorter text is padded with a marker, so a missing or extra line at the end is
        // reported like any other difference.
        const std::string a = i < want.size() ? want[i] : "<end>";
        const std::string b = i < got.size() ? got[i] : "<end>";
        if (a != b) return "line " + std::to_string(i + 1) + "\n  expected: " + a + "\n  written:  " + b;
    }
    // getline drops the newline, so "a" and "a\n" split into the same lines. Texts that differ
    // only there pass the whole loop and end up here.
    return "the final line end differs";
}

class Corpus : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test tries to read a manifest
        // that isn't there.
        if (testing::corpus_folder().empty()) GTEST_SKIP() << "the shared corpus (../shared/corpus) is absent";
    }
};

TEST_F(Corpus, XcodeWrittenFilesComeBackByteForByte) {
    const auto files = files_written_by({"xcode"});
    // Without a minimum count, a manifest that lost its rows would leave the loop empty and the
    // test green.
    EXPECT_GE(files.size(), 40u);
    for (const CorpusFile& file : files) {
        const std::string text = read_corpus(file);
        EXPECT_EQ(first_difference(text, parse_corpus(file, text).write()), "") << file.file;
    }
}

// Written whole, a file edited by hand takes Xcode's order; written from its text, it stays as read.
TEST_F(Corpus, HandEditedFileIsWrittenSortedWithTheSameLines) {
    for (const CorpusFile& file : files_written_by({"edited"})) {
        const std::string text = read_corpus(file);
        EXPECT_EQ(first_difference(text, parse_corpus(file, text).write()), "") << file.file;
        const std::string written = testing::written_whole(text, file.folder);
        // The whole write must change something, or the file would already be in order and the
        // comparison of sorted lines would prove nothing.
        EXPECT_NE(first_difference(text, written), "") << file.file;
        // Sorting both sides compares the lines as multisets: they may move, but none may be lost,
        // added, doubled or altered.
        auto original_lines = lines_of(text);
        auto written_lines = lines_of(written);
        std::sort(original_lines.begin(), original_lines.end());
        std::sort(written_lines.begin(), written_lines.end());
        EXPECT_EQ(original_lines, written_lines) << file.file;
    }
}

// What other generators write comes back byte for byte; written whole, in a layout that is stable.
TEST_F(Corpus, OtherGeneratorsComeBackAsReadAndWholeInXcodeLayoutThatIsStable) {
    const auto files = files_written_by({"cmake", "other"});
    EXPECT_GE(files.size(), 10u);
    for (const CorpusFile& file : files) {
        const std::string text = read_corpus(file);
        EXPECT_EQ(first_difference(text, parse_corpus(file, text).write()), "") << file.file;
        // The first whole write may differ from what the generator wrote, so it isn't compared
        // with the text. It becomes the input of a second write, which must reproduce it exactly.
        const std::string once = testing::written_whole(text);
        const std::string twice = testing::written_whole(once);
        EXPECT_EQ(first_difference(once, twice), "") << file.file;
        EXPECT_NE(once.find("/* Begin PBXProject section */"), std::string::npos) << file.file;
    }
}

TEST_F(Corpus, InvalidFileIsRejectedWithItsPosition) {
    const auto files = files_written_by({"invalid"});
    ASSERT_FALSE(files.empty());
    for (const CorpusFile& file : files) {
        try {
            // Reaching the next line means the parser accepted bad input. An exception other than
            // Error isn't caught here and fails the test through gtest.
            parse_corpus(file, read_corpus(file));
            ADD_FAILURE() << file.file << " was accepted";
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), file.file);
            // Requiring a line past the first shows that the position was tracked into the text
            // and isn't just a starting value.
            EXPECT_GT(error.line(), 1u) << error.what();
            EXPECT_GT(error.column(), 0u) << error.what();
        }
    }
}

}  // namespace
}  // namespace sdkwire
