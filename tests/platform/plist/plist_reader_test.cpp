#include "platform/plist/plist_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/plist/plist_test_forms.h"
#include "platform/plist/xml_writer.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

using testing::big_endian;
using testing::binary_form_by_libplist;
using testing::binary_plist;
using testing::date_at;
using testing::xml_plist;

const std::string file = "/p/Info.plist";


// Objects of the binary form, referring to each other by index in 4-byte references.
std::string reference(std::uint64_t index) { return big_endian(index, 4); }
std::string ascii_object(std::string_view text) { return char(0x50 | text.size()) + std::string(text); }
std::string date_object(double seconds_since_2001) {
    return '\x33' + big_endian(std::bit_cast<std::uint64_t>(seconds_since_2001), 8);
}
std::string array_object(const std::vector<std::uint64_t>& items) {
    std::string object(1, char(0xA0 | items.size()));
    for (const auto item : items) object += reference(item);
    return object;
}
std::string one_entry_dictionary_object(std::uint64_t key, std::uint64_t value) {
    return '\xD1' + reference(key) + reference(value);
}

// {"v": value}, the value being object 2.
std::string binary_plist_with_value(const std::string& value_object) {
    return binary_plist({one_entry_dictionary_object(1, 2), ascii_object("v"), value_object});
}

// {"v": [[[...]]]} nested `depth` arrays deep.
std::string deep_binary_plist(std::uint64_t depth) {
    std::vector<std::string> objects = {one_entry_dictionary_object(1, 2), ascii_object("v")};
    for (std::uint64_t level = 0; level + 1 < depth; ++level) objects.push_back(array_object({objects.size() + 1}));
    objects.push_back(array_object({}));
    return binary_plist(objects);
}

std::string deep_xml_plist(std::size_t depth) {
    std::string body = "<dict><key>v</key>";
    for (std::size_t level = 0; level < depth; ++level) body += "<array>";
    for (std::size_t level = 0; level < depth; ++level) body += "</array>";
    return xml_plist(body + "</dict>");
}

