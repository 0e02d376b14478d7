#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdkwire::testing {

// Sets (or, given no value, unsets) environment variables for the lifetime of this object and
// then puts back what was there before.
class ScopedEnvironment {
public:
    using Settings = std::vector<std::pair<std::string, std::optional<std::string>>>;

    explicit ScopedEnvironment(const Settings& settings) {
        for (const auto& [name, value] : settings) {
            const char* before = std::getenv(name.c_str());
            previous_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            apply(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (auto entry = previous_.rbegin(); entry != previous_.rend(); ++entry) apply(entry->first, entry->second);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

    Settings previous_;
};

}  // namespace sdkwire::testing
