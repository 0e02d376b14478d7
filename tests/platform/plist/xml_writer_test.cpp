/*
 * Checks, byte for byte, the XML text that to_xml_property_list makes from a PlistDictionary.
 * Expected documents are built by document, which puts the fixed header and closing tag around a
 * body; for a single value, written_lines cuts its lines out of the output. The tests go from
 * layout, scalar spelling, base64 data and key order to the dictionaries that must be refused with
 * an Error. The final test reads corpus files through the property list reader and expects the
 * writer to reproduce them exactly.
 */
#include "platform/plist/xml_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/plist/plist_reader.h"
#include "platform/plist/plist_test_forms.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

using testing::date_at;

constexpr std::string_view header =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// The body must end with its own line break, since the closing tag is added directly after it.
std::string document(std::string_view body) { return std::string(header) + std::string(body) + "</plist>\n"; }

// The lines written for one value under the key "v" of the root dictionary.
std::string written_lines(const PlistValue& value) {
    const std::string xml = to_xml_property_list({{"v", value}});
    const std::string opening = std::string(header) + "<dict>\n\t<key>v</key>\n";
    const std::string closing = "</dict>\n</plist>\n";
    // The surrounding lines are checked before they are cut off, because substr goes by length
    // alone. An ASSERT cannot stand here, as it needs a function returning void. What is returned
    // keeps the one tab of an entry in the root dictionary.
    EXPECT_TRUE(xml.starts_with(opening) && xml.ends_with(closing)) << xml;
    return xml.substr(opening.size(), xml.size() - opening.size() - closing.size());
}

TEST(PlistXmlWriter, LaysOutNestedContainersWithTabsSelfClosingEmptiesAndSortedKeys) {
    const PlistDictionary root = {
        {"b", PlistArray{"z", "a", PlistDictionary{{"y", true}, {"x", false}}, PlistArray{}}},
        {"a", PlistDictionary{}},
        {"c", ""},
    };
    // Keys come out sorted at each level, although the literal gives b before a and y before x,
    // while array items stay in their order. Empty containers close themselves, but an empty
    // string keeps both tags.
    EXPECT_EQ(to_xml_property_list(root), document("<dict>\n"
                                                   "\t<key>a</key>\n"
                                                   "\t<dict/>\n"
                                                   "\t<key>b</key>\n"
                                                   "\t<array>\n"
                                                   "\t\t<string>z</string>\n"
                                                   "\t\t<string>a</string>\n"
                                                   "\t\t<dict>\n"
                                                   "\t\t\t<key>x</key>\n"
                                                   "\t\t\t<false/>\n"
                                                   "\t\t\t<key>y</key>\n"
                                                   "\t\t\t<true/>\n"
                                                   "\t\t</dict>\n"
                                                   "\t\t<array/>\n"
                                                   "\t</array>\n"
                                                   "\t<key>c</key>\n"
                                                   "\t<string></string>\n"
                                                   "</dict>\n"));
    EXPECT_EQ(to_xml_property_list({}), document("<dict/>\n"));
}

