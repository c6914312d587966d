/*
 * Loads the regular and bold faces from one folder and hands them out by weight. The shared
 * instance loads itself on first use; LoadFrom can replace both faces later, which invalidates
 * pointers obtained earlier from Face.
 */
#include "engine/render/fonts.hpp"

#include <cstdlib>

#include "engine/core/log.hpp"

#ifndef SA_FONT_DIR
#define SA_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine {
namespace {

std::unique_ptr<FontFace> LoadFace(const std::string& path, std::string& error) {
    auto face = std::make_unique<FontFace>();
    if (!face->Load(path, error)) return nullptr;
    return face;
}

}  // namespace

Fonts& Fonts::Instance() {
    static Fonts fonts = [] {
        Fonts f;
        f.LoadFrom(Directory());
        return f;
    }();
    return fonts;
}

std::string Fonts::Directory() {
    const char* env = std::getenv("SA_FONT_DIR");
    // An environment variable set to an empty string counts as unset.
    return env && *env ? std::string(env) : std::string(SA_FONT_DIR);
}

bool Fonts::LoadFrom(const std::string& directory) {
    std::string error;
    regular_ = LoadFace(directory + "/" + kRegularFile, error);
    if (!regular_) {
        // Dropping bold as well makes Face return null for both weights, rather than a bold face
        // left from an earlier load.
        bold_.reset();
        Log("No font for text ({0}); text is not drawn", error);
        return false;
    }
    bold_ = LoadFace(directory + "/" + kBoldFile, error);
    if (!bold_) Log("No bold font ({0}); bold text uses the regular font", error);
    return true;
}

const FontFace* Fonts::Face(bool bold) const {
    if (bold && bold_) return bold_.get();
    return regular_.get();
}

}  // namespace engine
