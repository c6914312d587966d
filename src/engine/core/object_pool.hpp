#pragma once
// Memory for scene objects and components, carved from large chunks by size.
//
// The frame loop walks thousands of objects of a few kinds (a long match has ten thousand body
// segments, each an object and several components) and reads a line or two of each. From the
// general heap, a segment's object, components, strings and lists come interleaved, so the lines
// one walk reads are spread over several times the memory. Here blocks of one size lie side by
// side: a fresh chunk hands them out in address order, and even once objects have come and gone
// for a while and a walk's order is mixed, what it reads fits in far fewer pages and cache lines.
//
// Main thread only, like the rest of the scene graph. A pool keeps its chunks for reuse until it
// goes (a scene reload makes the same kinds of objects again); the shared one never goes.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {

class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    /// Hands every chunk back; blocks still out are gone with them.
    ~ObjectPool();

    /// Sizes above this go to the general heap.
    static constexpr std::size_t kLargestBlock = 1024;
    static constexpr std::size_t kGranule = 16;
    /// The alignment a block of any size gets at least; requests above kChunkAlign go to the heap.
    static constexpr std::size_t kChunkAlign = 64;

    /// A block of at least `size` bytes aligned to `align` (a power of two).
    void* Allocate(std::size_t size, std::size_t align);
    /// Gives back a block from Allocate with the same size and alignment.
    void Free(void* block, std::size_t size, std::size_t align) noexcept;

    /// Blocks handed out and not yet given back.
    std::size_t LiveBlocks() const { return live_; }

    /// The pool that objects and components come from. Never destroyed, so objects torn down
    /// after the program's statics (a runtime ended at exit) can still give their blocks back.
    static ObjectPool& Shared();
    /// What the operators new and delete of objects and components call. Under AddressSanitizer
    /// the general heap serves instead, so that a use after destruction is still reported.
    static void* AllocateShared(std::size_t size, std::size_t align);
    static void FreeShared(void* block, std::size_t size, std::size_t align) noexcept;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = kLargestBlock / kGranule;
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    /// Which size class serves the request, or kClasses for the general heap.
    static std::size_t ClassOf(std::size_t size, std::size_t align);
    void Refill(std::size_t sizeClass);

    FreeBlock* free_[kClasses] = {};
    std::vector<std::byte*> chunks_;
    std::size_t live_ = 0;
};

/// A base whose derived classes are made in the shared pool by plain `new` and `make_unique`.
struct PoolAllocated {
    static void* operator new(std::size_t size) {
        return ObjectPool::AllocateShared(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ObjectPool::AllocateShared(size, static_cast<std::size_t>(align));
    }
    // Sized: through a virtual destructor the size is the whole object's.
    static void operator delete(void* block, std::size_t size) noexcept {
        ObjectPool::FreeShared(block, size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        ObjectPool::FreeShared(block, size, static_cast<std::size_t>(align));
    }
};

}  // namespace engine
