#pragma once
// Private to the physics world: four-lane float and integer vectors in the compiler's portable
// vector notation (SSE on x86, WebAssembly SIMD or plain code elsewhere), for the pair loop and rays.
#include <cstdint>
#include <cstring>

namespace engine::physics::detail {

typedef float F4 __attribute__((vector_size(16)));
typedef std::int32_t I4 __attribute__((vector_size(16)));

inline F4 Splat(float v) { return F4{v, v, v, v}; }
inline I4 Splat(std::int32_t v) { return I4{v, v, v, v}; }
inline F4 Load4(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline I4 Load4(const std::int32_t* p) {
    I4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline F4 Sqrt4(F4 v) {
#if defined(__SSE2__)
    return __builtin_ia32_sqrtps(v);
#else
    return F4{__builtin_sqrtf(v[0]), __builtin_sqrtf(v[1]), __builtin_sqrtf(v[2]), __builtin_sqrtf(v[3])};
#endif
}

/// One bit per lane whose value is non-zero (lanes hold 0 or −1 after a comparison).
inline std::uint32_t LaneBits(I4 v) {
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(__builtin_ia32_movmskps(reinterpret_cast<F4>(v)));
#else
    return (v[0] & 1u) | (v[1] & 2u) | (v[2] & 4u) | (v[3] & 8u);
#endif
}

}  // namespace engine::physics::detail
