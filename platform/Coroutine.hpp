#pragma once
// The coroutine library types under one name. The browser build's C++ library (clang 14's
// libc++) still keeps them in <experimental/coroutine>, while its compiler already speaks C++20
// coroutines; the desktop's has the standard header.

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro {
using std::coroutine_handle;
using std::coroutine_traits;
using std::suspend_always;
using std::suspend_never;
}  // namespace coro
#else
#include <experimental/coroutine>
namespace coro {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace coro
#endif
