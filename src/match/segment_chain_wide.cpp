// The chains' step on eight lanes, for x86 processors with 256-bit vectors (AVX2). Everything
// this file includes is compiled for the baseline first; only what follows the target switch
// (the lane type and the step instantiated with it) may use the wider instructions, and it runs
// only once the processor has said it has them. Without fused multiply-adds: each lane must round
// exactly as the four-lane and the one-segment steps do.
#include "match/chain_lane.hpp"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
#include <cstring>

#pragma GCC push_options
#pragma GCC target("avx2")
#include "match/chain_step.hpp"

namespace Zendrik {
namespace {

typedef float F8 __attribute__((vector_size(32)));
typedef std::int32_t I8 __attribute__((vector_size(32)));
typedef float F4 __attribute__((vector_size(16)));

struct Lanes8 {
    using F = F8;
    using I = I8;
    static constexpr std::size_t kCount = 8;
    static F Splat(float v) { return F{v, v, v, v, v, v, v, v}; }
    static F Select(I mask, F yes, F no) {
        return reinterpret_cast<F>((reinterpret_cast<I>(yes) & mask) | (reinterpret_cast<I>(no) & ~mask));
    }
    static F Sqrt(F v) { return __builtin_ia32_sqrtps256(v); }
    static bool AllSet(I mask) { return __builtin_ia32_movmskps256(reinterpret_cast<F>(mask)) == 0xFF; }
    /// Each half of a, b, c, d is a row (rows k and k + 4 share a vector): the four rows of each
    /// half become its columns, so a = {row 0..7's first floats} and so on (its own inverse).
    static void Transpose(F& a, F& b, F& c, F& d) {
        const F t0 = __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13);
        const F t1 = __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
        const F t2 = __builtin_shufflevector(c, d, 0, 8, 1, 9, 4, 12, 5, 13);
        const F t3 = __builtin_shufflevector(c, d, 2, 10, 3, 11, 6, 14, 7, 15);
        a = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
        b = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
        c = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
        d = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    }
    static F Rows(unsigned char* low, unsigned char* high) {
        F4 lo, hi;
        std::memcpy(&lo, low, sizeof lo);
        std::memcpy(&hi, high, sizeof hi);
        return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
    }
    static void SplitRows(F v, unsigned char* low, unsigned char* high) {
        const F4 lo = __builtin_shufflevector(v, v, 0, 1, 2, 3), hi = __builtin_shufflevector(v, v, 4, 5, 6, 7);
        std::memcpy(low, &lo, sizeof lo);
        std::memcpy(high, &hi, sizeof hi);
    }
    static void LoadRows(unsigned char* const* rows, std::size_t offset, F& a, F& b, F& c, F& d) {
        a = Rows(rows[0] + offset, rows[4] + offset);
        b = Rows(rows[1] + offset, rows[5] + offset);
        c = Rows(rows[2] + offset, rows[6] + offset);
        d = Rows(rows[3] + offset, rows[7] + offset);
        Transpose(a, b, c, d);
    }
    static void StoreRows(unsigned char* const* rows, std::size_t offset, F a, F b, F c, F d) {
        Transpose(a, b, c, d);
        SplitRows(a, rows[0] + offset, rows[4] + offset);
        SplitRows(b, rows[1] + offset, rows[5] + offset);
        SplitRows(c, rows[2] + offset, rows[6] + offset);
        SplitRows(d, rows[3] + offset, rows[7] + offset);
    }
};

}  // namespace

namespace {
bool gPreferEight = true;
}  // namespace

void PreferEightChainSteps(bool prefer) { gPreferEight = prefer; }

bool StepChainsOnEightLanes(SegmentChain* const* chains, std::size_t count) {
    static const bool available = __builtin_cpu_supports("avx2");
    if (!available || !gPreferEight) return false;
    StepQueue<Lanes8>(chains, count);
    return true;
}

}  // namespace Zendrik

#pragma GCC pop_options

#else

namespace Zendrik {
void PreferEightChainSteps(bool) {}
bool StepChainsOnEightLanes(SegmentChain* const*, std::size_t) { return false; }
}  // namespace Zendrik

#endif
