// The project's layer names come from Assets/layers.json at every start.
#include <gtest/gtest.h>

#include "platform/Physics/LayerMask.h"
#include "support/EngineTest.h"

namespace {

class LayerNamesTest : public EngineTest {};

TEST_F(LayerNamesTest, ReadFromTheAssetsFolderAtStart) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": []})");
    WriteAsset("layers.json", R"({"8": "Pin", "9": "Slot"})");
    // Names are read at start, so both files must be written before the restart.
    Restart();
    EXPECT_EQ(LayerMask::NameToLayer("Pin"), 8);
    // Bits 8 and 9 together give 768.
    EXPECT_EQ(LayerMask::GetMask("Pin", "Slot"), (1 << 8) | (1 << 9));
    // Layers the file doesn't mention keep their built-in names.
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
}

TEST_F(LayerNamesTest, ABadFileIsReportedAndTheDefaultsStay) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": []})");
    // A mask has 32 bits, so layer numbers end at 31 and 40 is refused.
    WriteAsset("layers.json", R"({"40": "Far"})");
    Restart();
    EXPECT_TRUE(Logged("layers.json are unreadable: bad entry '40'"));
    // The refused entry leaves no name behind, so the lookup gives -1.
    EXPECT_EQ(LayerMask::NameToLayer("Far"), -1);
}

}  // namespace
