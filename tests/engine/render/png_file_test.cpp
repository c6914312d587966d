/*
 * Writes a small picture as a PNG into the temporary folder, reads it back and compares the pixel
 * bytes, then checks the messages of two writes that have to fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/render/png_file.hpp"

namespace {

engine::Image Checker() {
    engine::Image image(4, 2);
    // 29 shares no factor with 256, so the first 256 bytes all differ even though they wrap: index
    // 9 gives 261, stored as 5. Swapped channels or rows would therefore show in the comparison.
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 29);
    return image;
}

TEST(PngFile, WrittenPicturesReadBackAndFailuresAreReported) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "sa-png";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(engine::WritePng((dir / "shot.png").string(), Checker(), error)) << error;
    const std::optional<engine::Image> back = engine::ReadPng((dir / "shot.png").string());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->rgba, Checker().rgba);

    EXPECT_FALSE(engine::WritePng((dir / "no such folder" / "shot.png").string(), Checker(), error));
    // Searching backwards from position 0 can match only there, which makes this a prefix test.
    EXPECT_EQ(error.rfind("cannot open ", 0), 0u) << error;

    // A full device takes the bytes into a buffer and fails at the flush: that is a failure too,
    // and the device itself is left alone.
    struct stat info {};
    if (::stat("/dev/full", &info) != 0) GTEST_SKIP() << "no /dev/full here";
    EXPECT_FALSE(engine::WritePng("/dev/full", Checker(), error));
    EXPECT_NE(error.find("cannot write /dev/full"), std::string::npos) << error;
    // A writer that deletes its output after a failure would have removed the device node.
    ASSERT_EQ(::stat("/dev/full", &info), 0) << "the device must still be there";
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    std::filesystem::remove_all(dir);
}

}  // namespace
