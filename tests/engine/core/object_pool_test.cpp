/*
 * Exercises the pool directly through Allocate and Free, then has a Runtime create objects and
 * components. The direct tests hold many blocks at once to check alignment, overlap, address order
 * and reuse, and end with LiveBlocks back at zero. Free is given the same size and alignment as
 * the matching Allocate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/object_pool.hpp"
#include "engine/core/runtime.hpp"

using namespace engine;

namespace {

// Pointers as integers, for alignment remainders and for ordering separate blocks.
std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(ObjectPoolTest, BlocksOfEverySizeAndAlignmentAreDistinctAlignedAndWritable) {
    struct Case {
        std::size_t size, align;
    };
    // Granule-sized, odd sizes, over-aligned, the largest pooled size, and sizes the heap serves.
    const Case cases[] = {{1, 8},  {16, 16},  {24, 16},  {100, 16},           {256, 64},
                          {72, 64}, {40, 32}, {1024, 16}, {1025, 16}, {64, 128}, {4000, 64}};
    ObjectPool pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", align " << c.align);
        std::vector<void*> blocks;
        for (int i = 0; i < 300; ++i) {  // more than one chunk of the smaller sizes
            void* p = pool.Allocate(c.size, c.align);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(Address(p) % c.align, 0u);
            // Fills the whole block with the low byte of its index. Reading waits until all 300
            // are filled, so a later write into an earlier block can show up.
            std::memset(p, i & 0xFF, c.size);
            blocks.push_back(p);
        }
        // Each block keeps what was written into it: none overlaps another.
        for (std::size_t i = 0; i < blocks.size(); ++i)
            for (std::size_t b = 0; b < c.size; b += 7)
                ASSERT_EQ(static_cast<unsigned char*>(blocks[i])[b], i & 0xFF) << "block " << i;
        for (void* p : blocks) pool.Free(p, c.size, c.align);
    }
    EXPECT_EQ(pool.LiveBlocks(), 0u);
}

TEST(ObjectPoolTest, FreshBlocksLieInAddressOrderAndFreedOnesAreReused) {
    ObjectPool pool;
    std::vector<void*> blocks;
    for (int i = 0; i < 50; ++i) blocks.push_back(pool.Allocate(200, 16));
    // What makes a walk over them read memory front to back.
    EXPECT_TRUE(std::is_sorted(blocks.begin(), blocks.end(),
                               [](void* a, void* b) { return Address(a) < Address(b); }));
    EXPECT_EQ(pool.LiveBlocks(), 50u);
    pool.Free(blocks[10], 200, 16);
    // The freed block comes back before any fresh one. That makes blocks[10] live again, so the
    // loop below frees 50 live blocks and none twice.
    EXPECT_EQ(pool.Allocate(200, 16), blocks[10]);
    for (void* p : blocks) pool.Free(p, 200, 16);
    EXPECT_EQ(pool.LiveBlocks(), 0u);
}

struct alignas(64) WideComponent : Component {
    float lanes[16] = {};
};

TEST(ObjectPoolTest, ObjectsAndComponentsOfAnyAlignmentComeAndGoThroughThePool) {
    Runtime rt;
    std::vector<ObjectHandle> objects;
    for (int i = 0; i < 20; ++i) {
        GameObject& o = rt.CreateObject("o" + std::to_string(i));
        EXPECT_EQ(Address(&o) % alignof(GameObject), 0u);
        WideComponent& c = o.AddComponent<WideComponent>();
        EXPECT_EQ(Address(&c) % 64, 0u);
        // The last of 16 floats, 60 bytes into the array, so the far end of the component is
        // written and read back too.
        c.lanes[15] = static_cast<float>(i);
        objects.push_back(o.handle());
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(objects[static_cast<std::size_t>(i)].Get()->GetComponent<WideComponent>()->lanes[15], i);
    // A frame runs between Destroy and the check. Handles are kept rather than references because
    // they can still be asked afterwards and then give null.
    for (const ObjectHandle& h : objects) rt.Destroy(h);
    rt.Frame(1.0f / 60.0f);
    for (const ObjectHandle& h : objects) EXPECT_EQ(h.Get(), nullptr);
}

}  // namespace
