#pragma once
// The game's two fonts (regular and bold), read once on first use from the font folder: the
// SA_FONT_DIR environment variable when set, else the folder the build was configured with.
// A missing font logs one line and text is skipped; nothing else fails.
#include <memory>
#include <string>

#include "engine/render/font_face.hpp"

namespace engine {

class Fonts {
public:
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    /// The process's fonts, loaded on the first call.
    static Fonts& Instance();
    /// Where the fonts are read from.
    static std::string Directory();

    /// Loads from `directory`; false (with one log line) when the regular font cannot be read.
    bool LoadFrom(const std::string& directory);

    /// Null when no font could be read. Bold falls back to regular when only it is missing.
    const FontFace* Face(bool bold) const;
    bool Available() const { return regular_ != nullptr; }

private:
    std::unique_ptr<FontFace> regular_, bold_;
};

}  // namespace engine
