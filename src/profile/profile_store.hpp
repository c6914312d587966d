#pragma once
// The player's saved data: one process-wide map from text keys to integers or texts, kept
// between runs. Reads are in-memory lookups; every write is saved as it happens (see
// engine::prefs::PrefsFile), so callers never flush.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_value.hpp"

namespace Zendrik {

class ProfileStore {
public:
    ProfileStore() = delete;

    /// The stored integer, or `fallback` while the key is absent or holds a text.
    static std::int32_t ReadInt(std::string_view key, std::int32_t fallback);
    static std::int32_t ReadInt(std::string_view key) { return ReadInt(key, 0); }
    /// Creates or overwrites the entry.
    static void WriteInt(std::string_view key, std::int32_t value);

    /// The stored text, or `fallback` while the key is absent or holds an integer.
    static std::string ReadText(std::string_view key, std::string_view fallback);
    static std::string ReadText(std::string_view key) { return ReadText(key, {}); }
    /// Creates or overwrites the entry; an empty text is a value like any other.
    static void WriteText(std::string_view key, std::string_view text);

    /// Whether the key exists, whatever its type.
    static bool Contains(std::string_view key);

    /// Grows with every change to what the store holds (a write, or another profile opened), so a
    /// value read before stands for as long as this stays the same.
    static std::uint64_t Changes() { return changes_; }

    /// An integer read again only once the store has changed since the last read: for a key
    /// asked over and over (every pellet that appears asks for the chosen food skin), where a
    /// lookup by text each time added up.
    class CachedInt {
    public:
        /// `key` must outlive it (a literal).
        CachedInt(std::string_view key, std::int32_t fallback) : key_(key), fallback_(fallback) {}
        std::int32_t Get() {
            if (seen_ != changes_) {
                value_ = ReadInt(key_, fallback_);
                seen_ = changes_;
            }
            return value_;
        }

    private:
        std::string_view key_;
        std::int32_t fallback_;
        std::int32_t value_ = 0;
        std::uint64_t seen_ = 0;  // Changes() when value_ was read; 0 before the first read
    };

    /// The game's increment: ReadInt(key, 0) + delta written back, and returned. The sum stops at
    /// the int32 limits instead of wrapping, so a huge prize can never turn a balance negative.
    static std::int32_t AddInt(std::string_view key, std::int32_t delta);
    /// value + delta (an int32 amount, or one negated) held within the int32 limits: the sum every
    /// change to a saved count or balance uses.
    static std::int32_t SaturatingSum(std::int32_t value, std::int64_t delta);

    /// While one lives, every write is seen by reads at once but saved together with the others
    /// as one record when the last open group ends: a purchase or a prize changes the saved
    /// profile whole or not at all. Keep it within one call; groups nest.
    class Group {
    public:
        Group();
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
    };

    /// Binds the store to `path` and loads it, replacing whatever the store held. The path is
    /// used as given. Problems are logged and leave an in-memory store; so does a profile that
    /// another run of the game holds, which is read but never written.
    static void Open(const std::filesystem::path& path);
    /// Loads `path` without changing anything on disk (no repair, compaction or save); writes
    /// stay in memory. For tools that only look, such as printing the profile.
    static void OpenReadOnly(const std::filesystem::path& path);
    /// An empty store that saves nothing (tests, headless runs).
    static void UseInMemoryOnly();
    /// Forces everything written so far to durable storage; called on scene loads, on quit and when
    /// the game goes to the background. True when it is all on disk.
    static bool MakeDurable();
    /// The bound file; empty for an in-memory store.
    static const std::filesystem::path& Path();

    using EntryVisitor = std::function<void(std::string_view key, const engine::prefs::Value& value)>;
    /// Visits every entry in byte-wise key order.
    static void ForEachSorted(const EntryVisitor& visit);
    /// One `key=value` line per entry, sorted by key, as PrintProfileLine writes them.
    static void PrintAll(std::ostream& out);

private:
    static inline std::uint64_t changes_ = 1;
};

}  // namespace Zendrik
