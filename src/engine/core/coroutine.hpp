#pragma once
// Timed sequences: C++20 coroutines started on a component with StartCoroutine.
//
//   engine::Coroutine FlashCo(float seconds) {
//       SetVisible(true);
//       co_await engine::WaitForSeconds(seconds);   // scaled time
//       SetVisible(false);
//       co_await engine::NextFrame();
//       co_await engine::EndOfFrame();
//       co_await OtherCo();                          // runs a nested sequence to its end
//   }
//
// A sequence runs inline until its first wait and ends when its object is destroyed or deactivated.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/coroutine_compat.hpp"
#include "engine/core/object_pool.hpp"

namespace engine {

class Coroutine;
struct CoroutineEntry;

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, EndOfFrame };

struct WaitForSeconds { float seconds; explicit WaitForSeconds(float s) : seconds(s) {} };
struct NextFrame {};
struct EndOfFrame {};

namespace detail {
/// Records what the running sequence waits for; defined with the scheduler.
void SetWait(CoroutineEntry* entry, co::coroutine_handle<> leaf, WaitKind kind, float seconds);
void SetLeaf(CoroutineEntry* entry, co::coroutine_handle<> leaf);
#if !SA_COROUTINE_SYMMETRIC_TRANSFER
/// handle.resume() behind a call the compiler cannot see into: clang 14 turns a resume it sees at
/// a suspension point into a tail call, the very thing this path exists to avoid.
void ResumeOutOfLine(co::coroutine_handle<> handle);
#endif
}  // namespace detail

class [[nodiscard]] Coroutine {
public:
    struct promise_type {
        CoroutineEntry* entry = nullptr;
        co::coroutine_handle<> continuation;

        // Frames come from the pool of objects: a bot keeps thousands of cooldowns waiting, and
        // the general heap's bookkeeping for each made the frame that ends them all a spike.
        static void* operator new(std::size_t size) {
            return ObjectPool::AllocateShared(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        }
        static void operator delete(void* frame, std::size_t size) noexcept {
            ObjectPool::FreeShared(frame, size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        }

        Coroutine get_return_object() { return Coroutine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
#if SA_COROUTINE_SYMMETRIC_TRANSFER
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) {
                    detail::SetLeaf(p.entry, p.continuation);
                    return p.continuation;
                }
                return co::noop_coroutine();  // back to the scheduler, which sees done()
            }
            void await_resume() noexcept {}
        };
#else
        /// False while the awaiting sequence's NestedAwaiter is running this one inline: the
        /// awaiter goes on by itself when it sees this one done.
        bool resumeContinuationAtEnd = false;
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (!p.continuation || !p.resumeContinuationAtEnd) return;  // to whoever resumed it
                const co::coroutine_handle<> next = p.continuation;
                detail::SetLeaf(p.entry, next);
                // This frame may be destroyed by what `next` does; nothing here touches it after.
                detail::ResumeOutOfLine(next);
            }
            void await_resume() noexcept {}
        };
#endif
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        struct WaitAwaiter {
            promise_type* promise;
            WaitKind kind;
            float seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                detail::SetWait(promise->entry, h, kind, seconds);
            }
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(WaitForSeconds w) noexcept { return {this, WaitKind::Seconds, w.seconds}; }
        WaitAwaiter await_transform(NextFrame) noexcept { return {this, WaitKind::NextFrame, 0}; }
        WaitAwaiter await_transform(EndOfFrame) noexcept { return {this, WaitKind::EndOfFrame, 0}; }

        struct NestedAwaiter;
        NestedAwaiter await_transform(Coroutine&& child) noexcept;
    };

    Coroutine() = default;
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    co::coroutine_handle<promise_type> Handle() const { return handle_; }

private:
    explicit Coroutine(co::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    co::coroutine_handle<promise_type> handle_;
};

/// Awaiting a sequence inside another runs it inline; the outer one goes on when it ends.
struct Coroutine::promise_type::NestedAwaiter {
    Coroutine child;
    promise_type* parent;
    bool await_ready() const noexcept { return child.Done(); }
#if SA_COROUTINE_SYMMETRIC_TRANSFER
    co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
        auto& cp = child.Handle().promise();
        cp.entry = parent->entry;
        cp.continuation = h;
        detail::SetLeaf(parent->entry, child.Handle());
        return child.Handle();
    }
#else
    bool await_suspend(co::coroutine_handle<promise_type> h) noexcept {
        auto& cp = child.Handle().promise();
        cp.entry = parent->entry;
        cp.continuation = h;
        detail::SetLeaf(parent->entry, child.Handle());
        detail::ResumeOutOfLine(child.Handle());
        if (child.Done()) {
            detail::SetLeaf(parent->entry, h);
            return false;  // it ran to its end without waiting: the outer one goes on now
        }
        cp.resumeContinuationAtEnd = true;  // it waits; when it ends later, it resumes the outer one
        return true;
    }
#endif
    void await_resume() const noexcept {}
};

inline Coroutine::promise_type::NestedAwaiter Coroutine::promise_type::await_transform(Coroutine&& child) noexcept {
    return {std::move(child), this};
}

/// Identifies one running sequence so its starter can stop it; stale ids are ignored.
struct CoroutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const CoroutineId&) const = default;
};

}  // namespace engine
