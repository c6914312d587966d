#include "engine/core/object_pool.hpp"

#include <new>

namespace engine {

std::size_t ObjectPool::ClassOf(std::size_t size, std::size_t align) {
    if (align > kChunkAlign || size > kLargestBlock) return kClasses;
    // Rounded up to a multiple of the alignment (at least a granule): blocks laid end to end in an
    // aligned chunk are then each aligned.
    const std::size_t step = align > kGranule ? align : kGranule;
    const std::size_t rounded = (size + step - 1) / step * step;
    if (rounded == 0 || rounded > kLargestBlock) return kClasses;
    return rounded / kGranule - 1;
}

ObjectPool::~ObjectPool() {
    for (std::byte* chunk : chunks_) ::operator delete(chunk, std::align_val_t{kChunkAlign});
}

void ObjectPool::Refill(std::size_t sizeClass) {
    const std::size_t blockBytes = (sizeClass + 1) * kGranule;
    chunks_.reserve(chunks_.size() + 1);  // so that a failed push cannot lose the chunk
    auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes, std::align_val_t{kChunkAlign}));
    chunks_.push_back(chunk);
    // Linked front to back, so blocks are handed out in address order.
    const std::size_t blocks = kChunkBytes / blockBytes;
    FreeBlock* next = free_[sizeClass];
    for (std::size_t i = blocks; i-- > 0;) {
        auto* block = ::new (chunk + i * blockBytes) FreeBlock{next};
        next = block;
    }
    free_[sizeClass] = next;
}

void* ObjectPool::Allocate(std::size_t size, std::size_t align) {
    const std::size_t sizeClass = ClassOf(size, align);
    if (sizeClass == kClasses) return ::operator new(size, std::align_val_t{align});
    if (!free_[sizeClass]) Refill(sizeClass);
    FreeBlock* block = free_[sizeClass];
    free_[sizeClass] = block->next;
    ++live_;
    return block;
}

void ObjectPool::Free(void* block, std::size_t size, std::size_t align) noexcept {
    if (!block) return;
    const std::size_t sizeClass = ClassOf(size, align);
    if (sizeClass == kClasses) {
        ::operator delete(block, std::align_val_t{align});
        return;
    }
    free_[sizeClass] = ::new (block) FreeBlock{free_[sizeClass]};
    --live_;
}

ObjectPool& ObjectPool::Shared() {
    alignas(ObjectPool) static std::byte storage[sizeof(ObjectPool)];
    static ObjectPool* const pool = ::new (storage) ObjectPool;  // its destructor never runs
    return *pool;
}

#if defined(__SANITIZE_ADDRESS__)
void* ObjectPool::AllocateShared(std::size_t size, std::size_t align) {
    return ::operator new(size, std::align_val_t{align});
}
void ObjectPool::FreeShared(void* block, std::size_t, std::size_t align) noexcept {
    ::operator delete(block, std::align_val_t{align});
}
#else
void* ObjectPool::AllocateShared(std::size_t size, std::size_t align) { return Shared().Allocate(size, align); }
void ObjectPool::FreeShared(void* block, std::size_t size, std::size_t align) noexcept {
    Shared().Free(block, size, align);
}
#endif

}  // namespace engine
