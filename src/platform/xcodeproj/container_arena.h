#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace sdkwire::pbx {

// Room for the dictionaries and lists read from one project file, handed out in reading order
// from a few large blocks: one allocation for the lot instead of one for each of hundreds of
// thousands of containers, no allocator header between them, and the values of an object next
// to each other in memory. Nothing is given back before the arena goes, so the containers that
// use its room must go first (CompactVector::in_room). A moved arena takes its blocks along, so
// the room it handed out stays where it is; it is never copied, and never assigned to, which
// would free its blocks under the containers still using them.
class ContainerArena {
public:
    ContainerArena() = default;
    ContainerArena(ContainerArena&& other) noexcept;
    ContainerArena(const ContainerArena&) = delete;
    ContainerArena& operator=(const ContainerArena&) = delete;
    ContainerArena& operator=(ContainerArena&&) = delete;
    ~ContainerArena();

    // Room for `count` elements of T, uninitialized.
    template <class T>
    T* room_for(std::size_t count) {
        return static_cast<T*>(room(count * sizeof(T), alignof(T)));
    }
    // A first block of that many bytes, for a caller that knows about how much it will need:
    // pages of it never handed out are never touched, so they cost no memory.
    void reserve(std::size_t bytes);

private:
    void* room(std::size_t bytes, std::size_t alignment);
    void add_block(std::size_t bytes);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_space_ = nullptr;  // in the last block
    std::size_t free_bytes_ = 0;
};

}  // namespace sdkwire::pbx
