#include "platform/xcodeproj/container_arena.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace sdkwire::pbx {

namespace {

// Blocks after the first: large enough that a model read without a reservation takes few of
// them, small enough that the last one wastes little.
constexpr std::size_t least_block_bytes = 256 * 1024;

}  // namespace

ContainerArena::ContainerArena(ContainerArena&& other) noexcept
    : blocks_(std::move(other.blocks_)),
      free_space_(std::exchange(other.free_space_, nullptr)),
      free_bytes_(std::exchange(other.free_bytes_, 0)) {}

ContainerArena::~ContainerArena() = default;

void ContainerArena::add_block(std::size_t bytes) {
    // Not value-initialized: the room is written before it is read, and untouched pages stay free.
    blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[bytes]));
    free_space_ = blocks_.back().get();
    free_bytes_ = bytes;
}

void ContainerArena::reserve(std::size_t bytes) {
    if (bytes > free_bytes_) add_block(bytes);
}

void* ContainerArena::room(std::size_t bytes, std::size_t alignment) {
    if (bytes == 0) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(free_space_);
    std::size_t padding = (alignment - address % alignment) % alignment;
    if (free_space_ == nullptr || padding + bytes > free_bytes_) {
        // The room left in the last block is given up: it is less than one container needs.
        add_block(std::max(bytes + alignment, least_block_bytes));
        padding = (alignment - reinterpret_cast<std::uintptr_t>(free_space_) % alignment) % alignment;
    }
    std::byte* const place = free_space_ + padding;
    free_space_ = place + bytes;
    free_bytes_ -= padding + bytes;
    return place;
}

}  // namespace sdkwire::pbx
