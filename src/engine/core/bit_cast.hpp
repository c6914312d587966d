#pragma once
// Reinterprets the bits of one trivially copyable value as another type of the same size.
// std::bit_cast in all but name: the browser toolchain's library (libc++ 14) lacks it, while its
// compiler, like g++, has the builtin the standard one is made of.
#include <type_traits>

namespace engine {

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace engine
