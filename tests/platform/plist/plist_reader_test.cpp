/*
 * Tests the property-list reader on bytes and on files, in the XML and the binary form. Helpers
 * build the input: XML bodies inside a <plist>, or binary objects that name each other by index,
 * and the tests compare either the value read or the error's text from failure_message. Tests that
 * damage a binary list count back from its end, so they rely on the layout of signature, objects,
 * table of 4-byte offsets and 32-byte trailer. The tests near the end go through the disk, and the
 * corpus test is skipped where the corpus is absent.
 */
#include "platform/plist/plist_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/plist/plist_test_forms.h"
#include "platform/plist/xml_writer.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

using testing::big_endian;
using testing::binary_form_of;
using testing::binary_plist;
using testing::date_at;
using testing::xml_plist;

// The name given along with bytes that are parsed from memory. Expected messages begin with it,
// and no test opens it.
const std::string file = "/p/Info.plist";

// Objects of the binary form, referring to each other by index in 4-byte references.
std::string reference(std::uint64_t index) { return big_endian(index, 4); }
// The marker holds the length in its low four bits, so a text may have at most 15 bytes: "v"
// becomes 0x51 and 'v'. A length of 16 would vanish in 0x50 | 0x10 and leave a marker for an empty
// text.
std::string ascii_object(std::string_view text) { return char(0x50 | text.size()) + std::string(text); }
// Takes a double, not a date, so that tests can also pass fractions, NaN and infinities.
std::string date_object(double seconds_since_2001) {
    // The marker 0x33 and the eight bytes of the double's bit pattern, highest first: nine bytes
    // in all, a length that the overlapping-object test below counts on.
    return '\x33' + big_endian(std::bit_cast<std::uint64_t>(seconds_since_2001), 8);
}
// The marker's low four bits hold the count, so at most 15 items fit. array_object({7}) gives 0xA1
// and then 00 00 00 07.
std::string array_object(const std::vector<std::uint64_t>& items) {
    std::string object(1, char(0xA0 | items.size()));
    for (const auto item : items) object += reference(item);
    return object;
}
// 0xD1 is a dictionary of one entry, followed by the key's reference and then the value's. That
// makes 1 + 4 + 4 = 9 bytes, which the overlapping-object test adds up to find an offset.
std::string one_entry_dictionary_object(std::uint64_t key, std::uint64_t value) {
    return '\xD1' + reference(key) + reference(value);
}

// {"v": value}, the value being object 2.
std::string binary_plist_with_value(const std::string& value_object) {
    // The order fixes the indices: object 0 is the root dictionary, object 1 its key and object 2
    // the value. A test that needs further objects appends them after these.
    return binary_plist({one_entry_dictionary_object(1, 2), ascii_object("v"), value_object});
}

// {"v": [[[...]]]} nested `depth` arrays deep.
std::string deep_binary_plist(std::uint64_t depth) {
    std::vector<std::string> objects = {one_entry_dictionary_object(1, 2), ascii_object("v")};
    // size() is the index the new array is about to get, so size() + 1 points at the object pushed
    // next. For a depth of 3, object 2 holds 3, object 3 holds 4, and the empty array after the
    // loop is object 4. Writing level + 1 < depth rather than level < depth - 1 keeps a depth of 0
    // from wrapping round.
    for (std::uint64_t level = 0; level + 1 < depth; ++level) objects.push_back(array_object({objects.size() + 1}));
    objects.push_back(array_object({}));
    return binary_plist(objects);
}

// The XML counterpart of deep_binary_plist. The dictionary around the arrays is a level of its
// own, so a depth of 500 nests 501 containers.
std::string deep_xml_plist(std::size_t depth) {
    std::string body = "<dict><key>v</key>";
    for (std::size_t level = 0; level < depth; ++level) body += "<array>";
    for (std::size_t level = 0; level < depth; ++level) body += "</array>";
    return xml_plist(body + "</dict>");
}

// Parses with the default rule for repeated keys and turns the outcome into text that a test can
// compare. An exception of another type than Error is not caught and fails the test that called.
std::string failure_message(std::string_view bytes) {
    try {
        parse_property_list(bytes, file);
    } catch (const Error& error) {
        return error.what();
    }
    // Input that is read after all gives this text, so the comparison fails and shows that nothing
    // was refused.
    return "(no error)";
}

// Has to say the same, key for key, as every_kind below; the two are compared whole, so a kind
// added to one must be added to the other.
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

// What every_kind_xml must read as, and the source from which the binary form is made. Integers
// from 2^63 up need of_unsigned, as they do not fit the signed type. The data is given with its
// length of 3 because it begins with a NUL, at which a plain literal would end; AP8Q is the Base64
// of those bytes 00 FF 10.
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
    const std::string binary = binary_form_of(every_kind);
    // Makes sure the second half of the test really takes the binary path: the reader accepts both
    // forms, so XML here would pass unnoticed.
    ASSERT_TRUE(binary.starts_with("bplist00"));
    // Both sides are compared as written XML, so values that the writer renders alike count as
    // equal here. The corpus test below compares the values themselves.
    EXPECT_EQ(to_xml_property_list(parse_property_list(binary, file)), to_xml_property_list(every_kind));
}

