// Build-time tool: writes the application icon into an icon theme tree,
//   make_icons ROOT NAME SIZE...   ->   ROOT/<SIZE>x<SIZE>/apps/NAME.png
// so that the installed icon is painted by the same art code as the game's sprites.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "content/art/app_icon.hpp"
#include "engine/render/png_file.hpp"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make_icons ROOT NAME SIZE...\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 16 || size > 1024) {
            std::cerr << "make_icons: '" << argv[i] << "' is not an icon size (16 to 1024)\n";
            return 2;
        }
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = root / (side + "x" + side) / "apps";
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        std::string error;
        if (made || !engine::WritePng((folder / (name + ".png")).string(), Zendrik::art::PaintAppIcon(static_cast<int>(size)), error)) {
            std::cerr << "make_icons: " << (made ? folder.string() + ": " + made.message() : error) << "\n";
            return 1;
        }
    }
    return 0;
}
