#include "platform/plist/xml_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/text/hex.h"
#include "platform/text/source_text.h"

namespace sdkwire {
namespace {

constexpr std::string_view header =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

constexpr std::size_t base64_line_length = 76;

std::string hex_code(unsigned char byte) { return "U+00" + hex_digits(byte, 2); }

// Element content for `text`: line ends as LF, markup characters escaped.
std::string element_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : with_lf_line_ends(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                    throw Error::plain("a text holds the control character " + hex_code(static_cast<unsigned char>(c)) +
                                       ", which an XML property list cannot hold");
                }
                out += c;
        }
    }
    return out;
}

std::string padded(long long number, int width) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    if (number < 0) digits.insert(digits.begin(), '-');
    return digits;
}

std::string iso8601(const PlistDate& date) {
    const auto day = std::chrono::floor<std::chrono::days>(date.time);
    const std::chrono::year_month_day calendar{day};
    // The form has four digits for the year and no sign; readers take other years for other dates.
    if (calendar.year() < std::chrono::year{0} || calendar.year() > std::chrono::year{9999}) {
        throw Error::plain("a date lies outside the years 0 to 9999, which an XML property list cannot hold");
    }
    const std::chrono::hh_mm_ss clock{date.time - day};
    return padded(static_cast<int>(calendar.year()), 4) + '-' + padded(static_cast<unsigned>(calendar.month()), 2) +
           '-' + padded(static_cast<unsigned>(calendar.day()), 2) + 'T' + padded(clock.hours().count(), 2) + ':' +
           padded(clock.minutes().count(), 2) + ':' + padded(clock.seconds().count(), 2) + 'Z';
}

std::string real_text(double number) {
    // The sign of a NaN carries no meaning, and readers differ on "-nan".
    if (std::isnan(number)) return "nan";
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return std::string(buffer.data(), result.ptr);
}

std::string integer_text(const PlistInteger& number) {
    std::string text = number.negative ? "-" : "";
    text += std::to_string(number.magnitude);
    return text;
}

std::string base64(std::string_view bytes) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group <<= 8;
            if (k < count) group |= static_cast<unsigned char>(bytes[i + k]);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out += k <= count ? alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

class XmlWriter {
public:
    explicit XmlWriter(std::size_t expected_size) {
        out_.reserve(expected_size);
        out_ += header;
    }

    std::string take() {
        out_ += "</plist>\n";
        return std::move(out_);
    }

    void value(const PlistValue& item, std::size_t depth) {
        std::visit([&](const auto& content) { write(content, depth); }, item.content);
    }

private:
    void line(std::size_t depth, std::string_view text) {
        out_.append(depth, '\t');
        out_ += text;
        out_ += '\n';
    }

    void write(const std::string& text, std::size_t depth) {
        line(depth, "<string>" + element_text(text) + "</string>");
    }
    void write(bool flag, std::size_t depth) { line(depth, flag ? "<true/>" : "<false/>"); }
    void write(const PlistInteger& number, std::size_t depth) {
        line(depth, "<integer>" + integer_text(number) + "</integer>");
    }
    void write(double number, std::size_t depth) { line(depth, "<real>" + real_text(number) + "</real>"); }
    void write(const PlistDate& date, std::size_t depth) { line(depth, "<date>" + iso8601(date) + "</date>"); }

    void write(const PlistData& data, std::size_t depth) {
        if (data.bytes.empty()) return line(depth, "<data></data>");
        line(depth, "<data>");
        const std::string encoded = base64(data.bytes);
        for (std::size_t start = 0; start < encoded.size(); start += base64_line_length) {
            line(depth, std::string_view(encoded).substr(start, base64_line_length));
        }
        line(depth, "</data>");
    }

    void write(const PlistArray& array, std::size_t depth) {
        if (array.empty()) return line(depth, "<array/>");
        line(depth, "<array>");
        for (const PlistValue& item : array) value(item, depth + 1);
        line(depth, "</array>");
    }

    void write(const PlistDictionary& dictionary, std::size_t depth) {
        if (dictionary.empty()) return line(depth, "<dict/>");
        line(depth, "<dict>");
        // Keys without a CR keep their order: the dictionary's own, with no copy of them.
        const bool any_cr = std::any_of(dictionary.begin(), dictionary.end(),
                                        [](const auto& entry) { return entry.first.find('\r') != std::string::npos; });
        if (!any_cr) {
            for (const auto& [key, item] : dictionary) {
                line(depth + 1, "<key>" + element_text(key) + "</key>");
                value(item, depth + 1);
            }
        } else {
            for (const auto& [key, item] : keys_as_written(dictionary)) {
                line(depth + 1, "<key>" + element_text(key) + "</key>");
                value(*item, depth + 1);
            }
        }
        line(depth, "</dict>");
    }

    // Line ends in a key are written as LF like everywhere else, which can change a key's place
    // among the others and can make two keys one.
    static std::vector<std::pair<std::string, const PlistValue*>> keys_as_written(const PlistDictionary& dictionary) {
        std::vector<std::pair<std::string, const PlistValue*>> entries;
        entries.reserve(dictionary.size());
        for (const auto& [key, item] : dictionary) entries.emplace_back(with_lf_line_ends(key), &item);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
        const auto twin = std::adjacent_find(entries.begin(), entries.end(), [](const auto& left, const auto& right) {
            return left.first == right.first;
        });
        if (twin != entries.end()) {
            throw Error::plain(
                "a dictionary holds two keys that differ only in their line ends, which an XML "
                "property list cannot keep apart");
        }
        return entries;
    }

    std::string out_;
};

}  // namespace

std::string to_xml_property_list(const PlistDictionary& root, std::size_t expected_size) {
    XmlWriter writer(expected_size);
    writer.value(root, 0);
    return writer.take();
}

}  // namespace sdkwire