// Forms that XML has no equal for. In an integer's marker the low four bits give the size as a
// power of two: 0x13 is followed by 8 bytes, 0x14 by 16. The UID markers count one byte less than
// they hold, so 0x81 01 00 is two bytes, 256, and it reads as a dictionary with the single key
// CF$UID.
TEST(PlistReader, ReadsBinaryOnlyFormsIntegersDatesAndUids) {
    struct Case {
        std::string value_object;
        PlistValue expected;
    };
    // Rounding down matters most before 2001: -1.5 becomes -2 and so 23:59:58, where cutting off
    // the fraction would give 23:59:59. A 16-byte integer is two 8-byte halves: an upper half of
    // zeros leaves the lower one unsigned, an upper half of ones makes the number negative, so
    // ones followed by the bits of -5 is -5 and not a number near 2^128.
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
        // A fraction between -1 and 0 lies before 2001 too.
        {date_object(-0.5), date_at(2000, 12, 31, 23, 59, 59)},
        {date_object(-0.000001), date_at(2000, 12, 31, 23, 59, 59)},
        {date_object(-978307200.5), date_at(1969, 12, 31, 23, 59, 59)},
        {date_object(-31622400.5), date_at(1999, 12, 31, 23, 59, 59)},
        {date_object(2147483647.5), date_at(2069, 1, 19, 3, 14, 7)},
        // Dates more than 2^31 seconds from 2001 are read whole.
        {date_object(-3187296000.0), date_at(1900, 1, 1, 0, 0, 0)},
        {date_object(3124137600.0), date_at(2100, 1, 1, 0, 0, 0)},
        // Integers of 128 bits, as Apple writes those above the signed 64-bit range, and as
        // signed 128-bit numbers that fit 64 bits.
        {'\x14' + big_endian(0, 8) + big_endian(5, 8), PlistInteger::of(5)},
        {'\x14' + big_endian(~std::uint64_t{0}, 8) + big_endian(static_cast<std::uint64_t>(-5), 8),
         PlistInteger::of(-5)},
        {'\x14' + big_endian(~std::uint64_t{0}, 8) + big_endian(std::uint64_t{1} << 63, 8),
         PlistInteger::of(std::numeric_limits<std::int64_t>::min())},
        {"\x80\x07", PlistDictionary{{"CF$UID", PlistInteger::of(7)}}},
        {std::string("\x81\x01\x00", 3), PlistDictionary{{"CF$UID", PlistInteger::of(256)}}},
        {std::string("\x43\x00\xff\x33", 4), PlistData{std::string("\0\xff\x33", 3)}},
        {ascii_object("plain"), "plain"},
    };
    for (const Case& c : cases) {
        // The rows have no names, so a failure is told by the object's bytes in hexadecimal.
        SCOPED_TRACE(testing::hex_bytes(c.value_object));
        PlistDictionary read;
        // Declared outside the macro, read is still there for the checks that follow. An exception
        // ends the test here with its row in the trace.
        ASSERT_NO_THROW(read = parse_property_list(binary_plist_with_value(c.value_object), file));
        // Stops before at is asked for a key that is not there.
        ASSERT_TRUE(read.contains("v"));
        EXPECT_EQ(read.at("v"), c.expected) << to_xml_property_list(read);
    }
}

TEST(PlistReader, AcceptsByteOrderMarkCommentsCdataAndEveryReference) {
    // The string mixes every way to write a character. The comment inside it drops out and leaves
    // "xy" joined, the CDATA section gives <&> as it stands, and numeric references may be decimal
    // or hexadecimal with a small or a capital x. An empty element may be written <string/>,
    // <true></true> or <false />.
    const std::string xml = xml_plist(
        "<!-- c --><dict><key>a</key><string>x<!-- in -->y<![CDATA[<&>]]>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#X43;"
        "&#x4E2D;&#128512;</string><key>e</key><string/><key>t</key><true></true><key>f</key><false /></dict>");
    // The numeric references come out as UTF-8: &#65; &#x42; &#X43; are A, B and C, U+4E2D takes
    // the three bytes e4 b8 ad, and 128512, which is U+1F600, takes the four bytes f0 9f 98 80.
    const PlistDictionary expected = {
        {"a", "xy<&><>&\"'ABC\xe4\xb8\xad\xf0\x9f\x98\x80"}, {"e", ""}, {"t", true}, {"f", false}};
    EXPECT_EQ(parse_property_list(xml, file), expected);
    // A byte order mark ahead of the XML declaration must change nothing in what is read.
    EXPECT_EQ(parse_property_list("\xEF\xBB\xBF" + xml, file), expected);
}

