// sdkwire's property-list readers against the standard library's plistlib, value for value: over
// the corpus's property lists, their binary form, and generated values in both forms. Where only
// one of them reads a text, the case stands in the table of known differences.

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/plist/binary_plist_reader.h"
#include "platform/plist/plist_reader.h"
#include "platform/plist/plist_test_forms.h"
#include "platform/plist/xml_plist_reader.h"
#include "support/run_binary.h"
#include "support/text_checks.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::python_available;
using json = nlohmann::json;

json canonical(const PlistValue& value) {
    if (const auto* text = std::get_if<std::string>(&value.content)) return {{"string", *text}};
    if (const auto* flag = std::get_if<bool>(&value.content)) return {{"bool", *flag}};
    if (const auto* number = std::get_if<PlistInteger>(&value.content)) {
        return {{"int", (number->negative ? "-" : "") + std::to_string(number->magnitude)}};
    }
    if (const auto* real = std::get_if<double>(&value.content)) {
        char bits[17];
        std::snprintf(bits, sizeof bits, "%016llx",
                      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(*real)));
        return {{"real", bits}};
    }
    if (const auto* date = std::get_if<PlistDate>(&value.content)) {
        return {{"date", std::to_string(date->time.time_since_epoch().count())}};
    }
    if (const auto* data = std::get_if<PlistData>(&value.content)) return {{"data", testing::hex_bytes(data->bytes)}};
    if (const auto* array = std::get_if<PlistArray>(&value.content)) {
        json items = json::array();
        for (const PlistValue& item : *array) items.push_back(canonical(item));
        return {{"array", items}};
    }
    json entries = json::object();
    for (const auto& [key, item] : value.as<PlistDictionary>()) entries[key] = canonical(item);
    return {{"dict", entries}};
}

// Ours, as the script prints its own, whatever the root's kind: a key twice keeps its last value,
// as plistlib does.
std::string our_reading(const fs::path& path) {
    std::string bytes = testing::read_whole_file(path);
    try {
        if (bytes.starts_with("bplist00")) {
            return canonical(read_binary_property_list(bytes, path.string(), RepeatedKeys::last_kept)).dump();
        }
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
        if (bytes.find('\0') != std::string::npos) return "refused";
        return canonical(read_xml_property_list(bytes, path.string(), RepeatedKeys::last_kept)).dump();
    } catch (const Error&) {
        return "refused";
    }
}

// plistlib's reading of each file, a line each.
std::vector<std::string> python_readings(const std::vector<fs::path>& files, const fs::path& output) {
    std::string command = "python3 '" + (testing::source_root() / "tests/reference/plist_values.py").string() + "'";
    for (const fs::path& file : files) command += " '" + file.string() + "'";
    command += " > '" + output.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::vector<std::string> lines;
    std::istringstream text(testing::read_whole_file(output));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

TEST(PlistDifferential, EveryPropertyListReadsAsPlistlibReadsIt) {
    if (!python_available()) GTEST_SKIP() << "python3 with plistlib is not installed; the differential check needs it";
    testing::TemporaryFolder folder;
    std::vector<fs::path> files;
    // Generated values in both forms, as plistlib writes them.
    // The script makes each case's updates as well, which need credentials; fake ones do.
    const std::string make =
        "SDKWIRE_TWITTER_CONSUMER_SECRET=s SDKWIRE_TWITTER_CONSUMER_KEY=k SDKWIRE_NAVER_CLIENT_SECRET=n "
        "SDKWIRE_FACEBOOK_CLIENT_TOKEN=f SDKWIRE_APPSFLYER_APP_KEY=a python3 '" +
        (testing::source_root() / "tests/reference/plist_reference.py").string() + "' make-cases '" +
        folder.path().string() + "' 200 20270104";
    ASSERT_EQ(std::system(make.c_str()), 0);
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".plist")) files.push_back(entry.path());
    }
    // The fuzz target's seed of each binary object kind and integer size.
    files.push_back(testing::source_root() / "tests/regression/plist/every-object-kind.bplist");
    // The corpus's, and the binary form of each that reads.
    if (const fs::path corpus = testing::corpus_folder(); !corpus.empty()) {
        for (const auto& entry : fs::directory_iterator(corpus / "plist")) {
            files.push_back(entry.path());
            try {
                const PlistDictionary read = read_property_list(entry.path().string(), RepeatedKeys::last_kept);
                const fs::path binary = folder.path() / (entry.path().filename().string() + ".binary");
                testing::write_whole_file(binary, testing::binary_form_of(read));
                files.push_back(binary);
            } catch (const Error&) {}
        }
    }
    const std::vector<std::string> theirs = python_readings(files, folder.path() / "python-readings");
    ASSERT_EQ(theirs.size(), files.size());
    std::size_t both_read = 0;
    for (std::size_t index = 0; index < files.size(); ++index) {
        SCOPED_TRACE(files[index].filename().string());
        const std::string ours = our_reading(files[index]);
        // plistlib reads a date before the year 1 as nothing it can hold, and no input here has one.
        EXPECT_EQ(ours, theirs[index]);
        both_read += ours != "refused";
    }
    EXPECT_GE(both_read, 200u);
}

// Where the two readers part: texts that one of them reads and the other refuses.
TEST(PlistDifferential, TheKnownDifferencesHoldAsListed) {
    if (!python_available()) GTEST_SKIP() << "python3 with plistlib is not installed; the differential check needs it";
    const struct {
        const char* name;
        std::string body;
        bool we_read;
        bool plistlib_reads;
    } cases[] = {
        {"an integer with an underscore, which Python's int() takes", "<integer>1_000</integer>", false, true},
        {"a date with a fraction of a second, which we round down", "<date>2024-01-31T12:00:00.5Z</date>", true, false},
        {"a year of one digit", "<date>1-01-01T00:00:00Z</date>", true, false},
        {"a key twice, which plistlib keeps the last of and the app's Info.plist may not hold",
         "<string>x</string><key>v</key><string>y</string>", false, true},
        {"a negative hexadecimal integer", "<integer>-0x10</integer>", true, false},
        // Kept fuzz inputs of the binary form (the body names the file).
        {"a NUL in a key", "binary-key-with-nul.bplist", false, true},
        {"an object placed in the signature", "binary-object-in-signature.bplist", false, true},
    };
    testing::TemporaryFolder folder;
    std::vector<fs::path> files;
    for (const auto& c : cases) {
        if (c.body.ends_with(".bplist")) {
            files.push_back(testing::source_root() / "tests/regression/plist" / c.body);
            continue;
        }
        files.push_back(folder.path() / (std::to_string(files.size()) + ".plist"));
        testing::write_whole_file(files.back(), testing::xml_plist("<dict><key>v</key>" + c.body + "</dict>"));
    }
    const std::vector<std::string> theirs = python_readings(files, folder.path() / "python-readings");
    ASSERT_EQ(theirs.size(), files.size());
    for (std::size_t index = 0; index < files.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        bool we_read = true;
        try {
            read_property_list(files[index].string());
        } catch (const Error&) {
            we_read = false;
        }
        EXPECT_EQ(we_read, cases[index].we_read);
        EXPECT_EQ(theirs[index] != "refused", cases[index].plistlib_reads) << theirs[index];
    }
}

}  // namespace
}  // namespace sdkwire
