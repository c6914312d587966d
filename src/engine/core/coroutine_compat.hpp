#pragma once
// The browser toolchain's clang only ships <experimental/coroutine>; g++ has <coroutine>.
#if __has_include(<coroutine>) && !defined(SA_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif

// Symmetric transfer (an await_suspend returning the handle to run next) compiles to a tail
// call. WebAssembly without its tail-call feature, which older phone browsers lack, cannot
// make one, so there the sequences hand over by plain nested resumes instead (a native build
// can try that path with -DSA_COROUTINE_NESTED_RESUME).
#if (defined(__wasm__) && !defined(__wasm_tail_call__)) || defined(SA_COROUTINE_NESTED_RESUME)
#define SA_COROUTINE_SYMMETRIC_TRANSFER 0
#else
#define SA_COROUTINE_SYMMETRIC_TRANSFER 1
#endif