TEST(PlistXmlWriter, WritesEachScalarKindInItsElementForm) {
    struct Case {
        PlistValue value;
        std::string lines;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Reals take the shorter of the plain and the exponent spelling: 1e+20 has 5 characters
    // against 21, while 123456789012345683968 has 21 against 22 for 1.2345678901234568e+20. Zero
    // keeps its sign and NaN loses it. In strings, CR LF and a lone CR both become LF, as an XML
    // parser would read them, and > is escaped while quotes are not.
    const std::vector<Case> cases = {
        {PlistInteger::of(0), "\t<integer>0</integer>\n"},
        {PlistInteger::of(-1), "\t<integer>-1</integer>\n"},
        {PlistInteger::of(std::numeric_limits<std::int64_t>::min()), "\t<integer>-9223372036854775808</integer>\n"},
        {PlistInteger::of_unsigned(std::numeric_limits<std::uint64_t>::max()),
         "\t<integer>18446744073709551615</integer>\n"},
        {1.0, "\t<real>1</real>\n"},
        {0.1, "\t<real>0.1</real>\n"},
        {-2.5, "\t<real>-2.5</real>\n"},
        {1e20, "\t<real>1e+20</real>\n"},
        {1.5e-7, "\t<real>1.5e-07</real>\n"},
        {123456789012345680000.0, "\t<real>123456789012345683968</real>\n"},
        {-0.0, "\t<real>-0</real>\n"},
        {infinity, "\t<real>inf</real>\n"},
        {-infinity, "\t<real>-inf</real>\n"},
        {-std::nan(""), "\t<real>nan</real>\n"},
        {date_at(2024, 1, 31, 12, 0, 0), "\t<date>2024-01-31T12:00:00Z</date>\n"},
        {date_at(2001, 1, 1, 0, 0, 0), "\t<date>2001-01-01T00:00:00Z</date>\n"},
        {date_at(1969, 12, 31, 23, 59, 59), "\t<date>1969-12-31T23:59:59Z</date>\n"},
        {date_at(812, 3, 4, 5, 6, 7), "\t<date>0812-03-04T05:06:07Z</date>\n"},
        {true, "\t<true/>\n"},
        {false, "\t<false/>\n"},
        {"a & b <c> \"d\" 'e' ]]>", "\t<string>a &amp; b &lt;c&gt; \"d\" 'e' ]]&gt;</string>\n"},
        {"one\r\ntwo\rthree\nfour\tfive", "\t<string>one\ntwo\nthree\nfour\tfive</string>\n"},
        {"中文、。é😀", "\t<string>中文、。é😀</string>\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(written_lines(c.value), c.lines) << c.lines;
}

TEST(PlistXmlWriter, WritesDataAsBase64LinesOfAtMost76AtTheElementsIndentation) {
    struct Case {
        std::string bytes;
        std::string lines;
    };
    // 57 bytes fill one line of 76 characters exactly; one more byte starts a second line.
    const std::string full_line(76, 'A');
    // Three bytes make four characters, so 57 bytes are 19 groups or 76 characters, and the 58th
    // starts a new line as AA==. The tab comes on top of the 76. Empty data stays on one line.
    const std::vector<Case> cases = {
        {"", "\t<data></data>\n"},
        {"M", "\t<data>\n\tTQ==\n\t</data>\n"},
        {"Ma", "\t<data>\n\tTWE=\n\t</data>\n"},
        {std::string("\0\xff\x10", 3), "\t<data>\n\tAP8Q\n\t</data>\n"},
        {std::string(57, '\0'), "\t<data>\n\t" + full_line + "\n\t</data>\n"},
        {std::string(58, '\0'), "\t<data>\n\t" + full_line + "\n\tAA==\n\t</data>\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(written_lines(PlistData{c.bytes}), c.lines) << c.lines;
    // Inside an array the tags move one tab deeper and the base64 lines move with them, gaining no
    // further tab of their own.
    EXPECT_EQ(written_lines(PlistArray{PlistData{"M"}}), "\t<array>\n\t\t<data>\n\t\tTQ==\n\t\t</data>\n\t</array>\n");
}

TEST(PlistXmlWriter, SortsKeysByCodePointBeforeEscapingThem) {
    // Upper case before lower case; ";" (U+003B) before "<" (U+003C) although "&lt;" would sort
    // first; U+FF61 before U+1F600, which UTF-16 order would turn round.
    const PlistDictionary root = {{"NationalAreaID", "1"},
                                  {"NSCameraUsageDescription", "2"},
                                  {"<", "3"},
                                  {";", "4"},
                                  {"\xF0\x9F\x98\x80", "5"},
                                  {"\xEF\xBD\xA1", "6"},
                                  {"a&b", "7"},
                                  {"", "8"}};
    // NS comes before Na because S is 0x53 and a is 0x61. In UTF-16, U+1F600 starts with 0xD83D,
    // which is below 0xFF61; the UTF-8 lead bytes F0 and EF keep the order of the code points.
    EXPECT_EQ(to_xml_property_list(root), document("<dict>\n"
                                                   "\t<key></key>\n\t<string>8</string>\n"
                                                   "\t<key>;</key>\n\t<string>4</string>\n"
                                                   "\t<key>&lt;</key>\n\t<string>3</string>\n"
                                                   "\t<key>NSCameraUsageDescription</key>\n\t<string>2</string>\n"
                                                   "\t<key>NationalAreaID</key>\n\t<string>1</string>\n"
                                                   "\t<key>a&amp;b</key>\n\t<string>7</string>\n"
                                                   "\t<key>\xEF\xBD\xA1</key>\n\t<string>6</string>\n"
                                                   "\t<key>\xF0\x9F\x98\x80</key>\n\t<string>5</string>\n"
                                                   "</dict>\n"));
}

TEST(PlistXmlWriter, RefusesWhatTheXmlFormCannotHold) {
    // Below U+0020, XML 1.0 allows tab, LF and CR, and it offers no escape for the rest. The cases
    // put such characters in a value, in an array item and in a key, so the check has to reach
    // each of these places.
    const std::vector<PlistDictionary> cases = {
        {{"k", std::string("a\x01z")}},
        {{"k", PlistArray{std::string("\x1f")}}},
        {{std::string("key\x0b"), "v"}},
        {{std::string(1, '\0'), "v"}},
        // Both keys would be written as "a\nb".
        {{"a\r\nb", "1"}, {"a\nb", "2"}},
        // Years without four digits would be read back as other dates.
        {{"d", date_at(-218, 10, 15, 19, 33, 20)}},
        {{"d", date_at(10000, 1, 1, 0, 0, 0)}},
    };
    for (const PlistDictionary& root : cases) EXPECT_THROW(to_xml_property_list(root), Error);
    // A CR in a key is accepted as long as the LF it becomes does not make the key equal to
    // another one.
    EXPECT_NO_THROW(to_xml_property_list({{"a\rb", "1"}, {"a\tb", "2"}}));
    // The years 0 and 9999 are the two ends of what four digits can hold, and both must pass.
    EXPECT_NO_THROW(
        to_xml_property_list({{"first", date_at(0, 1, 1, 0, 0, 0)}, {"last", date_at(9999, 12, 31, 23, 59, 59)}}));
}

// Files that Apple's tools wrote (keys already sorted, standard layout) come back byte for byte.
TEST(PlistXmlWriter, ReproducesAppleWrittenCorpusFilesByteForByte) {
    const auto corpus = testing::corpus_folder();
    if (corpus.empty()) GTEST_SKIP() << "the shared corpus (../shared/corpus) is absent";
    for (const char* name :
         {"CodeEdit__Info.plist", "Flycast-iOS__CMakeFiles-flycast.dir-Info.plist", "IceCubesApp__Info.plist",
          "block__AppsFlyerLib.xcframework-Info.plist", "cocos-google-admob__GoogleMobileAds.xcframework-Info.plist",
          "quickstart-ios__mock-GoogleService-Info.plist", "sdkbox-Bird__cocos2dx-ios-Info.plist",
          "whisper.objc__Info.plist"}) {
        const auto path = (corpus / "plist" / name).string();
        // Comparing the whole text takes in header, indentation, escapes and the last line break,
        // so a change in layout shows here even when the dictionary would read back equal.
        EXPECT_EQ(to_xml_property_list(read_property_list(path)), testing::read_whole_file(path)) << name;
    }
}

}  // namespace
}  // namespace sdkwire
