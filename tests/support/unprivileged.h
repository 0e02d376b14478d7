#pragma once

// Permission tests need a user whom permission bits bind. access(W_OK) always allows root, and
// the tests may well run as root (in a container, say): then the part that must meet the bits
// runs in a child process that has given root up for the unprivileged user "nobody".

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sdkwire::testing {

struct User {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user to run permission tests as: nobody (65534) when the tests run as root and a child can
// become that user; nothing when the tests run as an ordinary user already, whom the bits bind.
std::optional<User> unprivileged_user();
// Whether permission bits can be tested here at all: false only when the tests run as root and
// cannot give it up.
bool permission_bits_testable();

// In a child process: gives root up for the user (groups too); ends the child with status 126
// when it cannot.
void become(const User& user);

// Runs `check` in a child process as the user (as this process's user when none is given), and
// hands back what it returned; -1 when the child did not end normally.
int status_in_child_as(const std::optional<User>& user, const std::function<int()>& check);

// Gives the tree to the user and lets every folder above it be passed through, so that a run as
// the user reaches it and may change what its owner may change. Nothing when no user is given.
void hand_over(const std::filesystem::path& tree, const std::optional<User>& user);

// The built binary as the user can start it: the checkout may lie below a folder that only its
// owner may enter (mktemp -d makes one), so the binary is copied once into a temporary folder of
// mode 0755. Nothing when the user cannot start even that copy (its libraries may lie in a folder
// closed to the user): the line that `test` is skipped, and why, is then printed.
std::optional<std::string> binary_reachable_by(const User& user, std::string_view test);

}  // namespace sdkwire::testing
