/*
 * Wraps one PrefsFile with typed reads, counted writes and ways to swap it for another file. Every
 * write and every opening raises changes_, which CachedInt compares to decide whether to look its
 * key up again, so new code that alters the store must raise it as well.
 */
#include "profile/profile_store.hpp"

#include <algorithm>
#include <limits>
#include <ostream>
#include <utility>

#include "engine/prefs/prefs_file.hpp"
#include "profile/profile_line.hpp"

namespace Zendrik {
namespace {
// Built on first use, so the store can be called even while other statics are being initialised.
engine::prefs::PrefsFile& Store() {
    static engine::prefs::PrefsFile store;
    return store;
}
}  // namespace

std::int32_t ProfileStore::ReadInt(std::string_view key, std::int32_t fallback) {
    const engine::prefs::Value* value = Store().Find(key);
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : fallback;
}

void ProfileStore::WriteInt(std::string_view key, std::int32_t value) {
    Store().Set(key, value);
    // Writing the same value again counts too; it costs a CachedInt one more lookup.
    ++changes_;
}

std::string ProfileStore::ReadText(std::string_view key, std::string_view fallback) {
    const engine::prefs::Value* value = Store().Find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(fallback);
}

void ProfileStore::WriteText(std::string_view key, std::string_view text) {
    Store().Set(key, std::string(text));
    ++changes_;
}

bool ProfileStore::Contains(std::string_view key) { return Store().Find(key) != nullptr; }

std::int32_t ProfileStore::SaturatingSum(std::int32_t value, std::int64_t delta) {
    // Summed in 64 bits: int32 overflow would be undefined behaviour, not just a wrong number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{value} + delta,
                                                              std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A text under the key counts as 0 and is overwritten by the sum. Near the limit, 2147483640 plus
// 100 stores and returns 2147483647, so the balance may grow by less than delta.
std::int32_t ProfileStore::AddInt(std::string_view key, std::int32_t delta) {
    const std::int32_t result = SaturatingSum(ReadInt(key, 0), delta);
    WriteInt(key, result);
    return result;
}

// Tied to scope, so an early return or an exception that unwinds also ends the group; a copy would
// end it twice, hence no copying.
ProfileStore::Group::Group() { Store().BeginGroup(); }
ProfileStore::Group::~Group() { Store().EndGroup(); }

void ProfileStore::Open(const std::filesystem::path& path) {
    // The old store goes first: it may hold the lock of this very file, and everything it wrote
    // is in its file already.
    Store() = engine::prefs::PrefsFile();
    // This has to be a second statement: in a single one the new PrefsFile would be built, and
    // would ask for the lock, before the old one was gone.
    Store() = engine::prefs::PrefsFile(path);
    ++changes_;
}

void ProfileStore::OpenReadOnly(const std::filesystem::path& path) {
    // Emptied first as in Open, so the old store is gone before the file is read.
    Store() = engine::prefs::PrefsFile();
    Store() = engine::prefs::PrefsFile(path, engine::prefs::PrefsFile::Access::ReadOnly);
    ++changes_;
}

void ProfileStore::UseInMemoryOnly() {
    Store() = engine::prefs::PrefsFile();
    ++changes_;
}

bool ProfileStore::MakeDurable() { return Store().MakeDurable(); }

const std::filesystem::path& ProfileStore::Path() { return Store().Path(); }

void ProfileStore::ForEachSorted(const EntryVisitor& visit) {
    for (const auto& [key, value] : Store().SortedEntries()) visit(key, *value);
}

void ProfileStore::PrintAll(std::ostream& out) {
    // The stream is captured by reference, which holds because the visit is over before this
    // returns.
    ForEachSorted([&out](std::string_view key, const engine::prefs::Value& value) { PrintProfileLine(out, key, value); });
}

}  // namespace Zendrik
