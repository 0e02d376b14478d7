#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>

namespace sdkwire::pbx {

// A vector whose size and capacity take 32 bits each: 16 bytes where std::vector takes 24. A
// project holds hundreds of thousands of small dictionaries and lists, each one inside a value,
// so every byte of the container is paid for once per value. Elements are moved as they grow, so
// T must move without throwing. Never more than 2^31 - 1 elements (a project file is read with
// 32-bit offsets).
//
// A vector may also keep its elements in room it does not own (`in_room`), such as a block that
// holds all the containers read from one file: the room is then never freed by the vector, and
// growing beyond it moves the elements to the heap like any growth.
template <class T>
class CompactVector {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using size_type = std::size_t;

    CompactVector() = default;
    CompactVector(std::initializer_list<T> items) {
        reserve(items.size());
        for (const T& item : items) push_back(item);
    }
    CompactVector(const CompactVector& other) {
        reserve(other.size_);
        for (const T& item : other) push_back(item);
    }
    CompactVector(CompactVector&& other) noexcept { take(other); }
    CompactVector& operator=(const CompactVector& other) {
        if (this != &other) *this = CompactVector(other);
        return *this;
    }
    CompactVector& operator=(CompactVector&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~CompactVector() { release(); }

    // An empty vector whose elements go into `room`, which has space for `capacity` of them and
    // outlives the vector and every vector it is moved into. Copies own their elements.
    static CompactVector in_room(T* room, std::size_t capacity) {
        if (capacity > max_elements) throw std::length_error("more items than a project file can hold");
        CompactVector items;
        items.data_ = room;
        items.capacity_ = static_cast<std::uint32_t>(capacity & max_elements);
        items.borrowed_ = 1;
        return items;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(std::size_t capacity) {
        if (capacity <= capacity_) return;
        if (capacity > max_elements) throw std::length_error("more items than a project file can hold");
        T* const fresh = std::allocator<T>().allocate(capacity);
        std::uninitialized_move(begin(), end(), fresh);
        std::destroy(begin(), end());
        free_room();
        data_ = fresh;
        capacity_ = static_cast<std::uint32_t>(capacity & max_elements);
        borrowed_ = 0;
    }

    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }
    template <class... Arguments>
    T& emplace_back(Arguments&&... arguments) {
        if (size_ == capacity_) {
            // Built aside first: the arguments may refer to an element that growing moves.
            T item(std::forward<Arguments>(arguments)...);
            reserve(grown());
            return *std::construct_at(data_ + size_++, std::move(item));
        }
        return *std::construct_at(data_ + size_++, std::forward<Arguments>(arguments)...);
    }

    T* insert(const T* position, T item) {
        const std::size_t at = static_cast<std::size_t>(position - data_);
        if (size_ == capacity_) reserve(grown());
        if (at == size_) {
            std::construct_at(data_ + size_++, std::move(item));
            return data_ + at;
        }
        std::construct_at(data_ + size_, std::move(data_[size_ - 1]));
        std::move_backward(data_ + at, data_ + size_ - 1, data_ + size_);
        data_[at] = std::move(item);
        ++size_;
        return data_ + at;
    }
    T* erase(const T* position) { return erase(position, position + 1); }
    T* erase(const T* first, const T* last) {
        T* const from = data_ + (first - data_);
        T* const to = data_ + (last - data_);
        T* const kept_end = std::move(to, end(), from);
        std::destroy(kept_end, end());
        size_ = static_cast<std::uint32_t>(kept_end - data_);
        return from;
    }
    void clear() {
        std::destroy(begin(), end());
        size_ = 0;
    }

    template <class Predicate>
    friend std::size_t erase_if(CompactVector& items, Predicate predicate) {
        T* const kept_end = std::remove_if(items.begin(), items.end(), predicate);
        const std::size_t removed = static_cast<std::size_t>(items.end() - kept_end);
        items.erase(kept_end, items.end());
        return removed;
    }

private:
    static constexpr std::size_t max_elements = (std::size_t{1} << 31) - 1;

    std::size_t grown() const {
        if (capacity_ == max_elements) throw std::length_error("more items than a project file can hold");
        const std::size_t doubled = capacity_ == 0 ? 1 : std::size_t{capacity_} * 2;
        return std::min(doubled, max_elements);
    }
    void free_room() {
        if (data_ != nullptr && !borrowed_) std::allocator<T>().deallocate(data_, capacity_);
    }
    void release() {
        if (data_ == nullptr) return;
        std::destroy(begin(), end());
        free_room();
        data_ = nullptr;
        size_ = capacity_ = 0;
        borrowed_ = 0;
    }
    void take(CompactVector& other) {
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = other.capacity_;
        borrowed_ = other.borrowed_;
        other.capacity_ = 0;
        other.borrowed_ = 0;
    }

    T* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ : 31 = 0;
    std::uint32_t borrowed_ : 1 = 0;  // the room is not the vector's to free
};

}  // namespace sdkwire::pbx
