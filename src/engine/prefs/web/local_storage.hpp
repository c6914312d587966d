#pragma once
// The browser's window.localStorage as TextStorage: synchronous, so a value is stored before the
// call returns, and kept by the browser through a reload or the tab closing.
#include "engine/prefs/storage_mirror.hpp"

namespace engine::prefs {

class LocalStorage final : public TextStorage {
public:
    bool Available() override;
    std::optional<std::string> Read(std::string_view key) override;
    bool Write(std::string_view key, std::string_view value) override;
};

}  // namespace engine::prefs
