#pragma once
// Private to the physics world: a grow-only array of trivially copyable values that never clears
// memory it is about to overwrite, so a step can write a result for every candidate and keep
// only the hits, and reuse the same memory at the next step.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

namespace engine::physics::detail {

template <class T>
class ScratchArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    std::span<const T> view() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }

    /// Room for `extra` more values past the end (written through end(), kept by Grow()).
    void Reserve(std::size_t extra) {
        if (size_ + extra > capacity_) [[unlikely]] GrowTo(size_ + extra);
    }
    T* end() { return data_.get() + size_; }
    void Grow(std::size_t added) { size_ += added; }
    /// New values past the old size are left as they were.
    void Resize(std::size_t size) {
        if (size > size_) Reserve(size - size_);
        size_ = size;
    }
    void Push(const T& value) {
        Reserve(1);
        data_[size_++] = value;
    }
    void Swap(ScratchArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    /// Out of line and cold: the pair loop pushes its rare finds through Reserve, and an inlined
    /// allocation there would make the compiler save every vector register around it.
    [[gnu::noinline, gnu::cold]] void GrowTo(std::size_t needed) {
        std::size_t capacity = std::max(needed, 2 * capacity_ + 64);
        auto bigger = MakeUninitialisedArray(capacity);
        if (size_) std::memcpy(bigger.get(), data_.get(), size_ * sizeof(T));
        data_ = std::move(bigger);
        capacity_ = capacity;
    }

    /// Elements left uninitialised: every slot is written before it is read.
    static std::unique_ptr<T[]> MakeUninitialisedArray(std::size_t count) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
        return std::make_unique_for_overwrite<T[]>(count);
#else
        // The browser toolchain's libc++ 14 lacks make_unique_for_overwrite; this is what it does.
        return std::unique_ptr<T[]>(new T[count]);
#endif
    }

    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace engine::physics::detail
