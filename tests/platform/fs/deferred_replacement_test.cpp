#include "platform/fs/deferred_replacement.h"

#include <gtest/gtest.h>

#include <map>

#include "support/memory_disk.h"

namespace sdkwire {
namespace {

using testing::MemoryDisk;

TEST(DeferredReplacement, EditsSeeEachOtherAndTheFileIsReplacedOnceAtCommit) {
    MemoryDisk memory;
    memory.files = {{"AppDelegate.mm", "old"}, {"AppDelegate.h", "header"}};
    const ScopedDisk installed(memory);
    {
        DeferredReplacement implementation("AppDelegate.mm");
        disk().replace_file("AppDelegate.mm", disk().read_file("AppDelegate.mm") + " first");
        disk().replace_file("AppDelegate.mm", disk().read_file("AppDelegate.mm") + " second");
        disk().replace_file("AppDelegate.h", "other files go straight through");
        EXPECT_EQ(memory.files.at("AppDelegate.mm"), "old");
        implementation.commit();
    }
    EXPECT_EQ(memory.files.at("AppDelegate.mm"), "old first second");
    EXPECT_EQ(memory.replaced, (std::vector<std::string>{"AppDelegate.h", "AppDelegate.mm"}));
    EXPECT_EQ(&disk(), &memory) << "the disk before it is back once it goes";
}

TEST(DeferredReplacement, StoppedBeforeCommitWritesNothing) {
    MemoryDisk memory;
    memory.files = {{"AppDelegate.mm", "old"}};
    const ScopedDisk installed(memory);
    try {
        DeferredReplacement implementation("AppDelegate.mm");
        disk().replace_file("AppDelegate.mm", "half done");
        throw std::runtime_error("the second edit fails");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(memory.files.at("AppDelegate.mm"), "old");
    EXPECT_TRUE(memory.replaced.empty());

    DeferredReplacement untouched("AppDelegate.mm");
    untouched.commit();  // no edit wrote: the file is not even rewritten
    EXPECT_TRUE(memory.replaced.empty());
}

}  // namespace
}  // namespace sdkwire
