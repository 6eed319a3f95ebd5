// PNG round trip and the failures a screenshot or sprite load can meet.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Render/Png.h"

namespace {

TEST(Png, RoundTripKeepsEveryPixel) {
    RgbaImage image;
    image.width = 3;
    image.height = 2;
    // Pixel 4 comes out as (160, 251, 28, 0): fully transparent but with colour. It must survive
    // unchanged, which a round trip through premultiplied alpha would not allow.
    for (int i = 0; i < 6; ++i)
        for (uint8_t c :
             {uint8_t(i * 40), uint8_t(255 - i), uint8_t(7 * i), uint8_t(i == 4 ? 0 : 255)})
            image.pixels.push_back(c);
    auto file = std::filesystem::temp_directory_path() / "quorvane-png-test.png";
    std::string error;
    ASSERT_TRUE(WritePng(file, image, &error)) << error;
    RgbaImage back;
    ASSERT_TRUE(ReadPng(file, back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(back.At(1, 0), image.At(1, 0));
    // Coordinates outside the 3 by 2 image read as 0 instead of running past the pixels.
    EXPECT_EQ(back.At(5, 5), 0u);
    std::filesystem::remove(file);
}

TEST(Png, FailuresSayWhy) {
    std::string error;
    RgbaImage image;
    EXPECT_FALSE(ReadPng("/nonexistent/x.png", image, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);

    auto file = std::filesystem::temp_directory_path() / "quorvane-not-a-png.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadPng opens the file.
    std::ofstream(file) << "hello";
    EXPECT_FALSE(ReadPng(file, image, &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);
    std::filesystem::remove(file);

    EXPECT_FALSE(WritePng(file, RgbaImage{}, &error));
    // A complete one pixel image, so the next failure can come only from the path.
    image.width = image.height = 1;
    image.pixels = {1, 2, 3, 4};
    EXPECT_FALSE(WritePng("/nonexistent/dir/x.png", image, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