// The app's Info.plist, which the run rewrites, may not say one key twice; an SDK bundle's keeps
// the last value, as Apple's reader does, in both forms.
TEST(PlistReader, AKeyTwiceIsRefusedInTheAppsInfoPlistAndKeepsItsLastValueElsewhere) {
    const std::string xml = xml_plist("<dict><key>a</key><string>1</string><key>a</key><string>2</string></dict>");
    // 0xD2 is a dictionary of two entries with both key references first and the two value
    // references after them. Both keys are object 1, so the same key stands there twice, with "1"
    // and then "2" as its values.
    const std::string binary = binary_plist({"\xD2" + reference(1) + reference(1) + reference(2) + reference(3),
                                             ascii_object("a"), ascii_object("1"), ascii_object("2")});
    // The place is that of the second <key>: the body is the third line of the XML text, and
    // <dict>, the first key and its string take 6 + 12 + 18 = 36 columns. The binary form has no
    // lines, so its message names the file alone.
    EXPECT_EQ(failure_message(xml), file + ":3:37: holds the key \"a\" twice in one dictionary");
    EXPECT_EQ(failure_message(binary), file + ": holds the key \"a\" twice in one dictionary");
    const PlistDictionary last = {{"a", "2"}};
    EXPECT_EQ(parse_property_list(xml, file, RepeatedKeys::last_kept), last);
    EXPECT_EQ(parse_property_list(binary, file, RepeatedKeys::last_kept), last);
}

// The messages are matched in part here, by the words that tell the causes apart. The next refusal
// test compares whole messages.
TEST(PlistReader, RefusesWhatIsNotAnAppPropertyListWithOneLineNamingTheFile) {
    struct Case {
        std::string bytes;
        std::string message;
    };
    // Several bounds overlap, and the sizes decide which one answers. 60000 XML arrays go over the
    // bound on containers and 300000 binary arrays over the one on objects, while 2000 stay below
    // both and are refused for their depth. Texts with a NUL in them carry an explicit length,
    // such as 45, since the literal would otherwise end at the NUL.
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
        // No Info.plist holds a NUL in a text.
        {binary_plist({one_entry_dictionary_object(1, 2), ascii_object(std::string("k\0y", 3)), ascii_object("v")}),
         "a text with a NUL character"},
        {binary_plist_with_value(std::string("\x62\x00a\x00\x00", 5)), "a text with a NUL character"},
        {xml_plist(std::string("<dict><key>k\0y</key><string>v</string></dict>", 45)), "holds a NUL byte"},
        // Bounds far above any app property list.
        {deep_xml_plist(60000), "more than 10000 dictionaries and arrays"},
        {deep_binary_plist(300000), "more than 20000 objects"},
        {deep_xml_plist(2000), "more than 512 levels deep"},
        {deep_binary_plist(2000), "more than 512 levels deep"},
    };
    for (const Case& c : cases) {
        const std::string message = failure_message(c.bytes);
        EXPECT_TRUE(message.starts_with(file + ":")) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message << " / expected: " << c.message;
        // The message must stay on one line whatever bytes it was made for.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // The accepting side of the depth bound: 500 arrays in a dictionary are 501 levels, still
    // within 512.
    EXPECT_NO_THROW(parse_property_list(deep_xml_plist(500), file));
    EXPECT_NO_THROW(parse_property_list(deep_binary_plist(500), file));
}

// {"outer": {"list": [0, <value>]}}, so that a refusal names a key path of every kind of step.
std::string xml_with_nested(std::string_view element) {
    // The 0 ahead of the element puts it at index 1, so a refusal reads ["outer"]["list"][1] and a
    // path that lost its index or always said 0 would show.
    return xml_plist("<dict><key>outer</key><dict><key>list</key><array><integer>0</integer>" + std::string(element) +
                     "</array></dict></dict>");
}

// Reads the element back from the place where xml_with_nested puts it. The result is a copy, as
// the dictionary it comes from ends with this function; a refusal passes to the caller as an
// exception.
PlistValue nested_value(std::string_view element) {
    const PlistDictionary read = parse_property_list(xml_with_nested(element), file);
    return read.at("outer").as<PlistDictionary>().at("list").as<PlistArray>().at(1);
}

