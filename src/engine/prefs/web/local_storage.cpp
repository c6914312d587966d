#include "engine/prefs/web/local_storage.hpp"

#include <emscripten/emscripten.h>

#include <string>

namespace engine::prefs {
namespace {

// Every access is guarded: a page may be denied the storage (privacy settings, a sandboxed
// frame), in which case merely touching window.localStorage throws.
// clang-format off
EM_JS(int, sa_storage_available, (), {
    try {
        var s = window.localStorage;
        var probe = '__snake_arena_probe__';
        s.setItem(probe, '1');
        s.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// The item's length in UTF-8 bytes, -1 when absent or unreadable.
EM_JS(int, sa_storage_length, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        return v === null ? -1 : lengthBytesUTF8(v);
    } catch (e) {
        return -1;
    }
});

EM_JS(int, sa_storage_copy, (const char* key, char* out, int capacity), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        stringToUTF8(v, out, capacity);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, sa_storage_write, (const char* key, const char* value, int length), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value, length));
        return 1;
    } catch (e) {
        return 0;  // QuotaExceededError, or storage switched off
    }
});
// clang-format on

}  // namespace

bool LocalStorage::Available() { return sa_storage_available() != 0; }

std::optional<std::string> LocalStorage::Read(std::string_view key) {
    const std::string k(key);
    const int length = sa_storage_length(k.c_str());
    if (length < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(length) + 1, '\0');
    if (!sa_storage_copy(k.c_str(), value.data(), length + 1)) return std::nullopt;
    value.resize(static_cast<std::size_t>(length));
    return value;
}

bool LocalStorage::Write(std::string_view key, std::string_view value) {
    const std::string k(key), v(value);
    return sa_storage_write(k.c_str(), v.c_str(), static_cast<int>(v.size())) != 0;
}

}  // namespace engine::prefs
