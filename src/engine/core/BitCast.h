#pragma once
// std::bit_cast, also where the standard library lacks it (the WebAssembly build's
// libc++ 14): the compiler's builtin is what std::bit_cast is made of.
#include <type_traits>

namespace eng {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> && std::is_trivially_copyable_v<To>);
  return __builtin_bit_cast(To, from);
}

}  // namespace eng