// What a broken text of either form is refused for: the message, after the file and, for XML, the
// line and the column.
TEST(PlistReader, RefusesEachBrokenFormWithWhatIsWrong) {
    // Ends with an open parenthesis, which each message built on it has to close.
    const std::string malformed = "is not a property list: it is neither binary nor a well-formed XML property list (";
    const struct {
        const char* name;
        std::string bytes;
        // XML messages that know their place go on with line and column, the others with a space.
        // The body of xml_plist is the third line of its text, so columns count from the body's
        // start: <dict><key>a</key> takes 18, which puts the value at 3:19 and the content of a
        // <string> at 3:27.
        std::string message;  // after "<file>:"
    } cases[] = {
        {"an unknown element", xml_plist("<dict><key>a</key><set/></dict>"),
         "3:19: " + malformed + "holds the element <set>, which a property list has none of)"},
        {"a missing end tag", xml_plist("<dict><key>a</key><string>x</dict>"),
         "3:28: " + malformed + "has </dict> where </string> belongs)"},
        {"text where an element must be", xml_plist("<dict><key>a</key>oops</dict>"),
         "3:19: " + malformed + "holds text where a value must be)"},
        {"a second root", xml_plist("<dict/><dict/>"),
         "3:8: " + malformed + "holds a second value in <plist>, where there is one)"},
        {"text after </plist>", xml_plist("<dict/>") + "more", "5:1: " + malformed + "holds text after </plist>)"},
        {"a key without a value", xml_plist("<dict><key>a</key></dict>"),
         "3:7: " + malformed + "holds the key \"a\" without a value)"},
        {"a value without a key", xml_plist("<dict><string>x</string></dict>"),
         "3:7: " + malformed + "holds a value where a dictionary's <key> must be)"},
        {"invalid Base64", xml_plist("<dict><key>d</key><data>AB$C</data></dict>"),
         " the data at [\"d\"] is not Base64"},
        {"Base64 cut short", xml_plist("<dict><key>d</key><data>A</data></dict>"),
         " the data at [\"d\"] is not Base64"},
        {"a real that is no number", xml_plist("<dict><key>r</key><real>1.5x</real></dict>"),
         " the real at [\"r\"] is not a number"},
        {"another encoding declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<plist version=\"1.0\"><dict/></plist>",
         "1:1: declares the encoding ISO-8859-1, where only UTF-8 is read"},
        {"an entity of a DTD", xml_plist("<dict><key>a</key><string>&nbsp;</string></dict>"),
         "3:27: holds the entity &nbsp; where a property list knows only &lt; &gt; &amp; &quot; and &apos;"},
        {"an internal DTD subset",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [ <!ENTITY e \"x\"> ]>\n<plist version=\"1.0\"><dict/></plist>",
         "2:17: holds an internal DTD subset in its DOCTYPE, which a property list has none of"},
        {"a reference to NUL", xml_plist("<dict><key>a</key><string>&#0;</string></dict>"),
         "3:27: holds the character reference &#0; to a control character that XML forbids"},
        {"a hexadecimal reference to a control character",
         xml_plist("<dict><key>a</key><string>&#x1F;</string></dict>"),
         "3:27: holds the character reference &#x1F; to a control character that XML forbids"},
        {"a reference to a surrogate", xml_plist("<dict><key>a</key><string>&#XD800;</string></dict>"),
         "3:27: holds the character reference &#XD800; to a character that XML forbids"},
        {"a reference to U+FFFE", xml_plist("<dict><key>a</key><string>&#65534;</string></dict>"),
         "3:27: holds the character reference &#65534; to a character that XML forbids"},
        {"a reference past U+10FFFF", xml_plist("<dict><key>a</key><string>&#x110000;</string></dict>"),
         "3:27: holds the character reference &#x110000; to a character that XML forbids"},
        {"an offset past the offset table",
         [] {
             std::string bytes = binary_plist({array_object({1}), ascii_object("a")});
             // The last 4-byte offset stands just ahead of the 32-byte trailer and belongs to
             // object 1. It is set to the length of the whole list, the first position that is no
             // longer inside it.
             bytes.replace(bytes.size() - 32 - 4, 4, big_endian(bytes.size(), 4));
             return bytes;
         }(),
         " is not a property list: its binary form cannot be read"},
        {"a reference out of range", binary_plist({array_object({7})}),
         " is not a property list: its binary form cannot be read"},
        {"an object count past the file", binary_plist({array_object({})}, 4, 1000000),
         " is not a property list: its binary form cannot be read"},
        {"a reference cycle", binary_plist({one_entry_dictionary_object(1, 2), ascii_object("v"), array_object({2})}),
         " holds a reference cycle, which a property list cannot hold"},
        {"a key that is no text", binary_plist({one_entry_dictionary_object(1, 1), "\x10\x05"}),
         " holds a dictionary key that is not a text, which a property list cannot hold"},
        {"a lone surrogate", binary_plist_with_value(std::string("\x61\xd8\x00", 3)),
         " holds a UTF-16 text with a lone surrogate"},
        {"a set", binary_plist_with_value("\xC0"), " holds a set, which a property list cannot hold"},
        {"a fill object", binary_plist_with_value("\x0F"),
         " holds a fill object, which an app property list cannot hold"},
        {"2^40 values behind 349 bytes",
         [] {
             // 40 arrays each holding the next one twice.
             std::vector<std::string> objects = {one_entry_dictionary_object(1, 2), ascii_object("v")};
             for (std::uint64_t level = 0; level < 40; ++level) {
                 // Each array names the next one twice, so the values double at every level while
                 // the list holds just 43 objects. That is far below the bounds on objects and on
                 // depth, so only a count of the expanded values can refuse it: 22 doublings
                 // already make 4194304, more than 4000000. Expanding first and counting later
                 // would never end in practice.
                 objects.push_back(array_object({objects.size() + 1, objects.size() + 1}));
             }
             // Object 42, the one that the last of the 40 arrays points to twice; without it that
             // reference would be out of range and the list refused for another reason.
             objects.push_back(array_object({}));
             return binary_plist(objects);
         }(),
         " holds references that would expand to more than 4000000 values, far more than an app property list; not "
         "read"},
    };
    for (const auto& c : cases) {
        // The whole message is compared, place included, so a change of wording in the reader has
        // to be made in the table too.
        EXPECT_EQ(failure_message(c.bytes), file + ":" + c.message) << c.name;
    }
}

// Values at the edges of what the forms hold, read exactly.
TEST(PlistReader, ReadsHardValuesExactly) {
    EXPECT_EQ(nested_value("<integer>+17</integer>"), PlistValue(PlistInteger::of(17)));
    EXPECT_EQ(nested_value("<integer>0042</integer>"), PlistValue(PlistInteger::of(42)));
    const PlistValue highest = PlistInteger::of_unsigned(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(nested_value("<integer>18446744073709551615</integer>"), highest);
    // With an upper half of zeros the 64 one bits below are 2^64 - 1, not -1.
    EXPECT_EQ(
        parse_property_list(binary_plist_with_value('\x14' + big_endian(0, 8) + big_endian(~std::uint64_t{0}, 8)), file)
            .at("v"),
        highest);
    // This is 2^31 seconds before 1970, the earliest time that signed 32-bit seconds can hold; the
    // date after it lies past the reach of unsigned 32-bit seconds. Neither may wrap.
    EXPECT_EQ(nested_value("<date>1901-12-13T20:45:52Z</date>"), PlistValue(date_at(1901, 12, 13, 20, 45, 52)));
    EXPECT_EQ(nested_value("<date>2107-02-07T06:28:16Z</date>"), PlistValue(date_at(2107, 2, 7, 6, 28, 16)));
    EXPECT_EQ(nested_value("<real>-0.25</real>"), PlistValue(-0.25));
    // 0x22 marks a real of four bytes. 1.5 is exact in both float and double, so it can be
    // compared for equality after widening.
    EXPECT_EQ(
        parse_property_list(binary_plist_with_value('\x22' + big_endian(std::bit_cast<std::uint32_t>(1.5f), 4)), file)
            .at("v"),
        PlistValue(1.5));
    // 0x62 counts two UTF-16 units, not two characters: D83D and DE00 are a surrogate pair and
    // become the one character U+1F600, four bytes in UTF-8.
    EXPECT_EQ(parse_property_list(binary_plist_with_value(std::string("\x62\xd8\x3d\xde\x00", 5)), file).at("v"),
              PlistValue("\xf0\x9f\x98\x80"));
    // 200 levels of nesting, in both forms; a comment before <plist>.
    EXPECT_NO_THROW(parse_property_list(deep_xml_plist(200), file));
    EXPECT_NO_THROW(parse_property_list(deep_binary_plist(200), file));
    // Also does without an encoding, a DOCTYPE and the version attribute of <plist>, none of which
    // the reader may insist on.
    EXPECT_EQ(parse_property_list("<?xml version=\"1.0\"?><!-- made by hand --><plist><dict/></plist>", file),
              PlistDictionary{});
}

TEST(PlistReader, ReadsXmlIntegersAsApplesReaderDoes) {
    struct Case {
        std::string text;
        PlistInteger expected;
    };
    // The range is not even on both sides: texts go down to -2^63 and up to 2^64 - 1, in decimal
    // and in hexadecimal alike. A sign may stand before 0x, so -0x10 is -16, blanks and line
    // breaks around the number are dropped, and -0 is plain 0.
    const std::vector<Case> cases = {
        {"42", PlistInteger::of(42)},
        // Leading zeros are decimal, never octal.
        {"0042", PlistInteger::of(42)},
        {"08", PlistInteger::of(8)},
        {"010", PlistInteger::of(10)},
        {"000000000000000000000000000001", PlistInteger::of(1)},
        {"-0", PlistInteger::of(0)},
        {"+5", PlistInteger::of(5)},
        {"-7", PlistInteger::of(-7)},
        {"0x1F", PlistInteger::of(31)},
        {"0X1f", PlistInteger::of(31)},
        {"-0x10", PlistInteger::of(-16)},
        {" 42 ", PlistInteger::of(42)},
        {"\n\t\t7\n\t", PlistInteger::of(7)},
        {"-9223372036854775808", PlistInteger::of(std::numeric_limits<std::int64_t>::min())},
        {"9223372036854775807", PlistInteger::of(std::numeric_limits<std::int64_t>::max())},
        {"9223372036854775808", PlistInteger::of_unsigned(std::uint64_t{1} << 63)},
        {"18446744073709551615", PlistInteger::of_unsigned(std::numeric_limits<std::uint64_t>::max())},
        {"0xFFFFFFFFFFFFFFFF", PlistInteger::of_unsigned(std::numeric_limits<std::uint64_t>::max())},
        {"-0x8000000000000000", PlistInteger::of(std::numeric_limits<std::int64_t>::min())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nested_value("<integer>" + c.text + "</integer>"), PlistValue(c.expected)) << c.text;
        // Read again with an attribute and with blanks inside both tags, which must not change the
        // number.
        EXPECT_EQ(nested_value("<integer attribute=\"x\" >" + c.text + "</integer >"), PlistValue(c.expected))
            << c.text;
    }
}

TEST(PlistReader, RefusesAnIntegerTextThatIsNoWholeNumberOrDoesNotFitNamingItsKeyPath) {
    // The expected message in full up to the complaint; it names the key path and no line or
    // column.
    const std::string path = file + ": the integer at [\"outer\"][\"list\"][1] ";
    const std::string not_whole =
        path + "is not a whole number (decimal digits with an optional sign, or 0x and hexadecimal digits)";
    const std::string too_large = path + "does not fit in 64 bits (-9223372036854775808 to 18446744073709551615)";
    // Digits have to stand in the text as they are: &#52;2 and 4<!-- c -->2 would both be 42 once
    // resolved, and are refused all the same. The size cannot be told from the number of digits:
    // 99999999999999999999 has twenty, as the highest value allowed has. 18446744073709551616 and
    // 0x10000000000000000 are both 2^64, one too many.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<integer>1e3</integer>", not_whole},
        {"<integer>12abc</integer>", not_whole},
        {"<integer>1.5</integer>", not_whole},
        {"<integer>4 2</integer>", not_whole},
        {"<integer>+-1</integer>", not_whole},
        {"<integer>-</integer>", not_whole},
        {"<integer>0x</integer>", not_whole},
        {"<integer>0x1G</integer>", not_whole},
        {"<integer>1_000</integer>", not_whole},
        {"<integer>\xd9\xa1\xd9\xa2</integer>", not_whole},  // Arabic-Indic digits
        {"<integer>&#52;2</integer>", not_whole},
        {"<integer>4<!-- c -->2</integer>", not_whole},
        {"<integer></integer>", not_whole},
        {"<integer/>", not_whole},
        {"<integer />", not_whole},
        {"<integer>18446744073709551616</integer>", too_large},
        {"<integer>99999999999999999999</integer>", too_large},
        {"<integer>-9223372036854775809</integer>", too_large},
        {"<integer>0x10000000000000000</integer>", too_large},
    };
    for (const auto& [element, message] : cases)
        EXPECT_EQ(failure_message(xml_with_nested(element)), message) << element;
    // Keys are written so that the path reads back unambiguously.
    EXPECT_EQ(failure_message(xml_plist("<dict><key>a \"b\"\\\tc\x01</key><integer>x</integer></dict>")),
              file + ": the integer at [\"a \\\"b\\\"\\\\\\tc\\u0001\"] " +
                  "is not a whole number (decimal digits with an optional sign, or 0x and hexadecimal digits)");
}

// A year may be a single digit, as in 1-01-01, and is then the year 1, while a month of one digit
// is refused below. Blanks around the date are dropped and so is a fraction of a second:
// 23:59:59.75 stays in the year 2000 and does not round up into 2001.
TEST(PlistReader, ReadsXmlDatesToTheSecondAndRefusesATextThatIsNoDate) {
    EXPECT_EQ(nested_value("<date>2024-01-31T12:00:00Z</date>"), PlistValue(date_at(2024, 1, 31, 12, 0, 0)));
    EXPECT_EQ(nested_value("<date> 1999-12-31T23:59:59Z\n</date>"), PlistValue(date_at(1999, 12, 31, 23, 59, 59)));
    EXPECT_EQ(nested_value("<date>2000-12-31T23:59:59.75Z</date>"), PlistValue(date_at(2000, 12, 31, 23, 59, 59)));
    EXPECT_EQ(nested_value("<date>0812-03-04T05:06:07Z</date>"), PlistValue(date_at(812, 3, 4, 5, 6, 7)));
    EXPECT_EQ(nested_value("<date>1-01-01T00:00:00Z</date>"), PlistValue(date_at(1, 1, 1, 0, 0, 0)));
    EXPECT_EQ(nested_value("<date>1900-01-01T00:00:00Z</date>"), PlistValue(date_at(1900, 1, 1, 0, 0, 0)));
    EXPECT_EQ(nested_value("<date>2100-01-01T00:00:00Z</date>"), PlistValue(date_at(2100, 1, 1, 0, 0, 0)));
    const std::string message =
        file + ": the date at [\"outer\"][\"list\"][1] is not a date of the form YYYY-MM-DDTHH:MM:SSZ";
    // The texts fail in different ways: some lack a part or the closing Z, some have the right
    // shape but a value out of range, such as month 13 or hour 24, and 2023-02-29 fails on the
    // calendar alone, as 2023 is no leap year.
    for (const std::string element :
         {"<date>garbage</date>", "<date></date>", "<date/>", "<date>2024-01-31</date>",
          "<date>2024-01-31T12:00:00</date>", "<date>2024-13-01T00:00:00Z</date>", "<date>2023-02-29T00:00:00Z</date>",
          "<date>2024-01-31T24:00:00Z</date>", "<date>2024-01-31T12:60:00Z</date>", "<date>2024-1-31T12:00:00Z</date>",
          "<date>2024-01-31T12:00:00ZZ</date>"}) {
        EXPECT_EQ(failure_message(xml_with_nested(element)), message) << element;
    }
}

TEST(PlistReader, RefusesABinaryDateItCannotReadNamingItsKeyPath) {
    const std::string path = file + ": the date at [\"v\"] ";
    // NaN is neither below nor above any limit, so it has a message of its own, apart from the
    // values that are too far away.
    EXPECT_EQ(failure_message(binary_plist_with_value(date_object(std::nan("")))), path + "is not a number of seconds");
    // Infinity shares the message of the finite values. 4e11 is the mildest of them, some 12,700
    // years after 2001 and so in a year of five digits.
    for (const double far : {1e20, -1e20, std::numeric_limits<double>::infinity(), 4e11}) {
        EXPECT_EQ(failure_message(binary_plist_with_value(date_object(far))),
                  path + "lies too far in the past or the future to be read")
            << far;
    }
    // An upper half of 1 over a lower half of 0 is 2^64, one more than the highest integer that
    // can be held; reading the lower half alone would give 0.
    EXPECT_EQ(failure_message(binary_plist_with_value('\x14' + big_endian(1, 8) + big_endian(0, 8))),
              file + ": the integer at [\"v\"] does not fit in 64 bits (-9223372036854775808 to 18446744073709551615)");
}

TEST(PlistReader, RefusesANullObjectAndAnObjectPlacedInTheSignature) {
    // The null object is a single zero byte, built with a count because a literal holding it would
    // be taken as an empty text.
    EXPECT_EQ(failure_message(binary_plist_with_value(std::string(1, '\0'))),
              file + ": holds a null object, which an app property list cannot hold");
    std::string in_signature = binary_plist({array_object({1}), ascii_object("a")});
    // Steps back over the 32-byte trailer and the offsets of the two objects, 4 bytes each, to the
    // start of the offset table.
    const std::size_t table = in_signature.size() - 32 - 8;
    // Entry 1 of the table now says 0, where the signature "bplist00" begins. Its first byte, 'b',
    // is 0x62, which is also the marker of a UTF-16 text of two units, so the signature would read
    // as an object if its place were not refused.
    in_signature.replace(table + 4, 4, big_endian(0, 4));
    EXPECT_EQ(failure_message(in_signature), file + ": is not a property list: its binary form cannot be read");
}

TEST(PlistReader, ReadsOnlyTheElementsThatAreMarkup) {
    // Markup inside comments, CDATA sections, declarations and quoted attribute values is no element.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"<integer>9</integer>\">\n"
        "<plist version=\"1.0\">"
        "<!-- <integer>x</integer> "
        "--><dict><key>a</key><string><![CDATA[<integer>1e3</integer><date>x</date>]]></string>"
        "<key>b</key><integer>0010</integer><key>c</key><date>2024-01-31T12:00:00Z</date></dict></plist>";
    // What looks like an integer and a date inside the CDATA section stays text, though 1e3 and x
    // would be refused as elements. The real integer after it, 0010, is read as 10.
    const PlistDictionary expected = {{"a", "<integer>1e3</integer><date>x</date>"},
                                      {"b", PlistInteger::of(10)},
                                      {"c", date_at(2024, 1, 31, 12, 0, 0)}};
    EXPECT_EQ(parse_property_list(xml, file), expected);
    // An integer element left open is malformed, not read.
    EXPECT_EQ(failure_message(xml_plist("<dict><key>a</key><integer>5</dict>")),
              file +
                  ":3:29: is not a property list: it is neither binary nor a well-formed XML property list (has "
                  "</dict> where </integer> belongs)");
    // In the binary form, bytes of a data object that an offset also leads into stay as they are.
    std::string overlapping = binary_plist(
        {one_entry_dictionary_object(1, 2), ascii_object("v"), "\x49" + date_object(1.0), date_object(2.0)});
    // Start of the offset table, ahead of the 32-byte trailer: four objects with 4 bytes each.
    const std::size_t table = overlapping.size() - 32 - 4 * 4;
    // Where the data object begins: after 8 bytes of signature, 9 of the dictionary and 2 of the
    // key "v", so at 19.
    const std::uint64_t data_offset = 8 + 9 + 2;
    // Entry 3 is 12 bytes into the table. One byte past the marker 0x49 lies the 0x33 of the date
    // whose nine bytes fill the data, so object 3 becomes a valid date inside object 2.
    overlapping.replace(table + 12, 4, big_endian(data_offset + 1, 4));  // object 3 starts inside the data
    const PlistDictionary read = parse_property_list(overlapping, file);
    // The data must come back byte for byte, although its bytes are at the same time an object of
    // another kind.
    EXPECT_EQ(read.at("v"), PlistValue(PlistData{date_object(1.0)}));
}

TEST(PlistReader, ReadsThroughTheDiskAndNamesAFileItCannotRead) {
    testing::TemporaryFolder folder;
    const auto path = (folder.path() / "Info.plist").string();
    testing::write_whole_file(path, every_kind_xml);
    EXPECT_EQ(read_property_list(path), every_kind);
    // The second path is the folder itself: it exists, but is no file that can be read, and has to
    // be refused like the one that is not there.
    for (const auto& unreadable : {(folder.path() / "missing.plist").string(), folder.path().string()}) {
        try {
            read_property_list(unreadable);
            // Reached when the read succeeds. Without it a reader that took the path in silence
            // would pass the test.
            ADD_FAILURE() << unreadable;
        } catch (const Error& error) {
            // The error carries the path just as it was given, apart from its message.
            EXPECT_EQ(error.file(), unreadable);
        }
    }
}

// Every real property list reads, and reads back the same from what the writer makes of it.
TEST(PlistReader, ReadsEveryCorpusPropertyListAndItsWrittenFormAlike) {
    const auto corpus = testing::corpus_folder();
    if (corpus.empty()) GTEST_SKIP() << "the shared corpus (../shared/corpus) is absent";
    std::size_t read_count = 0;
    std::size_t repeating = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "plist")) {
        const std::string path = entry.path().string();
        const std::string name = entry.path().filename().string();
        if (name.starts_with("godot-fork")) {
            // A template with $placeholders where elements belong: no property list yet.
            EXPECT_THROW(read_property_list(path), Error);
            // Left out of read_count, as it is expected not to read.
            continue;
        }
        // One app's Info.plist says a key twice: refused as the app's, read as an SDK bundle's.
        PlistDictionary read;
        // The strict reading comes first, so a repeated key is noticed and counted; the lenient
        // one is the fallback.
        try {
            read = read_property_list(path);
        } catch (const Error& error) {
            // A repeated key is the one refusal allowed here. Any other message fails the test,
            // with its text shown.
            EXPECT_NE(std::string(error.what()).find("twice in one dictionary"), std::string::npos) << error.what();
            read = read_property_list(path, RepeatedKeys::last_kept);
            ++repeating;
        }
        // The path serves as the name in messages here; what is parsed is the text the writer just
        // made. The next check does the same with the binary form, so both writers are held to the
        // value first read.
        EXPECT_EQ(parse_property_list(to_xml_property_list(read), path), read) << name;
        EXPECT_EQ(parse_property_list(testing::binary_form_of(read), path), read) << name;
        ++read_count;
    }
    // Exact numbers, so that an empty or shortened corpus cannot pass. Whoever adds or removes a
    // property list there has to change them.
    EXPECT_EQ(read_count, 19u);
    EXPECT_EQ(repeating, 1u);

    // The round trips above would also agree if reader and writer made the same mistake, so this
    // binary list is checked against values written out here: a text, an array of integers, a flag
    // and the number of entries.
    const PlistDictionary binary =
        read_property_list((corpus / "plist" / "Flycast-iOS__built-app-Info-BINARY.plist").string());
    EXPECT_EQ(binary.at("CFBundleIdentifier"), PlistValue("com.chachirie.FlycastiOS"));
    EXPECT_EQ(binary.at("UIDeviceFamily"), PlistValue(PlistArray{PlistInteger::of(1), PlistInteger::of(2)}));
    EXPECT_EQ(binary.at("LSRequiresIPhoneOS"), PlistValue(true));
    EXPECT_EQ(binary.size(), 48u);
}

}  // namespace
}  // namespace sdkwire
