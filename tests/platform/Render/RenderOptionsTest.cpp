// The project's render settings over the renderer's defaults, and what a bad file leaves.
#include <gtest/gtest.h>

#include <string>

#include "platform/Render/RenderOptions.h"
#include "support/EngineTest.h"

namespace {

class RenderOptionsTest : public EngineTest {};

TEST_F(RenderOptionsTest, TheFileSetsTheOverlaysPlaceAndABadOneKeepsTheDefault) {
    // Taken from a default-constructed Options, so the expected fallback follows the default if it
    // changes.
    const int fallback = SceneRenderer::Options().overlaySortingOrder;
    struct Case {
        // Labels the trace and also picks out NestedTooDeep, whose text is built in the loop.
        const char* name;
        const char* file;  // nullptr: no file
        int order;
        bool warned;
    };
    // 4294967296 is 2^32: cut to 32 bits it would read as 0, so the case expects the default and a
    // warning instead.
    const Case cases[] = {
        {"NoFile", nullptr, fallback, false},
        {"Set", R"({"overlaySortingOrder": 11})", 11, false},
        {"OtherMembersOnly", R"({"unknown": 1})", fallback, false},
        {"NotJson", "overlay 11", fallback, true},
        {"NotAnObject", "[11]", fallback, true},
        {"NotAWholeNumber", R"({"overlaySortingOrder": 1.5})", fallback, true},
        {"BeyondInt", R"({"overlaySortingOrder": 4294967296})", fallback, true},
        {"NestedTooDeep", nullptr, fallback, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseTempAssets();
        if (c.file) WriteAsset(RenderOptions::kFile, c.file);
        // Deep enough to exhaust a parser's stack, were it parsed.
        if (std::string(c.name) == "NestedTooDeep")
            WriteAsset(RenderOptions::kFile, std::string(100000, '[') + std::string(100000, ']'));
        // Cleared before the read, or a warning from an earlier case would satisfy the check
        // below.
        LogCapture::Clear();
        EXPECT_EQ(RenderOptions::Read().overlaySortingOrder, c.order);
        EXPECT_EQ(Logged("render settings: "), c.warned);
        // An array at the top level already earns the general warning, as NotAnObject shows, so
        // only this message proves that depth was the reason.
        if (std::string(c.name) == "NestedTooDeep") {
            EXPECT_TRUE(Logged("nested deeper than")) << "refused before it is parsed";
        }
    }
}

}  // namespace
