#pragma once
// Class-wide multicast events without a sender: raisers and listeners need no reference to each other.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = std::uint64_t;

    /// Adds a listener; keep the token to unsubscribe.
    Token Subscribe(Listener listener) {
        Token t = ++lastToken_;
        listeners_.push_back({t, std::move(listener)});
        return t;
    }
    /// Removes a listener; unknown or already removed tokens are ignored. Safe during Raise.
    void Unsubscribe(Token token) {
        for (auto& l : listeners_)
            if (l.token == token) {
                l.token = 0;
                pendingRemovals_ = true;
            }
        if (raiseDepth_ == 0) Compact();
    }
    bool HasListeners() const {
        for (const auto& l : listeners_)
            if (l.token != 0) return true;
        return false;
    }
    /// Calls every listener synchronously, in subscription order; a no-op without listeners.
    /// Listeners added during the raise are called from the next raise on.
    void Raise(Args... args) {
        if (!HasListeners()) return;
        ++raiseDepth_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (listeners_[i].token == 0) continue;
            Listener copy = listeners_[i].fn;  // the vector may grow while the listener runs
            copy(args...);
        }
        if (--raiseDepth_ == 0) Compact();
    }
    void Clear() { listeners_.clear(); }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& l : listeners_) n += l.token != 0;
        return n;
    }

private:
    struct Entry { Token token; Listener fn; };
    void Compact() {
        if (!pendingRemovals_) return;
        std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
        pendingRemovals_ = false;
    }
    std::vector<Entry> listeners_;
    Token lastToken_ = 0;
    int raiseDepth_ = 0;
    bool pendingRemovals_ = false;
};

/// Unsubscribes when it goes out of scope or is reset; components keep one per event they listen to.
template <class... Args>
class EventConnection {
public:
    EventConnection() = default;
    EventConnection(Event<Args...>& e, typename Event<Args...>::Listener fn) : event_(&e), token_(e.Subscribe(std::move(fn))) {}
    EventConnection(EventConnection&& o) noexcept : event_(std::exchange(o.event_, nullptr)), token_(std::exchange(o.token_, 0)) {}
    EventConnection& operator=(EventConnection&& o) noexcept {
        if (this != &o) { Reset(); event_ = std::exchange(o.event_, nullptr); token_ = std::exchange(o.token_, 0); }
        return *this;
    }
    ~EventConnection() { Reset(); }
    void Reset() {
        if (event_) event_->Unsubscribe(token_);
        event_ = nullptr;
        token_ = 0;
    }
    bool Connected() const { return event_ != nullptr; }

private:
    Event<Args...>* event_ = nullptr;
    typename Event<Args...>::Token token_ = 0;
};

}  // namespace engine
