#include "support/run_binary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/scoped_environment.h"

namespace sdkwire::testing {
namespace {

// A suite run where the binary is not stops each test with a line that says where it looked and
// how to point it at the binary, not with the child's status 127.
TEST(RunBinary, ABinaryThatCannotBeFoundIsNamedWithTheVariableThatSetsIt) {
    const ScopedEnvironment missing(ScopedEnvironment::Settings{{"SDKWIRE_BINARY", "/nonexistent/sdkwire"}});
    try {
        run_sdkwire({"--version"});
        FAIL() << "a missing binary was started";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("/nonexistent/sdkwire"), std::string::npos) << message;
        EXPECT_NE(message.find("SDKWIRE_BINARY"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace sdkwire::testing