std::string failure_message(std::string_view bytes) {
    try {
        parse_property_list(bytes, file);
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

const std::string every_kind_xml = xml_plist(R"(<dict>
    <key>string</key><string>a &amp; b &lt;c&gt; 中文</string>
    <key>empty</key><string/>
    <key>true</key><true/>
    <key>false</key><false/>
    <key>integer</key><integer>42</integer>
    <key>negative</key><integer>-1</integer>
    <key>lowest</key><integer>-9223372036854775808</integer>
    <key>highest signed</key><integer>9223372036854775807</integer>
    <key>above signed</key><integer>9223372036854775808</integer>
    <key>highest</key><integer>18446744073709551615</integer>
    <key>real</key><real>2.5</real>
    <key>date</key><date>2024-01-31T12:00:00Z</date>
    <key>before 2001</key><date>1999-12-31T23:59:59Z</date>
    <key>data</key><data>AP8Q</data>
    <key>array</key><array><string>z</string><string>a</string><array/></array>
    <key>dict</key><dict><key>k</key><dict/></dict>
</dict>)");

const PlistDictionary every_kind = {
    {"string", "a & b <c> 中文"},
    {"empty", ""},
    {"true", true},
    {"false", false},
    {"integer", PlistInteger::of(42)},
    {"negative", PlistInteger::of(-1)},
    {"lowest", PlistInteger::of(std::numeric_limits<std::int64_t>::min())},
    {"highest signed", PlistInteger::of(std::numeric_limits<std::int64_t>::max())},
    {"above signed", PlistInteger::of_unsigned(std::uint64_t{1} << 63)},
    {"highest", PlistInteger::of_unsigned(std::numeric_limits<std::uint64_t>::max())},
    {"real", 2.5},
    {"date", date_at(2024, 1, 31, 12, 0, 0)},
    {"before 2001", date_at(1999, 12, 31, 23, 59, 59)},
    {"data", PlistData{std::string("\0\xff\x10", 3)}},
    {"array", PlistArray{"z", "a", PlistArray{}}},
    {"dict", PlistDictionary{{"k", PlistDictionary{}}}},
};

TEST(PlistReader, ReadsEveryKindFromXmlAndFromTheBinaryForm) {
    EXPECT_EQ(parse_property_list(every_kind_xml, file), every_kind);
    const std::string binary = binary_form_by_libplist(every_kind_xml);
    ASSERT_TRUE(binary.starts_with("bplist00"));
    EXPECT_EQ(parse_property_list(binary, file), every_kind);
}

TEST(PlistReader, ReadsBinaryOnlyFormsIntegersDatesAndUids) {
    struct Case {
        std::string value_object;
        PlistValue expected;
    };
    const std::vector<Case> cases = {
        {'\x13' + big_endian(static_cast<std::uint64_t>(-5), 8), PlistInteger::of(-5)},
        {'\x14' + big_endian(0, 8) + big_endian(std::numeric_limits<std::uint64_t>::max(), 8),
         PlistInteger::of_unsigned(std::numeric_limits<std::uint64_t>::max())},
        // Fractions of a second are dropped downwards, before 2001 as after.
        {date_object(0.25), date_at(2001, 1, 1, 0, 0, 0)},
        {date_object(1.75), date_at(2001, 1, 1, 0, 0, 1)},
        {date_object(-1.5), date_at(2000, 12, 31, 23, 59, 58)},
        {date_object(-2.25), date_at(2000, 12, 31, 23, 59, 57)},
        {date_object(-86400), date_at(2000, 12, 31, 0, 0, 0)},
        // Dates more than 2^31 seconds from 2001, which the getter of older libplist versions
        // cannot count, are read whole all the same.
        {date_object(-3187296000.0), date_at(1900, 1, 1, 0, 0, 0)},
        {date_object(3124137600.0), date_at(2100, 1, 1, 0, 0, 0)},
        {"\x80\x07", PlistDictionary{{"CF$UID", PlistInteger::of(7)}}},
        {ascii_object("plain"), "plain"},
    };
    for (const Case& c : cases) {
        const PlistDictionary read = parse_property_list(binary_plist_with_value(c.value_object), file);
        ASSERT_TRUE(read.contains("v"));
        EXPECT_EQ(read.at("v"), c.expected) << to_xml_property_list(read);
    }
}

TEST(PlistReader, AcceptsByteOrderMarkCommentsAndRepeatedKeys) {
    const std::string xml =
        xml_plist("<!-- c --><dict><key>a</key><string>1</string><key>a</key><string>x<!-- in -->y</string></dict>");
    const PlistDictionary expected = {{"a", "xy"}};
    EXPECT_EQ(parse_property_list(xml, file), expected);
    EXPECT_EQ(parse_property_list("\xEF\xBB\xBF" + xml, file), expected);
}

TEST(PlistReader, RefusesWhatIsNotAnAppPropertyListWithOneLineNamingTheFile) {
    struct Case {
        std::string bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "is empty"},
        {"hello", "is not a property list"},
        {xml_plist("<dict><key>a</key><string>x</string>").substr(0, 60), "is not a property list"},
        {"bplist00 and then garbage that is no binary property list", "binary form cannot be read"},
        {xml_plist("<array><string>a</string></array>"), "root of kind array"},
        {xml_plist("<string>a</string>"), "root of kind string"},
        {binary_plist({ascii_object("text")}), "root of kind string"},
        {xml_plist("<dict><key>a</key><string>\xff</string></dict>"), "not valid UTF-8"},
        {xml_plist("<dict><key>\xc3</key><string>a</string></dict>"), "not valid UTF-8"},
        {xml_plist("<dict><key>a</key><string>\xed\xa0\x80</string></dict>"), "not valid UTF-8"},
        {binary_plist_with_value("\x52\xc3\x28"), "not valid UTF-8"},
        // libplist would stop the process with an assertion on the key, and cut the XML text short.
        {binary_plist({one_entry_dictionary_object(1, 2), ascii_object(std::string("k\0y", 3)), ascii_object("v")}),
         "a text with a NUL character"},
        {binary_plist_with_value(std::string("\x62\x00a\x00\x00", 5)), "a text with a NUL character"},
        {xml_plist(std::string("<dict><key>k\0y</key><string>v</string></dict>", 45)), "holds a NUL byte"},
        // The parser underneath would run out of stack on either of the first two.
        {deep_xml_plist(60000), "more than 10000 dictionaries and arrays"},
        {deep_binary_plist(300000), "more than 20000 objects"},
        {deep_xml_plist(2000), "more than 512 levels deep"},
        {deep_binary_plist(2000), "more than 512 levels deep"},
    };
    for (const Case& c : cases) {
        const std::string message = failure_message(c.bytes);
        EXPECT_TRUE(message.starts_with(file + ": ")) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message << " / expected: " << c.message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    EXPECT_NO_THROW(parse_property_list(deep_xml_plist(500), file));
    EXPECT_NO_THROW(parse_property_list(deep_binary_plist(500), file));
}

TEST(PlistReader, ReadsThroughTheDiskAndNamesAFileItCannotRead) {
    testing::TemporaryFolder folder;
    const auto path = (folder.path() / "Info.plist").string();
    testing::write_whole_file(path, every_kind_xml);
    EXPECT_EQ(read_property_list(path), every_kind);
    for (const auto& unreadable : {(folder.path() / "missing.plist").string(), folder.path().string()}) {
        try {
            read_property_list(unreadable);
            ADD_FAILURE() << unreadable;
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), unreadable);
        }
    }
}

// Every real property list reads, and reads back the same from what the writer makes of it.
TEST(PlistReader, ReadsEveryCorpusPropertyListAndItsWrittenFormAlike) {
    const auto corpus = testing::corpus_folder();
    if (corpus.empty()) GTEST_SKIP() << "the shared corpus (../shared/corpus) is absent";
    std::size_t read_count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "plist")) {
        const std::string path = entry.path().string();
        const std::string name = entry.path().filename().string();
        if (name.starts_with("godot-fork")) {
            // A template with $placeholders where elements belong: no property list yet.
            EXPECT_THROW(read_property_list(path), Error);
            continue;
        }
        const PlistDictionary read = read_property_list(path);
        EXPECT_EQ(parse_property_list(to_xml_property_list(read), path), read) << name;
        ++read_count;
    }
    EXPECT_EQ(read_count, 19u);

    const PlistDictionary binary =
        read_property_list((corpus / "plist" / "Flycast-iOS__built-app-Info-BINARY.plist").string());
    EXPECT_EQ(binary.at("CFBundleIdentifier"), PlistValue("com.chachirie.FlycastiOS"));
    EXPECT_EQ(binary.at("UIDeviceFamily"), PlistValue(PlistArray{PlistInteger::of(1), PlistInteger::of(2)}));
    EXPECT_EQ(binary.at("LSRequiresIPhoneOS"), PlistValue(true));
    EXPECT_EQ(binary.size(), 48u);
}

}  // namespace
}  // namespace sdkwire
