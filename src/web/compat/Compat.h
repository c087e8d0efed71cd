// Forced into every source of the browser build: what its C++ library (libc++ 13) does not
// have yet and the game uses. The desktop build never sees this file.
#pragma once

#include <cstring>
#include <type_traits>

#include <version>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
