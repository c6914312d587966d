// Binning and the pair search on eight lanes, for x86 processors with 256-bit vectors (AVX2, and
// BMI2 to cut the lane bits at a run's end). Everything this file includes is compiled for the
// baseline first; only what follows the target switch (the lane type and the pair pass
// instantiated with it, both private to this file) may use the wider instructions, and the grid
// calls it only once the processor has said it has them.
#include "engine/physics/broadphase_grid.hpp"

#if SA_PHYSICS_WIDE_LANES
#include <cstring>

#pragma GCC push_options
#pragma GCC target("avx2,bmi2")
#include "engine/physics/broadphase_vector_passes.hpp"

namespace engine::physics::detail {
namespace {

typedef float F8 __attribute__((vector_size(32)));
typedef std::int32_t I8 __attribute__((vector_size(32)));

typedef std::int8_t SignedBytes8 __attribute__((vector_size(8)));

struct Lanes8 {
    using F = F8;
    using I = I8;
    using SignedBytes = SignedBytes8;
    static constexpr std::uint32_t kCount = 8;
    static F Splat(float v) { return F{v, v, v, v, v, v, v, v}; }
    static I Splat(std::int32_t v) { return I{v, v, v, v, v, v, v, v}; }
    static F Load(const float* p) {
        F v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static I Load(const std::int32_t* p) {
        I v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static I Iota() { return I{0, 1, 2, 3, 4, 5, 6, 7}; }
    /// kCount bytes from p on, each sign-extended onto its lane.
    static I SignedBytesAt(const std::uint8_t* p) {
        // One eight-byte load into a register: bytes stored into a vector in memory and read
        // back whole would wait for the stores to drain.
        typedef char Bytes16 __attribute__((vector_size(16)));
        typedef long long Words2 __attribute__((vector_size(16)));
        long long word;
        std::memcpy(&word, p, sizeof word);
        const Words2 words{word, 0};
        return reinterpret_cast<I>(__builtin_ia32_pmovsxbd256(reinterpret_cast<Bytes16>(words)));
    }
    /// Each lane's value from `table` at its lane of `index` (below kCount).
    template <class V>
    static V Permute(V table, I index) {
        return __builtin_shuffle(table, index);
    }
    static std::uint32_t LaneBits(I v) {
        return static_cast<std::uint32_t>(__builtin_ia32_movmskps256(reinterpret_cast<F>(v)));
    }
    static constexpr bool kCutInBits = true;  // see EmitRun
    /// The bits of the first `count` lanes (at most kCount).
    static std::uint32_t FirstLanes(std::uint32_t bits, std::uint32_t count) {
        return __builtin_ia32_bzhi_si(bits, count);
    }
};

}  // namespace

std::size_t BroadphaseGrid::BinGroupsWide(const VolumeArrays& volumes, std::size_t s, LevelBinning* levels,
                                          std::uint32_t& active) {
    return BinGroups<Lanes8>(volumes, s, levels, active);
}

std::size_t BroadphaseGrid::BinMixedGroupsWide(const VolumeArrays& volumes, std::size_t s, std::uint32_t& active) {
    return BinMixedGroups<Lanes8>(volumes, s, active);
}

void BroadphaseGrid::EmitAgainstDenseLevelWide(const Level& other, std::uint32_t i, bool quietOnly,
                                               const PairSearch& search) const {
    EmitAgainstDenseLevel<Lanes8>(other, i, quietOnly, search);
}

void BroadphaseGrid::EmitDenseLevelWide(int variant, std::size_t levelIndex, const PairSearch& search) const {
    EmitDenseLevelVariant<Lanes8>(variant, levelIndex, search);
}

}  // namespace engine::physics::detail

#pragma GCC pop_options
#endif
