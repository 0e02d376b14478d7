// sdkwire_generate: lays out test input for the end-to-end benchmark.
//
//   sdkwire_generate engine <root> <name> <megabytes> [<files in the earlier sdklibs group>]
//   sdkwire_generate sdk <folder> <frameworks> <headers> [<bundles> [<static libraries>]]

#include <charconv>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "engine_tree.h"
#include "sdk_generator.h"

namespace {

using namespace sdkwire::bench;

constexpr std::string_view usage =
    "usage: sdkwire_generate engine <root> <name> <megabytes> [<files in the earlier sdklibs group>]\n"
    "       sdkwire_generate sdk <folder> <frameworks> <headers> [<bundles> [<static libraries>]]\n";

std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The numbers among the arguments from `first` on; nothing when one of them is not a number.
std::optional<std::vector<double>> numbers_from(const std::vector<std::string_view>& arguments, std::size_t first) {
    std::vector<double> numbers;
    for (std::size_t i = first; i < arguments.size(); ++i) {
        const auto value = number(arguments[i]);
        if (!value) return std::nullopt;
        numbers.push_back(*value);
    }
    return numbers;
}

std::size_t whole(const std::vector<double>& numbers, std::size_t index, std::size_t otherwise) {
    return index < numbers.size() ? static_cast<std::size_t>(numbers[index]) : otherwise;
}

int generate(const std::vector<std::string_view>& arguments) {
    const std::string_view what = arguments.size() > 1 ? arguments[1] : "";
    if (what == "engine" && arguments.size() >= 5 && arguments.size() <= 6) {
        const auto numbers = numbers_from(arguments, 4);
        if (numbers) {
            EngineProjectShape shape;
            shape.name = std::string(arguments[3]);
            shape.bytes = static_cast<std::size_t>((*numbers)[0] * 1024 * 1024);
            shape.earlier_sdk_files = whole(*numbers, 1, shape.earlier_sdk_files);
            const std::filesystem::path root(arguments[2]);
            write_engine_tree(root, shape);
            std::cout << project_folder_of(root, shape.name).string() << '\n';
            return 0;
        }
    }
    if (what == "sdk" && arguments.size() >= 5 && arguments.size() <= 7) {
        const auto numbers = numbers_from(arguments, 3);
        if (numbers) {
            SdkShape shape;
            shape.frameworks = whole(*numbers, 0, shape.frameworks);
            shape.headers = whole(*numbers, 1, shape.headers);
            shape.bundles = whole(*numbers, 2, shape.bundles);
            shape.static_libraries = whole(*numbers, 3, shape.static_libraries);
            generate_sdk_folder(std::filesystem::path(arguments[2]), shape);
            std::cout << arguments[2] << '\n';
            return 0;
        }
    }
    std::cerr << usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return generate(std::vector<std::string_view>(argv, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "sdkwire_generate: " << error.what() << '\n';
        return 1;
    }
}
